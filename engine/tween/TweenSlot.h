#pragma once

// Internal to engine/tween: the table row behind a TweenHandle. Game code uses TweenHandle.

#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Engine::TweenDetail {

inline constexpr std::uint32_t NoSlot = 0xffffffffu;

enum class TweenKind : std::uint8_t { Value, Call, Punch, Sequence };

inline constexpr std::uint8_t BusyUpdate = 1;
inline constexpr std::uint8_t BusyComplete = 2;
inline constexpr std::uint8_t BusyLink = 4;

/// One entry of a sequence, placed on the sequence's timeline when it first advances.
struct SequenceEntry {
    enum class Kind : std::uint8_t { Child, Interval, Callback };
    Kind kind = Kind::Interval;
    std::uint32_t child = NoSlot;
    double start = 0.0;  // seconds into one pass of the sequence
    double length = 0.0; // seconds; a child's delay and all its loops
    std::function<void()> callback;
    bool fired = false; // this pass
};

struct TweenSlot {
    std::uint32_t generation = 0; // 0: free or released
    std::uint64_t serial = 0;     // creation order within the manager
    std::uint32_t parent = NoSlot;

    TweenKind kind = TweenKind::Value;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    int loops = 1; // negative: endless
    bool unscaled = false;

    bool alive = false;
    bool paused = false;
    bool advanced = false;   // a root has seen an Advance (even while in its delay)
    bool rendered = false;   // has produced a step since its last rewind
    bool laidOut = false;    // sequence entries placed; frozen from then on
    bool completing = false; // inside Kill(true)

    float from = 0.0f;
    float to = 0.0f;
    int vibrato = 0;
    float elasticity = 0.0f;

    double duration = 0.0; // one loop, seconds
    double delay = 0.0;
    double elapsed = 0.0;  // delay included
    std::int64_t loop = 0; // current loop of a sequence
    double passTime = 0.0; // a sequence's position within its current pass

    // Bits of the callbacks running right now: a std::function must not be replaced while it executes.
    std::uint8_t busy = 0;

    const void* target = nullptr;
    std::function<void(float)> onUpdate;
    std::function<void()> onComplete;
    std::function<bool()> link;
    std::vector<SequenceEntry> entries;
};

} // namespace Engine::TweenDetail
