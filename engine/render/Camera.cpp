#include "engine/render/Camera.h"

#include "engine/content/FieldVisitor.h"
#include "engine/content/TypeRegistry.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <vector>

namespace Engine {
namespace {

/// Live cameras in the order they were enabled. Kept by OnEnable and OnDisable, so finding the main
/// camera each frame walks a short list instead of searching the world.
std::vector<Camera*>& LiveCameras()
{
    static std::vector<Camera*> cameras;
    return cameras;
}

} // namespace

Camera* Camera::Main()
{
    for (Camera* camera : LiveCameras()) {
        // A scene still loading in the background is not on screen yet.
        const Scene* scene = camera->GetSceneObject().GetScene();
        if (scene && scene->IsLoaded()) {
            return camera;
        }
    }
    return nullptr;
}

void Camera::RegisterType() { ComponentRegistry::Register<Camera>("Engine.Camera"); }

void Camera::Fields(FieldVisitor& v)
{
    Component::Fields(v);
    v.Field("fieldOfView", _fieldOfView);
    v.Field("near", _near);
    v.Field("far", _far);
    v.Field("clearColor", _clearColor);
}

void Camera::OnEnable()
{
    auto& cameras = LiveCameras();
    if (std::find(cameras.begin(), cameras.end(), this) == cameras.end()) {
        cameras.push_back(this);
    }
}

void Camera::OnDisable() { std::erase(LiveCameras(), this); }

} // namespace Engine
