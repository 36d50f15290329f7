#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/files/LittleEndian.h"

/// The data ended before a value was complete.
class EndOfDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Reads little-endian integers from bytes in memory, from the first on. The bytes must outlive it.
class BinaryReader {
public:
    /// `source` names the bytes in the failure message ("the record of Coins").
    explicit BinaryReader(std::span<const std::uint8_t> bytes, std::string source = "the data")
        : bytes_(bytes), source_(std::move(source)) {}

    /// The next sizeof(T) bytes as a little-endian integer; throws EndOfDataError when fewer remain.
    template <std::integral T>
    T Read() {
        if (Remaining() < sizeof(T)) throw EndOfDataError("unable to read beyond the end of " + source_);
        const T value = LittleEndian::Load<T>(bytes_.data() + at_);
        at_ += sizeof(T);
        return value;
    }
    std::int32_t ReadInt32() { return Read<std::int32_t>(); }

    /// How many bytes have not been read.
    std::size_t Remaining() const { return bytes_.size() - at_; }

private:
    std::span<const std::uint8_t> bytes_;
    std::string source_;
    std::size_t at_ = 0;
};
