#pragma once

#include "engine/scene/Handle.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class World;
class Scene;
class SceneObject;

/// Progress of one background scene load. The frame loop advances it; game code only reads it.
class AsyncSceneLoad {
public:
    /// 0 when started, 1 when done; grows over a few frames.
    float Progress() const { return _progress; }
    /// True once the new scene is active (or the load has failed).
    bool IsDone() const { return _done; }
    bool Failed() const { return !_error.empty(); }
    /// What went wrong, naming file, object path and field; empty on success.
    const std::string& Error() const { return _error; }
    const std::string& SceneName() const { return _sceneName; }

private:
    friend class SceneLoader;
    std::string _sceneName;
    float _progress = 0.0f;
    bool _done = false;
    std::string _error;
    int _stage = 0;
    struct Pending;
    std::shared_ptr<Pending> _pending;
};

/// Loads scenes by name from content/scenes/<name>.json. A load replaces the active scene; objects in
/// the persistent scene stay.
class SceneLoader {
public:
    explicit SceneLoader(World& world);
    ~SceneLoader();

    /// The loader of the current runtime.
    static SceneLoader& Current();

    /// Loads now. Throws ContentError (bad or missing file); the current scene then stays as it was.
    void LoadScene(const std::string& name);
    /// Starts a background load: the file is read, then the objects built, then the old scene goes and
    /// the new one wakes up, one stage per frame. Throws ContentError if no such scene exists.
    std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(const std::string& name);
    /// Abandons a background load that has not finished; its half-built scene is dropped.
    void Cancel(const std::shared_ptr<AsyncSceneLoad>& load);
    /// Name of the active scene.
    std::string ActiveSceneName() const;
    /// Drops cached assets that no live object refers to.
    void UnloadUnusedAssets();

    /// Called once per frame by the frame loop.
    void AdvanceLoads();

    /// The error of the first load that failed in this loader's life (a bad or missing file), however
    /// the caller handled it; "" when none has. A run that met one did not play the content it was given.
    const std::string& FirstFailure() const { return _firstFailure; }

private:
    void LoadSceneNow(const std::string& name);
    void Advance(const std::shared_ptr<AsyncSceneLoad>& load);
    /// Ends a load that did not make it: its half-built scene goes, the active scene stays.
    void End(AsyncSceneLoad& load, const std::string& error);
    /// The old active scene goes (the persistent one stays), the new one becomes active and wakes.
    void SwapIn(Scene& scene, const std::vector<Handle<SceneObject>>& roots);

    void NoteFailure(const std::string& error);

    World& _world;
    std::vector<std::shared_ptr<AsyncSceneLoad>> _loads;
    std::string _firstFailure;
};

} // namespace Engine
