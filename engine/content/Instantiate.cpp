#include "engine/content/Instantiate.h"

#include "engine/content/ObjectTemplate.h"
#include "engine/content/TreeBuilder.h"
#include "engine/scene/World.h"

namespace Engine {

SceneObject& Instantiate(const ObjectTemplate& objectTemplate, Transform* parent)
{
    World& world = World::Current();
    TreeBuilder builder(world);
    SceneObject* root = nullptr;
    {
        World::ConstructionScope construction(world);
        try {
            root = &builder.BuildTemplate(objectTemplate, parent, nullptr);
            builder.ResolveReferences();
        } catch (...) {
            builder.DestroyBuilt();
            throw;
        }
    }
    world.Activate(*root);
    return *root;
}

} // namespace Engine
