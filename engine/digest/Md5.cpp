/*
 * Hashes text with OpenSSL's EVP interface and spells the digest out in hex.
 */
#include "engine/digest/Md5.h"

#include "engine/log/Log.h"

#include <openssl/evp.h>

#include <memory>

namespace Engine {

std::string Md5Hex(std::string_view utf8Text)
{
    // The deleter frees the context on the failure return as well as on success.
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // Evaluated left to right, so a null context stops the chain before any digest call uses it.
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), utf8Text.data(), utf8Text.size()) != 1 ||
        EVP_DigestFinal_ex(context.get(), digest, &length) != 1) {
        Log::Error("MD5 digest unavailable from the crypto library");
        return {};
    }
    static constexpr char Hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High nibble first: byte 0xd4 becomes "d", then "4".
        text.push_back(Hex[digest[i] >> 4]);
        text.push_back(Hex[digest[i] & 0x0f]);
    }
    return text;
}

} // namespace Engine
