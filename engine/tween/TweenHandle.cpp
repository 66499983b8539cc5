/*
 * Turns calls on a tween handle into changes on the slot it names. The handle is first resolved
 * through the active manager, which compares generations, so a call on a stale or empty handle
 * changes nothing and a chained call just returns the handle. Simple settings are written straight
 * into the slot, while appending a child, killing and measuring a loop go through the manager
 * because they can involve other slots.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenSlot.h"

#include <algorithm>

namespace Engine {

using namespace TweenDetail;

namespace {

// Setters touch live tweens only; a callback that is running is left as it is.
template <class Fn, class Value>
void SetCallback(TweenSlot* s, std::uint8_t busyBit, Fn& field, Value&& fn)
{
    // The manager sets this bit for as long as it runs the function held in the field; assigning
    // then would destroy the callable while its body is still executing.
    if ((s->busy & busyBit) == 0)
        field = std::forward<Value>(fn);
}

} // namespace

TweenHandle& TweenHandle::SetEase(Ease ease)
{
    if (TweenSlot* s = TweenManager::Resolve(*this); s && s->alive)
        s->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetUnscaled(bool unscaled)
{
    if (TweenSlot* s = TweenManager::Resolve(*this); s && s->alive)
        s->unscaled = unscaled;
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type)
{
    if (TweenSlot* s = TweenManager::Resolve(*this); s && s->alive) {
        // Stored as -1 for endless, otherwise at least 1: -5 becomes -1, 0 becomes 1 and 3 stays
        // 3.
        s->loops = loops < 0 ? -1 : std::max(loops, 1);
        s->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds)
{
    if (TweenSlot* s = TweenManager::Resolve(*this); s && s->alive)
        s->delay = std::max(0.0f, seconds);
    return *this;
}

TweenHandle& TweenHandle::SetTarget(const void* target)
{
    if (TweenSlot* s = TweenManager::Resolve(*this); s && s->alive)
        s->target = target;
    return *this;
}

TweenHandle& TweenHandle::SetLink(std::function<bool()> alive)
{
    if (TweenSlot* s = TweenManager::Resolve(*this); s && s->alive)
        SetCallback(s, BusyLink, s->link, std::move(alive));
    return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void(float)> fn)
{
    if (TweenSlot* s = TweenManager::Resolve(*this); s && s->alive)
        SetCallback(s, BusyUpdate, s->onUpdate, std::move(fn));
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> fn)
{
    if (TweenSlot* s = TweenManager::Resolve(*this); s && s->alive)
        SetCallback(s, BusyComplete, s->onComplete, std::move(fn));
    return *this;
}

TweenHandle& TweenHandle::Append(TweenHandle child)
{
    if (TweenManager::Resolve(*this))
        TweenManager::Active()->Append(m_index, child);
    return *this;
}

TweenHandle& TweenHandle::AppendInterval(float seconds)
{
    TweenSlot* s = TweenManager::Resolve(*this);
    // Once laid out, the entries have fixed start times and the manager holds references into the
    // list while callbacks run; growing it then could move the entries away from under them.
    if (!s || !s->alive || s->kind != TweenKind::Sequence || s->laidOut)
        return *this;
    SequenceEntry& e = s->entries.emplace_back();
    e.kind = SequenceEntry::Kind::Interval;
    e.length = std::max(0.0f, seconds);
    return *this;
}

TweenHandle& TweenHandle::AppendCallback(std::function<void()> fn)
{
    TweenSlot* s = TweenManager::Resolve(*this);
    if (!s || !s->alive || s->kind != TweenKind::Sequence || s->laidOut)
        return *this;
    SequenceEntry& e = s->entries.emplace_back();
    e.kind = SequenceEntry::Kind::Callback;
    e.callback = std::move(fn);
    return *this;
}

TweenHandle& TweenHandle::Pause()
{
    if (TweenSlot* s = TweenManager::Resolve(*this); s && s->alive)
        s->paused = true;
    return *this;
}

TweenHandle& TweenHandle::Play()
{
    if (TweenSlot* s = TweenManager::Resolve(*this); s && s->alive)
        s->paused = false;
    return *this;
}

void TweenHandle::Kill(bool complete)
{
    if (TweenManager::Resolve(*this))
        TweenManager::Active()->Kill(m_index, complete);
}

bool TweenHandle::IsActive() const
{
    const TweenSlot* s = TweenManager::Resolve(*this);
    // A killed slot keeps its generation until the manager releases it, so a handle can still
    // resolve when the tween is already dead.
    return s && s->alive;
}

bool TweenHandle::IsPlaying() const
{
    const TweenSlot* s = TweenManager::Resolve(*this);
    if (!s || !s->alive)
        return false;
    const TweenManager* m = TweenManager::Active();
    // Advance reads the pause flag of top-level tweens and skips children, so the flag that counts
    // is the outermost sequence's.
    return !m->m_slots[m->RootOf(m_index)]->paused;
}

float TweenHandle::Elapsed() const
{
    const TweenSlot* s = TweenManager::Resolve(*this);
    return s && s->alive ? static_cast<float>(s->elapsed) : 0.0f;
}

float TweenHandle::Duration() const
{
    const TweenSlot* s = TweenManager::Resolve(*this);
    // A sequence that is not laid out yet is summed afresh here, so children configured since the
    // last call are counted.
    return s && s->alive ? static_cast<float>(TweenManager::Active()->LoopLength(m_index)) : 0.0f;
}

} // namespace Engine
