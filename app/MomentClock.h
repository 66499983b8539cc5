#pragma once

#include "app/FrameMoment.h"
#include "app/Options.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace App {

/// Notes the frame at which each moment of the game (FrameMoment::Moments) first came: the main menu,
/// the race's HUD, the respawn countdown, the bonus section, the win, lose, pause and settings screens,
/// each as the player first sees it. It watches only the moments the run's options name: a run that
/// names none costs nothing.
class MomentClock {
public:
    explicit MomentClock(const Options& options);

    /// After frame `frame` (from 1) ran: notes every moment that came with it.
    void AfterFrame(int frame);
    /// The frame `at` names: its number, or its moment's frame plus its count once the moment came;
    /// nothing while the moment has not come.
    std::optional<int> FrameOf(const FrameMoment& at) const;

private:
    std::vector<std::string> _watched;
    std::map<std::string, int, std::less<>> _seen;
};

} // namespace App
