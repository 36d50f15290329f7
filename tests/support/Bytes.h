#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

/// Lower-case hexadecimal of `bytes`, two digits a byte.
std::string Hex(std::span<const std::uint8_t> bytes);
std::string Hex(std::string_view bytes);

/// `size` bytes from the cryptographic random source (a fresh plain text for every run).
std::string RandomText(std::size_t size);
