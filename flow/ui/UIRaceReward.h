#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/tween/TweenHandle.h"

#include <string>

namespace Engine {
class Text;
}

namespace Game {
struct RaceEvent;
}

namespace UI {

/// What a finished race earned, on an end screen: the coins counted up from nothing ("+20") and the
/// bonus platform's multiplier ("BONUS x2"). A race lost by breaking earns nothing and shows no multiplier.
class UIRaceReward : public Engine::Component {
public:
    /// Content fields: _coinsText, _multText, _countDuration (seconds, usually 1), _multPrefix (put
    /// before the multiplier's number).
    void Fields(Engine::FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnRaceEvent(const Game::RaceEvent& event);

    Engine::Handle<Engine::Text> _coinsText;
    Engine::Handle<Engine::Text> _multText;
    float _countDuration = 1.0f;
    std::string _multPrefix = "BONUS x";
    Engine::TweenHandle _tween;
};

} // namespace UI
