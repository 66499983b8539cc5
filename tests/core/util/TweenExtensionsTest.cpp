/*
 * Checks that KillIfPlaying acts on a running tween alone, reports whether it did, and completes
 * the tween first only when told to.
 */
#include "core/util/TweenExtensions.h"

#include "engine/core/Runtime.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

using Nimbra::TweenExtensions::KillIfPlaying;

namespace {

class TweenExtensionsTest : public ::testing::Test {
protected:
    Engine::TweenHandle Counted()
    {
        return Engine::Tweens::To(0.0f, 1.0f, 1.0f, [this](float v) { last = v; }).OnComplete([this] { ++completed; });
    }

    Engine::Runtime runtime;
    // Starts outside the tween's 0 to 1 range, so a value written by the tween can be told from
    // none.
    float last = -1.0f;
    int completed = 0;
};

} // namespace

TEST_F(TweenExtensionsTest, PlayingTweenIsKilledAndCompletesOnlyWhenAsked)
{
    Engine::TweenHandle plain = Counted();
    EXPECT_TRUE(KillIfPlaying(plain));
    EXPECT_FALSE(plain.IsActive());
    EXPECT_EQ(completed, 0);

    Engine::TweenHandle finished = Counted();
    EXPECT_TRUE(KillIfPlaying(finished, true));
    EXPECT_EQ(completed, 1);
    // No frame is ticked here, so the end value can come only from completing the tween.
    EXPECT_EQ(last, 1.0f);
}

TEST_F(TweenExtensionsTest, EmptyDeadAndPausedTweensAreLeftAlone)
{
    EXPECT_FALSE(KillIfPlaying(Engine::TweenHandle{}, true));

    Engine::TweenHandle dead = Counted();
    dead.Kill();
    EXPECT_FALSE(KillIfPlaying(dead, true));
    EXPECT_EQ(completed, 0);

    Engine::TweenHandle paused = Counted();
    paused.Pause();
    // A paused tween is still active but not playing, so it survives the call.
    EXPECT_FALSE(KillIfPlaying(paused, true));
    EXPECT_TRUE(paused.IsActive());
    EXPECT_EQ(completed, 0);
}
