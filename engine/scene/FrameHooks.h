#pragma once

#include "engine/scene/Component.h"

#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace Engine {

/// Which of the per-step and per-frame hooks (FixedUpdate, Update, LateUpdate) a component type
/// overrides, learnt from its static type where one is at hand (AddComponent<T>, the type registry):
/// the frame loop then calls only the components whose calls do something, however many stairs,
/// colliders and renderers the track holds. A type never noted is called for every hook.
class FrameHooks {
public:
    enum : std::uint8_t { Fixed = 1, Frame = 2, Late = 4, All = Fixed | Frame | Late };

    template <class T>
    static void Note()
    {
        static const bool noted = (Note(typeid(T), Of<T>()), true);
        (void)noted;
    }
    /// The hooks noted for the exact type, All when none were.
    static std::uint8_t Of(const std::type_info& type);

private:
    static void Note(const std::type_info& type, std::uint8_t hooks);

    // Derived from T so T's protected hooks can be named; each names the class that declares it.
    template <class T>
    struct Probe : T {
        static constexpr std::uint8_t Hooks()
        {
            std::uint8_t hooks = 0;
            if constexpr (requires { &Probe::FixedUpdate; }) {
                hooks |= std::is_same_v<decltype(&Probe::FixedUpdate), void (Component::*)()> ? 0 : Fixed;
            } else {
                hooks |= Fixed; // declared where it cannot be named from here: take it as used
            }
            if constexpr (requires { &Probe::Update; }) {
                hooks |= std::is_same_v<decltype(&Probe::Update), void (Component::*)()> ? 0 : Frame;
            } else {
                hooks |= Frame;
            }
            if constexpr (requires { &Probe::LateUpdate; }) {
                hooks |= std::is_same_v<decltype(&Probe::LateUpdate), void (Component::*)()> ? 0 : Late;
            } else {
                hooks |= Late;
            }
            return hooks;
        }
    };

    template <class T>
    static constexpr std::uint8_t Of()
    {
        if constexpr (std::is_final_v<T>) {
            return All; // nothing can derive from it to look
        } else {
            return Probe<T>::Hooks();
        }
    }
};

template <class T>
void NoteFrameHooks()
{
    FrameHooks::Note<T>();
}

} // namespace Engine
