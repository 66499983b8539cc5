#include "engine/core/FloatChars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <system_error>

namespace Engine {
namespace {

struct Parsed {
    std::errc error;
    long consumed;
    float value;
};

Parsed Parse(std::from_chars_result (*parse)(const char*, const char*, float&), const std::string& text)
{
    float value = -7.0f; // left alone when nothing is read
    const auto [end, error] = parse(text.data(), text.data() + text.size(), value);
    return {error, static_cast<long>(end - text.data()), value};
}

// The web build parses numbers through the C library: it must read every text exactly as the standard
// library's from_chars does on the desktop, so content means the same numbers everywhere.
TEST(FloatChars, TheCLibraryFormReadsEveryTextAsFromCharsDoes)
{
    const char* texts[] = {"1.5",  "-0.25", "3e2",   "1e-3 rest", "0.1,0.2", "  1",  "+1",   "abc",  "",
                           "-",    "0x10",  "-0x1p3", "1e60",     "-1e60",   "inf",  "-infinity", "nan",
                           "12.",  ".5",    "5e",    "7e+",      "1.17549435e-38", "3.4028235e38", "0.1f"};
    for (const char* text : texts) {
        SCOPED_TRACE(std::string("text \"") + text + "\"");
        float reference = 0.0f;
        const std::string s(text);
        const auto expected = std::from_chars(s.data(), s.data() + s.size(), reference);
        const Parsed got = Parse(&CFloatFromChars, s);
        EXPECT_EQ(got.error, expected.ec);
        EXPECT_EQ(got.consumed, expected.ptr - s.data());
        if (expected.ec == std::errc{}) {
            if (std::isnan(reference)) {
                EXPECT_TRUE(std::isnan(got.value));
            } else {
                EXPECT_EQ(std::memcmp(&got.value, &reference, sizeof reference), 0) << got.value << " vs " << reference;
            }
        } else {
            EXPECT_EQ(got.value, -7.0f);
        }
        const Parsed chosen = Parse(&FloatFromChars, s);
        EXPECT_EQ(chosen.error, expected.ec);
        EXPECT_EQ(chosen.consumed, expected.ptr - s.data());
    }
}

TEST(FloatChars, TheCLibraryFormWritesWhatToCharsWrites)
{
    const float values[] = {0.1f, -2.5f, 1234567.0f, 12345678.0f, 1e-7f, 3.4028235e38f, 100.0f, 0.30000001f};
    for (int precision : {1, 4, 7, 9}) {
        for (float value : values) {
            char expected[64];
            char got[64];
            const auto a = std::to_chars(expected, expected + sizeof expected, value, std::chars_format::general, precision);
            const auto b = CFloatToChars(got, got + sizeof got, value, precision);
            ASSERT_EQ(b.ec, std::errc{});
            EXPECT_EQ(std::string(got, b.ptr), std::string(expected, a.ptr)) << "precision " << precision;
        }
    }
    char tiny[3];
    EXPECT_EQ(CFloatToChars(tiny, tiny + sizeof tiny, 0.125f, 7).ec, std::errc::value_too_large);
}

} // namespace
} // namespace Engine
