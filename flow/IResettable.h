#pragma once

namespace Game {

/// Put back as at the start of a race; called on every MainMenu entry.
class IResettable {
public:
    virtual ~IResettable() = default;
    virtual void ResetComponent() = 0;
};

} // namespace Game
