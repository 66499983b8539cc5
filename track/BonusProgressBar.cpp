#include "track/BonusProgressBar.h"

#include "engine/content/FieldVisitor.h"

#include <algorithm>
#include <cmath>

namespace Game {

void BonusProgressBar::SetFillAmount(float amount)
{
    _fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void BonusProgressBar::Fields(Engine::FieldVisitor& v)
{
    Component::Fields(v);
    v.Field("_fillAmount", _fillAmount);
}

} // namespace Game
