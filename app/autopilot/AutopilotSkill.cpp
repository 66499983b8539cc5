/*
 * Turns one skill level into a set of playing figures, each on a straight line between its value
 * at 0 and at 1.
 */
#include "app/autopilot/AutopilotSkill.h"

#include <algorithm>
#include <cmath>

namespace App {
namespace {

float Blend(float atZero, float atOne, float skill) { return atZero + (atOne - atZero) * skill; }

} // namespace

AutopilotSkill AutopilotSkill::FromLevel(float skill)
{
    const float s = std::clamp(skill, 0.0f, 1.0f);
    AutopilotSkill out;
    // Halves round away from zero: at 0.5 the blend gives 13.5, so 14 frames.
    out.reactionFrames = static_cast<int>(std::lround(Blend(24.0f, 3.0f, s)));
    out.aimNoise = Blend(0.9f, 0.05f, s);
    out.slipChance = Blend(0.35f, 0.0f, s);
    out.slipFrames = static_cast<int>(std::lround(Blend(30.0f, 8.0f, s)));
    out.maxDragPixels = Blend(4.0f, 10.0f, s);
    out.readFrames = static_cast<int>(std::lround(Blend(60.0f, 12.0f, s)));
    out.gemReach = Blend(0.3f, 1.5f, s);
    return out;
}

} // namespace App
