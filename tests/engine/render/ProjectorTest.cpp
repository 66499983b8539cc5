#include "engine/core/Runtime.h"
#include "engine/render/Projector.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

// A landing marker 5 m above the floor looking straight down: near 0.1, far 10, 30 degrees, aspect 2
// (so 1.34 m of half height and 2.68 m of half width on the floor), or a 1 m half-height box.
struct FrustumCase {
    const char* label;
    bool orthographic;
    Vec3 point;
    bool inside;
};

void PrintTo(const FrustumCase& c, std::ostream* out) { *out << c.label; }

const FrustumCase FrustumCases[] = {
    {"below_on_the_floor", false, {0, 0, 0}, true},
    {"behind_the_projector", false, {0, 6, 0}, false},
    {"nearer_than_near", false, {0, 4.95f, 0}, false},
    {"past_far", false, {0, -5.1f, 0}, false},
    {"inside_the_wide_side", false, {2.5f, 0, 0}, true},
    {"outside_the_narrow_side", false, {0, 0, 1.5f}, false},
    {"narrow_side_widens_with_depth", false, {0, -4, 1.5f}, true},
    {"box_inside", true, {1.9f, 0, 0.9f}, true},
    {"box_keeps_its_width_near", true, {1.9f, 4.8f, 0}, true},
    {"box_outside_the_narrow_side", true, {0, 0, 1.1f}, false},
    {"box_past_far", true, {0, -5.5f, 0}, false},
};

class ProjectorFrustumTest : public ::testing::TestWithParam<FrustumCase> {};

TEST_P(ProjectorFrustumTest, ContainsExactlyThePointsInsideIt)
{
    const FrustumCase& c = GetParam();
    Runtime runtime;
    SceneObject& object = SceneObject::Create("Marker");
    object.GetTransform().SetPosition({0, 5, 0});
    object.GetTransform().SetLocalEulerAngles({90, 0, 0});
    object.GetTransform().SetLocalScale({5, 5, 5}); // plays no part
    ASSERT_NEAR(object.GetTransform().Forward().y, -1.0f, 1e-6f);
    auto& projector = object.AddComponent<Projector>();
    projector.SetAspectRatio(2.0f);
    projector.SetOrthographic(c.orthographic);
    EXPECT_EQ(projector.FrustumContains(c.point), c.inside);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProjectorFrustumTest, ::testing::ValuesIn(FrustumCases),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
} // namespace Engine
