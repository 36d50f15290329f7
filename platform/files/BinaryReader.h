#pragma once
#include <array>
#include <cstdint>
#include <stdexcept>

#include "platform/files/FileReader.h"
#include "platform/files/LittleEndian.h"

/// The data ended before a value was complete.
class EndOfDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Reads little-endian integers from a file, from where the file stands.
class BinaryReader {
public:
    explicit BinaryReader(FileReader& file) : file_(file) {}

    /// The next sizeof(T) bytes as a little-endian integer; throws EndOfDataError when fewer remain.
    template <std::integral T>
    T Read() {
        std::array<std::uint8_t, sizeof(T)> bytes{};
        if (file_.Read(bytes.data(), bytes.size()) != bytes.size()) {
            throw EndOfDataError("unable to read beyond the end of '" + file_.path().string() + "'");
        }
        return LittleEndian::Load<T>(bytes.data());
    }
    std::int32_t ReadInt32() { return Read<std::int32_t>(); }

private:
    FileReader& file_;
};
