/*
 * Carries gravity and the layer matrix from content into a physics world. ApplyFromContent loads
 * the asset and hands it to ApplyTo, which overwrites the whole matrix; the Fields methods name
 * the members for the visitor.
 */
#include "engine/physics/PhysicsSettings.h"

#include "engine/content/FieldVisitor.h"
#include "engine/content/Resources.h"
#include "engine/content/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld.h"

#include <exception>

namespace Engine {

void LayerPair::Fields(FieldVisitor& v)
{
    v.Field("a", a);
    v.Field("b", b);
}

void PhysicsSettings::Fields(FieldVisitor& v)
{
    v.Field("gravity", gravity);
    v.Field("ignoredLayerPairs", ignoredLayerPairs);
}

void PhysicsSettings::ApplyTo(PhysicsWorld& world) const
{
    world.SetGravity(gravity);
    // Every pair is switched on first, so pairs ignored by earlier settings do not linger.
    // Starting b at a is enough for a symmetric matrix: 528 calls cover all 32 × 32 cells,
    // diagonal included.
    for (int a = 0; a < 32; ++a) {
        for (int b = a; b < 32; ++b) {
            world.SetLayerCollision(a, b, true);
        }
    }
    for (const LayerPair& pair : ignoredLayerPairs) {
        // SetLayerCollision names a layer outside 0..31 in the log.
        world.SetLayerCollision(pair.a, pair.b, false);
    }
}

void PhysicsSettings::ApplyFromContent(PhysicsWorld& world)
{
    if (SettingsRegistry::NameOf<PhysicsSettings>().empty()) {
        return;
    }
    try {
        if (std::shared_ptr<PhysicsSettings> settings = Resources::Load<PhysicsSettings>(ResourcesPath)) {
            settings->ApplyTo(world);
        }
    } catch (const std::exception& e) {
        Log::Error(std::string("Physics settings not applied: ") + e.what());
    }
}

} // namespace Engine
