#pragma once
#include <bit>
#include <concepts>
#include <cstdint>
#include <cstring>

namespace LittleEndian {
/// The integer stored little-endian in the sizeof(T) bytes at `bytes`.
template <std::integral T>
T Load(const std::uint8_t* bytes) {
    using U = std::make_unsigned_t<T>;
    U value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) value |= U(U(bytes[i]) << (8 * i));
    return static_cast<T>(value);
}

/// Stores `value` little-endian into the sizeof(T) bytes at `bytes`.
template <std::integral T>
void Store(T value, std::uint8_t* bytes) {
    using U = std::make_unsigned_t<T>;
    auto bits = static_cast<U>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}
}  // namespace LittleEndian
