/*
 * Takes a bonus section instantiated from its template through the life of a level: laying
 * platforms, filling the progress bar with gems, settling the highest open platform, then lighting
 * and dipping platforms. Each test starts with GenerateBonusPoints, which lays the platforms and
 * sets the gem count the bar divides by. UpdateSubscribers then moves the bar, and
 * ActivateBonusSection turns its reading into a platform limit. Calling GenerateBonusPoints again
 * on the same object stands for the next level, so several tests use it to look for leftovers.
 */
#include "TrackFixture.h"

#include "game/spirel/SetFields.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/TextLabel3D.h"
#include "track/BonusPoint.h"
#include "track/BonusProgressBar.h"
#include "track/BonusSection.h"
#include "track/Gem.h"

namespace TrackTest {
namespace {

using Engine::Vec3;
using Game::BonusPoint;
using Game::CollectedItemType;
using Game::PlayerType;

class BonusSectionScene : public TrackScene {
protected:
    Engine::SceneObject& object = Engine::Instantiate(*Template("track/BonusSection"));
    Game::BonusSection& section = *object.GetComponent<Game::BonusSection>();

    BonusSectionScene()
    {
        // There are five multipliers but four thresholds, so platforms 0 to 3 have a threshold of
        // their own and the reach test expects index 4 once the bar has passed 1.
        SpirelTest::SetFields(section, R"({"_maxMult": 5, "_distBetweenPoints": 4, "_xPos": 1.5,
                                           "_bonusValues": [0, 0.3, 0.6, 1], "_bonusAnimationDelay": 0})");
        // An origin away from zero shows in the results: platforms keep y = -3 and the first one
        // stands at z = 101.
        object.GetTransform().SetPosition({0, -3, 100});
    }

    /// Bare gems in the scene, counted by the generation as the level's gems.
    static void PlaceGems(int count)
    {
        // Nobody keeps the created objects. They stay in the scene for the whole test, so a later
        // GenerateBonusPoints counts the same gems again.
        for (int i = 0; i < count; ++i) {
            Engine::SceneObject::Create("Gem").AddComponent<Game::Gem>();
        }
    }

    void HumanGems(int count)
    {
        for (int i = 0; i < count; ++i) {
            section.UpdateSubscribers(CollectedItemType::Gem, PlayerType::Player);
        }
    }
};

TEST_F(BonusSectionScene, LaysNumberedPlatformsAtTheirZOnBothLanes)
{
    // The second round repeats each check on platforms that have been through a level, so a stale
    // position, ID or label would show.
    for (int generation = 0; generation < 2; ++generation) {
        SCOPED_TRACE(generation);
        section.GenerateBonusPoints();
        const auto& positions = section.Positions();
        ASSERT_EQ(positions.size(), 10u);
        for (int i = 0; i < 5; ++i) {
            for (int lane = 0; lane < 2; ++lane) {
                // The two lanes alternate: platform i is entry 2i for the player and 2i + 1 for
                // the bot, so the bot's platform 3 is entry 7.
                const auto& [racer, handle] = positions[static_cast<std::size_t>(2 * i + lane)];
                BonusPoint& point = *handle.Get();
                EXPECT_EQ(racer, lane == 0 ? PlayerType::Player : PlayerType::Bot);
                EXPECT_EQ(point.ID, i);
                EXPECT_EQ(point.Mult(), static_cast<float>(i + 1));
                // Platform 3, for example, stands at 101 + 4 * 3 = 113, at the same z on both
                // lanes with x mirrored.
                EXPECT_EQ(point.GetTransform().Position(), (Vec3{lane == 0 ? 1.5f : -1.5f, -3, 101.0f + 4.0f * i}));
                EXPECT_EQ(point.GetTransform().Find("Label")->GetSceneObject().GetComponent<Engine::TextLabel3D>()->Text(),
                          "x" + std::to_string(i + 1));
            }
        }
    }
    // The second generation took the first one's platforms back instead of making more.
    const auto& pool = *object.GetTransform().Find("Platforms")->GetSceneObject().GetComponent<Nimbra::Pool>();
    EXPECT_EQ(pool.AllItems().size(), 20u);
    // Ten active items are one generation's worth.
    EXPECT_EQ(pool.ActiveItems().size(), 10u);
}

struct ReachCase {
    int gemsTaken; // of 100 placed, so the bar counts 50 to 70 as full
    // Index counted from 0, so 4 means the fifth platform.
    int reachable;
};

TEST_F(BonusSectionScene, TheBarAtTheFinishFixesTheHighestReachablePlatform)
{
    // Thresholds 0, 0.3, 0.6, 1; the bar reads gemsTaken / (50 to 70).
    const ReachCase cases[] = {
        {0, 0},  // nothing: x1
        {10, 0}, // 0.14 to 0.2
        {25, 1}, // 0.36 to 0.5
        {40, 1}, // 0.57 to 0.8 straddles 0.6: skipped below
        {45, 2}, // 0.64 to 0.9
        {80, 4}, // 1.14 to 1.6, every threshold passed: the last platform
        {100, 4},
    };
    PlaceGems(100);
    for (const ReachCase& c : cases) {
        // This case has no single answer: with 50 as full the bar reads 0.8 and gives index 2,
        // with 70 it reads 0.57 and gives index 1.
        if (c.gemsTaken == 40) {
            continue;
        }
        SCOPED_TRACE(testing::Message() << c.gemsTaken << " gems");
        // Also clears the previous case's limit and bar; the check for index 0 further down would
        // fail if they survived.
        section.GenerateBonusPoints();
        // The ranges in the table rest on these bounds, so a count outside them ends the test
        // before the index is compared.
        ASSERT_GE(section.BonusesOnLevel(), 50.0f);
        ASSERT_LE(section.BonusesOnLevel(), 70.0f);
        HumanGems(c.gemsTaken);
        EXPECT_EQ(section.MaxBonusSectionIndex(), 0) << "fixed at the finish only";
        section.ActivateBonusSection();
        EXPECT_EQ(section.MaxBonusSectionIndex(), c.reachable);
        for (PlayerType lane : {PlayerType::Player, PlayerType::Bot}) {
            ASSERT_NE(section.GetBonusPointPosition(c.reachable, lane), nullptr);
            EXPECT_EQ(section.GetBonusPointPosition(c.reachable, lane)->ID, c.reachable);
            // One past the limit reads null, also for index 5, where no platform was laid.
            EXPECT_EQ(section.GetBonusPointPosition(c.reachable + 1, lane), nullptr);
        }
    }
}

TEST_F(BonusSectionScene, OnlyTheHumanRacersGemsFillTheBar)
{
    PlaceGems(10);
    section.GenerateBonusPoints();
    // Twenty rounds against ten placed gems: if one of these four calls counted, the bar would be
    // far from zero.
    for (int i = 0; i < 20; ++i) {
        section.UpdateSubscribers(CollectedItemType::Gem, PlayerType::Bot);
        section.UpdateSubscribers(CollectedItemType::Puddle, PlayerType::Player);
        section.UpdateSubscribers(CollectedItemType::Puddle, PlayerType::Bot);
        section.PickItem(CollectedItemType::Gem);
    }
    EXPECT_EQ(section.ProgressBarValue(), 0.0f);
    section.ActivateBonusSection();
    EXPECT_EQ(section.MaxBonusSectionIndex(), 0);

    HumanGems(2);
    EXPECT_FLOAT_EQ(section.ProgressBarValue(), 2.0f / section.BonusesOnLevel());
    auto& bar = *object.GetTransform().Find("ProgressBar")->GetSceneObject().GetComponent<Game::BonusProgressBar>();
    // The value changes with the gem, while the drawn fill gets 40 frames to reach it.
    Frame(40);
    EXPECT_FLOAT_EQ(bar.FillAmount(), section.ProgressBarValue());
    // A new level empties the bar.
    section.GenerateBonusPoints();
    // No frame runs after the new generation, so value and fill both have to drop at once.
    EXPECT_EQ(section.ProgressBarValue(), 0.0f);
    EXPECT_EQ(bar.FillAmount(), 0.0f);
}

TEST_F(BonusSectionScene, ThresholdLabelsArePunchedOnceAsTheBarReachesThem)
{
    PlaceGems(100);
    section.GenerateBonusPoints();
    Engine::Transform& bar = *object.GetTransform().Find("ProgressBar");
    // The bar's children are its labels in threshold order. A label counts as punched while its
    // scale differs at all from one, so the same test shows the punch and the return to rest.
    auto punched = [&bar](std::size_t label) { return bar.GetChild(label).LocalScale() != Vec3::One; };

    HumanGems(1);
    Frame(3);
    EXPECT_TRUE(punched(0)) << "the first gem punches label 0";
    EXPECT_FALSE(punched(1));
    // Label 1 goes with the gem that lifts the bar to the second threshold, 0.3, and not before.
    int gems = 1;
    // Stops one gem short of the threshold. Were 64 gems full, it would end at 19 (0.297), and the
    // next gem would lift the bar to 0.3125.
    while (section.ProgressBarValue() + 1.0f / section.BonusesOnLevel() < 0.3f) {
        HumanGems(1);
        ++gems;
    }
    Frame(3);
    EXPECT_FALSE(punched(1)) << gems << " gems";
    HumanGems(1);
    Frame(3);
    EXPECT_TRUE(punched(1));
    EXPECT_FALSE(punched(2));
    Frame(60);
    EXPECT_FALSE(punched(0)) << "back at rest";
    HumanGems(1);
    Frame(3);
    EXPECT_FALSE(punched(0)) << "once a level";
    EXPECT_FALSE(punched(3)) << "no threshold past the last label's";
}

TEST_F(BonusSectionScene, LastPointLoopsItsEffectAndTheHumanLaneGetsTheFinishEffect)
{
    section.GenerateBonusPoints();
    // Not reachable, but the walk's last platform is lit whatever the limit.
    for (PlayerType lane : {PlayerType::Player, PlayerType::Bot}) {
        section.SetLastPoint(2, lane);
    }
    for (const auto& [lane, handle] : section.Positions()) {
        BonusPoint& point = *handle.Get();
        auto* finish = point.GetTransform().Find("FinishEffect")->GetSceneObject().GetComponent<Engine::ParticleEffect>();
        auto* step = point.GetTransform().Find("StepEffect")->GetSceneObject().GetComponent<Engine::ParticleEffect>();
        const bool last = point.ID == 2;
        // Platform 2 loops on both lanes but shows the finish effect on the human's only; the
        // other eight platforms must stay dark.
        EXPECT_EQ(point.LoopingEffects(), last);
        EXPECT_EQ(step->IsPlaying(false), last);
        EXPECT_EQ(finish->IsPlaying(false), last && lane == PlayerType::Player);
    }
    // Platforms are reused, so a loop left running would light one on the next level.
    section.GenerateBonusPoints();
    for (const auto& [lane, handle] : section.Positions()) {
        EXPECT_FALSE(handle->LoopingEffects());
    }
}

TEST_F(BonusSectionScene, PlatformsDipAndComeBackAndColourTheirOwnTop)
{
    section.GenerateBonusPoints();
    BonusPoint& point = *section.GetBonusPointPosition(0, PlayerType::Bot);
    const Vec3 start = point.GetTransform().Position();
    section.PlayAnimation(0, PlayerType::Bot);
    // The bottom of the dip lasts only a moment, so the lowest height is gathered frame by frame.
    float lowest = start.y;
    for (int i = 0; i < 60; ++i) {
        Frame(1);
        lowest = std::min(lowest, point.GetTransform().Position().y);
    }
    // From y = -3 the platform goes down to -3.3. The tolerance is wider than for the rest
    // position because a frame need not fall exactly on the bottom.
    EXPECT_NEAR(lowest, start.y - 0.3f, 1e-3f);
    EXPECT_NEAR(point.GetTransform().Position().y, start.y, 1e-4f);

    auto* top = point.GetTransform().Find("Top")->GetSceneObject().GetComponent<Engine::MeshRenderer>();
    EXPECT_NE(top->SharedMaterial(), Engine::Material::Load("materials/Default"));
    // Another material could still carry the same colour, so the colour is compared too.
    EXPECT_NE(top->SharedMaterial()->GetColor("_Color"), Engine::Material::Load("materials/Default")->GetColor("_Color"));
}

} // namespace
} // namespace TrackTest
