#pragma once

#include "engine/math/Rgba.h"
#include "engine/scene/Component.h"


namespace Engine {

/// The eye the 3D scene is drawn from: its object's position, looking along its forward axis with its
/// up axis up. The renderer draws through Camera::Main(), the first camera enabled on an active object
/// of a loaded scene; with none it falls back to its own view down the track.
class Camera : public Component {
public:
    /// Vertical opening of the view, degrees (default 60). Portrait screens see more track with more.
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    /// Metres from the eye where drawing starts and stops (defaults 0.3 and 1000).
    float NearClipPlane() const { return _near; }
    void SetNearClipPlane(float distance) { _near = distance; }
    float FarClipPlane() const { return _far; }
    void SetFarClipPlane(float distance) { _far = distance; }
    /// What the frame starts as where no sky is drawn.
    static constexpr Rgba DefaultClearColor{0.19f, 0.30f, 0.47f, 1.0f};
    Rgba ClearColor() const { return _clearColor; }
    void SetClearColor(Rgba color) { _clearColor = color; }

    /// The camera the scene is drawn through, or null. Cameras count in the order they were enabled.
    static Camera* Main();

    /// Makes "Engine.Camera" known to content. Safe to call more than once.
    static void RegisterType();

    /// Content fields: fieldOfView, near, far, clearColor.
    void Fields(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float _fieldOfView = 60.0f;
    float _near = 0.3f;
    float _far = 1000.0f;
    Rgba _clearColor = DefaultClearColor;
};

} // namespace Engine
