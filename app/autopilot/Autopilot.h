#pragma once

#include "app/autopilot/AutopilotGoal.h"
#include "app/autopilot/AutopilotSkill.h"
#include "app/autopilot/Finger.h"
#include "app/autopilot/RaceSteering.h"
#include "app/autopilot/ScreenReader.h"
#include "engine/core/RandomStream.h"
#include "engine/input/PointerSample.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace App {

/// Plays the game the way a person does, through the pointer alone: reads the screens and presses the
/// button that shows, holds a finger down during the race and drags it up or down to move the landing
/// marker (see RaceSteering), lets go when a screen comes up. It sees only what is on screen: the UI's
/// visible buttons, the marker and the track around it. Its choices come from its own generator, seeded
/// by the run, so the game's random draws are the same with or without it.
class Autopilot {
public:
    /// `skill` in [0, 1].
    Autopilot(std::uint32_t seed, float skill, AutopilotGoal goal = AutopilotGoal::Win);

    /// This frame's pointer: called once per frame from the scripted back-end's poll.
    Engine::PointerSample NextSample();

    const AutopilotSkill& Skill() const { return _skill; }
    const RaceSteering& Steering() const { return _steering; }

private:
    void PlayScreens(const ScreenReader::VisibleButton* button);
    void Race();
    int Jitter(int frames);

    /// What the last look at the screen showed; kept so a look allocates nothing.
    std::vector<ScreenReader::VisibleButton> _buttons;
    Engine::RandomStream _random;
    AutopilotSkill _skill;
    RaceSteering _steering;
    Finger _finger;

    bool _racing = false;
    /// Frames left reading a screen before pressing its button.
    int _reading = -1;
    /// Frames left holding a button down.
    int _holding = 0;
    /// Frames to wait after a click for the screen to go.
    int _settling = 0;
    /// Frames with the finger up before it goes down again (a fresh grip).
    int _regrip = 0;
};

} // namespace App
