#pragma once

#include "engine/math/LayerSet.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec3.h"
#include "engine/routine/FrameRoutine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "flow/PlayerType.h"

#include <memory>
#include <string>
#include <vector>

namespace Nimbra {
class Pool;
}

namespace Game {

class Spirel;
class SpirelRing;
class SpirelSettings;

/// Walks a Spirel down a test staircase on its own, the way a racer would but without the race: it
/// resets and launches at start, answers every landing with the next step, and after a fatal contact
/// collapses the Spirel, respawns it on the rear end of the failed step and retakes that step.
/// It keeps a record of each landing so that headless runs can be read back.
class SpirelTestDriver : public Engine::Component {
public:
    /// One landing reported by a ring.
    struct Landing {
        /// Seconds of scaled time since the previous landing (or the launch).
        float flipSeconds = 0.0f;
        /// Flip parameter when the ring reported.
        float time = 0.0f;
        /// Index of the reporting ring in the laid rings.
        int ringIndex = -1;
        /// Rings laid when it landed.
        int rings = 0;
        /// Where the flipping end touched.
        Engine::Vec3 point;
    };

    /// One fatal contact.
    struct Death {
        /// Name of the object that broke the Spirel.
        std::string by;
        /// Index of the ring it touched in the laid rings.
        int ringIndex = -1;
        /// Whether that ring was still laid (kinematic) when it reported.
        bool ringWasLaid = false;
    };

    SpirelTestDriver();
    ~SpirelTestDriver() override;

    /// Null before the object wakes.
    Game::Spirel* GetSpirel() const { return _spirel.get(); }
    const std::shared_ptr<SpirelSettings>& Settings() const { return _spirelSettings; }
    Nimbra::Pool* RingsPool() const { return _ringsPool.Get(); }
    Engine::LayerSet SafeLayers() const { return _ringSafeSurfaceLayerMask; }
    const std::vector<Landing>& Landings() const { return _landings; }
    const std::vector<Death>& Deaths() const { return _deaths; }
    int Respawns() const { return _respawns; }

    /// The step it walks with from the next reset or respawn on; 0 walks with the minimum step.
    void SetStep(float step) { _step = step; }
    /// Whether Start resets and launches the Spirel.
    void SetLaunchOnStart(bool launch) { _launchOnStart = launch; }

    /// Lays the Spirel out at the object's local position, with the fixed step if one is set.
    void ResetSpirel();
    /// Starts walking.
    void LaunchSpirel();

    /// Content fields: _spirelSettings, _ringsPool, _isBot, _color, _ringSafeSurfaceLayerMask, _step,
    /// _launchOnStart, _respawnDelay1, _respawnDelay, _logLandings.
    void Fields(Engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void OnLanding(Engine::SceneObject& other, SpirelRing& ring);
    void OnDeath(Engine::SceneObject& other, SpirelRing& ring);
    Engine::FrameRoutine RespawnAfterDelays();
    int IndexOf(const SpirelRing& ring) const;

    std::shared_ptr<SpirelSettings> _spirelSettings;
    Engine::Handle<Nimbra::Pool> _ringsPool;
    /// Which racer the rings report as.
    bool _isBot = false;
    Engine::Rgba _color = Engine::Rgba::White;
    Engine::LayerSet _ringSafeSurfaceLayerMask;
    /// 0: walk with the minimum step.
    float _step = 0.0f;
    bool _launchOnStart = true;
    float _respawnDelay1 = 0.3f;
    float _respawnDelay = 1.2f;
    bool _logLandings = false;

    std::unique_ptr<Game::Spirel> _spirel;
    std::vector<Landing> _landings;
    double _stepStartedAt = 0.0;
    std::vector<Death> _deaths;
    int _respawns = 0;
    Engine::RoutineHandle _respawnRoutine;
};

} // namespace Game
