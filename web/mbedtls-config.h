// mbed TLS for the browser build: only the primitives the save format uses (AES-256-CBC with
// PKCS #7 padding, two-key Triple DES, SHA-256, MD5, PBKDF2-HMAC-SHA1, Base64). Random bytes
// come from the browser, so no entropy or generator module is built.
#ifndef BALLCHAIN_MBEDTLS_CONFIG_H
#define BALLCHAIN_MBEDTLS_CONFIG_H

#define MBEDTLS_AES_C
#define MBEDTLS_DES_C
#define MBEDTLS_CIPHER_C
#define MBEDTLS_CIPHER_MODE_CBC
#define MBEDTLS_CIPHER_PADDING_PKCS7
#define MBEDTLS_MD_C
#define MBEDTLS_MD5_C
#define MBEDTLS_SHA1_C
#define MBEDTLS_SHA256_C
#define MBEDTLS_PKCS5_C
#define MBEDTLS_BASE64_C

#include "mbedtls/check_config.h"
#endif
