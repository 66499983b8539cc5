#pragma once

#include "engine/math/Vec3.h"

#include <optional>
#include <vector>

namespace App {

/// What a player sees of the track: the landing marker, and along its lane the stairs, walls, gems,
/// puddles and water. Reads the marker's shown position and asks the physics world straight down,
/// layer by layer as the track is built (stairs 9, ground 10, bonus platforms 11, walls 12, items 13,
/// deadly ground 14, finish 15).
class TrackReader {
public:
    enum class Cell {
        /// Something to stand on.
        Stair,
        /// A wall: breaks the Spirel.
        Wall,
        /// Deadly ground, or nothing at all below.
        Void,
        Gem,
        Puddle,
        Finish,
        /// Ground that gives way once touched (the crumbling lanes); safe to stand on until then.
        Platform,
    };

    /// The landing marker while it shows on the track; nothing before the race starts.
    static std::optional<Engine::Vec3> Marker();

    /// Looks down the lane at x from `fromZ` to `toZ` every `spacing` metres, from `topY` down.
    void Scan(float x, float topY, float fromZ, float toZ, float spacing);
    /// The cell nearest to z in the last scan (Void outside it).
    Cell At(float z) const;
    /// Whether any cell in [fromZ, toZ] of the last scan is `cell`.
    bool AnyIn(float fromZ, float toZ, Cell cell) const;
    float FromZ() const { return _fromZ; }
    float ToZ() const { return _fromZ + _spacing * static_cast<float>(_cells.empty() ? 0 : _cells.size() - 1); }
    float Spacing() const { return _spacing; }

private:
    static Cell Look(float x, float topY, float z);

    float _fromZ = 0.0f;
    float _spacing = 1.0f;
    std::vector<Cell> _cells;
};

} // namespace App
