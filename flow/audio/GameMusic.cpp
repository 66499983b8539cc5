/*
 * Keeps two looping streams of one theme playing and sets their volumes each frame from a
 * crossfade position and an overall level. A race result only arms the dip timer; Update does the
 * rest, starting or stopping the loops, moving the fades and writing the volumes. The streams are
 * held through handles, and an empty plain handle is Update's cue to start the theme again.
 */
#include "flow/audio/GameMusic.h"

#include "core/audio/AudioGroupManager.h"
#include "core/audio/AudioStream.h"
#include "engine/audio/SynthLoop.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "flow/GameManager.h"
#include "flow/RaceEvents.h"
#include "racers/PlayerData.h"

#include <algorithm>
#include <cmath>

namespace Game {
namespace {

Nimbra::IAudioGroup* MusicGroup()
{
    Nimbra::IAudioGroupManager* groups = Nimbra::AudioGroupManager::Instance();
    return groups ? groups->MusicGroup() : nullptr;
}

} // namespace

void GameMusic::Fields(Engine::FieldVisitor& v)
{
    Component::Fields(v);
    v.Field("_themes", _themes);
    v.Field("_duckVolume", _duckVolume);
    v.Field("_duckSeconds", _duckSeconds);
    v.Field("_fadeSeconds", _fadeSeconds);
}

void GameMusic::OnEnable() { RaceEvents::OnEvent().Add(this, &GameMusic::OnRaceEvent); }

// StopMusic leaves _theme at -1, so the first Update after the next enable starts the loops
// afresh.
void GameMusic::OnDisable()
{
    RaceEvents::OnEvent().Remove(this, &GameMusic::OnRaceEvent);
    StopMusic();
}

void GameMusic::OnRaceEvent(const RaceEvent& event)
{
    if (event.kind == RaceEventKind::RaceWon || event.kind == RaceEventKind::RaceLost) {
        // A second result during a dip restarts the full time rather than adding to it.
        _duckLeft = _duckSeconds;
    }
}

// The index must lie within _themes, which Update sees to. With no loop or no group, _theme stays
// -1 and Update tries again next frame.
void GameMusic::StartTheme(int theme)
{
    StopMusic();
    const Engine::SynthLoop* loop = _themes[static_cast<std::size_t>(theme)].get();
    Nimbra::IAudioGroup* group = MusicGroup();
    if (!loop || !group) {
        return;
    }
    const auto start = [&](bool bright, float volume) {
        Nimbra::AudioStream::PlayOptions options;
        options.group = group;
        options.loop = true;
        options.volume = volume;
        auto* stream = dynamic_cast<Nimbra::AudioStream*>(Nimbra::AudioStream::Play(loop->Clip(bright), std::move(options)));
        return Engine::Handle<Nimbra::AudioStream>(stream);
    };
    // Both start in the same frame, so they stay in step for as long as they play.
    _plain = start(false, (1.0f - _brightness) * _level);
    _bright = start(true, _brightness * _level);
    // Matches what the streams were started with, so ApplyVolume writes nothing until a fade has
    // moved.
    _appliedPlain = (1.0f - _brightness) * _level;
    _appliedBright = _brightness * _level;
    _theme = theme;
}

void GameMusic::StopMusic()
{
    for (Engine::Handle<Nimbra::AudioStream>* stream : {&_plain, &_bright}) {
        if (Nimbra::AudioStream* s = stream->Get()) {
            s->Stop();
        }
        *stream = {};
    }
    _theme = -1;
}

// The applied value changes only on a write, so steps too small to write add up until they pass
// the threshold.
void GameMusic::ApplyVolume(Engine::Handle<Nimbra::AudioStream>& stream, float volume, float& applied)
{
    Nimbra::AudioStream* s = stream.Get();
    if (!s || std::abs(volume - applied) < 1e-4f) {
        return;
    }
    s->Settings().SetVolume(volume);
    applied = volume;
}

void GameMusic::Update()
{
    Nimbra::IAudioGroup* group = MusicGroup();
    if (_themes.empty() || !group) {
        return;
    }
    if (group->Settings().Mute()) {
        if (_theme >= 0) {
            StopMusic();
        }
        // Leaving here also holds the dip timer and both fades still while muted.
        return;
    }
    const GameManager* manager = GameManager::Instance();
    const GameState state = manager ? manager->GameState() : GameState::MainMenu;
    // A theme changes between races only; a loop that was stopped or never started starts at once.
    if (_theme < 0 || !_plain.Get() || state == GameState::MainMenu) {
        const int count = static_cast<int>(_themes.size());
        // Folds a stored index of either sign into range: with 3 themes, 4 gives 1 and -1 gives 2.
        const int wanted = ((PlayerData::Theme() % count) + count) % count;
        if (wanted != _theme || !_plain.Get()) {
            StartTheme(wanted);
        }
    }

    const float dt = Engine::Time::UnscaledDeltaTime();
    // At 0.6 seconds, a frame of 0.03 moves the crossfade by 0.05. A fade time of zero finishes it
    // in one frame.
    const float step = _fadeSeconds > 0.0f ? dt / _fadeSeconds : 1.0f;
    _duckLeft = std::max(0.0f, _duckLeft - dt);
    _brightness = Engine::MoveTowards(_brightness, state == GameState::BonusSection ? 1.0f : 0.0f, step);
    // Twice the crossfade's pace: by default the dip from 1 to 0.3 takes about 0.21 seconds.
    _level = Engine::MoveTowards(_level, _duckLeft > 0.0f ? _duckVolume : 1.0f, step * 2.0f);
    ApplyVolume(_plain, (1.0f - _brightness) * _level, _appliedPlain);
    ApplyVolume(_bright, _brightness * _level, _appliedBright);
}

} // namespace Game
