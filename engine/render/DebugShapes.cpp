/*
 * Gathers coloured line segments in one process-wide list for a renderer to read. Boxes and
 * spheres are broken down into AddLine calls, so the list holds nothing but lines. They pile up
 * until Clear is called or drawing is switched off; reading them through Lines removes nothing.
 * The shared state has no lock, so callers must not use it from several threads at once.
 */
#include "engine/render/DebugShapes.h"

#include "engine/math/MathUtil.h"

#include <cmath>
#include <vector>

namespace Engine {
namespace {

struct State {
    bool enabled = false;
    std::vector<DebugShapes::Line> lines;
    std::function<void()> feeder;
};

State& TheState()
{
    static State state;
    return state;
}

constexpr int CircleSegments = 24;

} // namespace

bool DebugShapes::Enabled() { return TheState().enabled; }

void DebugShapes::SetEnabled(bool enabled)
{
    TheState().enabled = enabled;
    if (!enabled) {
        TheState().lines.clear();
    }
}

void DebugShapes::AddLine(Vec3 from, Vec3 to, Rgba color)
{
    if (TheState().enabled) {
        TheState().lines.push_back({from, to, color});
    }
}

void DebugShapes::AddBox(Vec3 center, Vec3 size, Quat rotation, Rgba color)
{
    if (!TheState().enabled) {
        return;
    }
    const Vec3 half = size * 0.5f;
    Vec3 corners[8];
    for (int i = 0; i < 8; ++i) {
        const Vec3 local{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z};
        corners[i] = center + rotation * local;
    }
    // Corners differing in one bit share an edge.
    for (int i = 0; i < 8; ++i) {
        for (int bit : {1, 2, 4}) {
            // Starting only from the corner with the bit clear adds each edge once: corner 0 joins
            // 1, 2 and 4, corner 7 starts none, 12 lines in all.
            if (!(i & bit)) {
                AddLine(corners[i], corners[i | bit], color);
            }
        }
    }
}

void DebugShapes::AddSphere(Vec3 center, float radius, Rgba color)
{
    if (!TheState().enabled) {
        return;
    }
    for (int axis = 0; axis < 3; ++axis) {
        Vec3 previous;
        // The end is inclusive: 25 points make 24 segments, the last closing the circle. Point 0
        // only seeds previous.
        for (int i = 0; i <= CircleSegments; ++i) {
            const float angle = 2.0f * Pi * static_cast<float>(i) / CircleSegments;
            const float c = std::cos(angle) * radius;
            const float s = std::sin(angle) * radius;
            const Vec3 point = center + (axis == 0 ? Vec3{0, c, s} : axis == 1 ? Vec3{c, 0, s} : Vec3{c, s, 0});
            if (i > 0) {
                AddLine(previous, point, color);
            }
            previous = point;
        }
    }
}

void DebugShapes::SetFeeder(std::function<void()> feeder) { TheState().feeder = std::move(feeder); }

void DebugShapes::Feed()
{
    if (TheState().enabled && TheState().feeder) {
        TheState().feeder();
    }
}

// A view into the live list: a later AddLine may reallocate it and leave the span dangling, so
// fetch it after Feed.
std::span<const DebugShapes::Line> DebugShapes::Lines() { return TheState().lines; }

void DebugShapes::Clear() { TheState().lines.clear(); }

} // namespace Engine
