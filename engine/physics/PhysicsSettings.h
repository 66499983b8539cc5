#pragma once

#include "engine/content/SettingsAsset.h"
#include "engine/math/Vec3.h"

#include <vector>

namespace Engine {

class FieldVisitor;
class PhysicsWorld;

/// Two physics layers whose colliders pass through each other without a word.
struct LayerPair {
    int a = 0;
    int b = 0;

    void Fields(FieldVisitor& v);
};

/// The physics settings of the game (content/settings/physics.json): gravity and the layer collision
/// matrix, written as the pairs that do not collide; every other pair does.
class PhysicsSettings : public SettingsAsset {
public:
    /// The resource path it is loaded from.
    static constexpr const char* ResourcesPath = "physics";

    Vec3 gravity{0.0f, -9.81f, 0.0f};
    std::vector<LayerPair> ignoredLayerPairs;

    void Fields(FieldVisitor& v) override;

    /// Sets the world's gravity and its whole layer matrix from these settings.
    void ApplyTo(PhysicsWorld& world) const;

    /// Applies content/settings/physics.json when the physics types are registered and the file is
    /// there; a broken file is logged and the world keeps its defaults.
    static void ApplyFromContent(PhysicsWorld& world);
};

} // namespace Engine
