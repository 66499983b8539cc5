/*
 * Stores the fill and passes it to the image when it is set, while LateUpdate separately shows or
 * hides the bar from the game state.
 */
#include "track/BonusProgressBar.h"

#include "engine/content/FieldVisitor.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "flow/GameManager.h"

#include <algorithm>
#include <cmath>

namespace Game {

void BonusProgressBar::SetFillAmount(float amount)
{
    // NaN is caught first because clamp would let it through; 1.4 becomes 1.
    _fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
    if (Engine::Image* image = _fillImage.Get()) {
        image->SetFillAmount(_fillAmount);
    }
}

void BonusProgressBar::LateUpdate()
{
    Engine::CanvasGroup* group = _canvasGroup.Get();
    if (!group) {
        return;
    }
    const GameManager* game = GameManager::Instance();
    const bool racing = game && (game->GameState() == GameState::Gameplay || game->GameState() == GameState::BonusSection);
    // Without a GameManager the bar counts as outside a race and is hidden.
    group->SetAlpha(racing ? 1.0f : 0.0f);
}

void BonusProgressBar::Fields(Engine::FieldVisitor& v)
{
    Component::Fields(v);
    v.Field("_fillAmount", _fillAmount);
    v.Field("_fillImage", _fillImage);
    v.Field("_canvasGroup", _canvasGroup);
}

} // namespace Game
