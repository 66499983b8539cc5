/*
 * Walks the stored entries of scenes and templates and gathers broken limits as message texts. Run
 * feeds the files one by one to a single Checker, which parses each, descends through its entries
 * and picks a check by the component's type name. Those checks look at stored fields; level part
 * and chunk templates are then built as well, because where their points stand is known only on
 * built objects. Findings go through Fail into one shared list, which Run returns in the order
 * they were found. A file that throws keeps what was recorded before the throw.
 */
#include "track/TrackContentCheck.h"

#include "engine/content/ContentError.h"
#include "engine/content/ContentValue.h"
#include "engine/content/FieldReader.h"
#include "engine/content/ObjectTemplate.h"
#include "engine/content/Resources.h"
#include "engine/content/TreeBuilder.h"
#include "engine/math/EvalCurve.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "track/Complexity.h"
#include "track/EnvironmentChunk.h"
#include "track/Level.h"
#include "track/LevelPart.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <map>
#include <sstream>
#include <string>

namespace Game {
namespace {

// Stored levels past the curve's last key where it is read too: it holds its end value there.
constexpr int LevelsPastLastKey = 1;
// A curve with keys this far out is not read level by level to the end.
constexpr int HighestCheckedLevel = 1000;
// Chunks shorter than this would need hundreds to cover one race's strip.
constexpr float MinChunkLength = 1.0f;

/// A number as a person writes it: 0.2, -3, 12.5.
std::string Number(float value)
{
    // Stream formatting drops trailing zeros and keeps six significant digits; std::to_string
    // would turn 0.2 into 0.200000.
    std::ostringstream text;
    text << value;
    return text.str();
}

/// Where a component entry stands, for the messages.
struct Site {
    std::string file;
    // Names from the root entry down, each after a slash, such as "/Part/Left".
    std::string objectPath;
    // The type name as stored; Fail puts it in front of the field name.
    std::string type;
};

// One instance serves a whole run. The error list is its only state, so files and entries can be
// checked in any order without affecting each other.
class Checker {
public:
    std::vector<std::string> errors;

    void CheckFile(const std::string& file)
    {
        // Reading or parsing may throw; Run catches that and goes on with the next file.
        const Engine::ContentValue document = Engine::ContentValue::Parse(Engine::Resources::ReadText(file), file);
        // rfind with position 0 matches only at the start, so this is a prefix test. A scene holds
        // its root entries in an "objects" array, while a template document is itself the single
        // root entry.
        if (file.rfind("scenes/", 0) == 0) {
            const Engine::ContentValue* objects = document.Find("objects");
            if (objects && objects->IsArray()) {
                for (const Engine::ContentValue& entry : objects->Items()) {
                    CheckEntry(file, "", entry);
                }
            }
        } else {
            CheckEntry(file, "", document);
            // Comes after the field checks, so that their findings are already recorded if the
            // build throws.
            CheckBuiltTemplate(file, document);
        }
    }

private:
    // Builds a ContentError only for its text and does not throw it, so one run can report many
    // problems in the same component.
    void Fail(const Site& site, const std::string& field, const std::string& problem)
    {
        // "Game.Level" and "_levelParts" give "Game.Level._levelParts"; an empty field leaves out
        // the type too.
        const std::string named = field.empty() ? "" : site.type + "." + field;
        errors.push_back(Engine::ContentError(site.file, site.objectPath, named, problem).what());
    }

    // An entry without a string name is shown by the template it refers to, in angle brackets, so
    // that the path in a message still leads to it.
    static std::string NameOf(const Engine::ContentValue& entry)
    {
        const Engine::ContentValue* name = entry.Find("name");
        if (name && name->IsString()) {
            return name->AsString();
        }
        const Engine::ContentValue* instanceOf = entry.Find("template");
        return instanceOf && instanceOf->IsString() ? "<" + instanceOf->AsString() + ">" : "<unnamed>";
    }

    // Checks the entry's own components first, then recurses into its children with the longer
    // path. The contents of a template that the entry refers to are not expanded here.
    void CheckEntry(const std::string& file, const std::string& parentPath, const Engine::ContentValue& entry)
    {
        if (!entry.IsObject()) {
            return;
        }
        // A root comes with an empty parent path: "" and "Part" give "/Part", and its child "Left"
        // then gives "/Part/Left".
        const std::string path = parentPath + "/" + NameOf(entry);
        if (const Engine::ContentValue* components = entry.Find("components"); components && components->IsArray()) {
            for (const Engine::ContentValue& component : components->Items()) {
                const Engine::ContentValue* type = component.Find("type");
                if (type && type->IsString()) {
                    CheckComponent({file, path, type->AsString()}, component);
                }
            }
        }
        if (const Engine::ContentValue* children = entry.Find("children"); children && children->IsArray()) {
            for (const Engine::ContentValue& child : children->Items()) {
                CheckEntry(file, path, child);
            }
        }
    }

    void CheckComponent(const Site& site, const Engine::ContentValue& component)
    {
        // Built on the first call and shared afterwards. Keys must equal the stored type text
        // exactly; a type that is not listed passes without a check. A new check needs an entry
        // here and a member function with the same signature.
        static const std::map<std::string, void (Checker::*)(const Site&, const Engine::ContentValue&)> checks = {
            {"Game.Level", &Checker::CheckLevel},
            {"Game.LevelPart", &Checker::CheckLevelPartFields},
            {"Game.ObstaclesSpawnPoint", &Checker::CheckSpawnPoint},
            {"Game.BonusSection", &Checker::CheckBonusSection},
            {"Game.LevelColorScheme", &Checker::CheckColorSchemes},
            {"Game.EnvironmentGenerator", &Checker::CheckEnvironmentGenerator},
            {"Game.Cloud", &Checker::CheckCloud},
        };
        if (const auto check = checks.find(site.type); check != checks.end()) {
            (this->*check->second)(site, component);
        }
    }

    /// A reference or asset field that must name something.
    void RequireSet(const Site& site, const Engine::ContentValue& component, const std::string& field)
    {
        // An absent key and an explicit null count the same. Whether the named thing exists is not
        // looked at.
        const Engine::ContentValue* value = component.Find(field);
        if (!value || value->IsNull()) {
            Fail(site, field, "not set");
        }
    }

    /// A list field that must hold at least one entry, none of them null; null when it is absent.
    const Engine::ContentValue* RequireList(const Site& site, const Engine::ContentValue& component,
                                            const std::string& field, const std::string& empty)
    {
        // A missing field, a value that is not an array and an empty array all give the caller's
        // one message.
        const Engine::ContentValue* value = component.Find(field);
        if (!value || !value->IsArray() || value->Items().empty()) {
            Fail(site, field, empty);
            return nullptr;
        }
        // Null entries are reported by index, yet the list is still returned, so a caller that
        // goes through it must pass over them itself.
        for (std::size_t i = 0; i < value->Items().size(); ++i) {
            if (value->Items()[i].IsNull()) {
                Fail(site, field + "[" + std::to_string(i) + "]", "not set");
            }
        }
        return value;
    }

    /// Reads the fields `record` declares from the entry as the loader would; keys it does not declare
    /// are left alone.
    template <class Record>
    static Record Read(const Site& site, const Engine::ContentValue& component)
    {
        Record record;
        // The callback for references does nothing: the records read here declare only numbers, a
        // list of numbers and a curve.
        Engine::FieldReader reader(component, {site.file, site.objectPath, site.type}, {"type", "enabled"},
                                   [](const std::string&, const Engine::ReferenceSlot&, const std::string&) {});
        // The record's Fields method names the keys to read, the same way a component declares its
        // own.
        record.Fields(reader);
        return record;
    }

    void CheckLevel(const Site& site, const Engine::ContentValue& component)
    {
        // Each unset field gets its own message, so one run lists them all.
        for (const char* field : {"_wallsPool", "_puddlesPool", "_gemsPool", "_environmentGenerator", "_bonusSection",
                                  "_startPoint", "_endPoint"}) {
            RequireSet(site, component, field);
        }
        CheckCatalogue(site, component);
        CheckProgressionCurve(site, component);
    }

    void CheckCatalogue(const Site& site, const Engine::ContentValue& component)
    {
        // RequireList has already reported a missing or empty list, so a null result just ends
        // this check.
        const Engine::ContentValue* parts = RequireList(site, component, "_levelParts", "holds no level parts");
        if (!parts) {
            return;
        }
        int easy = 0;
        for (std::size_t i = 0; i < parts->Items().size(); ++i) {
            const Engine::ContentValue& item = parts->Items()[i];
            // Null entries were reported by RequireList; anything else that is not a template name
            // is passed over.
            if (!item.IsString()) {
                continue;
            }
            const std::string field = "_levelParts[" + std::to_string(i) + "]";
            std::shared_ptr<Engine::ObjectTemplate> part;
            try {
                part = Engine::Resources::Load<Engine::ObjectTemplate>(item.AsString());
            } catch (const Engine::ContentError&) {
                continue; // the loader's own check names what is wrong inside it
            }
            if (!part) {
                continue;
            }
            // The component must sit on the root object; one further down in the template does not
            // count.
            const std::vector<std::string> types = part->RootComponentTypes();
            if (std::find(types.begin(), types.end(), "Game.LevelPart") == types.end()) {
                Fail(site, field, Engine::ContentError::Quoted(item.AsString()) + " has no Game.LevelPart on its root object");
                continue;
            }
            // The comparison adds 1 for an Easy part and 0 for any other.
            easy += Level::TemplateComplexity(*part) == Complexity::Easy;
            // A retire level of 0 means the part does not retire, so both tests below let it pass.
            const int retire = Level::TemplateRetireLevel(*part);
            if (retire != 0 && i == 0) {
                Fail(site, field, Engine::ContentError::Quoted(item.AsString()) +
                                      " is the first part of every track and cannot retire (_retireLevel " +
                                      std::to_string(retire) + ")");
            } else if (retire != 0 && retire <= Level::TemplateUnlockLevel(*part)) {
                // A part that opens at 5 and retires at 5 or earlier ends here; retiring at 6
                // passes, as stored level 5 is left for it.
                Fail(site, field, Engine::ContentError::Quoted(item.AsString()) + " retires at stored level " +
                                      std::to_string(retire) + ", no later than it opens at " +
                                      std::to_string(Level::TemplateUnlockLevel(*part)) + ": it is never laid");
            }
        }
        // Entries skipped in the loop are not counted. With two Easy parts listed and one of them
        // unloadable, this message appears as well.
        if (easy < 2) {
            Fail(site, "_levelParts",
                 "needs at least two Easy parts (the first part and one to switch to when a part has come three "
                 "times in a row), found " + std::to_string(easy));
        }
    }

    // Declares just the curve, so it can be read without creating a whole Level. The field name
    // must match the stored key.
    struct CurveRecord {
        Engine::EvalCurve curve;
        void Fields(Engine::FieldVisitor& v) { v.Field("_levelProgressionCurve", curve); }
    };

    void CheckProgressionCurve(const Site& site, const Engine::ContentValue& component)
    {
        const Engine::EvalCurve curve = Read<CurveRecord>(site, component).curve;
        // Rounds the last key up to a whole level, limits it and adds one level beyond. A last key
        // at 9.5 gives 10, then 11, so levels 0 to 11 are read; one at 5000 gives 1000, then 1001.
        // A negative time is raised to 0, so levels 0 and 1 are still read.
        const int last = std::clamp(static_cast<int>(std::ceil(curve.MaxTime())), 0, HighestCheckedLevel) +
                         LevelsPastLastKey;
        bool asksForParts = false;
        // Samples whole stored levels only; a dip between two of them is not seen.
        for (int level = 0; level <= last; ++level) {
            const float value = curve.Evaluate(static_cast<float>(level));
            if (value < 0.0f) {
                Fail(site, "_levelProgressionCurve",
                     "asks for " + Number(value) + " parts at stored level " + std::to_string(level) +
                         "; it must be at least 0 at every level");
                // One message is enough for a curve that stays below zero over many levels, and
                // the test for asking for parts is skipped.
                return;
            }
            // The fraction is dropped before comparing: 0.9 asks for no part, 1.2 asks for one. A
            // single level that reaches 1 satisfies the check for the whole curve.
            asksForParts = asksForParts || std::trunc(value) >= 1.0f;
        }
        if (!asksForParts) {
            Fail(site, "_levelProgressionCurve",
                 "asks for no parts after the first at any stored level from 0 to " + std::to_string(last));
        }
    }

    void CheckLevelPartFields(const Site& site, const Engine::ContentValue& component)
    {
        for (const char* field : {"A_PointTr", "B_PointTr", "C_PointTr", "D_PointTr"}) {
            RequireSet(site, component, field);
        }
        // RequireList is not used because a part may have no spawn points: an absent or empty list
        // passes, and only null entries in it are reported.
        if (const Engine::ContentValue* points = component.Find("ObstaclesSpawnPoints"); points && points->IsArray()) {
            for (std::size_t i = 0; i < points->Items().size(); ++i) {
                if (points->Items()[i].IsNull()) {
                    Fail(site, "ObstaclesSpawnPoints[" + std::to_string(i) + "]", "not set");
                }
            }
        }
    }

    void CheckSpawnPoint(const Site& site, const Engine::ContentValue& component)
    {
        // ObstaclesSpawnPoint answers None for an empty list instead of failing, so the gap would
        // raise no error when read.
        RequireList(site, component, "_generatedObjectType", "lists no object type to place");
    }

    // Reads only the bonus fields that have limits. Its zero defaults break the first two limits,
    // so a number the reader leaves untouched is reported too.
    struct BonusRecord {
        int maxMult = 0;
        float distBetweenPoints = 0.0f;
        std::vector<float> bonusValues;
        void Fields(Engine::FieldVisitor& v)
        {
            v.Field("_maxMult", maxMult);
            v.Field("_distBetweenPoints", distBetweenPoints);
            v.Field("_bonusValues", bonusValues);
        }
    };

    void CheckBonusSection(const Site& site, const Engine::ContentValue& component)
    {
        RequireSet(site, component, "_bonusPointsPool");
        const BonusRecord bonus = Read<BonusRecord>(site, component);
        // 1 is the lowest value that passes and stands for platform 0 alone.
        if (bonus.maxMult < 1) {
            Fail(site, "_maxMult",
                 "is " + std::to_string(bonus.maxMult) + ": each lane needs at least bonus platform 0 to walk onto");
        }
        // Zero would put the platforms on one spot, and a negative distance would run them
        // backwards, so both are refused.
        if (bonus.distBetweenPoints <= 0.0f) {
            Fail(site, "_distBetweenPoints", "is " + Number(bonus.distBetweenPoints) +
                                                 ": the platforms must stand apart along the track");
        }
        // Compares each threshold with the one before it, hence the start at 1; an empty list or a
        // single entry passes. Equal neighbours pass too. With 1, 3, 2 the message names entry 2
        // (2) as below entry 1 (3).
        for (std::size_t i = 1; i < bonus.bonusValues.size(); ++i) {
            if (bonus.bonusValues[i] < bonus.bonusValues[i - 1]) {
                Fail(site, "_bonusValues",
                     "thresholds out of order: entry " + std::to_string(i) + " (" +
                         Number(bonus.bonusValues[i]) + ") is below entry " + std::to_string(i - 1) + " (" +
                         Number(bonus.bonusValues[i - 1]) + ")");
                // Only the first break in the order is reported.
                break;
            }
        }
    }

    void CheckColorSchemes(const Site& site, const Engine::ContentValue& component)
    {
        RequireList(site, component, "_colorScemes", "holds no colour scheme: themes have nothing to apply");
    }

    void CheckEnvironmentGenerator(const Site& site, const Engine::ContentValue& component)
    {
        RequireList(site, component, "_poolsEnv", "holds no scenery pool: themes have no scenery to lay");
    }

    void CheckCloud(const Site& site, const Engine::ContentValue& component)
    {
        RequireList(site, component, "_clouds", "holds no cloud shape to show");
    }

    /// Limits that need the built objects (where the points stand): level parts and scenery chunks.
    void CheckBuiltTemplate(const std::string& file, const Engine::ContentValue& root)
    {
        // The root's type names are taken from the stored data, so the decision to build can be
        // made before loading the template.
        std::vector<std::string> rootTypes;
        if (const Engine::ContentValue* components = root.Find("components"); components && components->IsArray()) {
            for (const Engine::ContentValue& component : components->Items()) {
                if (const Engine::ContentValue* type = component.Find("type"); type && type->IsString()) {
                    rootTypes.push_back(type->AsString());
                }
            }
        }
        const auto has = [&](const char* type) {
            return std::find(rootTypes.begin(), rootTypes.end(), type) != rootTypes.end();
        };
        // Other templates have no limits on placement, so they are spared the trial build.
        if (!has("Game.LevelPart") && !has("Game.EnvironmentChunk")) {
            return;
        }
        const std::shared_ptr<Engine::ObjectTemplate> objectTemplate = Engine::Resources::LoadTemplate(file);
        // Both components are looked up on the root object, so the two sites share its path and
        // differ only in the type that messages show.
        const Site part{file, "/" + NameOf(root), "Game.LevelPart"};
        const Site chunk{file, "/" + NameOf(root), "Game.EnvironmentChunk"};
        // The lambda captures by reference, so its findings land in the same error list. The
        // placement checks run inside it, while the built objects are at hand.
        Engine::TreeBuilder::TrialBuild("<track check " + file + ">", [&](Engine::TreeBuilder& builder,
                                                                          Engine::Scene& scene) {
            Engine::SceneObject& object = builder.BuildTemplate(*objectTemplate, nullptr, &scene);
            // Must come before the checks below: the points are references to other objects in the
            // template and can be followed only once resolved.
            builder.ResolveReferences();
            if (const LevelPart* levelPart = object.GetComponent<LevelPart>()) {
                CheckPartPlacement(part, *levelPart);
            }
            if (const EnvironmentChunk* environmentChunk = object.GetComponent<EnvironmentChunk>()) {
                // Length runs along z from A to B. With A at 2 and B at 12 it is 10; with the two
                // swapped it is -10, so the one comparison below also catches a chunk laid
                // backwards.
                const float length = environmentChunk->Position_B().z - environmentChunk->Position_A().z;
                if (length < MinChunkLength) {
                    Fail(chunk, "_point_B",
                         "lies " + Number(length) + " along the track from _point_A; a chunk needs a length of " +
                             Number(MinChunkLength) + " at least");
                }
            }
        });
    }

    // A point left unset is already reported by CheckLevelPartFields, so a null pointer here only
    // skips the comparisons that need it.
    void CheckPartPlacement(const Site& site, const LevelPart& part)
    {
        const Engine::SceneObject* a = part.A_PointTr();
        const Engine::SceneObject* b = part.B_PointTr();
        const Engine::SceneObject* d = part.D_PointTr();
        // Equal z fails as well: an entry at 4 needs an exit beyond 4.
        if (a && d && d->GetTransform().Position().z <= a->GetTransform().Position().z) {
            Fail(site, "D_PointTr", "the exit must lie ahead of the entry (A_PointTr) along the track");
        }
        // Compares exactly, so only an identical x is refused; B may stand on either side of A,
        // however close.
        if (a && b && a->GetTransform().Position().x == b->GetTransform().Position().x) {
            Fail(site, "B_PointTr", "stands at the x of A_PointTr: the part has no width, so both lanes' items "
                                    "would stand on one spot");
        }
    }
};

// Narrows the listing to the two folders that CheckFile can handle. The listing's order is kept
// and so decides the order of messages across files.
std::vector<std::string> ContentFiles()
{
    // Entries that cannot be read are the loader's check to report.
    std::vector<std::string> files;
    // The reference is not const so that a matching name can be moved out; the loop does not use
    // that name again.
    for (std::string& file : Engine::Resources::ListFiles("").files) {
        if (file.rfind("scenes/", 0) == 0 || file.rfind("templates/", 0) == 0) {
            files.push_back(std::move(file));
        }
    }
    return files;
}

} // namespace

std::vector<std::string> TrackContentCheck::Run()
{
    // Shared by all files, so that errors add up across the loop.
    Checker checker;
    for (const std::string& file : ContentFiles()) {
        // The try block sits inside the loop so that one failing file does not keep the later ones
        // from being checked.
        try {
            checker.CheckFile(file);
        } catch (const std::exception&) {
            // A file the loader cannot read or build: its own check reports it, naming the place.
        }
    }
    return checker.errors;
}

} // namespace Game
