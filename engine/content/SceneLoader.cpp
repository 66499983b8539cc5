/*
 * Builds scenes from content files and swaps them in for the active one, either at once or in
 * stages. Both ways build the complete scene beside the running one, with its references resolved,
 * and only then pass it to SwapIn, which unloads the old scene and wakes the new roots. A staged
 * load moves on by one step for each AdvanceLoads call and keeps its half-made results in Pending.
 * The first failure message is kept in the loader, whichever way the scene was loaded.
 */
#include "engine/content/SceneLoader.h"

#include "engine/content/ContentError.h"
#include "engine/content/ContentValue.h"
#include "engine/content/Resources.h"
#include "engine/content/TreeBuilder.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cassert>

namespace Engine {
namespace {

// The loader constructed last; its destructor clears this only if no newer one has taken the
// place.
SceneLoader* g_loader = nullptr;

// Progress shown after the parse and after the build; it reaches 1 just before the scene is
// swapped in.
constexpr float ParsedProgress = 0.3f;
constexpr float BuiltProgress = 0.9f;

/// "scenes/<name>.json"; ContentError when there is no such file.
std::string SceneFile(const std::string& name)
{
    const std::string file = "scenes/" + name + ".json";
    // FindFile also tries "scenes/scenes/<name>.json" and tidies paths, so a result that differs
    // from the name asked for is refused.
    if (Resources::FindFile(file, "scenes") != file) {
        throw ContentError(file, "", "", "no such scene file");
    }
    return file;
}

} // namespace

// What a staged load carries from one step to the next: the file is set at the start, the document
// by the parse, the scene and roots by the build.
struct AsyncSceneLoad::Pending {
    std::string file;
    ContentValue document;
    // Non-null only while this load is answerable for the scene, which End or the loader's
    // destructor then unloads.
    Scene* scene = nullptr;
    std::vector<Handle<SceneObject>> roots;
};

namespace {

// Builds the whole file into `scene` (still unloaded), references included; on failure the scene goes.
std::vector<Handle<SceneObject>> Build(World& world, const ContentValue& document, const std::string& file, Scene& scene)
{
    std::vector<Handle<SceneObject>> roots;
    try {
        // Declared inside the try, so the scope and the builder are both gone before the handler
        // unloads the scene, and before a caller wakes what was built.
        World::ConstructionScope construction(world);
        TreeBuilder builder(world);
        for (SceneObject* root : builder.BuildScene(document, file, scene)) {
            roots.emplace_back(root);
        }
        builder.ResolveReferences();
    } catch (...) {
        world.UnloadScene(scene);
        throw;
    }
    return roots;
}

} // namespace

SceneLoader::SceneLoader(World& world) : _world(world) { g_loader = this; }

SceneLoader::~SceneLoader()
{
    for (const auto& load : _loads) {
        if (load->_pending && load->_pending->scene) {
            _world.UnloadScene(*load->_pending->scene);
            // The caller may hold the load longer than the loader lives, so no pointer to the
            // unloaded scene stays behind.
            load->_pending->scene = nullptr;
        }
    }
    if (g_loader == this) {
        g_loader = nullptr;
    }
}

SceneLoader& SceneLoader::Current()
{
    assert(g_loader && "no scene loader exists");
    return *g_loader;
}

void SceneLoader::NoteFailure(const std::string& error)
{
    if (_firstFailure.empty()) {
        _firstFailure = error.empty() ? "a scene failed to load" : error;
    }
}

void SceneLoader::LoadScene(const std::string& name)
{
    try {
        LoadSceneNow(name);
    } catch (const std::exception& e) {
        NoteFailure(ContentError::Describe(e));
        throw;
    }
}

void SceneLoader::LoadSceneNow(const std::string& name)
{
    const std::string file = SceneFile(name);
    // A load started earlier would otherwise swap its scene in over this one later.
    while (!_loads.empty()) {
        Cancel(_loads.front());
    }
    // Parsed before a scene is created, so a broken file leaves the world as it was. The active
    // scene stays until SwapIn, so a failed build does not cost it either.
    const ContentValue document = ContentValue::Parse(Resources::ReadText(file), file);
    Scene& scene = _world.CreateScene(name, false);
    std::vector<Handle<SceneObject>> roots = Build(_world, document, file, scene);
    SwapIn(scene, roots);
}

// Only checks that the file exists, and throws if it does not. Reading starts with the next
// AdvanceLoads, and an error from then on ends up in the load's _error instead of being thrown.
std::shared_ptr<AsyncSceneLoad> SceneLoader::LoadSceneAsync(const std::string& name)
{
    std::string file;
    try {
        file = SceneFile(name);
    } catch (const ContentError& e) {
        NoteFailure(e.what());
        throw;
    }
    while (!_loads.empty()) {
        Cancel(_loads.front());
    }
    auto load = std::make_shared<AsyncSceneLoad>();
    load->_sceneName = name;
    load->_pending = std::make_shared<AsyncSceneLoad::Pending>();
    load->_pending->file = file;
    _loads.push_back(load);
    return load;
}

void SceneLoader::Cancel(const std::shared_ptr<AsyncSceneLoad>& load)
{
    auto it = std::find(_loads.begin(), _loads.end(), load);
    if (it == _loads.end()) {
        return;
    }
    _loads.erase(it);
    // One that has just finished (its scene waking now) stays a success.
    if (!load->_done) {
        End(*load, "the load of scene '" + load->_sceneName + "' was abandoned");
    }
}

std::string SceneLoader::ActiveSceneName() const { return _world.ActiveScene().Name(); }

void SceneLoader::UnloadUnusedAssets() { Resources::UnloadUnused(); }

void SceneLoader::AdvanceLoads()
{
    // A stage may run game code that starts or abandons loads: walk a copy.
    std::vector<std::shared_ptr<AsyncSceneLoad>> loads = _loads;
    for (const auto& load : loads) {
        // A stage run earlier in this loop may have taken this load off the list or finished it.
        if (std::find(_loads.begin(), _loads.end(), load) == _loads.end() || load->_done) {
            continue;
        }
        Advance(load);
    }
    // Loads started during the loop are not in the copy and take their first step at the next
    // call.
    std::erase_if(_loads, [](const auto& load) { return load->_done; });
}

// Runs one stage: the first call parses (progress 0.3), the second builds (0.9), the third swaps
// the scene in (1.0).
void SceneLoader::Advance(const std::shared_ptr<AsyncSceneLoad>& load)
{
    AsyncSceneLoad::Pending& pending = *load->_pending;
    try {
        switch (load->_stage) {
        case 0:
            pending.document = ContentValue::Parse(Resources::ReadText(pending.file), pending.file);
            load->_progress = ParsedProgress;
            load->_stage = 1;
            return;
        case 1: {
            Scene& scene = _world.CreateScene(load->_sceneName, false);
            pending.scene = &scene;
            try {
                pending.roots = Build(_world, pending.document, pending.file, scene);
            } catch (...) {
                pending.scene = nullptr; // Build dropped it
                throw;
            }
            // The scene no longer needs the parsed text, so its memory is released now.
            pending.document = ContentValue();
            load->_progress = BuiltProgress;
            load->_stage = 2;
            return;
        }
        // Stage 2 leaves the try block before swapping in, so an exception thrown while the scene
        // wakes is not recorded as a failed load.
        default:
            break;
        }
    } catch (const std::exception& e) {
        // Frees what `pending` refers to, so nothing below may use it; hence the return.
        End(*load, ContentError::Describe(e));
        NoteFailure(load->_error);
        return;
    }
    Scene& scene = *pending.scene;
    std::vector<Handle<SceneObject>> roots = std::move(pending.roots);
    // The scene is about to go live and belongs to the world, so the loader's destructor must no
    // longer unload it.
    pending.scene = nullptr;
    // Done before anything wakes: an Awake that looks at the load sees it finished.
    load->_progress = 1.0f;
    load->_done = true;
    load->_stage = 3;
    SwapIn(scene, roots);
}

// Closes a load that will not finish: its scene, if one was built, is unloaded, and it counts as
// done, with `error` saying why.
void SceneLoader::End(AsyncSceneLoad& load, const std::string& error)
{
    if (load._pending && load._pending->scene) {
        _world.UnloadScene(*load._pending->scene);
        load._pending->scene = nullptr;
    }
    load._pending.reset();
    load._done = true;
    load._error = error;
}

void SceneLoader::SwapIn(Scene& scene, const std::vector<Handle<SceneObject>>& roots)
{
    Scene& old = _world.ActiveScene();
    // The persistent scene can be the active one, and it must outlast scene changes.
    if (&old != &_world.PersistentScene() && &old != &scene) {
        _world.UnloadScene(old);
    }
    _world.FinishLoading(scene);
    // Set before the roots wake, so a parentless object that an Awake instantiates lands in the
    // new scene.
    _world.SetActiveScene(scene);
    for (const Handle<SceneObject>& root : roots) {
        // A root destroyed while an earlier one was waking gives null here and is skipped.
        if (SceneObject* object = root.Get()) {
            _world.Activate(*object);
        }
    }
}

} // namespace Engine
