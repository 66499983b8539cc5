#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/tween/TweenHandle.h"

namespace Engine {
class Text;
}

namespace UI {

/// The stored coin total on screen. Each new total is counted up or down to from the number the label
/// shows, so a total arriving mid-count carries on from where the count stood. The label must hold only
/// what this widget wrote into it.
class UICoinsScore : public Engine::Component {
public:
    /// Content fields: _text, _textUpdateDuration.
    void Fields(Engine::FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void UpdateScore();

    Engine::Handle<Engine::Text> _text;
    float _textUpdateDuration = 0.5f;
    Engine::TweenHandle _tween;
};

} // namespace UI
