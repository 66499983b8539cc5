#pragma once

#include "engine/content/ContentValue.h"
#include "engine/content/FieldVisitor.h"
#include "engine/scene/Handle.h"

#include <deque>
#include <functional>
#include <string>
#include <unordered_map>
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
    explicit TreeBuilder(World& world);
    ~TreeBuilder();
    TreeBuilder(const TreeBuilder&) = delete;
    TreeBuilder& operator=(const TreeBuilder&) = delete;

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
    struct PendingReference {
        const Scope* scope = nullptr;
        SceneObject* holder = nullptr;
        std::string path;
        ReferenceSlot slot;
        std::string field;
    };

    SceneObject& BuildEntry(const ContentValue& entry, Scope& scope, const std::string& parentPath, Transform* parent,
                            Scene* scene);
    SceneObject& BuildInstance(const ContentValue& entry, Scope& scope, const std::string& parentPath,
                               Transform* parent, Scene* scene);
    SceneObject& BuildCopy(const ObjectTemplate& objectTemplate, Transform* parent, Scene* scene);
    void ApplyPlacement(SceneObject& object, const ContentValue& entry, const Scope& scope, const std::string& path);
    void AddComponents(SceneObject& object, const ContentValue& list, Scope& scope, const std::string& path);
    void Resolve(const PendingReference& reference) const;

    World& _world;
    std::deque<Scope> _scopes;
    std::vector<std::string> _templateStack;
    std::vector<PendingReference> _references;
    std::unordered_map<const SceneObject*, std::string> _paths;
    std::vector<Handle<SceneObject>> _built;
};

} // namespace Engine
