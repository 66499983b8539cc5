#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace Engine {
class CanvasGroup;
class Image;
} // namespace Engine

namespace Game {

/// The gem progress bar: its fill amount, 0 (empty) to 1 (full), drawn as the fill of an image, with
/// the thresholds' labels beside it. It shows while a race runs (gameplay and the bonus walk), so the
/// player sees the gems decide the platform.
class BonusProgressBar : public Engine::Component {
public:
    float FillAmount() const { return _fillAmount; }
    /// Clamped to 0..1, as an image fill is: the bar's value may grow past a full bar.
    void SetFillAmount(float amount);
    /// Content fields: _fillAmount, _fillImage (the image whose fill shows it), _canvasGroup (shown
    /// during a race, hidden otherwise).
    void Fields(Engine::FieldVisitor& v) override;

protected:
    void LateUpdate() override;

private:
    float _fillAmount = 0.0f;
    Engine::Handle<Engine::Image> _fillImage;
    Engine::Handle<Engine::CanvasGroup> _canvasGroup;
};

} // namespace Game
