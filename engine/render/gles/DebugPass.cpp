/*
 * Draws debug lines over a finished 3D view with a single GL_LINES call. Collider outlines and
 * projector frustums are not drawn directly: they are added to the shared DebugShapes list, so
 * every line takes the same path from there into the vertex array and the GPU buffer. Draw must
 * therefore add them before it reads the list, and it empties the list after copying it.
 */
#include "engine/render/gles/DebugPass.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/DebugShapes.h"
#include "engine/render/Projector.h"
#include "engine/render/RenderList.h"
#include "engine/render/gles/CameraView.h"
#include "engine/render/gles/GlesShaders.h"
#include "engine/render/gles/ProjectorCasts.h"
#include "engine/render/gles/RenderStats.h"
#include "engine/scene/World.h"

#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <cstddef>

namespace Engine {
namespace {

constexpr Rgba SolidColliderColor{0.2f, 1.0f, 0.3f, 1.0f};
constexpr Rgba TriggerColor{1.0f, 0.8f, 0.1f, 1.0f};
constexpr Rgba ProjectorColor{0.3f, 0.8f, 1.0f, 1.0f};

// Magnitudes, so a mirrored (negative) scale still counts by its size.
float MaxAbs(Vec3 v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

} // namespace

DebugPass::DebugPass() : _program("debug lines", GlesShaders::LineVertex, GlesShaders::LineFragment)
{
    _viewProjection = _program.Uniform("uViewProjection");
    glGenVertexArrays(1, &_vertexArray);
    glGenBuffers(1, &_buffer);
    // The vertex array records the attribute layout and the buffer each attribute reads, so this
    // is set up once. It does not record the GL_ARRAY_BUFFER binding itself, which is why Draw
    // binds the buffer again before filling it.
    glBindVertexArray(_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
}

DebugPass::~DebugPass()
{
    glDeleteBuffers(1, &_buffer);
    glDeleteVertexArrays(1, &_vertexArray);
}

void DebugPass::AddColliders()
{
    for (const BoxCollider* box : FindObjectsOfType<BoxCollider>()) {
        if (!box->IsActiveAndEnabled()) {
            continue;
        }
        const Transform& t = box->GetTransform();
        DebugShapes::AddBox(t.TransformPoint(box->Center()), Scale(box->Size(), t.LossyScale()), t.Rotation(),
                            box->IsTrigger() ? TriggerColor : SolidColliderColor);
    }
    for (const SphereCollider* sphere : FindObjectsOfType<SphereCollider>()) {
        if (!sphere->IsActiveAndEnabled()) {
            continue;
        }
        const Transform& t = sphere->GetTransform();
        // A sphere stays a sphere under uneven scale by taking the largest axis: radius 0.5 with
        // scale (1, -3, 2) gives 1.5.
        DebugShapes::AddSphere(t.TransformPoint(sphere->Center()), sphere->Radius() * MaxAbs(t.LossyScale()),
                               sphere->IsTrigger() ? TriggerColor : SolidColliderColor);
    }
}

void DebugPass::AddProjectors()
{
    for (const Projector* projector : RenderList<Projector>::Items()) {
        // The frustum's corners are the clip cube's corners taken back into the world.
        const glm::mat4 toWorld = glm::inverse(ProjectorCasts::FrustumMatrix(*projector));
        Vec3 corners[8];
        for (int i = 0; i < 8; ++i) {
            // Bits 0, 1 and 2 of the index choose the sign of x, y and z, so corner 5 (binary 101)
            // is (1, -1, 1).
            const glm::vec4 p = toWorld * glm::vec4((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f, 1.0f);
            // An inverse perspective matrix leaves w other than 1, so the divide is needed to get
            // a world position.
            corners[i] = {p.x / p.w, p.y / p.w, p.z / p.w};
        }
        for (int i = 0; i < 8; ++i) {
            for (int bit : {1, 2, 4}) {
                // Corners that differ in one bit share an edge. Drawing only from the corner with
                // the bit clear gives each of the 12 edges once: corner 1 links to 3 and 5, but
                // not back to 0.
                if (!(i & bit)) {
                    DebugShapes::AddLine(corners[i], corners[i | bit], ProjectorColor);
                }
            }
        }
    }
}

void DebugPass::Draw(const CameraView& view, RenderStats& stats)
{
    if (!DebugShapes::Enabled()) {
        return;
    }
    DebugShapes::Feed();
    AddColliders();
    AddProjectors();
    _vertices.clear();
    for (const DebugShapes::Line& line : DebugShapes::Lines()) {
        const Rgba c = line.color;
        _vertices.push_back({{line.from.x, line.from.y, line.from.z}, {c.r, c.g, c.b, c.a}});
        _vertices.push_back({{line.to.x, line.to.y, line.to.z}, {c.r, c.g, c.b, c.a}});
    }
    // The lines now live in the vertex list, so the shared list is emptied even if nothing gets
    // drawn.
    DebugShapes::Clear();
    if (_vertices.empty()) {
        return;
    }
    _program.Use();
    glUniformMatrix4fv(_viewProjection, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Lines are tested against the scene's depth but write none, so they cannot hide anything
    // drawn later.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBindVertexArray(_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    // Replaces the whole buffer store, so the line count may differ from frame to frame.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)), _vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(_vertices.size()));
    glBindVertexArray(0);
    // Depth writes go back on because a depth clear obeys this mask too. The other states stay as
    // set above.
    glDepthMask(GL_TRUE);
    ++stats.drawCalls;
}

} // namespace Engine
