#pragma once

#include "engine/scene/Component.h"

namespace Game {

/// The gem progress bar's image: only its fill amount, 0 (empty) to 1 (full), as the screen draws it.
class BonusProgressBar : public Engine::Component {
public:
    float FillAmount() const { return _fillAmount; }
    /// Clamped to 0..1, as an image fill is: the bar's value may grow past a full bar.
    void SetFillAmount(float amount);

    /// Content field: _fillAmount.
    void Fields(Engine::FieldVisitor& v) override;

private:
    float _fillAmount = 0.0f;
};

} // namespace Game
