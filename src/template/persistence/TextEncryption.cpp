/*
 * Encrypts text into a repeatable name made of filename characters, and decrypts complete Base64
 * text. Both directions derive the Triple DES key from the key text through the same helper;
 * encryption then encodes to Base64 and filters, while decryption expects Base64 that was never
 * filtered.
 */
#include "persistence/TextEncryption.h"

#include <algorithm>
#include <iterator>

#include "platform/crypto/Base64.h"
#include "platform/crypto/Md5.h"
#include "platform/crypto/TripleDesEcb.h"

namespace SO {
namespace {
Crypto::TripleDesKey GetCryptoProvider(std::string_view keyStr) { return Crypto::Md5(Crypto::AsBytes(keyStr)); }

// Base64 text is ASCII, so an ASCII test is the full Unicode letter-or-digit test for it.
bool IsKept(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}
}  // namespace

std::string TextEncryption::Encrypt(std::string_view plainString, std::string_view keyStr) {
    Crypto::Bytes cipher = Crypto::TripleDesEcbEncrypt(GetCryptoProvider(keyStr), Crypto::AsBytes(plainString));
    // The filter drops "+", "/" and "=" for good, so a result that contained them cannot be passed
    // back to Decrypt.
    return RemoveNonAlphanumericChars(Crypto::Base64Encode(cipher));
}

std::string TextEncryption::Decrypt(std::string_view encryptedString, std::string_view keyStr) {
    Crypto::Bytes cipher = Crypto::Base64Decode(encryptedString);
    Crypto::Bytes plain = Crypto::TripleDesEcbDecrypt(GetCryptoProvider(keyStr), cipher);
    return std::string(plain.begin(), plain.end());
}

std::string TextEncryption::RemoveNonAlphanumericChars(std::string_view str) {
    std::string kept;
    std::copy_if(str.begin(), str.end(), std::back_inserter(kept), IsKept);
    return kept;
}
}  // namespace SO
