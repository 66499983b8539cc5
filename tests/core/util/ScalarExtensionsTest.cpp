/*
 * Checks small scalar helpers: bit-flag tests, the fractional part of a float, bool/int
 * conversion, enum parsing and enum member counting. The tests share no state, and all but the
 * enum ones work on built-in types. The enum tests rely on the names given to Lane by the macro at
 * global scope.
 */
#include "core/util/ConvertExtensions.h"
#include "core/util/EnumExtensions.h"
#include "core/util/FlagExtensions.h"
#include "core/util/MathExtensions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

namespace ScalarTest {
enum class Lane { Left, Middle, Right };
}
SPIREL_ENUM_NAMES(ScalarTest::Lane, Left, Middle, Right)

using ScalarTest::Lane;

TEST(FlagExtensions, EveryBitAskedForMustBeSet)
{
    using Nimbra::FlagExtensions::HasFlag;
    EXPECT_TRUE(HasFlag(6, 2));
    EXPECT_FALSE(HasFlag(6, 1));
    // Asking for no bits succeeds, because none of them can be missing.
    EXPECT_TRUE(HasFlag(6, 0));
    EXPECT_TRUE(HasFlag(6, 6));
    EXPECT_FALSE(HasFlag(6, 7)) << "one missing bit is enough to fail";
    // Each width, with its top bit, which a narrowing conversion would lose.
    EXPECT_TRUE(HasFlag<std::uint8_t>(0x81, 0x80));
    EXPECT_FALSE(HasFlag<std::uint8_t>(0x01, 0x80));
    // INT16_MIN | 4 is computed as int; the explicit template argument brings it back to 16 bits,
    // where -32764 still fits.
    EXPECT_TRUE(HasFlag<std::int16_t>(INT16_MIN | 4, INT16_MIN));
    EXPECT_FALSE(HasFlag<std::int16_t>(4, INT16_MIN));
    EXPECT_TRUE(HasFlag<std::int64_t>((std::int64_t{1} << 62) | 1, std::int64_t{1} << 62));
    EXPECT_FALSE(HasFlag<std::int64_t>(1, std::int64_t{1} << 62));
    // Cut to 32 bits the flag would become 0, and asking for 0 succeeds, so a narrowing would show
    // up here as true.
    EXPECT_FALSE(HasFlag<std::uint64_t>(0xFFFFFFFFu, std::uint64_t{1} << 32));
}

TEST(MathExtensions, FracIsAlwaysInTheUnitIntervalCountingFromBelow)
{
    struct Case {
        float in;
        float out;
    };
    // Counting from below means subtracting the floor: -0.25 - (-1) = 0.75, where truncation would
    // give -0.25.
    for (Case c : {Case{-0.25f, 0.75f}, Case{1.75f, 0.75f}, Case{3.0f, 0.0f}, Case{-3.0f, 0.0f}, Case{0.0f, 0.0f},
                   Case{-1.5f, 0.5f}}) {
        EXPECT_FLOAT_EQ(Nimbra::MathExtensions::Frac(c.in), c.out) << c.in;
    }
    EXPECT_DOUBLE_EQ(Nimbra::MathExtensions::Frac(-2.125), 0.875);
}

TEST(ConvertExtensions, BoolsAndIntsConvertBothWays)
{
    using namespace Nimbra::ConvertExtensions;
    EXPECT_EQ(ToInt(true), 1);
    EXPECT_EQ(ToInt(false), 0);
    // Nonzero values other than 1, negative ones included, must also become true.
    for (int value : {1, -1, 2, 1 << 30}) {
        EXPECT_TRUE(ToBool(value)) << value;
    }
    EXPECT_FALSE(ToBool(0));
}

TEST(ConvertExtensions, StringToEnumTakesExactMemberNames)
{
    using Nimbra::ConvertExtensions::StringToEnum;
    EXPECT_EQ(StringToEnum<Lane>("Left"), Lane::Left);
    EXPECT_EQ(StringToEnum<Lane>("Right"), Lane::Right);
    // Wrong case, empty text, a trailing space and a numeric value are each refused.
    for (const char* text : {"right", "", "Right ", "1"}) {
        EXPECT_THROW(StringToEnum<Lane>(text), std::invalid_argument) << text;
    }
}

TEST(EnumExtensions, CountsTheNamedMembers)
{
    EXPECT_EQ(Nimbra::EnumExtensions::GetEnumElementsCount<Lane>(), 3u);
    EXPECT_EQ(Nimbra::EnumExtensions::GetEnumElementsCount(Lane::Middle), 3u);
}
