#pragma once

#include "engine/math/LayerSet.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"

#include <memory>

namespace Engine {

class Material;

/// Casts its material's picture (a landing marker, a shadow blob) along its object's forward axis onto
/// the lit surfaces inside its frustum, except those on ignored layers. The frustum starts at the
/// object's position and follows its rotation; the object's scale plays no part.
class Projector : public Component {
public:
    /// Metres along forward where the frustum starts and ends (defaults 0.1 and 10).
    float NearClip() const { return _nearClip; }
    void SetNearClip(float distance) { _nearClip = distance; }
    float FarClip() const { return _farClip; }
    void SetFarClip(float distance) { _farClip = distance; }
    /// Vertical opening of a perspective frustum, degrees (default 30).
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    /// Width over height of the picture (default 1).
    float AspectRatio() const { return _aspectRatio; }
    void SetAspectRatio(float ratio) { _aspectRatio = ratio; }
    /// A box instead of a pyramid: half its height is orthographicSize metres (default 1).
    bool Orthographic() const { return _orthographic; }
    void SetOrthographic(bool orthographic) { _orthographic = orthographic; }
    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float halfHeight) { _orthographicSize = halfHeight; }

    const std::shared_ptr<Material>& GetMaterial() const { return _material; }
    void SetMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }
    /// Layers the picture is never cast onto (the racer it marks, say).
    LayerSet IgnoreLayers() const { return _ignoreLayers; }
    void SetIgnoreLayers(LayerSet layers) { _ignoreLayers = layers; }
    bool ProjectsOnto(int layer) const { return !_ignoreLayers.Contains(layer); }

    /// Whether a world point lies inside the frustum, faces included.
    bool FrustumContains(Vec3 world) const;

    /// Content fields: nearClip, farClip, fieldOfView, aspectRatio, orthographic, orthographicSize,
    /// material, ignoreLayers.
    void Fields(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float _nearClip = 0.1f;
    float _farClip = 10.0f;
    float _fieldOfView = 30.0f;
    float _aspectRatio = 1.0f;
    bool _orthographic = false;
    float _orthographicSize = 1.0f;
    std::shared_ptr<Material> _material;
    LayerSet _ignoreLayers;
};

} // namespace Engine
