#pragma once

#include <string>
#include <vector>

namespace Game {

/// The limits the track's data must keep that the loader cannot see and the track's code does not
/// check at run time: a level catalogue with two easy parts at least, a progression curve that asks
/// for no negative part count and for some parts at all, level parts with all four points and an exit
/// ahead of the entry, spawn points with candidates, the level's pools, scenery and bonus section set,
/// bonus platforms to walk with ascending thresholds, colour schemes and scenery pools to pick from,
/// scenery chunks of positive length and clouds with a shape.
class TrackContentCheck {
public:
    /// Every broken limit in the scenes and templates under the current content root, each read as
    /// "<file>: <object path>: <Type.field>: <problem>"; empty when all hold. Files the loader cannot
    /// read are left to its own check.
    static std::vector<std::string> Run();

};

} // namespace Game
