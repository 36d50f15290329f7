#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/crypto/Bytes.h"

namespace Crypto {
/// A text that is not what its format requires (here: not Base64).
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Base64 (RFC 4648, standard alphabet, "=" padding, no line breaks).
std::string Base64Encode(ByteView bytes);
/// The bytes of a Base64 text in the form Base64Encode writes; throws FormatError otherwise.
Bytes Base64Decode(std::string_view text);
}  // namespace Crypto
