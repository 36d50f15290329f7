#pragma once
#include <string>
#include <string_view>

namespace SO {
/// Deterministic text encryption: Triple DES (ECB, PKCS #7) keyed by the MD5 of a key text,
/// encoded as Base64. Used to turn a name into a file name that is stable and does not show it.
class TextEncryption {
public:
    /// The encryption of `plainString` under `keyStr`, with every character but ASCII letters,
    /// digits, "-" and "_" removed (so no "+", "/" or "="): safe as a file name.
    static std::string Encrypt(std::string_view plainString, std::string_view keyStr);

    /// The text whose complete (unfiltered) Base64 encryption is `encryptedString`. Throws
    /// Crypto::FormatError when it is not Base64, Crypto::CipherError when the padding is wrong
    /// (wrong key or damaged text); a wrong key can also give a meaningless text.
    static std::string Decrypt(std::string_view encryptedString, std::string_view keyStr);

private:
    static std::string RemoveNonAlphanumericChars(std::string_view str);
};
}  // namespace SO
