#include "engine/render/gles/MeshPass.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderList.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gles/CameraView.h"
#include "engine/render/gles/GlesShaders.h"
#include "engine/render/gles/RenderStats.h"
#include "engine/scene/Scene.h"

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace Engine {
namespace {

// Drops GPU copies of dead meshes now and then rather than every frame: a level switch frees many
// at once, a running race none.
constexpr unsigned SweepEveryFrames = 300;

/// The colour a renderer asks for: "_Color" where it or its material sets one, else "_BaseColor",
/// else white.
Rgba SurfaceColor(const MeshRenderer& renderer)
{
    const Material* material = renderer.SharedMaterial().get();
    const auto has = [&](std::string_view name) {
        return renderer.GetPropertyBlock().Has(name) || (material && material->HasColor(name));
    };
    if (has("_Color")) {
        return renderer.EffectiveColor("_Color");
    }
    if (has("_BaseColor")) {
        return renderer.EffectiveColor("_BaseColor");
    }
    return Rgba::White;
}

void SetColor3(GLint location, Rgba c) { glUniform3f(location, c.r, c.g, c.b); }

} // namespace

MeshPass::MeshPass()
    : _program("mesh", GlesShaders::MeshVertex, GlesShaders::MeshFragment), _projectors(_program)
{
    _viewProjection = _program.Uniform("uViewProjection");
    _cameraPosition = _program.Uniform("uCameraPosition");
    _toLight = _program.Uniform("uToLight");
    _lightColor = _program.Uniform("uLightColor");
    _ambient = _program.Uniform("uAmbient");
    _fogColor = _program.Uniform("uFogColor");
    _fog = _program.Uniform("uFog");
    glGenBuffers(1, &_instanceBuffer);
}

MeshPass::~MeshPass() { glDeleteBuffers(1, &_instanceBuffer); }

void MeshPass::Collect(const CameraView& view)
{
    _opaque.clear();
    _transparent.clear();
    for (MeshRenderer* renderer : RenderList<MeshRenderer>::Items()) {
        const Scene* scene = renderer->GetSceneObject().GetScene();
        if (!scene || !scene->IsLoaded()) {
            continue;
        }
        const Material* material = renderer->SharedMaterial().get();
        const ShaderKind shader = material ? material->Shader() : ShaderKind::Lit;
        if (shader == ShaderKind::Sky || shader == ShaderKind::Projector) {
            continue; // the sky has its own pass; a projector's picture is not a surface
        }
        const GlesMesh* mesh = _meshes.Get(renderer->GetMesh());
        if (!mesh) {
            continue;
        }
        const glm::mat4 model = WorldMatrix(renderer->GetTransform());
        // Inverse transpose keeps normals square to their faces under non-uniform scale (a flattened
        // stair box).
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
        const Rgba color = SurfaceColor(*renderer);

        Item item;
        item.mesh = mesh;
        item.distance = glm::distance(glm::vec3(model[3]), view.position);
        std::memcpy(item.instance.model, glm::value_ptr(model), sizeof item.instance.model);
        std::memcpy(item.instance.normalMatrix, glm::value_ptr(normalMatrix), sizeof item.instance.normalMatrix);
        item.instance.color[0] = color.r;
        item.instance.color[1] = color.g;
        item.instance.color[2] = color.b;
        item.instance.color[3] = color.a;
        item.instance.lit = shader == ShaderKind::Lit ? 1.0f : 0.0f;
        item.instance.layer = static_cast<float>(renderer->GetSceneObject().Layer());
        (color.a < 0.999f ? _transparent : _opaque).push_back(item);
    }
    // Grouped by mesh for instancing, each group near to far so the depth test rejects hidden pixels
    // before they are shaded.
    std::sort(_opaque.begin(), _opaque.end(), [](const Item& a, const Item& b) {
        return a.mesh != b.mesh ? a.mesh < b.mesh : a.distance < b.distance;
    });
    std::sort(_transparent.begin(), _transparent.end(),
              [](const Item& a, const Item& b) { return a.distance > b.distance; });
}

void MeshPass::Draw(const CameraView& view, const RenderSettings& settings, RenderStats& stats)
{
    if (++_framesSinceSweep >= SweepEveryFrames) {
        _framesSinceSweep = 0;
        _meshes.DropUnused();
    }
    Collect(view);
    _projectors.Collect();

    _program.Use();
    _projectors.Bind();
    glUniformMatrix4fv(_viewProjection, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    glUniform3f(_cameraPosition, view.position.x, view.position.y, view.position.z);
    const Vec3 d = settings.lightDirection;
    glm::vec3 toLight = -glm::vec3(d.x, d.y, d.z);
    toLight = glm::length(toLight) > 1e-6f ? glm::normalize(toLight) : glm::vec3(0.0f, 1.0f, 0.0f);
    glUniform3f(_toLight, toLight.x, toLight.y, toLight.z);
    SetColor3(_lightColor, settings.lightColor);
    SetColor3(_ambient, settings.ambientColor);
    SetColor3(_fogColor, settings.fogColor);
    glUniform3f(_fog, settings.fogStart, settings.fogEnd, settings.fogEnabled ? 1.0f : 0.0f);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);

    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    DrawRuns(_opaque, true, stats);

    if (!_transparent.empty()) {
        glEnable(GL_BLEND);
        // Alpha keeps the frame opaque, so a written PNG is not see-through where these are.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        DrawRuns(_transparent, false, stats);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);

    stats.meshesResident = _meshes.Size();
    stats.meshUploads = _meshes.Uploads();
}

void MeshPass::DrawRuns(const std::vector<Item>& items, bool nearestRunFirst, RenderStats& stats)
{
    if (items.empty()) {
        return;
    }
    _upload.clear();
    for (const Item& item : items) {
        _upload.push_back(item.instance);
    }
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    // A fresh store each time, so the driver need not wait for last frame's draws to finish with it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_upload.size() * sizeof(Instance)), _upload.data(),
                 GL_STREAM_DRAW);

    _runs.clear();
    for (std::size_t first = 0; first < items.size();) {
        std::size_t end = first + 1;
        while (end < items.size() && items[end].mesh == items[first].mesh) {
            ++end;
        }
        _runs.push_back({first, end});
        first = end;
    }
    if (nearestRunFirst) {
        // Opaque runs start with their nearest instance: the run nearest the eye goes first.
        std::sort(_runs.begin(), _runs.end(),
                  [&](const Run& a, const Run& b) { return items[a.first].distance < items[b.first].distance; });
    }
    for (const Run& run : _runs) {
        const GlesMesh& mesh = *items[run.first].mesh;
        glBindVertexArray(mesh.vertexArray);
        PointInstanceAttributes(run.first);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(run.end - run.first));
        ++stats.drawCalls;
        stats.meshInstances += static_cast<int>(run.end - run.first);
    }
}

void MeshPass::PointInstanceAttributes(std::size_t firstInstance)
{
    // ES 3.0 has no base instance: each run points the per-instance attributes at its own slice.
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    const std::size_t base = firstInstance * sizeof(Instance);
    constexpr GLsizei stride = sizeof(Instance);
    auto attribute = [&](GLuint location, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(base + offset));
        glVertexAttribDivisor(location, 1);
    };
    for (GLuint column = 0; column < 4; ++column) {
        attribute(2 + column, 4, offsetof(Instance, model) + column * 4 * sizeof(float));
    }
    for (GLuint column = 0; column < 3; ++column) {
        attribute(6 + column, 3, offsetof(Instance, normalMatrix) + column * 3 * sizeof(float));
    }
    attribute(9, 4, offsetof(Instance, color));
    attribute(10, 1, offsetof(Instance, lit));
    attribute(11, 1, offsetof(Instance, layer));
}

} // namespace Engine
