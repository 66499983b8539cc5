/*
 * Keeps tweens in reusable slots and moves them along a timeline measured in seconds. Advance
 * steps the top-level tweens; Goto takes one to an absolute position, Step turns that into a value
 * and runs the update, and a sequence drives its children through the same Goto with times
 * relative to their entries. Callbacks may create or kill tweens at nearly any point, so death has
 * two stages: MarkDead clears the alive flag at once, and Flush recycles the slots when the depth
 * counter shows that no callback is running.
 */
#include "engine/tween/TweenManager.h"

#include "engine/tween/TweenSlot.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

using namespace TweenDetail;

namespace {

TweenManager* s_active = nullptr;

// Shared by every manager, so a handle kept past its manager can never match a slot of the next one.
std::uint32_t s_lastGeneration = 0;

// Float frame deltas summed up to a tween's length can land a hair short of it; a tween that close has
// arrived, and completes on the frame the game expects rather than one later.
constexpr double EndSnap = 1e-6;

constexpr double Infinite = std::numeric_limits<double>::infinity();

std::uint32_t NextGeneration()
{
    // 0 marks a released slot and an empty handle, so the counter steps over it when it wraps:
    // 4294967295 is followed by 1.
    if (++s_lastGeneration == 0)
        ++s_lastGeneration;
    return s_lastGeneration;
}

int LoopCount(const TweenSlot& s)
{
    return s.loops < 0 ? -1 : std::max(s.loops, 1);
}

// loop * duration, without 0 * infinity when a sequence holds an endless child.
double LoopStart(std::int64_t loop, double duration)
{
    return loop == 0 ? 0.0 : static_cast<double>(loop) * duration;
}

// Index of the loop that holds `active` seconds past the delay, capped at the last one. With
// duration 2 and 3 loops, 5 seconds give floor(2.5) = 2, and 6 seconds give 3, held at 2. A zero
// or infinite duration counts as loop 0.
std::int64_t LoopAt(const TweenSlot& s, double active)
{
    const double d = s.duration;
    if (!(d > 0.0) || !std::isfinite(d))
        return 0;
    auto loop = std::max<std::int64_t>(0, static_cast<std::int64_t>(std::floor(active / d)));
    if (s.loops >= 0)
        loop = std::min<std::int64_t>(loop, LoopCount(s) - 1);
    return loop;
}

float Sample(const TweenSlot& s, float u)
{
    switch (s.kind) {
    case TweenKind::Value:
        // The ends are returned as given: from + (to - from) * 1 need not equal `to` in floats.
        if (u >= 1.0f)
            return s.to;
        if (u <= 0.0f)
            return s.from;
        return s.from + (s.to - s.from) * Evaluate(s.ease, u);
    case TweenKind::Punch:
        return PunchCurve(Evaluate(s.ease, u), s.vibrato, s.elasticity);
    case TweenKind::Call:
    case TweenKind::Sequence:
        break;
    }
    return u;
}

} // namespace

TweenManager::TweenManager()
{
    s_active = this;
}

TweenManager::~TweenManager()
{
    // A newer manager may have become the active one since; destroying an older one must not clear
    // it.
    if (s_active == this)
        s_active = nullptr;
}

TweenManager* TweenManager::Active()
{
    return s_active;
}

// Runs a callback while keeping its slot in place: the busy bit stops handle setters from
// replacing the function, and the raised depth stops Flush from recycling the slot. The old busy
// value is restored instead of clearing the bit, because a nested call of the same callback must
// leave it set for the outer one.
template <class Fn, class... Args>
void TweenManager::Invoke(Slot& slot, std::uint8_t busyBit, Fn& fn, Args... args)
{
    if (!fn)
        return;
    const std::uint8_t busy = slot.busy;
    slot.busy |= busyBit;
    ++m_depth;
    fn(args...);
    --m_depth;
    slot.busy = busy;
}

// --- creation ---------------------------------------------------------------------------------------------

TweenHandle TweenManager::Create(TweenKind kind)
{
    std::uint32_t index;
    if (!m_free.empty()) {
        index = m_free.back();
        m_free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(m_slots.size());
        m_slots.push_back(std::make_unique<Slot>());
        // Release must never allocate, so the free list can always hold every slot.
        if (m_free.capacity() < m_slots.size())
            m_free.reserve(m_slots.capacity());
    }
    Slot& s = *m_slots[index];
    auto entries = std::move(s.entries); // keep its capacity for the next sequence
    s = Slot{};
    s.entries = std::move(entries);
    s.entries.clear();
    s.generation = NextGeneration();
    // Serials keep growing, which lets Advance and KillTarget tell tweens created by callbacks
    // during their sweep from those that were there before, even in a reused slot.
    s.serial = m_nextSerial++;
    s.kind = kind;
    s.alive = true;
    if (kind != TweenKind::Value)
        s.ease = Ease::Linear;
    return HandleOf(index);
}

TweenHandle TweenManager::CreateValue(float from, float to, float duration, std::function<void(float)> onUpdate)
{
    TweenHandle h = Create(TweenKind::Value);
    Slot& s = *m_slots[h.m_index];
    s.from = from;
    s.to = to;
    s.duration = std::max(0.0f, duration);
    s.onUpdate = std::move(onUpdate);
    return h;
}

TweenHandle TweenManager::CreateDelayedCall(float delay, std::function<void()> fn)
{
    TweenHandle h = Create(TweenKind::Call);
    Slot& s = *m_slots[h.m_index];
    // The wait is the tween's length, not its delay, and the function is its completion, so a call
    // after 0 seconds fires on its first advance.
    s.duration = std::max(0.0f, delay);
    s.onComplete = std::move(fn);
    return h;
}

TweenHandle TweenManager::CreatePunch(float duration, int vibrato, float elasticity,
                                      std::function<void(float)> onUpdate)
{
    TweenHandle h = Create(TweenKind::Punch);
    Slot& s = *m_slots[h.m_index];
    s.duration = std::max(0.0f, duration);
    s.vibrato = vibrato;
    s.elasticity = elasticity;
    s.onUpdate = std::move(onUpdate);
    return h;
}

TweenHandle TweenManager::CreateSequence()
{
    return Create(TweenKind::Sequence);
}

TweenHandle TweenManager::HandleOf(std::uint32_t index) const
{
    return TweenHandle(index, m_slots[index]->generation);
}

// Looks in the active manager, whichever one made the handle. The result may be a slot that is
// dead but not yet released, so callers check `alive` themselves.
TweenManager::Slot* TweenManager::Resolve(const TweenHandle& handle)
{
    TweenManager* m = s_active;
    if (!m || handle.m_generation == 0 || handle.m_index >= m->m_slots.size())
        return nullptr;
    Slot* s = m->m_slots[handle.m_index].get();
    return s->generation == handle.m_generation ? s : nullptr;
}

std::uint32_t TweenManager::RootOf(std::uint32_t index) const
{
    while (m_slots[index]->parent != NoSlot)
        index = m_slots[index]->parent;
    return index;
}

// --- sequences --------------------------------------------------------------------------------------------

void TweenManager::Append(std::uint32_t sequence, const TweenHandle& child)
{
    Slot& seq = *m_slots[sequence];
    const std::uint32_t root = RootOf(sequence);
    if (seq.kind != TweenKind::Sequence || !seq.alive || seq.laidOut || m_slots[root]->advanced)
        return;
    Slot* c = Resolve(child);
    // The child must have no parent, and any ancestor of this sequence below the root has one, so
    // comparing with the root alone is enough to prevent a cycle, which would make RootOf loop
    // forever.
    if (!c || !c->alive || c->advanced || c->parent != NoSlot || child.m_index == root)
        return;
    c->parent = sequence;
    SequenceEntry& e = seq.entries.emplace_back();
    e.kind = SequenceEntry::Kind::Child;
    e.child = child.m_index;
}

// Length of one pass, delay excluded. For a sequence that is not laid out it also places the
// entries end to end: lengths 2, 1 and 3 start at 0, 2 and 3 and give 6. Children are measured
// through TotalLength, which calls back here for nested sequences; after an endless child the
// later entries start at infinity and are not reached.
double TweenManager::LoopLength(std::uint32_t index)
{
    Slot& s = *m_slots[index];
    if (s.kind != TweenKind::Sequence || s.laidOut)
        return s.duration;
    // Placed lazily so children may still be configured after being appended.
    double t = 0.0;
    for (SequenceEntry& e : s.entries) {
        e.start = t;
        if (e.kind == SequenceEntry::Kind::Child)
            e.length = TotalLength(e.child);
        t += e.length;
    }
    s.duration = t;
    return t;
}

// Delay plus all loops: delay 1 and 3 loops of 2 seconds give 7.
double TweenManager::TotalLength(std::uint32_t index)
{
    const double loop = LoopLength(index);
    const Slot& s = *m_slots[index];
    return s.loops < 0 ? Infinite : s.delay + loop * LoopCount(s);
}

// --- stepping ---------------------------------------------------------------------------------------------

void TweenManager::Advance(float scaledDelta, float unscaledDelta)
{
    if (m_advancing)
        return;
    m_advancing = true;
    ++m_depth;
    // Tweens created by callbacks during this sweep wait for the next Advance: the count leaves
    // out added slots, and the serial test leaves out freed slots that were reused.
    const std::uint64_t firstNew = m_nextSerial;
    const std::size_t count = m_slots.size();
    for (std::uint32_t i = 0; i < count; ++i) {
        Slot& s = *m_slots[i];
        if (!s.alive || s.parent != NoSlot || s.paused || s.serial >= firstNew)
            continue;
        const double dt = std::max(0.0f, s.unscaled ? unscaledDelta : scaledDelta);
        s.advanced = true;
        if (Goto(i, s.elapsed + dt) && s.alive)
            MarkDead(i);
    }
    --m_depth;
    m_advancing = false;
    Flush();
}

// Moves a tween to an absolute position, delay and earlier loops included, and returns true when
// this call ran its completion. It does not mark the tween dead: Advance and Kill do that, while
// StepSequence ignores the result because a later pass may play the child again.
bool TweenManager::Goto(std::uint32_t index, double position)
{
    Slot& s = *m_slots[index];
    if (!s.alive)
        return false;
    if (s.kind == TweenKind::Sequence && !s.laidOut) {
        LoopLength(index);
        s.laidOut = true;
    }
    const double d = s.duration;
    const bool endless = s.loops < 0;
    const int loops = LoopCount(s);
    const double total = endless ? Infinite : s.delay + d * loops;

    position = std::max(position, 0.0);
    if (position >= total - EndSnap)
        position = total;
    // A child past its end is clamped to the same total on later steps of the pass and stops here,
    // so its completion does not run twice.
    if (s.rendered && position == s.elapsed)
        return false;
    const bool forward = !s.rendered || position > s.elapsed;
    s.elapsed = position;
    double active = position - s.delay;
    if (active < 0.0) {
        if (forward)
            return false;
        active = 0.0; // rewound into the delay: hold the start
    }

    if (!forward) {
        // Only a yoyo sequence plays its children backwards; nothing fires on the way back.
        const std::int64_t loop = LoopAt(s, active);
        if (s.kind == TweenKind::Sequence)
            s.loop = loop;
        Step(index, loop, active - LoopStart(loop, d));
        return false;
    }

    if (s.kind != TweenKind::Sequence) {
        if (position >= total) {
            // The step lands on the end of the last loop. With yoyo and 2 loops that is loop 1,
            // played backwards, so the final value is the start value. The update or the link may
            // kill the tween, and then completion is skipped.
            Step(index, loops - 1, d);
            if (!s.alive)
                return false;
            Complete(index);
            return true;
        }
        const std::int64_t loop = LoopAt(s, active);
        Step(index, loop, active - LoopStart(loop, d));
        return false;
    }

    // A sequence walks every loop edge it crosses, so each pass's callbacks and child completions fire even
    // when one frame spans several passes.
    if (!endless && !(d > 0.0))
        s.loop = loops - 1; // zero-length passes: run one
    // With passes of 1 second, going from 0.5 to 2.25 steps pass 0 to its end, then pass 1 to its
    // end, then pass 2 to 0.25.
    for (;;) {
        const std::int64_t loop = s.loop;
        if (!endless && loop >= loops - 1 && position >= total) {
            Step(index, loop, d);
            if (!s.alive)
                return false;
            Complete(index);
            return true;
        }
        const double loopStart = LoopStart(loop, d);
        // The zero-length test matters for endless sequences: they take one step per call, where
        // walking the edges would never finish.
        if (active < LoopStart(loop + 1, d) || !(d > 0.0)) {
            Step(index, loop, std::clamp(active - loopStart, 0.0, d));
            return false;
        }
        Step(index, loop, d);
        if (!s.alive)
            return false;
        s.loop = loop + 1;
        // A yoyo pass starts from where the last one ended, so its children keep their state.
        if (s.loopType == LoopType::Restart)
            RewindPass(index);
    }
}

// Renders one loop at `local` seconds into it. An odd yoyo loop is mirrored: with duration 2,
// local 0.5 becomes 1.5, a progress of 0.75. The link is asked first, so a tween whose link fails
// gets no update.
void TweenManager::Step(std::uint32_t index, std::int64_t loop, double local)
{
    if (!Linked(index))
        return;
    Slot& s = *m_slots[index];
    const double d = s.duration;
    const bool backwards = s.loopType == LoopType::Yoyo && (loop % 2) != 0;
    double t = backwards ? d - local : local;
    t = std::clamp(t, 0.0, std::max(d, 0.0));
    float u;
    if (d > 0.0 && std::isfinite(d))
        u = static_cast<float>(t / d);
    else if (d > 0.0)
        u = 0.0f; // a pass that never ends (endless child)
    else
        u = backwards ? 0.0f : 1.0f;
    s.rendered = true;
    if (s.kind == TweenKind::Sequence) {
        StepSequence(index, t);
        if (!s.alive)
            return;
    }
    Invoke(s, BusyUpdate, s.onUpdate, Sample(s, u));
}

void TweenManager::StepSequence(std::uint32_t index, double passTime)
{
    Slot& s = *m_slots[index];
    // Going back, entries are visited last to first, so where two children drive the same value
    // the earlier one has the final say.
    const bool forward = passTime >= s.passTime;
    s.passTime = passTime;
    // Entries are frozen once the sequence has advanced, so references into them survive callbacks.
    const std::size_t n = s.entries.size();
    for (std::size_t k = 0; k < n; ++k) {
        if (!s.alive)
            return;
        SequenceEntry& e = s.entries[forward ? k : n - 1 - k];
        switch (e.kind) {
        case SequenceEntry::Kind::Callback:
            if (!forward) {
                if (e.start >= passTime)
                    e.fired = false; // rewound past it: it fires again on the next forward pass
            } else if (!e.fired && passTime >= e.start) {
                // Marked before the call, so a callback that kills its own sequence with
                // completion does not fire a second time in the nested step.
                e.fired = true;
                Invoke(s, 0, e.callback);
            }
            break;
        case SequenceEntry::Kind::Child: {
            const Slot& c = *m_slots[e.child];
            if (!c.alive)
                break; // killed on its own: the sequence keeps its timing
            double local = passTime - e.start;
            if (local < 0.0) {
                if (!c.rendered)
                    break; // not reached yet
                // The pass moved back before this child's start, so it is held at its first
                // position.
                local = 0.0;
            }
            Goto(e.child, local);
            break;
        }
        case SequenceEntry::Kind::Interval:
            break;
        }
    }
}

void TweenManager::RewindPass(std::uint32_t index)
{
    Slot& s = *m_slots[index];
    s.passTime = 0.0;
    for (SequenceEntry& e : s.entries) {
        e.fired = false;
        if (e.kind == SequenceEntry::Kind::Child)
            Rewind(e.child);
    }
}

void TweenManager::Rewind(std::uint32_t index)
{
    // Silent: the next pass renders each child again when it reaches it.
    Slot& s = *m_slots[index];
    s.elapsed = 0.0;
    // Goto treats an unrendered tween as moving forward for the first time, which lets the child's
    // completion fire again in the next pass.
    s.rendered = false;
    s.loop = 0;
    if (s.kind == TweenKind::Sequence)
        RewindPass(index);
}

void TweenManager::Complete(std::uint32_t index)
{
    Slot& s = *m_slots[index];
    Invoke(s, BusyComplete, s.onComplete);
}

bool TweenManager::Linked(std::uint32_t index)
{
    Slot& s = *m_slots[index];
    if (!s.alive)
        return false;
    if (!s.link)
        return true;
    const std::uint8_t busy = s.busy;
    s.busy |= BusyLink;
    ++m_depth;
    const bool alive = s.link();
    --m_depth;
    s.busy = busy;
    if (!alive && s.alive)
        MarkDead(index);
    // The link itself may have killed the tween, so the flag is read again instead of trusting the
    // returned value.
    return s.alive;
}

// --- killing ----------------------------------------------------------------------------------------------

void TweenManager::Kill(std::uint32_t index, bool complete)
{
    Slot& s = *m_slots[index];
    // The completing flag turns away a kill issued by the callbacks that this kill is running, so
    // completion is not entered again.
    if (!s.alive || s.completing)
        return;
    if (complete) {
        s.completing = true;
        ++m_depth;
        const double total = TotalLength(index);
        if (std::isfinite(total)) {
            Goto(index, total); // completes unless it already sat at its end (a child within this pass)
        } else {
            if (s.kind == TweenKind::Sequence)
                s.laidOut = true;
            // An endless tween jumps to the end of its current loop: with delay 1, duration 2 and
            // elapsed 6, that is loop 2. If the pass itself is infinite there is no end to show,
            // and just the completion runs.
            if (std::isfinite(s.duration)) {
                const std::int64_t loop = s.kind == TweenKind::Sequence
                                              ? s.loop
                                              : LoopAt(s, std::max(0.0, s.elapsed - s.delay));
                Step(index, loop, s.duration);
            }
            if (s.alive)
                Complete(index);
        }
        --m_depth;
        s.completing = false;
    }
    if (s.alive)
        MarkDead(index);
    Flush();
}

void TweenManager::KillTarget(const void* target, bool complete)
{
    if (!target)
        return;
    // Holding the depth up postpones the Flush inside each Kill to the one after the loop, so no
    // slot is recycled during the sweep.
    ++m_depth;
    const std::uint64_t firstNew = m_nextSerial;
    const std::size_t count = m_slots.size();
    for (std::uint32_t i = 0; i < count; ++i) {
        const Slot& s = *m_slots[i];
        if (s.alive && s.target == target && s.serial < firstNew)
            Kill(i, complete);
    }
    --m_depth;
    Flush();
}

// Ends the tweens without update or completion. Children die with their sequence and are not
// counted.
int TweenManager::KillAll()
{
    int killed = 0;
    for (std::uint32_t i = 0; i < m_slots.size(); ++i) {
        const Slot& s = *m_slots[i];
        if (s.alive && s.parent == NoSlot) {
            MarkDead(i);
            ++killed;
        }
    }
    Flush();
    return killed;
}

int TweenManager::ActiveCount() const
{
    int count = 0;
    for (const auto& s : m_slots)
        count += s->alive && s->parent == NoSlot ? 1 : 0;
    return count;
}

// Handles read as inactive from here on, but the slot keeps its data until Flush, since callers up
// the stack may still hold references to it.
void TweenManager::MarkDead(std::uint32_t index)
{
    Slot& s = *m_slots[index];
    s.alive = false;
    for (const SequenceEntry& e : s.entries)
        if (e.kind == SequenceEntry::Kind::Child && m_slots[e.child]->alive)
            MarkDead(e.child);
    m_releasePending = true;
}

void TweenManager::Flush()
{
    // Slots die lazily: a callback further up the stack may still be running out of one.
    if (m_depth > 0 || !m_releasePending)
        return;
    m_releasePending = false;
    for (std::uint32_t i = 0; i < m_slots.size(); ++i) {
        const Slot& s = *m_slots[i];
        // Generation 0 means already released; releasing again would put the slot on the free list
        // twice. A dead child waits for its sequence, whose entries still refer to it by index.
        if (s.generation != 0 && !s.alive && s.parent == NoSlot)
            Release(i);
    }
}

void TweenManager::Release(std::uint32_t index)
{
    Slot& s = *m_slots[index];
    for (const SequenceEntry& e : s.entries)
        if (e.kind == SequenceEntry::Kind::Child)
            Release(e.child);
    s.generation = 0;
    s.parent = NoSlot;
    // Dropping the functions now frees what they captured instead of keeping it until the slot is
    // reused.
    s.onUpdate = nullptr;
    s.onComplete = nullptr;
    s.link = nullptr;
    s.entries.clear();
    m_free.push_back(index);
}

} // namespace Engine
