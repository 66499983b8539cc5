#pragma once

#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>

namespace Engine {

/// How a looping tween starts its next loop.
enum class LoopType {
    Restart, // jump back to the start
    Yoyo,    // play the previous loop backwards
};

/// Names one tween in the active TweenManager by slot index and generation. Copy it freely: once the tween
/// has completed or been killed the handle reads as dead, and every call on a dead or empty handle is a
/// no-op. Setters are meant to be used before the tween first advances.
class TweenHandle {
public:
    /// An empty handle; it names no tween.
    TweenHandle() = default;

    /// Progress shape of each loop. Ignored by delayed calls and sequences, which run linearly.
    TweenHandle& SetEase(Ease ease);
    /// Unscaled tweens advance on real time and keep running while the time scale is 0. A sequence's
    /// children follow the sequence.
    TweenHandle& SetUnscaled(bool unscaled = true);
    /// Number of loops (negative: endless; 0 counts as 1) and how each next loop starts.
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// Seconds to wait before the first loop; paid once, not per loop.
    TweenHandle& SetDelay(float seconds);
    /// Tag used by Tweens::KillTarget; usually the object the tween animates.
    TweenHandle& SetTarget(const void* target);
    /// Checked before every step: once it returns false the tween is killed without update or completion.
    TweenHandle& SetLink(std::function<bool()> alive);
    /// Called on every step with the current value (punch: the factor; delayed calls and sequences: the
    /// linear progress 0..1 of the current loop).
    TweenHandle& OnUpdate(std::function<void(float)> fn);
    /// Called once after the final loop. Inside a sequence, once per pass of the sequence.
    TweenHandle& OnComplete(std::function<void()> fn);

    /// Sequences only: moves `child`, a tween that has not advanced yet, to the end of this sequence, which
    /// then owns and drives it. Ignored once the sequence has advanced.
    TweenHandle& Append(TweenHandle child);
    /// Sequences only: a gap of `seconds` after the previous entries.
    TweenHandle& AppendInterval(float seconds);
    /// Sequences only: `fn` runs when the sequence plays forward past this point.
    TweenHandle& AppendCallback(std::function<void()> fn);

    /// Stops advancing until Play(). A sequence's children follow the sequence.
    TweenHandle& Pause();
    TweenHandle& Play();

    /// Stops the tween. With complete = true it first jumps to its end value (endless loops: the end of the
    /// current loop), calls update with it and then completion. A child killed inside a sequence stops its
    /// own callbacks; the sequence keeps its timing.
    void Kill(bool complete = false);

    /// True until the tween has completed or been killed.
    bool IsActive() const;
    /// Active and not paused (for a sequence's child: its sequence is not paused).
    bool IsPlaying() const;
    /// Seconds advanced so far, delay and earlier loops included; 0 on a dead handle.
    float Elapsed() const;
    /// Seconds of one loop, delay excluded (a sequence: the sum of its entries). 0 on a dead handle.
    float Duration() const;

    bool operator==(const TweenHandle&) const = default;

private:
    friend class TweenManager;
    TweenHandle(std::uint32_t index, std::uint32_t generation) : m_index(index), m_generation(generation) {}

    std::uint32_t m_index = 0;
    std::uint32_t m_generation = 0; // 0 is never handed out, so a default handle names nothing
};

} // namespace Engine
