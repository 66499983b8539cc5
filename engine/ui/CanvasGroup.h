#pragma once

#include "engine/scene/Component.h"

namespace Engine {

class SceneObject;

/// Fades and gates a UI subtree. Groups nest: alphas multiply and the two flags must hold in every
/// enclosing group. A group that does not block touches lets them fall through to whatever is behind.
class CanvasGroup : public Component {
public:
    /// What the enabled groups on an object and its ancestors add up to.
    struct State {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static State Effective(const SceneObject& object);

    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = alpha; }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }

    /// Content fields: alpha, interactable, blocksRaycasts.
    void Fields(FieldVisitor& v) override;

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
};

} // namespace Engine
