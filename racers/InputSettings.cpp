/*
 * Hands the drag multiplier and its tuned screen height to the content visitor.
 */
#include "racers/InputSettings.h"

#include "engine/content/FieldVisitor.h"

namespace Game {

void InputSettings::Fields(Engine::FieldVisitor& v)
{
    SettingsAsset::Fields(v);
    v.Field("_inputMult", _inputMult);
    v.Field("_tunedScreenHeight", _tunedScreenHeight);
}

} // namespace Game
