/*
 * Checks how the settings turn a requested step into a ring count, a height and a flip speed, on
 * objects filled from JSON text and finally on the racers' own assets. Raw fields are written
 * before ResetSpirelSettings, which takes the starting step and maximum from them and restores
 * full speed; step, maximum and slow-down are changed after it. SetAnimationTimeDeltaValue then
 * reads the speed curve, at the step's place between minimum and maximum or at a given place, and
 * DeltaTimeAnimation returns the result.
 */
#include "SetFields.h"

#include "core/RegisterNimbraTypes.h"
#include "engine/content/Resources.h"
#include "engine/core/RegisterEngineTypes.h"
#include "flow/RegisterGameTypes.h"
#include "spirel/SpirelSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace SpirelTest {
namespace {

using Game::SpirelSettings;

// The construction values, with a curve that returns its own input so the evaluated place can be read
// back from DeltaTimeAnimation.
void Identity(SpirelSettings& settings)
{
    SetFields(settings, R"({ "_animationTimeCurve": [[0, 0, 1, 1], [1, 1, 1, 1]] })");
    settings.ResetSpirelSettings();
}

TEST(SpirelSettings, CurrentStepIsClampedLowerBoundFirstEvenWhenTheBoundsCross)
{
    struct Case {
        float currentMax;
        float asked;
        float expected;
    };
    // Minimum 2 throughout.
    const Case cases[] = {
        {6.0f, 1.0f, 2.0f}, {6.0f, 3.3f, 3.3f}, {6.0f, 9.0f, 6.0f},
        // A maximum below the minimum: below the minimum gives the minimum, all else the maximum.
        {1.5f, 1.0f, 2.0f}, {1.5f, 1.7f, 2.0f}, {1.5f, 2.0f, 1.5f}, {1.5f, 9.0f, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "max " << c.currentMax << " asked " << c.asked);
        SpirelSettings settings;
        settings.ResetSpirelSettings();
        settings.ChangeMaxStep(c.currentMax);
        // The minimum is compared first: with a maximum of 1.5, asking 1.7 is below 2 and gives 2,
        // while asking 2 passes that test and is cut to 1.5.
        settings.ChangeCurrentStep(c.asked);
        EXPECT_FLOAT_EQ(settings.CurrentStep(), c.expected);
        EXPECT_EQ(settings.PointsCount(), static_cast<int>(c.expected * 5.0f));
    }
}

TEST(SpirelSettings, WorkedExampleFollowsTheStep)
{
    SpirelSettings settings;
    Identity(settings);
    settings.ChangeCurrentStep(3.3f);
    EXPECT_FLOAT_EQ(settings.CurrentStep(), 3.3f);
    EXPECT_EQ(settings.PointsCount(), 16);
    EXPECT_FLOAT_EQ(settings.CurrentMaxHeight(), 2.475f);
    EXPECT_FLOAT_EQ(settings.CurrentStepMovingDown(), 1.65f);
    settings.SetAnimationTimeDeltaValue();
    EXPECT_FLOAT_EQ(settings.DeltaTimeAnimation(), 0.325f);
}

TEST(SpirelSettings, PropertiesClampWhileTheStepLogicUsesTheRawFields)
{
    SpirelSettings settings;
    SetFields(settings, R"({ "_minStep": 120, "_maxStep": 150 })");
    settings.ResetSpirelSettings();
    EXPECT_FLOAT_EQ(settings.MinStep(), 100.0f);
    EXPECT_FLOAT_EQ(settings.MaxStep(), 100.0f);
    EXPECT_FLOAT_EQ(settings.CurrentStep(), 120.0f);
    EXPECT_FLOAT_EQ(settings.CurrentMaxStep(), 150.0f);
    // The answer of 120 shows that the raw minimum is the bound here, not the clamped 100 that
    // MinStep returns.
    settings.ChangeCurrentStep(50.0f);
    EXPECT_FLOAT_EQ(settings.CurrentStep(), 120.0f);
}

TEST(SpirelSettings, RingCountTruncatesTheFractionalCount)
{
    SpirelSettings settings;
    SetFields(settings, R"({ "_pointsRatio": 5.495 })");
    settings.ResetSpirelSettings();
    EXPECT_EQ(settings.PointsCount(), 10);
    // 2 * 5.495 = 10.99 gives 10 rings, yet the height keeps the fraction: 1.6485 rather than 1.5.
    EXPECT_NEAR(settings.CurrentMaxHeight(), 10.99f * 0.15f, 1e-5f);
}

// The maximum is applied when a step is set, not when the maximum changes, so the step can stay
// above it: 5 remains with its 25 rings until 5 is asked again and becomes 3.
TEST(SpirelSettings, LoweringTheMaximumKeepsTheStepUntilItChanges)
{
    SpirelSettings settings;
    settings.ResetSpirelSettings();
    settings.ChangeCurrentStep(5.0f);
    settings.ChangeMaxStep(3.0f);
    EXPECT_FLOAT_EQ(settings.CurrentStep(), 5.0f);
    EXPECT_EQ(settings.PointsCount(), 25);
    settings.ChangeCurrentStep(5.0f);
    EXPECT_FLOAT_EQ(settings.CurrentStep(), 3.0f);
}

TEST(SpirelSettings, FlipSpeedIsReadClampedAndScaledBySlowDownOnlyWhenSet)
{
    struct Case {
        const char* curve;
        float mult;
        float at;
        float expected;
    };
    const Case cases[] = {
        {"[[0, 0.5], [1, 0.25]]", 1.0f, 1.0f, 0.25f},
        {"[[0, 0.5], [1, 0.25]]", 0.7f, 1.0f, 0.175f},
        {"[[0, -0.2], [1, -0.2]]", 1.0f, 0.5f, 0.0f},  // the flip stops advancing
        {"[[0, 250], [1, 250]]", 1.0f, 0.5f, 100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.curve);
        SpirelSettings settings;
        SetFields(settings, std::string(R"({ "_animationTimeCurve": )") + c.curve + "}");
        settings.ResetSpirelSettings();
        // Set after the reset, which would put it back to 1.
        settings.ChangeDeltaTimeAnimationMult(c.mult);
        settings.SetAnimationTimeDeltaValue(c.at);
        EXPECT_FLOAT_EQ(settings.DeltaTimeAnimation(), c.expected);
    }
}

// The curve's end value and the halved start value are both 0.25, so a leftover step or a leftover
// slow-down would each miss the expected 0.5.
TEST(SpirelSettings, ResetRestoresFullSpeedAndStoresTheShortestStepsSpeedUnscaled)
{
    SpirelSettings settings;
    SetFields(settings, R"({ "_animationTimeCurve": [[0, 0.5], [1, 0.25]] })");
    settings.ResetSpirelSettings();
    settings.ChangeDeltaTimeAnimationMult(0.5f);
    settings.ChangeCurrentStep(6.0f);
    settings.ResetSpirelSettings();
    EXPECT_FLOAT_EQ(settings.CurrentDeltaTimeAnimationMult(), 1.0f);
    EXPECT_FLOAT_EQ(settings.DeltaTimeAnimation(), 0.5f);
    EXPECT_FLOAT_EQ(settings.CurrentStep(), 2.0f);
    EXPECT_FLOAT_EQ(settings.CurrentMaxStep(), 6.0f);
}

// A maximum equal to the minimum leaves no range to place the step in: the flip speed stays a number.
TEST(SpirelSettings, NoRangeBetweenMinimumAndMaximumGivesTheSpeedOfTheNearerEnd)
{
    struct Case {
        const char* fields;
        float expected;
    };
    const Case cases[] = {
        // 0 / 0: the step sits on the minimum.
        {R"({ "_minStep": 2, "_maxStep": 2 })", 0.5f},
        // x / 0 with x > 0: a raw minimum of 120 keeps the step above the clamped minimum of 100.
        {R"({ "_minStep": 120, "_maxStep": 100 })", 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        SpirelSettings settings;
        SetFields(settings, R"({ "_animationTimeCurve": [[0, 0.5], [1, 0.25]] })");
        SetFields(settings, c.fields);
        settings.ResetSpirelSettings();
        // The divisions by zero must end up as places 0 and 1, the two keys of the curve. In the
        // second case a step of 120 against clamped bounds of 100 makes it 20 / 0.
        settings.SetAnimationTimeDeltaValue();
        EXPECT_TRUE(std::isfinite(settings.DeltaTimeAnimation()));
        EXPECT_FLOAT_EQ(settings.DeltaTimeAnimation(), c.expected);
    }
}

// What the code relies on from each racer's asset: at least one ring at the shortest step, and a flip
// that advances for every place of the step.
TEST(SpirelSettings, EachRacersAssetGivesRingsAndAForwardFlip)
{
    Engine::RegisterEngineTypes();
    Nimbra::RegisterTypes();
    Game::RegisterTypes();
    Engine::Resources::SetContentRoot(SPIREL_TEST_CONTENT_DIR);
    // Emptied here so that nothing cached earlier is handed out, and again at the end because the
    // loop changes the settings it loads.
    Engine::Resources::ClearCache();
    for (const char* name : {"PlayerSpirelSettings", "BotSpirelSettings"}) {
        SCOPED_TRACE(name);
        auto settings = Engine::Resources::Load<SpirelSettings>(name);
        ASSERT_TRUE(settings);
        settings->ResetSpirelSettings();
        EXPECT_GE(settings->PointsCount(), 1);
        // 0.125 is exact in binary, so the ninth pass hits 1 itself and the longest step is tested
        // too.
        for (float u = 0.0f; u <= 1.0f; u += 0.125f) {
            settings->SetAnimationTimeDeltaValue(u);
            EXPECT_GT(settings->DeltaTimeAnimation(), 0.0f) << "at " << u;
        }
    }
    Engine::Resources::ClearCache();
}

} // namespace
} // namespace SpirelTest
