/*
 * Computes SHA-256 in one call to OpenSSL's EVP_Digest and formats the result as lower-case hex. A
 * failed digest or one of unexpected size throws instead of returning a partial array.
 */
#include "support/sha256.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace brimvale::test_support {

std::array<std::uint8_t, 32> sha256(std::span<const std::uint8_t> bytes) {
    std::array<std::uint8_t, 32> digest{};
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1 ||
        size != digest.size()) {
        throw std::runtime_error("OpenSSL could not compute a SHA-256 digest");
    }
    return digest;
}

std::string sha256Hex(std::span<const std::uint8_t> bytes) {
    constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const std::uint8_t b : sha256(bytes)) {
        // High nibble first: the byte 0x5F becomes "5f".
        hex += kDigits[b >> 4];
        hex += kDigits[b & 0xF];
    }
    return hex;
}

}  // namespace brimvale::test_support
