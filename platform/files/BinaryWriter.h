#pragma once
#include <array>
#include <cstdint>

#include "platform/files/FileWriter.h"
#include "platform/files/LittleEndian.h"

/// Writes little-endian integers to a file.
class BinaryWriter {
public:
    explicit BinaryWriter(FileWriter& file) : file_(file) {}

    /// Appends `value` as sizeof(T) little-endian bytes.
    template <std::integral T>
    void Write(T value) {
        std::array<std::uint8_t, sizeof(T)> bytes{};
        LittleEndian::Store(value, bytes.data());
        file_.Write(bytes.data(), bytes.size());
    }

private:
    FileWriter& file_;
};
