#include "engine/content/Instantiate.h"

#include "engine/content/ObjectTemplate.h"
#include "engine/content/TreeBuilder.h"
#include "engine/scene/World.h"

#include <memory>
#include <vector>

namespace Engine {
namespace {

// Builders kept between copies, so the lists they grew serve the next copy (a pool respawning rings
// builds the same tree over and over). A copy started while another is being built, from a component's
// Fields or Awake, takes a builder of its own.
std::vector<std::unique_ptr<TreeBuilder>>& SpareBuilders()
{
    thread_local std::vector<std::unique_ptr<TreeBuilder>> spare;
    return spare;
}

thread_local std::uint64_t t_instancesMade = 0;

class BorrowedBuilder {
public:
    explicit BorrowedBuilder(World& world) : _world(world)
    {
        auto& spare = SpareBuilders();
        if (spare.empty()) {
            _builder = std::make_unique<TreeBuilder>(world);
        } else {
            _builder = std::move(spare.back());
            spare.pop_back();
            _builder->Restart(world);
        }
    }
    ~BorrowedBuilder()
    {
        // Handed back holding nothing of this copy: no handles, no world to outlive.
        _builder->Restart(_world);
        SpareBuilders().push_back(std::move(_builder));
    }
    BorrowedBuilder(const BorrowedBuilder&) = delete;
    BorrowedBuilder& operator=(const BorrowedBuilder&) = delete;

    TreeBuilder& operator*() { return *_builder; }

private:
    World& _world;
    std::unique_ptr<TreeBuilder> _builder;
};

} // namespace

std::uint64_t InstancesMade() { return t_instancesMade; }

SceneObject& Instantiate(const ObjectTemplate& objectTemplate, Transform* parent)
{
    World& world = World::Current();
    ++t_instancesMade;
    SceneObject* root = nullptr;
    {
        BorrowedBuilder borrowed(world);
        TreeBuilder& builder = *borrowed;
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
