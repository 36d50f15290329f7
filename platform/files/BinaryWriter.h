#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/files/LittleEndian.h"

/// Appends little-endian integers to bytes in memory.
class BinaryWriter {
public:
    explicit BinaryWriter(std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}

    /// Appends `value` as sizeof(T) little-endian bytes.
    template <std::integral T>
    void Write(T value) {
        std::array<std::uint8_t, sizeof(T)> bytes{};
        LittleEndian::Store(value, bytes.data());
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    }

private:
    std::vector<std::uint8_t>& bytes_;
};
