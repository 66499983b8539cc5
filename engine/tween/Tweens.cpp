/*
 * Forwards each call to whichever TweenManager is active at that moment; nothing is cached here,
 * so replacing the manager needs no change by callers. The creation functions pass back the
 * manager's handle for further setup.
 */
#include "engine/tween/Tweens.h"

#include "engine/tween/TweenManager.h"

namespace Engine::Tweens {

TweenHandle To(float from, float to, float duration, std::function<void(float)> onUpdate)
{
    TweenManager* m = TweenManager::Active();
    // The callback is moved, so its captures are not copied on the way; with no manager it is
    // destroyed unrun when this returns.
    return m ? m->CreateValue(from, to, duration, std::move(onUpdate)) : TweenHandle{};
}

TweenHandle DelayedCall(float delay, std::function<void()> fn)
{
    TweenManager* m = TweenManager::Active();
    return m ? m->CreateDelayedCall(delay, std::move(fn)) : TweenHandle{};
}

TweenHandle Punch(float duration, int vibrato, float elasticity, std::function<void(float)> onUpdate)
{
    TweenManager* m = TweenManager::Active();
    return m ? m->CreatePunch(duration, vibrato, elasticity, std::move(onUpdate)) : TweenHandle{};
}

TweenHandle Sequence()
{
    TweenManager* m = TweenManager::Active();
    return m ? m->CreateSequence() : TweenHandle{};
}

void KillTarget(const void* target, bool complete)
{
    if (TweenManager* m = TweenManager::Active())
        m->KillTarget(target, complete);
}

int KillAll()
{
    TweenManager* m = TweenManager::Active();
    // 0 can mean no manager or no live tweens; callers cannot tell which.
    return m ? m->KillAll() : 0;
}

int ActiveCount()
{
    const TweenManager* m = TweenManager::Active();
    return m ? m->ActiveCount() : 0;
}

} // namespace Engine::Tweens
