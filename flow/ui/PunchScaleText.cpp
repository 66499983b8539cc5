/*
 * Drives the transform's scale from one endlessly restarting punch tween, which lives from enable
 * to disable.
 */
#include "flow/ui/PunchScaleText.h"

#include "engine/content/FieldVisitor.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

namespace UI {

void PunchScaleText::Fields(Engine::FieldVisitor& v)
{
    Component::Fields(v);
    v.Field("_punch", _punch);
    v.Field("_duration", _duration);
}

void PunchScaleText::OnEnable()
{
    // Killing the tween can leave the scale mid-pulse, so it is put back here.
    GetTransform().SetLocalScale(Engine::Vec3::One);
    _tween = Engine::Tweens::Punch(_duration, 1, 1.0f,
                                   [this](float factor) {
                                       // Built from One rather than the current scale, so repeated
                                       // pulses cannot drift.
                                       GetTransform().SetLocalScale(Engine::Vec3::One + _punch * factor);
                                   })
                 .SetLoops(-1, Engine::LoopType::Restart);
}

// Disabling always comes before destruction, so the pulse never outlives the label.
void PunchScaleText::OnDisable() { _tween.Kill(); }

} // namespace UI
