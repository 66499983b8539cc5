#include "engine/digest/Md5.h"

#include <gtest/gtest.h>

#include <string>

namespace Engine {
namespace {

TEST(Md5, MatchesKnownDigests)
{
    const struct {
        std::string text;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
        // UTF-8 is hashed as its bytes: accents, a symbol and katakana.
        {"h\xC3\xA9llo w\xC3\xB6rld \xE2\x9C\x93 \xE3\x83\xAC\xE3\x83\xBC\xE3\x82\xB9", "0a29371744b0c0646993a91206da4f5d"},
        {std::string("a\0b", 3), "70350f6027bce3713f6b76473084309b"}, // an embedded NUL does not end the text
        {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Md5Hex(c.text), c.digest) << c.text.substr(0, 40);
}

} // namespace
} // namespace Engine
