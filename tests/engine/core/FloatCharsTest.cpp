/*
 * Runs two forms of float reading and two of float writing through shared tables, so that both
 * forms are held to identical results. Reads compare the error, the number of characters consumed
 * and the value; writes compare the exact text. The output of a read is loaded with a sentinel
 * first, and a failed read is expected to leave it there.
 */
#include "engine/core/FloatChars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

namespace Engine {
namespace {

// No text in the table reads as -7, so an untouched output cannot be mistaken for a parsed one.
constexpr float Untouched = -7.0f; // what a failed read leaves in the value
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

struct ReadCase {
    const char* text;
    std::errc error;
    // Characters used from the start of the text, a minus sign included, and 0 when nothing
    // parses. An out of range number is still consumed whole, so 1e60 gives 4, while 5e gives 1
    // because its exponent has no digits.
    long consumed;
    float value;
};

// std::from_chars's own answers (checked on the desktop's standard library): the C library form
// that the web build uses must give the same for every text, so content means the same numbers.
const ReadCase Reads[] = {
    {"1.5", std::errc{}, 3, 1.5f},
    {"-0.25", std::errc{}, 5, -0.25f},
    {"3e2", std::errc{}, 3, 300.0f},
    {"1e-3 rest", std::errc{}, 4, 1e-3f},
    {"0.1,0.2", std::errc{}, 3, 0.1f},
    {"12.", std::errc{}, 3, 12.0f},
    {".5", std::errc{}, 2, 0.5f},
    {"5e", std::errc{}, 1, 5.0f},
    {"7e+", std::errc{}, 1, 7.0f},
    {"0.1f", std::errc{}, 3, 0.1f},
    {"0x10", std::errc{}, 1, 0.0f},
    {"-0x1p3", std::errc{}, 2, -0.0f},
    {"1.17549435e-38", std::errc{}, 14, 1.17549435e-38f},
    {"3.4028235e38", std::errc{}, 12, 3.4028235e38f},
    {"inf", std::errc{}, 3, Inf},
    {"-infinity", std::errc{}, 9, -Inf},
    {"nan", std::errc{}, 3, NaN},
    {"  1", std::errc::invalid_argument, 0, Untouched},
    {"+1", std::errc::invalid_argument, 0, Untouched},
    {"abc", std::errc::invalid_argument, 0, Untouched},
    {"", std::errc::invalid_argument, 0, Untouched},
    {"-", std::errc::invalid_argument, 0, Untouched},
    {"1e60", std::errc::result_out_of_range, 4, Untouched},
    {"-1e60", std::errc::result_out_of_range, 5, Untouched},
};

TEST(FloatChars, BothFormsReadEveryTextAsFromCharsDoes)
{
    for (const auto read : {&FloatFromChars, &CFloatFromChars}) {
        for (const ReadCase& c : Reads) {
            SCOPED_TRACE(std::string("text \"") + c.text + "\"" + (read == &CFloatFromChars ? " (C library form)" : ""));
            const std::string text(c.text);
            float value = Untouched;
            const auto [end, error] = read(text.data(), text.data() + text.size(), value);
            EXPECT_EQ(error, c.error);
            EXPECT_EQ(end - text.data(), c.consumed);
            // NaN compares unequal even to itself and has many bit patterns, so only its kind is
            // checked.
            if (std::isnan(c.value)) {
                EXPECT_TRUE(std::isnan(value));
            } else {
                // Compares bits because == would accept 0.0f where -0x1p3 must give -0.0f.
                EXPECT_EQ(std::memcmp(&value, &c.value, sizeof value), 0) << value << " vs " << c.value;
            }
        }
    }
}

TEST(FloatChars, BothFormsWriteTheGeneralFormatAtAPrecision)
{
    struct WriteCase {
        float value;
        // Counts significant digits, not decimals: 100 at precision 1 has no room for its zeros
        // and becomes 1e+02.
        int precision;
        const char* text;
    };
    const WriteCase writes[] = {
        {0.1f, 7, "0.1"},          {-2.5f, 7, "-2.5"},          {1234567.0f, 7, "1234567"},
        {12345678.0f, 7, "1.234568e+07"}, {1e-7f, 7, "1e-07"},  {3.4028235e38f, 7, "3.402823e+38"},
        {0.30000001f, 9, "0.300000012"},  {100.0f, 1, "1e+02"}, {0.125f, 4, "0.125"},
    };
    for (const auto write : {&FloatToChars, &CFloatToChars}) {
        for (const WriteCase& c : writes) {
            char text[64];
            const auto [end, error] = write(text, text + sizeof text, c.value, c.precision);
            ASSERT_EQ(error, std::errc{});
            // The returned end marks where the text stops, so the buffer needs no terminator.
            EXPECT_EQ(std::string(text, end), c.text) << "precision " << c.precision;
        }
        // 0.125 takes five characters, so three cannot hold it.
        char tiny[3];
        EXPECT_EQ(write(tiny, tiny + sizeof tiny, 0.125f, 7).ec, std::errc::value_too_large);
    }
}

} // namespace
} // namespace Engine
