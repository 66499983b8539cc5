/*
 * Steps a tween manager by hand and checks values, completion, killing, delays, loops, sequences
 * and punches. Tweens are created through the static Tweens functions and move only when the
 * fixture's manager is advanced, with a scaled and an unscaled time step. Their callbacks write
 * into local variables, which the tests compare after a known number of frames. Where tweens
 * outlive a loop pass, KillAll ends them before the locals they refer to go away.
 */
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace Engine {
namespace {

class TweensTest : public ::testing::Test {
protected:
    void Run(float dt, int frames)
    {
        for (int i = 0; i < frames; ++i)
            manager.Advance(dt, dt);
    }

    TweenManager manager;
};

struct StepCase {
    float duration;
    float dt;
    int frames;
};

TEST_F(TweensTest, ReachesItsEndValueExactlyAndCompletesOnceOnTheLastFrame)
{
    // 0.1f * 3 sums to just under 0.3f: the tween must still finish on frame 3.
    for (const StepCase c : {StepCase{1.0f, 0.1f, 10}, StepCase{1.0f, 1.0f / 60.0f, 60}, StepCase{0.3f, 0.1f, 3}}) {
        SCOPED_TRACE(c.frames);
        std::vector<float> values;
        int completed = 0;
        // -1 means not completed yet; the five extra frames below would reveal a late or repeated
        // completion.
        int completedAt = -1;
        TweenHandle h = Tweens::To(0.1f, 0.7f, c.duration, [&](float v) { values.push_back(v); })
                            .OnComplete([&] { ++completed; });
        for (int frame = 1; frame <= c.frames + 5; ++frame) {
            manager.Advance(c.dt, c.dt);
            if (completed > 0 && completedAt < 0)
                completedAt = frame;
        }
        EXPECT_EQ(completedAt, c.frames);
        EXPECT_EQ(completed, 1);
        // One update per frame and none after the end. It is an ASSERT because back() on an empty
        // list is undefined.
        ASSERT_EQ(values.size(), static_cast<std::size_t>(c.frames));
        // Compared exactly: start + (end - start) need not round to 0.7f, so the last step has to
        // deliver the end value itself.
        EXPECT_EQ(values.back(), 0.7f);
        EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
        EXPECT_FALSE(h.IsActive());
        EXPECT_FALSE(h.IsPlaying());
        EXPECT_EQ(Tweens::ActiveCount(), 0);
    }
}

TEST_F(TweensTest, ZeroDurationCompletesAtItsFirstAdvanceWithTheEndValue)
{
    std::vector<std::string> log;
    Tweens::To(2.0f, 5.0f, 0.0f, [&](float v) { log.push_back("update " + std::to_string(v)); })
        .OnComplete([&] { log.push_back("complete"); });
    // A step of zero is enough to finish it. The log stays empty until this call, and the update
    // comes before the completion.
    manager.Advance(0.0f, 0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"update " + std::to_string(5.0f), "complete"}));
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

struct KillCase {
    const char* name;
    int killAtFrame;      // 0: before the first Advance
    bool fromCallback;    // killed by another tween's update during Advance
    bool killerFirst;     // that tween steps before the victim in the same Advance
};

TEST_F(TweensTest, AKilledTweenNeverUpdatesOrCompletesAgain)
{
    const KillCase cases[] = {
        {"before first advance", 0, false, false},
        {"midway", 4, false, false},
        {"from a callback stepped earlier", 4, true, true},
        {"from a callback stepped later", 4, true, false},
    };
    for (const KillCase& c : cases) {
        SCOPED_TRACE(c.name);
        bool killed = false;
        int callsAfterKill = 0;
        int frame = 0;
        TweenHandle victim;
        // Lasts 10 seconds while the loop below covers 2, so the killer is still running when its
        // frame comes. It refers to victim, which may be assigned after the killer is created.
        auto killer = [&] {
            return Tweens::To(0.0f, 1.0f, 10.0f, [&](float) {
                if (frame == c.killAtFrame && !killed) {
                    victim.Kill();
                    killed = true;
                }
            });
        };
        TweenHandle k;
        // The order of creation stands for the order of stepping. With the killer first, the
        // victim must not even get its update of frame 4; with it second, that update has already
        // run and is not counted.
        if (c.fromCallback && c.killerFirst)
            k = killer();
        // Adds 1 for an update after the kill and 0 before it. A completion adds 1 after the kill
        // and 100 before it, so finishing too early fails as well.
        victim = Tweens::To(0.0f, 1.0f, 1.0f, [&](float) { callsAfterKill += killed; })
                     .OnComplete([&] { callsAfterKill += killed ? 1 : 100; });
        if (c.fromCallback && !c.killerFirst)
            k = killer();
        if (!c.fromCallback && c.killAtFrame == 0) {
            victim.Kill();
            killed = true;
        }
        for (frame = 1; frame <= 20; ++frame) {
            if (!c.fromCallback && frame == c.killAtFrame) {
                victim.Kill();
                killed = true;
            }
            manager.Advance(0.1f, 0.1f);
        }
        EXPECT_TRUE(killed);
        EXPECT_EQ(callsAfterKill, 0);
        EXPECT_FALSE(victim.IsActive());
        // The killer is still active and refers to locals of this loop pass, so it must end before
        // they do.
        Tweens::KillAll();
    }
}

struct CompleteCase {
    const char* name;
    int loops;
    int framesBefore;
};

TEST_F(TweensTest, KillWithCompleteJumpsToTheEndAndCompletesOnce)
{
    // At 0.1 per frame, 13 frames put the endless tween 0.3 into its second loop, where it has no
    // natural end to jump to.
    for (const CompleteCase c : {CompleteCase{"before first advance", 1, 0}, CompleteCase{"midway", 1, 3},
                                 CompleteCase{"endless, in a later loop", -1, 13}}) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> log;
        TweenHandle h = Tweens::To(0.0f, 4.0f, 1.0f, [&](float v) { log.push_back(std::to_string(v)); })
                            .SetLoops(c.loops)
                            .OnComplete([&] { log.push_back("complete"); });
        Run(0.1f, c.framesBefore);
        // Forgets the updates from before the kill, so the log holds only what Kill(true) and
        // later frames add.
        log.clear();
        h.Kill(true);
        // The second call finds the tween already gone and must not complete it again.
        h.Kill(true);
        Run(0.1f, 20);
        EXPECT_EQ(log, (std::vector<std::string>{std::to_string(4.0f), "complete"}));
        EXPECT_FALSE(h.IsActive());
    }
}

TEST_F(TweensTest, EmptyAndStaleHandlesAreHarmless)
{
    TweenHandle empty;
    empty.SetEase(Ease::Linear).SetLoops(3).SetDelay(1.0f).Kill(true);
    EXPECT_FALSE(empty.IsActive());

    TweenHandle stale = Tweens::To(0.0f, 1.0f, 1.0f, nullptr);
    stale.Kill();
    int completed = 0;
    TweenHandle fresh = Tweens::To(0.0f, 1.0f, 0.5f, nullptr).OnComplete([&] { ++completed; });
    // The fresh tween may sit in the stale one's slot; the stale handle must not reach it.
    stale.SetLoops(-1).SetDelay(5.0f).Kill(true);
    stale.Kill();
    // Separates the possible mix-ups: a kill reaching the fresh tween would show here, while a
    // delay or endless looping would keep completed at 0 below.
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_FALSE(stale.IsActive());
    Run(0.1f, 5);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweensTest, DelayedCallsRunInTheirOwnTimeMode)
{
    for (const bool unscaled : {true, false}) {
        SCOPED_TRACE(unscaled);
        int ran = 0;
        Tweens::DelayedCall(0.5f, [&] { ++ran; }).SetUnscaled(unscaled);
        // Ten frames give one second of unscaled time, twice the delay, and no scaled time at all.
        for (int i = 0; i < 10; ++i)
            manager.Advance(0.0f, 0.1f); // time scale 0
        EXPECT_EQ(ran, unscaled ? 1 : 0);
        Tweens::KillAll();
    }
}

struct LoopCase {
    LoopType type;
    float atOne;
    float atOneAndAQuarter;
};

TEST_F(TweensTest, EndlessLoopsKeepRunningAndStartEachLoopAsTheirTypeSays)
{
    for (const LoopCase c : {LoopCase{LoopType::Restart, 0.0f, 2.5f}, LoopCase{LoopType::Yoyo, 10.0f, 7.5f}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        float value = -1.0f;
        int completed = 0;
        TweenHandle h = Tweens::To(0.0f, 10.0f, 1.0f, [&](float v) { value = v; })
                            .SetEase(Ease::Linear)
                            .SetLoops(-1, c.type)
                            .OnComplete([&] { ++completed; });
        // Four steps of 0.25 land exactly on the loop boundary, without rounding. Restart already
        // shows the new loop's start value there, while Yoyo shows its turning point, 10.
        Run(0.25f, 4);
        EXPECT_EQ(value, c.atOne);
        Run(0.25f, 1);
        // A quarter into the second loop: Restart has climbed to 2.5, Yoyo has come back from 10
        // to 7.5.
        EXPECT_FLOAT_EQ(value, c.atOneAndAQuarter);
        Run(0.25f, 1000);
        EXPECT_TRUE(h.IsPlaying());
        EXPECT_EQ(completed, 0);
        Tweens::KillAll();
    }
}

TEST_F(TweensTest, SequenceRunsItsEntriesInOrderAndLoops)
{
    for (const int loops : {2, -1}) {
        SCOPED_TRACE(loops);
        using Event = std::pair<int, std::string>;
        std::vector<Event> log;
        int frame = 0;
        // Records each child's first update of a run, not every step.
        auto child = [&](const std::string& name) {
            // The name is captured by copy because the parameter is gone when the callbacks run;
            // the log and the frame outlive the tween and are captured by reference.
            return Tweens::To(0.0f, 1.0f, 0.5f, [&, name](float) {
                       if (log.empty() || log.back().second != name)
                           log.emplace_back(frame, name);
                   })
                .OnComplete([&, name] { log.emplace_back(frame, name + " done"); });
        };
        TweenHandle seq = Tweens::Sequence()
                              .Append(child("a"))
                              .AppendInterval(0.25f)
                              .AppendCallback([&] { log.emplace_back(frame, "callback"); })
                              .Append(child("b"))
                              .SetLoops(loops)
                              .OnComplete([&] { log.emplace_back(frame, "sequence done"); });
        // 0.5 + 0.25 + 0.5; the callback takes no time. At 0.125 per frame, a run lasts 10 frames.
        EXPECT_EQ(seq.Duration(), 1.25f);
        // The children belong to the sequence and do not count as active tweens of their own.
        EXPECT_EQ(Tweens::ActiveCount(), 1);
        for (frame = 1; frame <= 20; ++frame)
            manager.Advance(0.125f, 0.125f);

        // Child a ends at 0.5, frame 4. The interval ends at 0.75, so the callback and b's first
        // update share frame 6. Frame 10 ends b and already starts the next run with a.
        std::vector<Event> expected = {
            {1, "a"},  {4, "a done"},  {6, "callback"},  {6, "b"},  {10, "b done"}, {10, "a"},
            {14, "a done"}, {16, "callback"}, {16, "b"}, {20, "b done"},
        };
        // Frame 20 is a loop boundary again: the endless sequence begins a third run, the one with
        // two loops completes.
        expected.emplace_back(20, loops < 0 ? "a" : "sequence done");
        EXPECT_EQ(log, expected);
        EXPECT_EQ(seq.IsActive(), loops < 0);
        Tweens::KillAll();
    }
}

TEST_F(TweensTest, KillTargetKillsOnlyThatTargetsTweens)
{
    int car = 0;
    int camera = 0;
    std::vector<std::string> completed;
    auto make = [&](const char* name, const void* target) {
        return Tweens::To(0.0f, 1.0f, 1.0f, nullptr).SetTarget(target).OnComplete([&, name] {
            completed.push_back(name);
        });
    };
    TweenHandle carA = make("car a", &car);
    TweenHandle carInSequence = make("car in sequence", &car);
    TweenHandle sequence = Tweens::Sequence().Append(carInSequence).Append(make("sequence tail", nullptr));
    TweenHandle cameraTween = make("camera", &camera);
    TweenHandle untargeted = make("untargeted", nullptr);

    Run(0.1f, 2);
    Tweens::KillTarget(&car);
    // A null target matches nothing; otherwise the untargeted tween and the sequence would be
    // killed here.
    Tweens::KillTarget(nullptr);
    EXPECT_FALSE(carA.IsActive());
    EXPECT_FALSE(carInSequence.IsActive());
    EXPECT_TRUE(sequence.IsActive());
    EXPECT_TRUE(cameraTween.IsActive());
    EXPECT_TRUE(untargeted.IsActive());

    // Killing with completion calls the callback at once, before any further frame.
    Tweens::KillTarget(&camera, true);
    EXPECT_EQ(completed, std::vector<std::string>{"camera"});
    // The untargeted tween ends at second 1, the tail at second 2, because the killed child's
    // second is still waited out.
    Run(0.1f, 30);
    // The sequence keeps its timing without the killed child and the tail still runs.
    EXPECT_EQ(completed, (std::vector<std::string>{"camera", "untargeted", "sequence tail"}));
}

TEST_F(TweensTest, TweenCreatedInACompletionCallbackStartsAtTheNextAdvance)
{
    // Zero is the harder case: a tween stepped in the Advance that created it would finish at
    // once.
    for (const float lateDuration : {1.0f, 0.0f}) {
        SCOPED_TRACE(lateDuration);
        std::vector<float> lateValues;
        TweenHandle late;
        Tweens::To(0.0f, 1.0f, 0.1f, nullptr).OnComplete([&] {
            late = Tweens::To(0.0f, 1.0f, lateDuration, [&](float v) { lateValues.push_back(v); })
                       .SetEase(Ease::Linear);
        });
        // A free slot after the first tween's, so the late tween lands where this Advance has yet to look.
        Tweens::To(0.0f, 1.0f, 1.0f, nullptr).Kill();

        manager.Advance(0.1f, 0.1f);
        EXPECT_TRUE(late.IsActive());
        EXPECT_TRUE(lateValues.empty());
        // The 0.1 of the frame that created it must not be credited to the late tween.
        EXPECT_EQ(late.Elapsed(), 0.0f);

        manager.Advance(0.25f, 0.25f);
        ASSERT_EQ(lateValues.size(), 1u);
        // From 0.25 alone the value is 0.25; counting the creating frame as well would give 0.35.
        // With zero duration the first step goes straight to 1.
        EXPECT_FLOAT_EQ(lateValues[0], lateDuration > 0.0f ? 0.25f : 1.0f);
        Tweens::KillAll();
    }
}

TEST_F(TweensTest, ABrokenLinkKillsWithoutCompleting)
{
    bool alive = true;
    int updates = 0;
    int completed = 0;
    TweenHandle h = Tweens::To(0.0f, 1.0f, 1.0f, [&](float) { ++updates; })
                        .SetLink([&] { return alive; })
                        .OnComplete([&] { ++completed; });
    Run(0.1f, 3);
    alive = false;
    // Long enough to pass the tween's one second, so a tween merely paused by the broken link
    // would show up as active.
    Run(0.1f, 20);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweensTest, PunchStartsAndEndsAtRestAndSwingsBackOnlyWithElasticity)
{
    for (const float elasticity : {0.5f, 0.0f}) {
        SCOPED_TRACE(elasticity);
        std::vector<float> values;
        Tweens::Punch(1.0f, 5, elasticity, [&](float f) { values.push_back(f); });
        // A step of zero records the value at the very start, which values.front() checks below.
        manager.Advance(0.0f, 0.0f);
        // 1.1 seconds, a little past the end, so the last value is the resting one.
        Run(0.01f, 110);
        ASSERT_GE(values.size(), 100u);
        EXPECT_EQ(values.front(), 0.0f);
        EXPECT_EQ(values.back(), 0.0f);
        // Counts steps from zero or below to above zero. The first rise from rest counts too, and
        // without elasticity the curve must still return to zero between swings.
        int swings = 0;
        for (std::size_t i = 1; i < values.size(); ++i)
            swings += values[i - 1] <= 0.0f && values[i] > 0.0f;
        EXPECT_EQ(swings, 5);
        EXPECT_GT(*std::max_element(values.begin(), values.end()), 0.5f);
        EXPECT_LE(*std::max_element(values.begin(), values.end()), 1.0f);
        const float lowest = *std::min_element(values.begin(), values.end());
        if (elasticity > 0.0f)
            EXPECT_LT(lowest, -0.2f);
        else
            EXPECT_GE(lowest, 0.0f);
        EXPECT_EQ(Tweens::ActiveCount(), 0);
    }
}

} // namespace
} // namespace Engine
