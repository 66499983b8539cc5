#include "engine/digest/Md5.h"

// OpenSSL 3 marks MD5() deprecated in favour of EVP, whose layer this build does not link.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/md5.h>

namespace Engine {

// The web build links only OpenSSL's MD5 sources, not its whole libcrypto with the EVP layer.
std::string Md5Hex(std::string_view utf8Text)
{
    unsigned char digest[MD5_DIGEST_LENGTH];
    MD5(reinterpret_cast<const unsigned char*>(utf8Text.data()), utf8Text.size(), digest);
    static constexpr char Hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(MD5_DIGEST_LENGTH * 2);
    for (unsigned char byte : digest) {
        text.push_back(Hex[byte >> 4]);
        text.push_back(Hex[byte & 0x0f]);
    }
    return text;
}

} // namespace Engine
