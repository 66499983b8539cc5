#pragma once

namespace Game {

/// Started when a race begins; called on every Gameplay entry.
class ILaunchable {
public:
    virtual ~ILaunchable() = default;
    virtual void Launch() = 0;
};

} // namespace Game
