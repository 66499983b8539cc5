#include "engine/content/TreeBuilder.h"

#include "engine/content/ContentError.h"
#include "engine/content/FieldReader.h"
#include "engine/content/ObjectTemplate.h"
#include "engine/content/Resources.h"
#include "engine/content/TypeRegistry.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string_view>

namespace Engine {
namespace {

constexpr std::array<std::string_view, 8> ObjectKeys = {"name",     "active", "layer",      "position",
                                                        "rotation", "scale",  "components", "children"};
constexpr std::array<std::string_view, 7> InstanceKeys = {"template", "name",     "active", "layer",
                                                          "position", "rotation", "scale"};

template <std::size_t N>
bool Contains(const std::array<std::string_view, N>& keys, std::string_view key)
{
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

std::vector<std::string_view> Split(std::string_view path)
{
    std::vector<std::string_view> segments;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        segments.push_back(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return segments;
}

SceneObject* ChildNamed(SceneObject& object, std::string_view name)
{
    Transform& transform = object.GetTransform();
    for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
        SceneObject& child = transform.GetChild(i).GetSceneObject();
        if (child.Name() == name) {
            return &child;
        }
    }
    return nullptr;
}

} // namespace

TreeBuilder::TreeBuilder(World& world) : _world(world) {}

TreeBuilder::~TreeBuilder() = default;

SceneObject& TreeBuilder::BuildTemplate(const ObjectTemplate& objectTemplate, Transform* parent, Scene* scene)
{
    return BuildCopy(objectTemplate, parent, scene);
}

SceneObject& TreeBuilder::BuildCopy(const ObjectTemplate& objectTemplate, Transform* parent, Scene* scene)
{
    _templateStack.push_back(objectTemplate.File());
    Scope& scope = _scopes.emplace_back();
    scope.file = objectTemplate.File();
    SceneObject& root = BuildEntry(objectTemplate.Root(), scope, "", parent, scene);
    // Taken before any override of the instance, so "/Ring/..." keeps working in a renamed copy.
    scope.top = &root;
    scope.topName = root.Name();
    _templateStack.pop_back();
    return root;
}

std::vector<SceneObject*> TreeBuilder::BuildScene(const ContentValue& document, const std::string& file, Scene& scene)
{
    if (!document.IsObject()) {
        throw ContentError(file, "", "", FieldReader::Expected("an object {\"objects\": [...]}", document));
    }
    for (const auto& [key, value] : document.Members()) {
        if (key != "objects") {
            throw ContentError(file, "", key, "unknown key");
        }
    }
    const ContentValue* objects = document.Find("objects");
    if (!objects) {
        throw ContentError(file, "", "objects", "missing");
    }
    if (!objects->IsArray()) {
        throw ContentError(file, "", "objects", FieldReader::Expected("an array of object entries", *objects));
    }
    Scope& scope = _scopes.emplace_back();
    scope.file = file;
    scope.isScene = true;
    for (const ContentValue& entry : objects->Items()) {
        scope.sceneRoots.push_back(&BuildEntry(entry, scope, "", nullptr, &scene));
    }
    return scope.sceneRoots;
}

SceneObject& TreeBuilder::BuildEntry(const ContentValue& entry, Scope& scope, const std::string& parentPath,
                                     Transform* parent, Scene* scene)
{
    if (!entry.IsObject()) {
        throw ContentError(scope.file, parentPath, "", FieldReader::Expected("an object entry", entry));
    }
    if (entry.Find("template")) {
        return BuildInstance(entry, scope, parentPath, parent, scene);
    }
    const ContentValue* name = entry.Find("name");
    if (!name) {
        throw ContentError(scope.file, parentPath + "/?", "name", "missing");
    }
    if (!name->IsString()) {
        throw ContentError(scope.file, parentPath + "/?", "name", FieldReader::Expected("a string", *name));
    }
    const std::string path = parentPath + "/" + name->AsString();
    for (const auto& [key, value] : entry.Members()) {
        if (!Contains(ObjectKeys, key)) {
            throw ContentError(scope.file, path, key, "unknown key");
        }
    }

    SceneObject& object = _world.CreateObject(name->AsString(), parent, parent ? nullptr : scene);
    // Tops of what this builder made, the only ones a failed build must take down again.
    if (!parent || !_paths.contains(&parent->GetSceneObject())) {
        _built.emplace_back(&object);
    }
    _paths[&object] = path;
    ApplyPlacement(object, entry, scope, path);

    if (const ContentValue* components = entry.Find("components")) {
        AddComponents(object, *components, scope, path);
    }
    if (const ContentValue* children = entry.Find("children")) {
        if (!children->IsArray()) {
            throw ContentError(scope.file, path, "children", FieldReader::Expected("an array of object entries", *children));
        }
        for (const ContentValue& child : children->Items()) {
            BuildEntry(child, scope, path, &object.GetTransform(), nullptr);
        }
    }
    return object;
}

SceneObject& TreeBuilder::BuildInstance(const ContentValue& entry, Scope& scope, const std::string& parentPath,
                                        Transform* parent, Scene* scene)
{
    const ContentValue* name = entry.Find("name");
    if (name && !name->IsString()) {
        throw ContentError(scope.file, parentPath + "/?", "name", FieldReader::Expected("a string", *name));
    }
    const ContentValue& templatePath = *entry.Find("template");
    if (!templatePath.IsString()) {
        throw ContentError(scope.file, parentPath + "/" + (name ? name->AsString() : std::string("?")), "template",
                           FieldReader::Expected("a template path", templatePath));
    }
    std::shared_ptr<ObjectTemplate> objectTemplate = Resources::LoadTemplate(templatePath.AsString());
    std::string path = parentPath + "/" +
                       (name ? name->AsString() : objectTemplate ? objectTemplate->Name() : std::string("?"));
    if (!objectTemplate) {
        throw ContentError(scope.file, path, "template",
                           "dangling reference \"" + templatePath.AsString() + "\": no such template");
    }
    for (const auto& [key, value] : entry.Members()) {
        if (!Contains(InstanceKeys, key)) {
            throw ContentError(scope.file, path, key,
                               "not allowed on a template instance (only name, active, layer, position, rotation "
                               "and scale)");
        }
    }
    if (std::find(_templateStack.begin(), _templateStack.end(), objectTemplate->File()) != _templateStack.end()) {
        std::string chain;
        for (const std::string& file : _templateStack) {
            chain += file + " > ";
        }
        throw ContentError(scope.file, path, "template", "template cycle: " + chain + objectTemplate->File());
    }

    SceneObject& root = BuildCopy(*objectTemplate, parent, scene);
    if (name) {
        root.SetName(name->AsString());
    }
    path = parentPath + "/" + root.Name();
    ApplyPlacement(root, entry, scope, path);
    return root;
}

void TreeBuilder::ApplyPlacement(SceneObject& object, const ContentValue& entry, const Scope& scope,
                                 const std::string& path)
{
    if (const ContentValue* active = entry.Find("active")) {
        if (!active->IsBool()) {
            throw ContentError(scope.file, path, "active", FieldReader::Expected("true or false", *active));
        }
        _world.SetActive(object, active->AsBool());
    }
    if (const ContentValue* layer = entry.Find("layer")) {
        if (!layer->IsInteger()) {
            throw ContentError(scope.file, path, "layer", FieldReader::Expected("a layer number 0..31", *layer));
        }
        if (layer->AsInteger() < 0 || layer->AsInteger() > 31) {
            throw ContentError(scope.file, path, "layer",
                               "layer " + std::to_string(layer->AsInteger()) + " is outside 0..31");
        }
        object.SetLayer(static_cast<int>(layer->AsInteger()));
    }
    float v[3];
    if (const ContentValue* position = entry.Find("position")) {
        if (!FieldReader::ReadFloats(*position, v, 3)) {
            throw ContentError(scope.file, path, "position", FieldReader::Expected("[x, y, z]", *position));
        }
        object.GetTransform().SetLocalPosition(Vec3{v[0], v[1], v[2]});
    }
    if (const ContentValue* rotation = entry.Find("rotation")) {
        if (!FieldReader::ReadFloats(*rotation, v, 3)) {
            throw ContentError(scope.file, path, "rotation",
                               FieldReader::Expected("Euler degrees [x, y, z]", *rotation));
        }
        object.GetTransform().SetLocalEulerAngles(Vec3{v[0], v[1], v[2]});
    }
    if (const ContentValue* scale = entry.Find("scale")) {
        if (!FieldReader::ReadFloats(*scale, v, 3)) {
            throw ContentError(scope.file, path, "scale", FieldReader::Expected("[x, y, z]", *scale));
        }
        object.GetTransform().SetLocalScale(Vec3{v[0], v[1], v[2]});
    }
}

void TreeBuilder::AddComponents(SceneObject& object, const ContentValue& list, Scope& scope, const std::string& path)
{
    if (!list.IsArray()) {
        throw ContentError(scope.file, path, "components", FieldReader::Expected("an array of components", list));
    }
    for (const ContentValue& entry : list.Items()) {
        if (!entry.IsObject()) {
            throw ContentError(scope.file, path, "components",
                               FieldReader::Expected("a component {\"type\": ...}", entry));
        }
        const ContentValue* type = entry.Find("type");
        if (!type) {
            throw ContentError(scope.file, path, "type", "missing");
        }
        if (!type->IsString()) {
            throw ContentError(scope.file, path, "type", FieldReader::Expected("a type name", *type));
        }
        const std::string& typeName = type->AsString();
        std::unique_ptr<Component> created = ComponentRegistry::Create(typeName);
        if (!created) {
            throw ContentError(scope.file, path, "type", "unknown component type \"" + typeName + "\"");
        }
        Component& component = _world.Attach(object, std::move(created));
        if (const ContentValue* enabled = entry.Find("enabled")) {
            if (!enabled->IsBool()) {
                throw ContentError(scope.file, path, typeName + ".enabled",
                                   FieldReader::Expected("true or false", *enabled));
            }
            _world.SetEnabled(component, enabled->AsBool());
        }
        // One pointer captured: the sink fits inside std::function, no allocation per component.
        struct Holder {
            TreeBuilder* builder;
            Scope* scope;
            SceneObject* object;
        } holder{this, &scope, &object};
        FieldReader reader(entry, FieldReader::Site{scope.file, path, typeName}, {"type", "enabled"},
                           [&holder](const std::string& refPath, const ReferenceSlot& slot, const std::string& field) {
                               holder.builder->_references.push_back(
                                   PendingReference{holder.scope, holder.object, refPath, slot, field});
                           });
        component.Fields(reader);
        reader.Finish();
    }
}

void TreeBuilder::ResolveReferences()
{
    std::vector<PendingReference> references = std::move(_references);
    _references.clear();
    for (const PendingReference& reference : references) {
        Resolve(reference);
    }
}

void TreeBuilder::Resolve(const PendingReference& reference) const
{
    const Scope& scope = *reference.scope;
    // Paths as the file spells them: up to the file's top, whose own name may have been overridden.
    auto pathOf = [&](const SceneObject* object) {
        std::string path;
        for (const SceneObject* o = object; o;) {
            path = "/" + (o == scope.top ? scope.topName : o->Name()) + path;
            const Transform* parent = o->GetTransform().Parent();
            o = (o == scope.top || !parent) ? nullptr : &parent->GetSceneObject();
        }
        return path;
    };
    auto fail = [&](const std::string& why) {
        throw ContentError(scope.file, pathOf(reference.holder), reference.field,
                           "dangling reference \"" + reference.path + "\": " + why);
    };

    std::string_view wherePath = reference.path;
    std::optional<std::string_view> typeName;
    if (std::size_t hash = wherePath.find('#'); hash != std::string_view::npos) {
        typeName = wherePath.substr(hash + 1);
        wherePath = wherePath.substr(0, hash);
    }

    std::vector<std::string_view> segments = Split(wherePath);
    SceneObject* current = reference.holder;
    std::size_t next = 0;
    if (!wherePath.empty() && wherePath.front() == '/') {
        // Split leaves an empty first segment before the leading '/'.
        next = 1;
        std::string_view top = next < segments.size() ? segments[next] : std::string_view{};
        current = nullptr;
        if (scope.isScene) {
            for (SceneObject* root : scope.sceneRoots) {
                if (root->Name() == top) {
                    current = root;
                    break;
                }
            }
        } else if (top == scope.topName) {
            current = scope.top;
        }
        if (!current) {
            fail("the file has no top object \"" + std::string(top) + "\"");
        }
        ++next;
    }
    for (; next < segments.size(); ++next) {
        std::string_view segment = segments[next];
        if (segment.empty() || segment == ".") {
            continue;
        }
        if (segment == "..") {
            Transform* parent = current->GetTransform().Parent();
            if (current == scope.top || !parent) {
                fail("goes above the top of the file");
            }
            current = &parent->GetSceneObject();
            continue;
        }
        SceneObject* child = ChildNamed(*current, segment);
        if (!child) {
            fail("no object \"" + std::string(segment) + "\" under " + pathOf(current));
        }
        current = child;
    }

    const ReferenceSlot& slot = reference.slot;
    if (slot.wantsObject) {
        if (typeName) {
            fail("an object field takes a path without #TypeName");
        }
        slot.assign(slot.handle, current, nullptr);
        return;
    }
    bool named = false;
    for (const auto& component : current->Components()) {
        if (typeName) {
            if (ComponentRegistry::NameOf(*component) != *typeName) {
                continue;
            }
            named = true;
        }
        if (slot.assign(slot.handle, current, component.get())) {
            return;
        }
    }
    if (typeName && !named) {
        fail(pathOf(current) + " has no " + std::string(*typeName));
    }
    if (typeName) {
        fail("the " + std::string(*typeName) + " on " + pathOf(current) + " does not fit this field");
    }
    fail("no component on " + pathOf(current) + " fits this field");
}

void TreeBuilder::DestroyBuilt()
{
    for (auto it = _built.rbegin(); it != _built.rend(); ++it) {
        if (SceneObject* object = it->Get()) {
            _world.DestroyImmediate(*object);
        }
    }
    _built.clear();
    _references.clear();
}

void TreeBuilder::TrialBuild(const std::string& label, const std::function<void(TreeBuilder&, Scene&)>& build)
{
    std::optional<World> temporary;
    if (!World::Exists()) {
        temporary.emplace();
    }
    World& world = World::Current();
    Scene& trial = world.CreateScene(label, false);
    try {
        World::ConstructionScope construction(world);
        TreeBuilder builder(world);
        build(builder, trial);
        builder.ResolveReferences();
    } catch (...) {
        world.UnloadScene(trial);
        throw;
    }
    world.UnloadScene(trial);
}

} // namespace Engine
