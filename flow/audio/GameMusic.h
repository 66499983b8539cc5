#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <memory>
#include <vector>

namespace Engine {
class SynthLoop;
}

namespace Nimbra {
class AudioStream;
}

namespace Game {

struct RaceEvent;

/// The music: the loop of the player's theme, looping in the Music group. Its plain and its bright
/// rendering start together and play in step, so the bonus walk crossfades to the bright one on the
/// beat it is at; the music dips under the win and lose stingers and comes back after them. A new theme
/// takes over at the next main menu. While the Music group is muted the loops are stopped, and they
/// start again from the top once it is not.
class GameMusic : public Engine::Component {
public:
    /// Content fields: _themes (one loop per theme, picked by the stored theme index), _duckVolume,
    /// _duckSeconds, _fadeSeconds.
    void Fields(Engine::FieldVisitor& v) override;

    /// The theme whose loop plays, or -1 while none plays.
    int PlayingTheme() const { return _theme; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnRaceEvent(const RaceEvent& event);
    void StartTheme(int theme);
    void StopMusic();
    static void ApplyVolume(Engine::Handle<Nimbra::AudioStream>& stream, float volume, float& applied);

    std::vector<std::shared_ptr<Engine::SynthLoop>> _themes;
    float _duckVolume = 0.3f;
    float _duckSeconds = 2.5f;
    float _fadeSeconds = 0.6f;

    Engine::Handle<Nimbra::AudioStream> _plain;
    Engine::Handle<Nimbra::AudioStream> _bright;
    int _theme = -1;
    /// Where the crossfade and the dip have got to, 0..1.
    float _brightness = 0.0f;
    float _level = 1.0f;
    float _appliedPlain = -1.0f;
    float _appliedBright = -1.0f;
    float _duckLeft = 0.0f;
};

} // namespace Game
