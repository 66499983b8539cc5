#pragma once

#include "app/autopilot/AutopilotGoal.h"
#include "app/autopilot/AutopilotSkill.h"
#include "app/autopilot/TrackReader.h"
#include "engine/core/RandomStream.h"
#include "engine/math/Vec3.h"

#include <optional>
#include <vector>

namespace App {

/// The race half of the autopilot: from the landing marker and the lane ahead it picks where the next
/// step should land and answers with vertical drags (drag up lengthens the step). Like a player it
/// moves in strokes: a short drag of a few pixels a frame, then a look at where the marker settles. It
/// sees the marker late by the skill's reaction time, learns how the marker glides to where the step is
/// aimed and how far a pixel of drag moves it, notices when a drag no longer moves it (the step's
/// limit), and now and then slips.
class RaceSteering {
public:
    RaceSteering(const AutopilotSkill& skill, AutopilotGoal goal, Engine::RandomStream& random);

    /// Forget the last race and all it taught: a new one begins as for a fresh player.
    void Reset();
    /// One frame with the marker where it shows now; the drag to make this frame, screen pixels, up > 0.
    float Frame(Engine::Vec3 marker);

    /// Where the player thinks the step is aimed and where it wants it, metres along the track.
    float PerceivedAim() const { return _aim; }
    std::optional<float> Target() const { return _target; }

private:
    void OnNewFlip();
    float ChooseTarget(float aim) const;
    float Cost(float landing, float aim) const;
    bool Deadly(float landing) const;
    /// Beyond the longest or short of the shortest step seen so far.
    bool OutOfReach(float landing) const;
    float Drag(float aim);
    void EndStroke(float aim);

    AutopilotSkill _skill;
    AutopilotGoal _goal;
    Engine::RandomStream* _random;
    TrackReader _track;

    /// The marker's last positions, oldest first; a vector keeps its room, where a deque would take and
    /// give back blocks as it slides.
    std::vector<float> _seen;
    /// Learnt from the marker's glides: how much of its way it keeps going each frame.
    float _glideRatio = 0.0f;
    bool _gliding = false;
    bool _glidingBack = false;
    /// Learnt from the glides: how long a flip lasts, frames; and how far into this one we are.
    float _flipFrames = 0.0f;
    int _framesSinceFlip = 0;
    float _aim = 0.0f;
    std::optional<float> _target;
    float _noise = 0.0f;
    int _slipFrames = 0;
    bool _slipWrongWay = false;
    int _sinceRethink = 0;
    /// Learnt from strokes: metres the aim moves for a pixel of drag.
    float _metresPerPixel = 0.05f;
    // The stroke under way: pixels still to drag, and what it started from.
    float _strokeLeft = 0.0f;
    float _strokePixels = 0.0f;
    float _strokeStartAim = 0.0f;
    bool _flipDuringStroke = false;
    /// Frames to watch the marker settle after a stroke.
    int _watching = 0;
    // A stroke that did not move the marker: the step is at its shortest or longest.
    bool _blockedUp = false;
    bool _blockedDown = false;
    /// Where the standing end is, read off the marker's last departure, and the step's limits as seen.
    std::optional<float> _front;
    std::optional<float> _longestStep;
    std::optional<float> _shortestStep;
};

} // namespace App
