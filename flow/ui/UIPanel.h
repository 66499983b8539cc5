#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "flow/GameState.h"

namespace Engine {
class CanvasGroup;
}

namespace UI {

/// Base of the five screens. A screen is never deactivated: the state machine finds its participants only
/// on active objects, so hiding makes the panel's canvas group transparent and deaf to touches instead.
/// The panel's object carries that canvas group.
class UIPanel : public Engine::Component {
public:
    /// Shows (true) or hides (false) the panel at once; no screen fades.
    void SetActive(bool active);
    /// True while shown; false too when the object has no canvas group.
    bool IsShown() const;
    /// The canvas group on the panel's own object, found when the panel is enabled.
    Engine::CanvasGroup* CanvasGroup() const { return _canvasGroup.Get(); }

protected:
    void OnEnable() override;
    void Start() override {}
    /// Looks up the canvas group; screens extend it with their own subscriptions.
    virtual void Initialize();

    /// Moves the game's state machine on, when there is one.
    static void RequestGameState(Game::GameState state);

    /// Adds `handler` to the button's clicks exactly once: a panel enabled again must not answer one
    /// click twice.
    template <class T>
    static void ListenOnce(Engine::Button* button, T* owner, void (T::*handler)())
    {
        if (button) {
            button->OnClick().Remove(owner, handler);
            button->OnClick().Add(owner, handler);
        }
    }
    template <class T>
    static void StopListening(Engine::Button* button, T* owner, void (T::*handler)())
    {
        if (button) {
            button->OnClick().Remove(owner, handler);
        }
    }

private:
    void SetCanvasGroup(bool active);

    Engine::Handle<Engine::CanvasGroup> _canvasGroup;
};

} // namespace UI
