# The mbed TLS crypto backend (the one the browser build links) held to the same tests as the
# OpenSSL one: the primitives' published vectors, the save format and the file names, and the
# round trip through the openssl command. Built natively against the system's mbed TLS; the
# program takes the few platform files the save format needs rather than the whole platform,
# whose own crypto backend is OpenSSL.
get_filename_component(TESTS_DIR ${CMAKE_CURRENT_LIST_DIR}/../../.. ABSOLUTE)
find_path(MBEDTLS_INCLUDE_DIR mbedtls/cipher.h)
find_library(MBEDCRYPTO_LIBRARY mbedcrypto)
if(NOT MBEDTLS_INCLUDE_DIR OR NOT MBEDCRYPTO_LIBRARY)
    message(STATUS "mbed TLS not found: the mbed TLS crypto backend is not tested (install libmbedtls-dev)")
    return()
endif()

file(GLOB MBEDTLS_BACKEND_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/crypto/mbedtls/*.cpp)
add_executable(test_crypto_mbedtls
    ${MBEDTLS_BACKEND_SOURCES}
    ${CMAKE_SOURCE_DIR}/platform/crypto/ParallelSha256.cpp
    ${CMAKE_SOURCE_DIR}/platform/files/Files.cpp
    ${CMAKE_SOURCE_DIR}/platform/files/FileReader.cpp
    ${CMAKE_SOURCE_DIR}/platform/files/FileWriter.cpp
    ${CMAKE_SOURCE_DIR}/src/template/persistence/Encryption.cpp
    ${CMAKE_SOURCE_DIR}/src/template/persistence/EncryptingStream.cpp
    ${CMAKE_SOURCE_DIR}/src/template/persistence/DecryptingStream.cpp
    ${CMAKE_SOURCE_DIR}/src/template/persistence/TextEncryption.cpp
    ${TESTS_DIR}/support/TempDir.cpp
    ${TESTS_DIR}/support/Bytes.cpp
    ${TESTS_DIR}/support/Command.cpp
    ${TESTS_DIR}/platform/crypto/CryptoPrimitivesTest.cpp
    ${TESTS_DIR}/template/persistence/EncryptionTest.cpp
    ${TESTS_DIR}/template/persistence/TextEncryptionTest.cpp
    ${TESTS_DIR}/template/persistence/OpensslInteropTest.cpp)
target_include_directories(test_crypto_mbedtls PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/src/template
    ${TESTS_DIR} ${MBEDTLS_INCLUDE_DIR})
target_compile_definitions(test_crypto_mbedtls PRIVATE BALLCHAIN_ENGINE_INTERNALS=1)
target_link_libraries(test_crypto_mbedtls PRIVATE ${MBEDCRYPTO_LIBRARY} GTest::gtest GTest::gtest_main
    Threads::Threads ballchain_warnings)
gtest_discover_tests(test_crypto_mbedtls TEST_PREFIX "mbedtls." DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
