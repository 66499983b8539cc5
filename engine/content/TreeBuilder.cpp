/*
 * Turns parsed content into scene objects in two passes: entries are built depth first, then the
 * references between them are resolved. BuildEntry makes a plain object and calls itself for its
 * children, while BuildInstance hands a template entry to BuildCopy, which opens a Scope for that
 * file and goes back into BuildEntry. Reference fields met on the way are only queued, so
 * ResolveReferences has to run after the tree is complete and before Restart or DestroyBuilt drops
 * the queue. Bad content throws ContentError, and what was built by then stays until the caller
 * removes it.
 */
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

// "template" is absent because BuildEntry sends entries with that key to BuildInstance before it
// checks against this list.
constexpr std::array<std::string_view, 8> ObjectKeys = {"name",     "active", "layer",      "position",
                                                        "rotation", "scale",  "components", "children"};
// "components" and "children" are left out on purpose: a copy takes both from its template, and an
// instance may override only its name and placement.
constexpr std::array<std::string_view, 7> InstanceKeys = {"template", "name",     "active", "layer",
                                                          "position", "rotation", "scale"};

template <std::size_t N>
bool Contains(const std::array<std::string_view, N>& keys, std::string_view key)
{
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// The next '/'-separated segment of `rest`, taken off its front.
std::string_view NextSegment(std::string_view& rest)
{
    // "Door/Hinge" gives "Door" and leaves "Hinge"; the next call finds no slash, gives "Hinge"
    // and leaves nothing. "Door/" also leaves nothing, so a trailing slash adds no segment.
    const std::size_t slash = rest.find('/');
    const std::string_view segment = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    return segment;
}

// Room for the components and children an entry lists, plus one component: code often adds one to a
// fresh copy (a pool marks each of its items), and that would otherwise double the list.
void ReserveRoom(World& world, SceneObject& object, const ContentValue& entry)
{
    const ContentValue* components = entry.Find("components");
    const ContentValue* children = entry.Find("children");
    // A list of the wrong kind counts as empty here, since BuildEntry and AddComponents report it
    // later with its path. Three components and two children reserve room for four and two.
    world.ReserveRoom(object, (components && components->IsArray() ? components->Items().size() : 0) + 1,
                       children && children->IsArray() ? children->Items().size() : 0);
}

// Looks at direct children only and takes the first match, so of two siblings with the same name
// the later one cannot be reached by a path.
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

// Takes the string for the current depth and adds one only when the tree goes deeper than before.
// The strings sit behind unique_ptr, so a caller's path and the views of it stay valid while
// deeper levels grow _paths. The destructor gives the depth back, also when a build throws.
TreeBuilder::PathSlot::PathSlot(TreeBuilder& builder)
    : _builder(builder),
      _text([&]() -> std::string& {
          if (builder._pathDepth == builder._paths.size()) {
              builder._paths.push_back(std::make_unique<std::string>());
          }
          return *builder._paths[builder._pathDepth++];
      }())
{
    _text.clear();
}

TreeBuilder::TreeBuilder(World& world) : _world(&world) {}

TreeBuilder::~TreeBuilder() = default;

void TreeBuilder::Restart(World& world)
{
    _world = &world;
    // Setting the count to zero hands the same Scope objects out again, so the queued references,
    // which point into them, must be dropped along with it. Clearing _built means a later
    // DestroyBuilt no longer touches the earlier objects.
    _scopeCount = 0;
    _templateStack.clear();
    _references.clear();
    _referenceText.clear();
    _objects.clear();
    _built.clear();
}

// Queued references keep a pointer to their scope, so each Scope has its own allocation and does
// not move when _scopes grows. A reused one still holds the last build's values, hence the reset
// of every field.
TreeBuilder::Scope& TreeBuilder::NewScope()
{
    if (_scopeCount == _scopes.size()) {
        _scopes.push_back(std::make_unique<Scope>());
    }
    Scope& scope = *_scopes[_scopeCount++];
    scope.file.clear();
    scope.isScene = false;
    scope.top = nullptr;
    scope.topName.clear();
    scope.sceneRoots.clear();
    return scope;
}

SceneObject& TreeBuilder::BuildTemplate(const ObjectTemplate& objectTemplate, Transform* parent, Scene* scene)
{
    // Decides whether the new root must go on the _built list. Under a parent this builder made,
    // it goes away with that parent; under the caller's own object it has to be taken down by
    // itself.
    const bool parentBuiltHere =
        parent && std::find(_objects.begin(), _objects.end(), &parent->GetSceneObject()) != _objects.end();
    return BuildCopy(objectTemplate, parent, parentBuiltHere, scene);
}

SceneObject& TreeBuilder::BuildCopy(const ObjectTemplate& objectTemplate, Transform* parent, bool parentBuiltHere,
                                    Scene* scene)
{
    // The file stays on the stack while its entries are built, which is how BuildInstance notices
    // a template that contains itself, directly or through others.
    _templateStack.push_back(&objectTemplate.File());
    Scope& scope = NewScope();
    scope.file = objectTemplate.File();
    SceneObject& root = BuildEntry(objectTemplate.Root(), scope, "", parent, parentBuiltHere, scene);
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
    // Checked before "objects" is looked up, so a misspelt key is reported by its own name and not
    // as a missing list.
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
    // The scope's top stays null, as a scene has many roots; Resolve looks through sceneRoots for
    // absolute paths instead.
    Scope& scope = NewScope();
    scope.file = file;
    scope.isScene = true;
    for (const ContentValue& entry : objects->Items()) {
        scope.sceneRoots.push_back(&BuildEntry(entry, scope, "", nullptr, false, &scene));
    }
    // Returns a copy, because the scope needs its own list until the references are resolved.
    return scope.sceneRoots;
}

SceneObject& TreeBuilder::BuildEntry(const ContentValue& entry, Scope& scope, std::string_view parentPath,
                                     Transform* parent, bool parentBuiltHere, Scene* scene)
{
    if (!entry.IsObject()) {
        throw ContentError(scope.file, std::string(parentPath), "", FieldReader::Expected("an object entry", entry));
    }
    // Comes before the name check, because an instance may leave its name out and take the
    // template's.
    if (entry.Find("template")) {
        return BuildInstance(entry, scope, parentPath, parent, parentBuiltHere, scene);
    }
    const ContentValue* name = entry.Find("name");
    if (!name) {
        // The "?" stands in the error path for an object whose name cannot be read.
        throw ContentError(scope.file, std::string(parentPath) + "/?", "name", "missing");
    }
    if (!name->IsString()) {
        throw ContentError(scope.file, std::string(parentPath) + "/?", "name", FieldReader::Expected("a string", *name));
    }
    PathSlot slot(*this);
    std::string& path = slot.Text();
    path.append(parentPath).append("/").append(name->AsString());
    for (const auto& [key, value] : entry.Members()) {
        if (!Contains(ObjectKeys, key)) {
            throw ContentError(scope.file, path, key, "unknown key");
        }
    }

    // _objects counts everything since construction or the last Restart, over all files and
    // copies. With a limit of 10000, the 10000th object is still built and the next one throws
    // before it is created.
    if (_objects.size() >= MaxObjectsPerBuild) {
        throw ContentError(scope.file, path, "",
                           "builds more than " + std::to_string(MaxObjectsPerBuild) +
                               " objects in one go (template copies included), more than the game can run");
    }
    // The scene is passed on for a root only; a child gets its place through its parent.
    SceneObject& object = _world->CreateObject(name->AsString(), parent, parent ? nullptr : scene);
    // Tops of what this builder made, the only ones a failed build must take down again.
    if (!parent || !parentBuiltHere) {
        _built.emplace_back(&object);
    }
    _objects.push_back(&object);
    ReserveRoom(*_world, object, entry);
    ApplyPlacement(object, entry, scope, path);

    // Components come before children, so queued references and created objects follow the file's
    // order from the top down.
    if (const ContentValue* components = entry.Find("components")) {
        AddComponents(object, *components, scope, path);
    }
    if (const ContentValue* children = entry.Find("children")) {
        if (!children->IsArray()) {
            throw ContentError(scope.file, path, "children", FieldReader::Expected("an array of object entries", *children));
        }
        for (const ContentValue& child : children->Items()) {
            // The path is passed as a view of this level's slot, which stays unchanged until the
            // children are done. The parent was made just above, so no child is listed in _built.
            BuildEntry(child, scope, path, &object.GetTransform(), true, nullptr);
        }
    }
    return object;
}

SceneObject& TreeBuilder::BuildInstance(const ContentValue& entry, Scope& scope, std::string_view parentPath,
                                        Transform* parent, bool parentBuiltHere, Scene* scene)
{
    const ContentValue* name = entry.Find("name");
    if (name && !name->IsString()) {
        throw ContentError(scope.file, std::string(parentPath) + "/?", "name", FieldReader::Expected("a string", *name));
    }
    const ContentValue& templatePath = *entry.Find("template");
    if (!templatePath.IsString()) {
        throw ContentError(scope.file, std::string(parentPath) + "/" + (name ? name->AsString() : std::string("?")),
                           "template", FieldReader::Expected("a template path", templatePath));
    }
    PathSlot slot(*this);
    std::string& path = slot.Text();
    std::shared_ptr<ObjectTemplate> objectTemplate;
    try {
        objectTemplate = Resources::LoadTemplate(templatePath.AsString());
    } catch (const ContentError& e) {
        // An error that names a file already says where the fault lies, perhaps deep in the
        // template, and passes unchanged. One without a file gets the place of this entry, whose
        // "template" field asked for it.
        if (!e.File().empty()) {
            throw;
        }
        throw ContentError(scope.file, std::string(parentPath) + "/" + (name ? name->AsString() : std::string("?")),
                           "template", e.Problem());
    }
    // Without a name of its own, the entry goes by the template's name in messages; "?" covers a
    // template that was not found.
    path.append(parentPath).append("/").append(
        name ? name->AsString() : objectTemplate ? objectTemplate->Name() : std::string_view("?"));
    if (!objectTemplate) {
        throw ContentError(scope.file, path, "template",
                           "dangling reference " + ContentError::Quoted(templatePath.AsString()) + ": no such template");
    }
    for (const auto& [key, value] : entry.Members()) {
        if (!Contains(InstanceKeys, key)) {
            throw ContentError(scope.file, path, key,
                               "not allowed on a template instance (only name, active, layer, position, rotation "
                               "and scale)");
        }
    }
    const std::string& file = objectTemplate->File();
    // Compares the text of the file names and not the pointers, so a template loaded twice is
    // still recognised. If A holds B and B holds A, the stack is A, B when A comes up again, and
    // the message reads "A > B > A".
    if (std::find_if(_templateStack.begin(), _templateStack.end(), [&](const std::string* f) { return *f == file; }) !=
        _templateStack.end()) {
        std::string chain;
        for (const std::string* outer : _templateStack) {
            chain += *outer + " > ";
        }
        throw ContentError(scope.file, path, "template", "template cycle: " + chain + file);
    }
    // Each level of copies is a level of recursion here.
    if (_templateStack.size() >= MaxTemplateDepth) {
        // With a limit of 16, the sixteenth nested copy finds 15 files on the stack and is built;
        // a seventeenth finds 16 and throws.
        throw ContentError(scope.file, path, "template",
                           "copies nest more than " + std::to_string(MaxTemplateDepth) + " templates deep");
    }

    // The copy is finished first and the overrides are laid over it, so a key the instance leaves
    // out keeps the template's value. Renaming earlier would also put the new name into the
    // scope's topName.
    SceneObject& root = BuildCopy(*objectTemplate, parent, parentBuiltHere, scene);
    if (name) {
        root.SetName(name->AsString());
    }
    // Rebuilt from the name the root now has, so that placement errors name the real object.
    path.assign(parentPath).append("/").append(root.Name());
    ApplyPlacement(root, entry, scope, path);
    return root;
}

// Serves plain entries and template instances alike: only the keys present are applied, and the
// others leave the object as it is. Position, rotation and scale are all local to the parent.
void TreeBuilder::ApplyPlacement(SceneObject& object, const ContentValue& entry, const Scope& scope,
                                 std::string_view viewPath)
{
    // Messages only: each takes the path as the string a ContentError wants.
    const auto path = [viewPath] { return std::string(viewPath); };
    if (const ContentValue* active = entry.Find("active")) {
        if (!active->IsBool()) {
            throw ContentError(scope.file, path(), "active", FieldReader::Expected("true or false", *active));
        }
        _world->SetActive(object, active->AsBool());
    }
    if (const ContentValue* layer = entry.Find("layer")) {
        if (!layer->IsInteger()) {
            throw ContentError(scope.file, path(), "layer", FieldReader::Expected("a layer number 0..31", *layer));
        }
        // Both ends are valid, so 31 passes and 32 throws. The check runs on the full integer,
        // before the cast to int could cut a huge number down to one that looks valid.
        if (layer->AsInteger() < 0 || layer->AsInteger() > 31) {
            throw ContentError(scope.file, path(), "layer",
                               "layer " + std::to_string(layer->AsInteger()) + " is outside 0..31");
        }
        object.SetLayer(static_cast<int>(layer->AsInteger()));
    }
    // Shared by the three vectors below; each uses it only after its own ReadFloats has succeeded.
    float v[3];
    if (const ContentValue* position = entry.Find("position")) {
        if (!FieldReader::ReadFloats(*position, v, 3)) {
            throw ContentError(scope.file, path(), "position", FieldReader::Expected("[x, y, z]", *position));
        }
        object.GetTransform().SetLocalPosition(Vec3{v[0], v[1], v[2]});
    }
    if (const ContentValue* rotation = entry.Find("rotation")) {
        if (!FieldReader::ReadFloats(*rotation, v, 3)) {
            throw ContentError(scope.file, path(), "rotation",
                               FieldReader::Expected("Euler degrees [x, y, z]", *rotation));
        }
        object.GetTransform().SetLocalEulerAngles(Vec3{v[0], v[1], v[2]});
    }
    if (const ContentValue* scale = entry.Find("scale")) {
        if (!FieldReader::ReadFloats(*scale, v, 3)) {
            throw ContentError(scope.file, path(), "scale", FieldReader::Expected("[x, y, z]", *scale));
        }
        object.GetTransform().SetLocalScale(Vec3{v[0], v[1], v[2]});
    }
}

void TreeBuilder::AddComponents(SceneObject& object, const ContentValue& list, Scope& scope, std::string_view viewPath)
{
    const auto path = [viewPath] { return std::string(viewPath); };
    if (!list.IsArray()) {
        throw ContentError(scope.file, path(), "components", FieldReader::Expected("an array of components", list));
    }
    // Checked before the first component is made: 64 entries pass, 65 throw.
    if (list.Items().size() > MaxComponentsPerObject) {
        throw ContentError(scope.file, path(), "components",
                           "holds " + std::to_string(list.Items().size()) + " components; an object holds at most " +
                               std::to_string(MaxComponentsPerObject));
    }
    // Lives only for this call, which is enough because AddReference copies the pointers out of it
    // while the fields are being read.
    ReferenceHolder holder{this, &scope, &object};
    for (const ContentValue& entry : list.Items()) {
        if (!entry.IsObject()) {
            throw ContentError(scope.file, path(), "components",
                               FieldReader::Expected("a component {\"type\": ...}", entry));
        }
        const ContentValue* type = entry.Find("type");
        if (!type) {
            throw ContentError(scope.file, path(), "type", "missing");
        }
        if (!type->IsString()) {
            throw ContentError(scope.file, path(), "type", FieldReader::Expected("a type name", *type));
        }
        const std::string& typeName = type->AsString();
        std::unique_ptr<Component> created = ComponentRegistry::Create(typeName);
        if (!created) {
            throw ContentError(scope.file, path(), "type", "unknown component type " + ContentError::Quoted(typeName));
        }
        // Attached before its fields are read, so the world already has the component if a bad
        // field throws, and it goes when the object is destroyed.
        Component& component = _world->Attach(object, std::move(created));
        if (const ContentValue* enabled = entry.Find("enabled")) {
            if (!enabled->IsBool()) {
                throw ContentError(scope.file, path(), typeName + ".enabled",
                                   FieldReader::Expected("true or false", *enabled));
            }
            _world->SetEnabled(component, enabled->AsBool());
        }
        // "type" and "enabled" are handled here and not by the component, so the reader is told
        // about them by name. Reference fields come back through AddReference, with the holder
        // saying which object and scope they belong to.
        FieldReader reader(entry, FieldReader::Site{scope.file, viewPath, typeName}, {"type", "enabled"},
                           FieldReader::ReferenceTarget{&holder, &TreeBuilder::AddReference}, _readerScratch);
        component.Fields(reader);
        reader.Finish();
    }
}

// A static function with an untyped holder, so the reader can call it through a plain function
// pointer. Path and field are stored as offsets into one shared string, since views would dangle
// when it grows. With 10 characters already there, "../Door" and "target" are stored as 10, length
// 7, and 17, length 6.
void TreeBuilder::AddReference(void* holder, std::string_view path, const ReferenceSlot& slot, std::string_view field)
{
    const ReferenceHolder& from = *static_cast<const ReferenceHolder*>(holder);
    std::string& text = from.builder->_referenceText;
    PendingReference reference;
    reference.scope = from.scope;
    reference.holder = from.object;
    reference.path = text.size();
    reference.pathLength = path.size();
    text.append(path);
    reference.slot = slot;
    reference.field = text.size();
    reference.fieldLength = field.size();
    text.append(field);
    from.builder->_references.push_back(reference);
}

// Runs apart from the build because a reference may name an object that comes later in the file.
// It stops at the first one that fails; those before it have already been assigned.
void TreeBuilder::ResolveReferences()
{
    // Emptied however it ends, as a builder that throws here is not asked again for the same ones.
    struct Clear {
        TreeBuilder& builder;
        ~Clear()
        {
            builder._references.clear();
            builder._referenceText.clear();
        }
    } clear{*this};
    for (const PendingReference& reference : _references) {
        Resolve(reference);
    }
}

// Works in three steps: split off the type name, walk the path to an object, then offer that
// object or its components to the slot. The fail helper throws in every case, so the code after a
// call to it can rely on the condition just checked.
void TreeBuilder::Resolve(const PendingReference& reference) const
{
    const Scope& scope = *reference.scope;
    const std::string_view written(_referenceText.data() + reference.path, reference.pathLength);
    const std::string_view field(_referenceText.data() + reference.field, reference.fieldLength);
    // Paths as the file spells them: up to the file's top, whose own name may have been overridden.
    auto pathOf = [&](const SceneObject* object) {
        std::string path;
        // Climbs to the file's top, or to a parentless root for a scene, whose top is null. In a
        // copy of template "Ring" renamed "Ring2", a child "Gem" is still reported as "/Ring/Gem".
        for (const SceneObject* o = object; o;) {
            path = "/" + (o == scope.top ? scope.topName : o->Name()) + path;
            const Transform* parent = o->GetTransform().Parent();
            o = (o == scope.top || !parent) ? nullptr : &parent->GetSceneObject();
        }
        return path;
    };
    auto fail = [&](const std::string& why) {
        throw ContentError(scope.file, pathOf(reference.holder), std::string(field),
                           "dangling reference " + ContentError::Quoted(written) + ": " + why);
    };

    std::string_view wherePath = written;
    std::optional<std::string_view> typeName;
    // "/Door/Hinge#Motor" splits into the path "/Door/Hinge" and the type "Motor". Without a '#',
    // typeName stays unset and any component that fits will do.
    if (std::size_t hash = wherePath.find('#'); hash != std::string_view::npos) {
        typeName = wherePath.substr(hash + 1);
        wherePath = wherePath.substr(0, hash);
    }

    // A relative path starts at the object holding the reference, so "#Motor" alone means a
    // component on that same object.
    std::string_view rest = wherePath;
    SceneObject* current = reference.holder;
    if (!rest.empty() && rest.front() == '/') {
        rest.remove_prefix(1);
        const std::string_view top = NextSegment(rest);
        current = nullptr;
        if (scope.isScene) {
            // Scene roots are matched by their present names, including a name set by an instance
            // entry, and the first in file order wins. A template's top is matched by the name in
            // its own file.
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
            fail("the file has no top object " + ContentError::Quoted(top));
        }
    }
    while (!rest.empty()) {
        const std::string_view segment = NextSegment(rest);
        // Skipping these makes "a//b" and "a/./b" mean the same as "a/b".
        if (segment.empty() || segment == ".") {
            continue;
        }
        if (segment == "..") {
            Transform* parent = current->GetTransform().Parent();
            // Stops at the template's top even if the copy hangs under something else, so a
            // template cannot refer to whatever surrounds it. From "/Ring/Gem", "../Band" reaches
            // Ring's child Band, while "../.." fails.
            if (current == scope.top || !parent) {
                fail("goes above the top of the file");
            }
            current = &parent->GetSceneObject();
            continue;
        }
        SceneObject* child = ChildNamed(*current, segment);
        if (!child) {
            fail("no object " + ContentError::Quoted(segment) + " under " + pathOf(current));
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
    // Components are offered in their order on the object and the first one the slot accepts wins.
    // With a type name, others are passed over, and a further component of that type still gets
    // its turn if the first does not fit.
    for (const auto& component : current->Components()) {
        if (typeName) {
            if (ComponentRegistry::NameOf(*component) != *typeName) {
                continue;
            }
            // Remembered only for the message, to tell a type that is absent from one that is
            // there but does not fit.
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

// Goes from the newest top to the oldest and skips handles whose object is already gone. The queue
// is cleared too, since its entries point at objects just destroyed.
void TreeBuilder::DestroyBuilt()
{
    for (auto it = _built.rbegin(); it != _built.rend(); ++it) {
        if (SceneObject* object = it->Get()) {
            _world->DestroyImmediate(*object);
        }
    }
    _built.clear();
    _references.clear();
    _referenceText.clear();
}

void TreeBuilder::TrialBuild(const std::string& label, const std::function<void(TreeBuilder&, Scene&)>& build)
{
    // Declared first so that a temporary world outlives the trial scene and everything built in
    // it.
    std::optional<World> temporary;
    if (!World::Exists()) {
        temporary.emplace();
    }
    World& world = World::Current();
    Scene& trial = world.CreateScene(label, false);
    try {
        // The builder and the construction scope both end with this block, before either
        // UnloadScene call below. Resolving inside it lets a trial find dangling references as
        // well as bad entries.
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
