/*
 * Checks that a capture collects the lines logged during its lifetime, with level and text, in
 * logging order. Constructing one starts it and leaving its scope ends it, with no other call
 * needed. Several can be alive together, each with a list of its own.
 */
#include "engine/log/LogCapture.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

using Line = LogCapture::Line;
using Log::Level;

TEST(LogCapture, RecordsLevelsAndExactTextsInOrder)
{
    LogCapture capture;
    Log::Info("Loaded track 'dunes'");
    Log::Warning("Missing optional asset: skid.png");
    Log::Error("Save failed {0} {}"); // braces are text, not placeholders
    // Off is no level for a line: the call is dropped, leaving three entries from four calls.
    Log::Write(Level::Off, "dropped");
    const std::vector<Line> expected = {{Level::Info, "Loaded track 'dunes'"},
                                        {Level::Warning, "Missing optional asset: skid.png"},
                                        {Level::Error, "Save failed {0} {}"}};
    EXPECT_EQ(capture.Lines(), expected);
}

TEST(LogCapture, ContainsMatchesLevelAndSubstring)
{
    LogCapture capture;
    Log::Warning("Unknown key 'grip' in car.json");
    EXPECT_TRUE(capture.Contains(Level::Warning, "Unknown key 'grip' in car.json"));
    EXPECT_TRUE(capture.Contains(Level::Warning, "'grip'"));
    // The level must match exactly; a warning is not found under Error.
    EXPECT_FALSE(capture.Contains(Level::Error, "'grip'"));
    EXPECT_FALSE(capture.Contains(Level::Warning, "'speed'"));
}

TEST(LogCapture, ClearForgetsEarlierLinesButKeepsCapturing)
{
    LogCapture capture;
    Log::Info("first");
    capture.Clear();
    EXPECT_TRUE(capture.Lines().empty());
    // Clear empties the list without detaching the capture, so this line becomes its first entry.
    Log::Info("second");
    EXPECT_EQ(capture.Lines(), (std::vector<Line>{{Level::Info, "second"}}));
}

TEST(LogCapture, SeesOnlyLinesLoggedWhileItLives)
{
    Log::Info("before any capture");
    {
        LogCapture first;
        Log::Info("during first");
        EXPECT_EQ(first.Lines(), (std::vector<Line>{{Level::Info, "during first"}}));
    }
    Log::Info("between captures");
    LogCapture second;
    Log::Info("during second");
    // Neither the lines logged outside a capture nor the one taken by the first capture may show
    // up here.
    EXPECT_EQ(second.Lines(), (std::vector<Line>{{Level::Info, "during second"}}));
}

TEST(LogCapture, NestedCapturesAllReceiveLines)
{
    LogCapture outer;
    Log::Info("outer only");
    {
        LogCapture inner;
        Log::Warning("both");
        EXPECT_EQ(inner.Lines(), (std::vector<Line>{{Level::Warning, "both"}}));
    }
    // The inner capture is gone by now, and its end must not stop the outer one.
    Log::Error("outer again");
    const std::vector<Line> expected = {
        {Level::Info, "outer only"}, {Level::Warning, "both"}, {Level::Error, "outer again"}};
    EXPECT_EQ(outer.Lines(), expected);
}

} // namespace
} // namespace Engine
