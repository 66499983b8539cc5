#pragma once

namespace Game {

/// Told that the human racer entered the bonus section.
class IBonusSectionTracker {
public:
    virtual ~IBonusSectionTracker() = default;
    virtual void ActivateBonusSection() = 0;
};

} // namespace Game
