#pragma once

namespace App {

/// How well the autopilot plays, derived from one skill value in [0, 1]: 1 is a sharp, practised player,
/// 0 a distracted beginner. Every figure is what a person at that level would roughly show.
struct AutopilotSkill {
    /// Frames between seeing something and the hand answering it.
    int reactionFrames = 6;
    /// Spread (standard deviation, metres along the track) of where the player means to put the marker.
    float aimNoise = 0.1f;
    /// Chance, per flip, of a slip: a late answer or a drag the wrong way.
    float slipChance = 0.02f;
    /// How long a slip lasts, frames.
    int slipFrames = 12;
    /// Fastest drag the hand makes, screen pixels per frame.
    float maxDragPixels = 8.0f;
    /// Frames a player looks at a screen before pressing its button.
    int readFrames = 20;
    /// How far off a step the player still takes a gem for, metres.
    float gemReach = 1.0f;

    static AutopilotSkill FromLevel(float skill);
};

} // namespace App
