/*
 * Compares two answers to whether a world point lies inside a projector's frustum: the matrix from
 * ProjectorCasts followed by a clip test done here on the CPU, and Projector::FrustumContains. One
 * projector is switched between perspective and box shape and turned for each case, while a grid
 * of points around it is put to both.
 */
#include "engine/core/Runtime.h"
#include "engine/render/Projector.h"
#include "engine/render/gles/ProjectorCasts.h"
#include "engine/scene/SceneObject.h"

#include <glm/vec4.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace Engine {
namespace {

// The shader's frustum test (clip space within [-1, 1]) must keep exactly the points the projector
// itself counts as inside, or a marker would paint beyond its frustum or stop short of it.
TEST(ProjectorCasts, TheShadersFrustumIsTheProjectorsOwn)
{
    struct Case {
        const char* what;
        bool orthographic;
        Vec3 euler;
    };
    const Case cases[] = {
        {"perspective, straight down", false, {90, 0, 0}},
        {"box, straight down", true, {90, 0, 0}},
        {"perspective, tilted and turned", false, {60, 30, 10}},
        {"box, tilted and turned", true, {70, -40, 0}},
    };
    Runtime runtime;
    SceneObject& object = SceneObject::Create("Marker");
    object.GetTransform().SetPosition({1, 5, 2});
    Projector& projector = object.AddComponent<Projector>();
    projector.SetNearClip(0.5f);
    projector.SetFarClip(8.0f);
    projector.SetFieldOfView(40.0f);
    projector.SetAspectRatio(1.5f);
    projector.SetOrthographicSize(1.2f);
    for (const Case& c : cases) {
        projector.SetOrthographic(c.orthographic);
        object.GetTransform().SetRotation(Quat::Euler(c.euler));
        const glm::mat4 toFrustum = ProjectorCasts::FrustumMatrix(projector);
        int inside = 0;
        int disagreements = 0;
        for (float x = -4.0f; x <= 6.0f; x += 0.37f) {
            // The grid overshoots the clip planes: straight down from y = 5, depths 0.5 to 8 cover
            // y = 4.5 to -3, while y here runs from -4 to almost 6.
            for (float y = -4.0f; y <= 6.0f; y += 0.41f) {
                for (float z = -3.0f; z <= 7.0f; z += 0.43f) {
                    const glm::vec4 clip = toFrustum * glm::vec4(x, y, z, 1.0f);
                    // The w check comes first, so a point on or behind a perspective projector's
                    // plane is rejected before the divisions.
                    const bool shaderInside = clip.w > 0.0f && std::abs(clip.x / clip.w) <= 1.0f &&
                                              std::abs(clip.y / clip.w) <= 1.0f && std::abs(clip.z / clip.w) <= 1.0f;
                    const bool projectorInside = projector.FrustumContains({x, y, z});
                    inside += projectorInside ? 1 : 0;
                    disagreements += shaderInside != projectorInside ? 1 : 0;
                }
            }
        }
        // Two tests that both rejected everything would agree too, so enough points must fall
        // inside for zero disagreements to mean something.
        EXPECT_GT(inside, 50) << c.what;
        EXPECT_EQ(disagreements, 0) << c.what;
    }
}

} // namespace
} // namespace Engine
