/*
 * Supplies the components, enum, type registration and template files that pool tests load. The
 * JSON from Templates() refers to the two registered components by the strings given in
 * RegisterTypes(), so registration has to happen before that content is loaded.
 */
#pragma once

#include "support/TempContent.h"
#include "engine/core/RegisterEngineTypes.h"

#include "core/RegisterNimbraTypes.h"
#include "core/pools/ITypedElement.h"
#include "engine/content/EnumNames.h"
#include "engine/content/FieldVisitor.h"
#include "engine/content/TypeRegistry.h"
#include "engine/scene/Component.h"

#include <map>
#include <string>

namespace PoolContent {

/// What a pooled item's own component saw of its life.
class Probe : public Engine::Component {
public:
    int awakes = 0;
    int enables = 0;
    int disables = 0;

protected:
    void Awake() override { ++awakes; }
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};

/// Names the pool type of a template, as content sets it.
class TypedProbe : public Engine::Component, public Nimbra::ITypedElement {
public:
    std::string TypeAsString() const override { return _type; }
    void Fields(Engine::FieldVisitor& v) override
    {
        Component::Fields(v);
        // The key matches "_type" in the template JSON, which is how content fills this private
        // member.
        v.Field("_type", _type);
    }

private:
    std::string _type;
};

/// Something no pooled template carries.
class Absent : public Engine::Component {};

// Enumerator names double as pool type strings, so Obstacle reaches the pool of the Wall template,
// whose "_type" is "Obstacle".
enum class ItemKind { Gem, Obstacle };

inline void RegisterTypes()
{
    Engine::RegisterEngineTypes();
    Nimbra::RegisterTypes();
    Engine::ComponentRegistry::Register<Probe>("PoolContent.Probe");
    Engine::ComponentRegistry::Register<TypedProbe>("PoolContent.TypedProbe");
}

inline std::map<std::string, std::string> Templates()
{
    // Wall's name differs from its type string, which keeps lookups by type distinct from lookups
    // by template name. Plain has no typed component and therefore no type string.
    return {
        {"templates/Gem.json", R"({ "name": "Gem", "components": [ { "type": "PoolContent.Probe" },
                                       { "type": "PoolContent.TypedProbe", "_type": "Gem" } ] })"},
        {"templates/Wall.json", R"({ "name": "Wall", "components": [ { "type": "PoolContent.TypedProbe", "_type": "Obstacle" } ] })"},
        {"templates/Plain.json", R"({ "name": "Plain", "components": [ { "type": "PoolContent.Probe" } ] })"},
    };
}

} // namespace PoolContent

SPIREL_ENUM_NAMES(PoolContent::ItemKind, Gem, Obstacle)
