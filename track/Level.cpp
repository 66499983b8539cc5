/*
 * Lays level parts end to end, fills them with items, and turns the racers' z positions into
 * progress. ResetComponent clears progress and, if the flag raised by EndRace is up, runs
 * GenerateLevel; Launch then measures the track, and Update reports progress from that length
 * during gameplay. A win or a loss only raises the flag, so the finished track stays until the
 * next reset. Candidate parts are judged from their raw templates, before they are instantiated,
 * through the static Template methods.
 */
#include "track/Level.h"

#include "core/pools/Pool.h"
#include "engine/content/ContentValue.h"
#include "engine/content/FieldVisitor.h"
#include "engine/content/Instantiate.h"
#include "engine/content/ObjectTemplate.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "flow/GameManager.h"
#include "flow/ILevelProgressTracker.h"
#include "racers/PlayerBase.h"
#include "racers/PlayerData.h"
#include "track/BonusSection.h"
#include "track/EnvironmentGenerator.h"
#include "track/ItemsGenerator.h"
#include "track/LevelPart.h"
#include "track/ObstaclesSpawnPoint.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <limits>
#include <stdexcept>

namespace Game {

namespace {
// How often a part may follow itself, so at most three equal parts stand in a row.
constexpr int MaxRepeats = 2;

float WorldZ(const Engine::SceneObject* object)
{
    return object ? object->GetTransform().Position().z : 0.0f;
}
} // namespace

// Defined here because the header only forward-declares ItemsGenerator, and the unique_ptr needs
// the full type to destroy it.
Level::Level() = default;
Level::~Level() = default;

void Level::Fields(Engine::FieldVisitor& v)
{
    Component::Fields(v);
    v.Field("_playerBase", _playerBase);
    v.Field("_botBase", _botBase);
    v.Field("_startPoint", _startPoint);
    v.Field("_endPoint", _endPoint);
    v.Field("_levelParts", _levelParts, MaxCatalogueParts);
    // Parts per race by stored level. Below zero is the track check's to tell (it reads the curve level
    // by level); past MaxPartsPerLevel no race would end in time.
    v.Field("_levelProgressionCurve", _levelProgressionCurve,
            Engine::FieldLimit{-std::numeric_limits<float>::max(), static_cast<double>(MaxPartsPerLevel)});
    v.Field("_wallsPool", _wallsPool);
    v.Field("_puddlesPool", _puddlesPool);
    v.Field("_gemsPool", _gemsPool);
    v.Field("_environmentGenerator", _environmentGenerator);
    v.Field("_finishBlockSize", _finishBlockSize, Engine::FieldLimit{-1000, 1000});
    // 0 switches theme changes off; EndRace tests for it before dividing.
    v.Field("_levelChangeTheme", _levelChangeTheme, Engine::FieldLimit{0, 100000});
    v.Field("_bonusSection", _bonusSection);
}

void Level::Awake()
{
    CreateItemsGenerator();
}

void Level::CreateItemsGenerator()
{
    Nimbra::Pool* gems = _gemsPool.Get();
    Nimbra::Pool* walls = _wallsPool.Get();
    Nimbra::Pool* puddles = _puddlesPool.Get();
    // The generator keeps references, so it needs all three pools. Without it the track is still
    // laid, only without items, and GenerateLevel tries again.
    if (gems && walls && puddles) {
        _itemsGenerator = std::make_unique<ItemsGenerator>(*gems, *walls, *puddles);
    }
}

// Walks the raw content, so a template can be judged without creating an instance. The first
// Game.LevelPart component decides; a missing value, an unknown name or another type gives Easy.
Complexity Level::TemplateComplexity(const Engine::ObjectTemplate& objectTemplate)
{
    const Engine::ContentValue* components = objectTemplate.Root().Find("components");
    if (!components || !components->IsArray()) {
        return Complexity::Easy;
    }
    for (const Engine::ContentValue& component : components->Items()) {
        const Engine::ContentValue* type = component.IsObject() ? component.Find("type") : nullptr;
        if (!type || !type->IsString() || type->AsString() != "Game.LevelPart") {
            continue;
        }
        const Engine::ContentValue* value = component.Find("_complexity");
        if (value && value->IsString()) {
            for (const auto& [name, member] : Engine::EnumNames<Complexity>::Entries()) {
                if (name == value->AsString()) {
                    return member;
                }
            }
        } else if (value && value->IsInteger()) {
            return static_cast<Complexity>(value->AsInteger());
        }
        return Complexity::Easy;
    }
    return Complexity::Easy;
}

namespace {

/// An integer field of the template's root Game.LevelPart component, when it has one.
const Engine::ContentValue* LevelPartInteger(const Engine::ObjectTemplate& objectTemplate, std::string_view name)
{
    const Engine::ContentValue* components = objectTemplate.Root().Find("components");
    if (!components || !components->IsArray()) {
        return nullptr;
    }
    for (const Engine::ContentValue& component : components->Items()) {
        const Engine::ContentValue* type = component.IsObject() ? component.Find("type") : nullptr;
        if (!type || !type->IsString() || type->AsString() != "Game.LevelPart") {
            continue;
        }
        const Engine::ContentValue* value = component.Find(name);
        return value && value->IsInteger() ? value : nullptr;
    }
    return nullptr;
}

} // namespace

int Level::TemplateUnlockLevel(const Engine::ObjectTemplate& objectTemplate)
{
    // The complexity's numeric value is itself a level number. With complexity value 2, an
    // _unlockLevel of 5 gives 5 and one of 1 gives 2.
    const int floor = static_cast<int>(TemplateComplexity(objectTemplate));
    const Engine::ContentValue* value = LevelPartInteger(objectTemplate, "_unlockLevel");
    return value && value->AsInteger() > floor ? static_cast<int>(value->AsInteger()) : floor;
}

int Level::TemplateRetireLevel(const Engine::ObjectTemplate& objectTemplate)
{
    const Engine::ContentValue* value = LevelPartInteger(objectTemplate, "_retireLevel");
    return value && value->AsInteger() > 0 ? static_cast<int>(value->AsInteger()) : 0;
}

bool Level::TemplateLaidAt(const Engine::ObjectTemplate& objectTemplate, int level)
{
    const int retire = TemplateRetireLevel(objectTemplate);
    // The range includes the unlock level and excludes the retire level: unlock 3 and retire 6 lay
    // the part at levels 3, 4 and 5.
    return TemplateUnlockLevel(objectTemplate) <= level && (retire == 0 || level < retire);
}

// The caller owns repeats and must keep it between calls. With count 3 and previous 0, draws of 0,
// 0, 0 give 0, 0, 1: the first two raise repeats to 2, and the third is swapped for the
// neighbouring index and clears it.
int Level::LimitRun(int drawn, int previous, int& repeats, int count)
{
    if (drawn != previous) {
        repeats = 0;
        return drawn;
    }
    if (repeats == MaxRepeats) {
        repeats = 0;
        return drawn + 1 < count ? drawn + 1 : drawn - 1;
    }
    ++repeats;
    return drawn;
}

void Level::ResetComponent()
{
    _levelProgressTrackers.clear();
    for (ILevelProgressTracker* tracker : GameManager::BorrowObjectsOfType<ILevelProgressTracker>()) {
        _levelProgressTrackers.emplace_back(tracker, dynamic_cast<const Engine::Object*>(tracker));
    }
    _playerLevelProgress = 0.0f;
    _botLevelProgress = 0.0f;
    for (const auto& tracker : _levelProgressTrackers) {
        if (ILevelProgressTracker* t = tracker.Get()) {
            t->UpdateProgress(0.0f, 0.0f);
        }
    }
    // The flag starts out raised, so the first reset builds a track; a reset with no finished race
    // in between keeps the current one.
    if (_generateNewLevel) {
        GenerateLevel();
    }
}

void Level::Launch()
{
    // Must run after the track is laid, since GenerateLevel moves the end point, and before Update
    // first divides by the length.
    _levelLength = WorldZ(_endPoint.Get()) - WorldZ(_startPoint.Get());
}

float Level::Progress(float z) const
{
    return (z - WorldZ(_startPoint.Get())) / _levelLength;
}

int Level::PartIndexAt(float z) const
{
    for (std::size_t i = 0; i < _generatedLevelParts.size(); ++i) {
        const LevelPart* part = _generatedLevelParts[i].Get();
        if (!part || !part->A_PointTr() || !part->D_PointTr()) {
            continue;
        }
        // The exit is excluded so that a joint belongs to the later part: with spans 0 to 20 and
        // 20 to 45, z 20 gives index 1.
        if (WorldZ(part->A_PointTr()) <= z && z < WorldZ(part->D_PointTr())) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Level::Update()
{
    GameManager* manager = GameManager::Instance();
    if (!manager || manager->GameState() != GameState::Gameplay) {
        return;
    }
    if (PlayerBase* player = _playerBase.Get()) {
        _playerLevelProgress = Progress(player->CurrentPosition().z);
    }
    if (PlayerBase* bot = _botBase.Get()) {
        _botLevelProgress = Progress(bot->CurrentPosition().z);
    }
    for (const auto& tracker : _levelProgressTrackers) {
        if (ILevelProgressTracker* t = tracker.Get()) {
            t->UpdateProgress(_playerLevelProgress, _botLevelProgress);
        }
    }
}

void Level::TriggerWin(PlayerType)
{
    PlayerData::SetLevel(PlayerData::Level() + 1);
    EndRace();
}

void Level::TriggerFail(PlayerType)
{
    EndRace();
}

void Level::EndRace()
{
    _generateNewLevel = true;
    // The counter is tested before it rises. With _levelChangeTheme 4 the theme changes at the end
    // of the fifth race, when the counter is 4, then at the ninth and so on.
    if (_levelEntry != 0 && _levelChangeTheme != 0 && _levelEntry % _levelChangeTheme == 0) {
        PlayerData::SetTheme(PlayerData::Theme() + 1);
    }
    ++_levelEntry;
}

void Level::PickItem(CollectedItemType)
{
    throw std::logic_error("Level takes no collected items");
}

LevelPart* Level::Place(const Engine::ObjectTemplate& objectTemplate)
{
    Engine::SceneObject& object = Engine::Instantiate(objectTemplate);
    LevelPart* part = object.GetComponent<LevelPart>();
    if (part) {
        _generatedLevelParts.emplace_back(part);
    }
    return part;
}

void Level::GenerateLevel()
{
    _generateNewLevel = false;
    if (!_itemsGenerator) {
        CreateItemsGenerator();
    }
    if (_itemsGenerator) {
        _itemsGenerator->ResetAll();
    }
    // The content check holds the curve within 0..MaxPartsPerLevel at every level it reads; a stored
    // level past its keys is brought within too, before the cast (a float past int has no int value).
    const float asked = _levelProgressionCurve.Evaluate(static_cast<float>(PlayerData::Level()));
    // The finite test comes first because clamp would let a NaN through to the cast. The cast
    // drops the fraction, so 7.9 gives 7 further parts, and 0 leaves just the first part.
    const int n = std::isfinite(asked) ? static_cast<int>(std::clamp(asked, 0.0f, static_cast<float>(MaxPartsPerLevel))) : 0;

    for (const auto& handle : _generatedLevelParts) {
        if (LevelPart* part = handle.Get()) {
            part->GetSceneObject().SetActive(false);
            Engine::Destroy(part->GetSceneObject());
        }
    }
    _generatedLevelParts.clear();
    _choices.clear();

    // _choices stores indices into this list, not into _levelParts, so they shift when an earlier
    // template is not laid at this level.
    std::vector<const Engine::ObjectTemplate*> candidates;
    for (const auto& objectTemplate : _levelParts) {
        if (objectTemplate && TemplateLaidAt(*objectTemplate, PlayerData::Level())) {
            candidates.push_back(objectTemplate.get());
        }
    }
    // The content must offer a first part; without one there is no track to lay.
    if (candidates.empty()) {
        return;
    }

    const Engine::Vec3 origin = GetTransform().Position();
    // The first part is always candidate 0, and its spawn points are not read, so it gets no
    // generated items.
    LevelPart* previous = Place(*candidates[0]);
    if (!previous) {
        return;
    }
    previous->GetTransform().SetPosition(origin);
    // Seeds the list so that _choices[i] in the loop is the part before the one being drawn.
    _choices.push_back(0);

    const int count = static_cast<int>(candidates.size());
    int repeats = 0;
    Engine::Vec3 position = origin;
    for (int i = 0; i < n; ++i) {
        const int f = LimitRun(Engine::Random::Range(0, count), _choices[i], repeats, count);
        _choices.push_back(f);

        LevelPart* part = Place(*candidates[f]);
        if (!part) {
            break;
        }
        // Distance between the two parts' origins: from the previous origin to its exit, plus from
        // the new entry to its own origin. With an exit 20 ahead and an entry 5 behind, s is 25
        // and the new entry lands on the old exit.
        const float s = (WorldZ(previous->D_PointTr()) - previous->GetTransform().Position().z) +
                        (part->GetTransform().Position().z - WorldZ(part->A_PointTr()));
        // Must come before the spawn points are read, because they move with the part.
        part->GetTransform().SetPosition(position + Engine::Vec3{0.0f, 0.0f, s});

        const float a = part->A_PointTr() ? part->A_PointTr()->GetTransform().Position().x : 0.0f;
        const float b = part->B_PointTr() ? part->B_PointTr()->GetTransform().Position().x : 0.0f;
        // A quarter of the width centres each set in its half of the track: sides at x -4 and 4
        // give 2, so the sets stand 2 to either side of the spawn point.
        const float w = (b - a) * 0.25f;
        if (_itemsGenerator) {
            for (ObstaclesSpawnPoint* point : part->ObstaclesSpawnPoints()) {
                _itemsGenerator->Create(point->GeneratedObjectType(), point->GetTransform().Position(), w);
            }
        }
        position = part->GetTransform().Position();
        previous = part;
    }

    if (Engine::SceneObject* end = _endPoint.Get()) {
        const float length = WorldZ(previous->D_PointTr()) - previous->GetTransform().Position().z;
        end->GetTransform().SetPosition(position + Engine::Vec3{0.0f, 0.0f, length});
    }
    if (EnvironmentGenerator* environment = _environmentGenerator.Get()) {
        // Measures to the end point just moved, so this has to follow that step.
        environment->Generate(WorldZ(_endPoint.Get()) - WorldZ(_startPoint.Get()));
    }
    if (BonusSection* bonus = _bonusSection.Get()) {
        if (Engine::SceneObject* end = _endPoint.Get()) {
            bonus->GetTransform().SetPosition(end->GetTransform().Position() + Engine::Vec3{0.0f, 0.0f, _finishBlockSize});
        }
        bonus->GenerateBonusPoints();
    }
}

} // namespace Game
