// The library's generic cipher layer pads no ECB input, so the PKCS #7 padding is done here
// around its block function.
#include <mbedtls/des.h>

#include "platform/crypto/CipherError.h"
#include "platform/crypto/TripleDesEcb.h"
#include "platform/crypto/mbedtls/Check.h"

namespace Crypto {
namespace {
constexpr std::size_t kBlock = 8;

struct Des3 {
    mbedtls_des3_context ctx;
    Des3() { mbedtls_des3_init(&ctx); }
    ~Des3() { mbedtls_des3_free(&ctx); }
    Des3(const Des3&) = delete;
    Des3& operator=(const Des3&) = delete;

    // Runs each block through the cipher in place. The key schedule set beforehand decides between
    // encrypting and decrypting, and the size must be a multiple of kBlock or the last step would
    // run past the end.
    void Blocks(Bytes& data) {
        for (std::size_t at = 0; at < data.size(); at += kBlock)
            CheckMbed(mbedtls_des3_crypt_ecb(&ctx, data.data() + at, data.data() + at), "Triple DES");
    }
};
}  // namespace

Bytes TripleDesEcbEncrypt(const TripleDesKey& key, ByteView plain) {
    Des3 des;
    CheckMbed(mbedtls_des3_set2key_enc(&des.ctx, key.data()), "Triple DES set-up");
    // Between 1 and 8: 5 bytes get 3 bytes of value 3, and 8 bytes get a whole extra block of 8s,
    // so decryption finds padding at the end of whatever was encrypted here.
    const std::size_t pad = kBlock - plain.size() % kBlock;
    Bytes out(plain.begin(), plain.end());
    out.insert(out.end(), pad, static_cast<std::uint8_t>(pad));
    des.Blocks(out);
    return out;
}

Bytes TripleDesEcbDecrypt(const TripleDesKey& key, ByteView cipher) {
    // Even an empty plain text encrypts to one block, so empty input is refused too; out.back()
    // below relies on that.
    if (cipher.empty() || cipher.size() % kBlock != 0)
        throw CipherError("Triple DES failed: the input is not a whole number of blocks");
    Des3 des;
    CheckMbed(mbedtls_des3_set2key_dec(&des.ctx, key.data()), "Triple DES set-up");
    Bytes out(cipher.begin(), cipher.end());
    des.Blocks(out);
    const std::uint8_t pad = out.back();
    // With pad at most 8 and at least one block in out, the loop below cannot index before the
    // start.
    bool good = pad >= 1 && pad <= kBlock;
    for (std::size_t i = 0; good && i < pad; ++i) good = out[out.size() - 1 - i] == pad;
    if (!good) throw CipherError("Triple DES failed: bad decrypt (invalid padding)");
    out.resize(out.size() - pad);
    return out;
}
}  // namespace Crypto
