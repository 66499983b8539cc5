#pragma once

#include "engine/content/ContentValue.h"
#include "engine/content/FieldReader.h"
#include "engine/content/FieldVisitor.h"
#include "engine/scene/Handle.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class ObjectTemplate;
class Scene;
class SceneObject;
class Transform;
class World;

/// Builds objects from content entries: objects, components, field values, then (on request) the
/// references between them. Callers hold a World::ConstructionScope around it, so nothing wakes up
/// until the whole tree is complete and they call World::Activate.
class TreeBuilder {
public:
    /// Bounds a file stays within, far past what the game's content holds: a build is one file with
    /// every template copy in it (the shipped game scene is a few hundred objects).
    static constexpr std::size_t MaxObjectsPerBuild = 10000;
    static constexpr std::size_t MaxComponentsPerObject = 64;
    static constexpr std::size_t MaxTemplateDepth = 16;

    explicit TreeBuilder(World& world);
    ~TreeBuilder();
    TreeBuilder(const TreeBuilder&) = delete;
    TreeBuilder& operator=(const TreeBuilder&) = delete;

    /// Forgets what was built (it stays in the world) and builds into `world` from now on, keeping the
    /// room its lists grew: a builder reused for every copy a pool makes allocates only what it builds.
    void Restart(World& world);

    /// A copy of the template: its root under `parent`, else a root of `scene` (the active one when null).
    SceneObject& BuildTemplate(const ObjectTemplate& objectTemplate, Transform* parent, Scene* scene);
    /// The roots of a scene file, in file order, as roots of `scene`.
    std::vector<SceneObject*> BuildScene(const ContentValue& document, const std::string& file, Scene& scene);
    /// Points every reference gathered so far at its target; ContentError for one that names nothing.
    void ResolveReferences();
    /// Destroys what this builder created (after a failure); nothing of it was awake.
    void DestroyBuilt();

    /// Builds into a hidden unloaded scene and drops it again, so nothing wakes up; rethrows what the
    /// build threw. Works without a world too (it makes a temporary one).
    static void TrialBuild(const std::string& label, const std::function<void(TreeBuilder&, Scene&)>& build);

private:
    // What one file built: its references resolve inside it, absolute paths start at its top.
    struct Scope {
        std::string file;
        bool isScene = false;
        SceneObject* top = nullptr;
        std::string topName;
        std::vector<SceneObject*> sceneRoots;
    };
    // A reference waiting for the whole tree; its texts sit in _referenceText.
    struct PendingReference {
        const Scope* scope = nullptr;
        SceneObject* holder = nullptr;
        std::size_t path = 0;
        std::size_t pathLength = 0;
        ReferenceSlot slot;
        std::size_t field = 0;
        std::size_t fieldLength = 0;
    };
    // What a component's reader hands its references back with.
    struct ReferenceHolder {
        TreeBuilder* builder = nullptr;
        const Scope* scope = nullptr;
        SceneObject* object = nullptr;
    };
    // The object path of one level of the tree being built, in a string kept for that depth.
    class PathSlot {
    public:
        explicit PathSlot(TreeBuilder& builder);
        ~PathSlot() { --_builder._pathDepth; }
        PathSlot(const PathSlot&) = delete;
        PathSlot& operator=(const PathSlot&) = delete;
        std::string& Text() { return _text; }

    private:
        TreeBuilder& _builder;
        std::string& _text;
    };

    Scope& NewScope();
    SceneObject& BuildEntry(const ContentValue& entry, Scope& scope, std::string_view parentPath, Transform* parent,
                            bool parentBuiltHere, Scene* scene);
    SceneObject& BuildInstance(const ContentValue& entry, Scope& scope, std::string_view parentPath,
                               Transform* parent, bool parentBuiltHere, Scene* scene);
    SceneObject& BuildCopy(const ObjectTemplate& objectTemplate, Transform* parent, bool parentBuiltHere,
                           Scene* scene);
    void ApplyPlacement(SceneObject& object, const ContentValue& entry, const Scope& scope, std::string_view path);
    void AddComponents(SceneObject& object, const ContentValue& list, Scope& scope, std::string_view path);
    static void AddReference(void* holder, std::string_view path, const ReferenceSlot& slot, std::string_view field);
    void Resolve(const PendingReference& reference) const;

    World* _world;
    // Scopes are handed out again from the front; each keeps its strings' room.
    std::vector<std::unique_ptr<Scope>> _scopes;
    std::size_t _scopeCount = 0;
    /// Files of the templates being copied, innermost last (they outlive their copy).
    std::vector<const std::string*> _templateStack;
    std::vector<PendingReference> _references;
    std::string _referenceText;
    /// Every object this builder made, to tell its own parents from the caller's.
    std::vector<const SceneObject*> _objects;
    std::vector<Handle<SceneObject>> _built;
    std::vector<std::unique_ptr<std::string>> _paths;
    std::size_t _pathDepth = 0;
    FieldReader::Scratch _readerScratch;
};

} // namespace Engine
