#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

/// A 64-bit FNV-1a digest of values added one after another, bit for bit: two runs whose
/// digests agree went through the same states (for replay checks; not a cryptographic hash).
class Digest {
public:
    void Add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) value_ = (value_ ^ bytes[i]) * 0x100000001b3ull;
    }
    template <class T>
    requires std::is_trivially_copyable_v<T>
    void Add(const T& v) { Add(&v, sizeof v); }
    std::uint64_t value() const { return value_; }
    /// The value as 16 lower-case hex digits.
    std::string Hex() const {
        static const char digits[] = "0123456789abcdef";
        std::string text(16, '0');
        for (int i = 0; i < 16; ++i) text[15 - i] = digits[(value_ >> (4 * i)) & 0xf];
        return text;
    }

private:
    std::uint64_t value_ = 0xcbf29ce484222325ull;
};
