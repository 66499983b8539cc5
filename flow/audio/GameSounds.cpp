/*
 * Turns race events and button clicks into sounds: a handler picks a patch and a variant, and Play
 * starts the clip or returns null. Where pitch matters, the variant is worked out from the event's
 * step length or count. Landings leave their stream and frame number behind, so that a bonus
 * platform event can silence one from the same frame. That works only when the landing event
 * arrives first.
 */
#include "flow/audio/GameSounds.h"

#include "core/audio/AudioGroupManager.h"
#include "core/audio/AudioStream.h"
#include "engine/audio/SynthPatch.h"
#include "engine/content/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/core/Time.h"
#include "flow/RaceEvents.h"

#include <algorithm>
#include <cmath>

namespace Game {

void GameSounds::Fields(Engine::FieldVisitor& v)
{
    Component::Fields(v);
    v.Field("_landing", _landing);
    v.Field("_gem", _gem);
    v.Field("_puddle", _puddle);
    v.Field("_wallBreak", _wallBreak);
    v.Field("_waterFall", _waterFall);
    v.Field("_countdown", _countdown);
    v.Field("_finish", _finish);
    v.Field("_bonusPlatform", _bonusPlatform);
    v.Field("_win", _win);
    v.Field("_lose", _lose);
    v.Field("_click", _click);
    v.Field("_shortestStep", _shortestStep);
    v.Field("_longestStep", _longestStep);
    v.Field("_waterLayer", _waterLayer);
}

void GameSounds::Start()
{
    for (const auto* patch : {_landing.get(), _gem.get(), _puddle.get(), _wallBreak.get(), _waterFall.get(),
                              _countdown.get(), _finish.get(), _bonusPlatform.get(), _win.get(), _lose.get(),
                              _click.get()}) {
        // The patch test sits in the loop condition, so a sound left unset in content is skipped.
        for (int variant = 0; patch && variant < patch->VariantCount(); ++variant) {
            patch->Clip(variant);
        }
    }
}

void GameSounds::OnEnable()
{
    RaceEvents::OnEvent().Add(this, &GameSounds::OnRaceEvent);
    Engine::Button::OnAnyClick().Add(this, &GameSounds::OnClick);
}

void GameSounds::OnDisable()
{
    RaceEvents::OnEvent().Remove(this, &GameSounds::OnRaceEvent);
    Engine::Button::OnAnyClick().Remove(this, &GameSounds::OnClick);
}

// Mute is tested before the clip is asked for, so a muted group costs no stream. Callers must
// accept null.
Nimbra::IAudioStream* GameSounds::Play(const Engine::SynthPatch* patch, int variant, bool evenPaused)
{
    Nimbra::IAudioGroupManager* groups = Nimbra::AudioGroupManager::Instance();
    Nimbra::IAudioGroup* group = groups ? groups->DefaultGroup() : nullptr;
    if (!patch || !group || group->Settings().Mute()) {
        return nullptr;
    }
    Nimbra::AudioStream::PlayOptions options;
    options.group = group;
    if (evenPaused) {
        // OnClick asks for this because AudioPreferences pauses the whole Default group with the
        // game, and buttons are still pressed then.
        options.overrideGroupFlags = Nimbra::OverrideSettingsFlag::Pause;
    }
    return Nimbra::AudioStream::Play(patch->Clip(variant), std::move(options));
}

int GameSounds::LandingVariant(float step) const
{
    // With fewer than two variants there is nothing to choose. The test on the step lengths also
    // keeps the division below from dividing by zero.
    if (!_landing || _landing->VariantCount() < 2 || _longestStep <= _shortestStep) {
        return 0;
    }
    // Variants run from high to low: the longest step lands heaviest.
    const float along = std::clamp((step - _shortestStep) / (_longestStep - _shortestStep), 0.0f, 1.0f);
    // With 5 variants and the default span of 2 to 6, a step of 3 is 0.25 along and gives variant
    // 1; 6 or longer gives variant 4.
    return static_cast<int>(std::lround(along * static_cast<float>(_landing->VariantCount() - 1)));
}

void GameSounds::OnRaceEvent(const RaceEvent& event)
{
    // Other racers' events end here, so they cannot replace the remembered landing either.
    if (event.racer != PlayerType::Player) {
        return;
    }
    switch (event.kind) {
    case RaceEventKind::Landed:
        // When Play starts nothing, the cast passes its null on and there is no landing to stop
        // later.
        _lastLanding = Engine::Handle<Nimbra::AudioStream>(
            dynamic_cast<Nimbra::AudioStream*>(Play(_landing.get(), LandingVariant(event.value))));
        _lastLandingFrame = Engine::Time::FrameCount();
        break;
    case RaceEventKind::GemTaken:
        // Counts start at 1 and variants at 0: the third gem in a row plays variant 2, and a count
        // of 0 or less plays variant 0.
        Play(_gem.get(), std::max(event.count, 1) - 1);
        break;
    case RaceEventKind::PuddleHit:
        Play(_puddle.get(), 0);
        break;
    case RaceEventKind::Broke:
        Play(event.hitLayer == _waterLayer ? _waterFall.get() : _wallBreak.get(), 0);
        break;
    case RaceEventKind::FinishCrossed:
        Play(_finish.get(), 0);
        break;
    case RaceEventKind::BonusPlatformReached:
        // The platform's rising tick says the landing on it: the landing's own tick of this frame, not
        // yet heard, makes way (three sounds at once would only be loud).
        if (Nimbra::AudioStream* landing = _lastLanding.Get(); landing && _lastLandingFrame == Engine::Time::FrameCount()) {
            landing->Stop();
        }
        // Forgotten whether or not it was stopped; a landing from an earlier frame is left to ring
        // out.
        _lastLanding = {};
        Play(_bonusPlatform.get(), std::max(event.count, 0));
        break;
    // A count of 3 gives variant 0 and a count of 1 gives variant 2; counts above 3 stay at 0.
    case RaceEventKind::CountdownTick:
        // 3, 2, 1: each tick a step higher than the one before.
        Play(_countdown.get(), std::max(3 - event.count, 0));
        break;
    case RaceEventKind::RaceWon:
        Play(_win.get(), 0);
        break;
    case RaceEventKind::RaceLost:
        Play(_lose.get(), 0);
        break;
    }
}

void GameSounds::OnClick() { Play(_click.get(), 0, true); }

} // namespace Game
