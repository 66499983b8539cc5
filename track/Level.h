#pragma once

#include "engine/math/EvalCurve.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "flow/ICollectedItemsPicker.h"
#include "flow/IFailChecker.h"
#include "flow/ILaunchable.h"
#include "flow/IResettable.h"
#include "flow/IWinChecker.h"
#include "track/Complexity.h"

#include <memory>
#include <vector>

namespace Engine {
class ObjectTemplate;
class SceneObject;
} // namespace Engine

namespace Nimbra {
class Pool;
}

namespace Game {

class BonusSection;
class EnvironmentGenerator;
class ILevelProgressTracker;
class ItemsGenerator;
class LevelPart;
class PlayerBase;

/// Builds the track from level part templates whenever a finished race is followed by the main menu,
/// and hands both racers' progress along it to the progress trackers every frame of a race.
class Level : public Engine::Component,
              public IResettable,
              public ILaunchable,
              public IWinChecker,
              public IFailChecker,
              public ICollectedItemsPicker {
public:
    /// The most parts one race lays after the first: some fifty thousand objects, still within a
    /// phone's memory (a race of them is long; the content check's race must end in its time bound).
    static constexpr int MaxPartsPerLevel = 1000;
    /// The most templates the catalogue names.
    static constexpr std::size_t MaxCatalogueParts = 256;

    Level();
    ~Level() override;

    /// Progress reset to 0 for every tracker; a new track when the previous race has ended.
    void ResetComponent() override;
    /// Fixes the track length for the race.
    void Launch() override;
    /// The stored level number rises, then the race counts as finished.
    void TriggerWin(PlayerType playerType) override;
    /// The race counts as finished; the stored level number stays.
    void TriggerFail(PlayerType playerType) override;

    CollectedItemsReceiver GetCollectedItemsReceiver() const override { return CollectedItemsReceiver::None; }
    /// Never called with receiver None; raises std::logic_error.
    void PickItem(CollectedItemType itemType) override;
    void UpdateSubscribers(CollectedItemType, PlayerType) override {}

    /// (z - start z) / level length, not clamped.
    float Progress(float z) const;

    /// The parts of the current track in track order, the first part at index 0.
    const std::vector<Engine::Handle<LevelPart>>& GeneratedLevelParts() const { return _generatedLevelParts; }
    /// Catalogue indices of the parts after the first, among the candidates of the track's level.
    const std::vector<int>& Choices() const { return _choices; }
    /// Index in GeneratedLevelParts of the part whose entry-to-exit span holds world z; -1 before the
    /// first part's entry or past the last part's exit.
    int PartIndexAt(float z) const;
    float LevelLength() const { return _levelLength; }
    float PlayerLevelProgress() const { return _playerLevelProgress; }
    float BotLevelProgress() const { return _botLevelProgress; }
    int LevelEntry() const { return _levelEntry; }
    bool GenerateNewLevel() const { return _generateNewLevel; }
    ItemsGenerator* GetItemsGenerator() const { return _itemsGenerator.get(); }

    /// Whether a complexity is open at stored level `level`.
    static bool IsUnlocked(Game::Complexity complexity, int level) { return static_cast<int>(complexity) <= level; }
    /// The run limit: the candidate that follows `previous` when `drawn` came up, among `count`
    /// candidates; `repeats` counts how often `previous` has followed itself.
    static int LimitRun(int drawn, int previous, int& repeats, int count);
    /// The complexity a level part template declares on its root (Easy when it declares none).
    static Game::Complexity TemplateComplexity(const Engine::ObjectTemplate& objectTemplate);
    /// The lowest stored level that may use a level part template: its complexity's value, or its
    /// `_unlockLevel` when that is later (content spreads the harder parts over the levels with it).
    static int TemplateUnlockLevel(const Engine::ObjectTemplate& objectTemplate);
    /// The first stored level that no longer lays a level part template: its `_retireLevel`, 0 for never.
    static int TemplateRetireLevel(const Engine::ObjectTemplate& objectTemplate);
    /// Whether a level part template is laid at stored level `level`: opened and not yet retired.
    static bool TemplateLaidAt(const Engine::ObjectTemplate& objectTemplate, int level);

    /// Content fields: _playerBase, _botBase, _startPoint, _endPoint, _levelParts, _levelProgressionCurve,
    /// _wallsPool, _puddlesPool, _gemsPool, _environmentGenerator, _finishBlockSize, _levelChangeTheme,
    /// _bonusSection.
    void Fields(Engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void Update() override;

private:
    void GenerateLevel();
    void EndRace();
    void CreateItemsGenerator();
    LevelPart* Place(const Engine::ObjectTemplate& objectTemplate);

    Engine::Handle<PlayerBase> _playerBase;
    Engine::Handle<PlayerBase> _botBase;
    Engine::Handle<Engine::SceneObject> _startPoint;
    Engine::Handle<Engine::SceneObject> _endPoint;
    std::vector<std::shared_ptr<Engine::ObjectTemplate>> _levelParts;
    Engine::EvalCurve _levelProgressionCurve;
    Engine::Handle<Nimbra::Pool> _wallsPool;
    Engine::Handle<Nimbra::Pool> _puddlesPool;
    Engine::Handle<Nimbra::Pool> _gemsPool;
    Engine::Handle<EnvironmentGenerator> _environmentGenerator;
    float _finishBlockSize = 10.0f;
    int _levelChangeTheme = 4;
    Engine::Handle<BonusSection> _bonusSection;

    std::vector<Engine::Handle<LevelPart>> _generatedLevelParts;
    std::vector<int> _choices;
    float _levelLength = 0.0f;
    float _playerLevelProgress = 0.0f;
    float _botLevelProgress = 0.0f;
    int _levelEntry = 0;
    std::vector<Engine::Handle<ILevelProgressTracker>> _levelProgressTrackers;
    std::unique_ptr<ItemsGenerator> _itemsGenerator;
    bool _generateNewLevel = true;
};

} // namespace Game
