#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <cstdint>
#include <memory>

namespace Engine {
class SynthPatch;
}

namespace Nimbra {
class AudioStream;
class IAudioStream;
} // namespace Nimbra

namespace Game {

struct RaceEvent;

/// The sound effects of a race and its screens: it listens to the race events and to every button
/// click, and plays the matching synthesised sound through the framework's pooled streams into the
/// Default group. Only the human racer's own race is heard, as the player hears their toy. A landing is
/// pitched by its step (a long step lower), a gem chime rises with the gems in a row, a bonus platform
/// tick with the platform (and stands for the landing on it). While the Default group is muted nothing is started.
class GameSounds : public Engine::Component {
public:
    /// Content fields: one patch per sound, and the step lengths the landing pitch spans.
    void Fields(Engine::FieldVisitor& v) override;

    /// Plays variant `variant` of `patch` in the Default group; `evenPaused` lets it sound through the
    /// game's pause (a button of the pause screen). Null when nothing was started (no patch, muted).
    static Nimbra::IAudioStream* Play(const Engine::SynthPatch* patch, int variant, bool evenPaused = false);

protected:
    /// Makes every clip of every sound, so a sound started in a race only reads its kept clip.
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnRaceEvent(const RaceEvent& event);
    void OnClick();
    int LandingVariant(float step) const;

    std::shared_ptr<Engine::SynthPatch> _landing;
    std::shared_ptr<Engine::SynthPatch> _gem;
    std::shared_ptr<Engine::SynthPatch> _puddle;
    std::shared_ptr<Engine::SynthPatch> _wallBreak;
    std::shared_ptr<Engine::SynthPatch> _waterFall;
    std::shared_ptr<Engine::SynthPatch> _countdown;
    std::shared_ptr<Engine::SynthPatch> _finish;
    std::shared_ptr<Engine::SynthPatch> _bonusPlatform;
    std::shared_ptr<Engine::SynthPatch> _win;
    std::shared_ptr<Engine::SynthPatch> _lose;
    std::shared_ptr<Engine::SynthPatch> _click;
    float _shortestStep = 2.0f;
    float _longestStep = 6.0f;
    /// Physics layer of the deadly ground and the water: a break there is a fall into the water.
    int _waterLayer = 14;

    /// The landing tick started last, and in which frame.
    Engine::Handle<Nimbra::AudioStream> _lastLanding;
    std::uint64_t _lastLandingFrame = 0;
};

} // namespace Game
