#pragma once

#include "engine/tween/TweenHandle.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

namespace TweenDetail {
struct TweenSlot;
enum class TweenKind : std::uint8_t;
} // namespace TweenDetail

/// Owns every tween and steps them once per frame. Constructing one makes it the active manager that
/// Tweens:: and TweenHandle act on; destroying it clears that. Slots are recycled by generation, so the
/// table stops allocating once it has grown to the game's peak tween count.
class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    /// The manager Tweens:: acts on, or nullptr.
    static TweenManager* Active();

    /// Steps each tween by the delta (seconds) of its own time mode. Tweens created during this call start
    /// with the next one; tweens killed during it get no further callbacks.
    void Advance(float scaledDelta, float unscaledDelta);

    /// Value tween from `from` to `to` over `duration` seconds, eased out-quad unless told otherwise.
    TweenHandle CreateValue(float from, float to, float duration, std::function<void(float)> onUpdate);
    /// Runs `fn` as its completion once `delay` seconds have passed.
    TweenHandle CreateDelayedCall(float delay, std::function<void()> fn);
    /// Decaying oscillation over `duration` seconds, see PunchCurve; linear time unless eased.
    TweenHandle CreatePunch(float duration, int vibrato, float elasticity, std::function<void(float)> onUpdate);
    /// An empty sequence; fill it with TweenHandle::Append*.
    TweenHandle CreateSequence();

    /// Kills every live tween (sequence children included) whose target is `target`; nullptr matches
    /// nothing.
    void KillTarget(const void* target, bool complete = false);
    /// Kills every tween without completing it; returns how many top-level tweens were live.
    int KillAll();
    /// Live tweens that advance on their own (a sequence counts once, its children not at all).
    int ActiveCount() const;

private:
    friend class TweenHandle;
    using Slot = TweenDetail::TweenSlot;

    static Slot* Resolve(const TweenHandle& handle);
    TweenHandle Create(TweenDetail::TweenKind kind);
    TweenHandle HandleOf(std::uint32_t index) const;
    std::uint32_t RootOf(std::uint32_t index) const;

    void Kill(std::uint32_t index, bool complete);
    void Append(std::uint32_t sequence, const TweenHandle& child);
    double LoopLength(std::uint32_t index);
    double TotalLength(std::uint32_t index);

    bool Goto(std::uint32_t index, double position);
    void Step(std::uint32_t index, std::int64_t loop, double local);
    void StepSequence(std::uint32_t index, double passTime);
    void Rewind(std::uint32_t index);
    void RewindPass(std::uint32_t index);
    void Complete(std::uint32_t index);
    bool Linked(std::uint32_t index);

    void MarkDead(std::uint32_t index);
    void Release(std::uint32_t index);
    void Flush();

    template <class Fn, class... Args>
    void Invoke(Slot& slot, std::uint8_t busyBit, Fn& fn, Args... args);

    std::vector<std::unique_ptr<Slot>> m_slots; // unique_ptr: a callback may grow the table mid-step
    std::vector<std::uint32_t> m_free;
    std::uint64_t m_nextSerial = 1;
    int m_depth = 0;             // callbacks or Advance on the stack: releasing slots must wait
    bool m_releasePending = false;
    bool m_advancing = false;
};

} // namespace Engine
