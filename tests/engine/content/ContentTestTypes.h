/*
 * Provides the types, registration and temporary folders that the content tests share. Each type
 * lists its fields by name to a visitor, and the names given there are the keys that content files
 * use. A test first calls RegisterTypes, then points the content root at the fixtures or at a
 * TempContent it fills, and then loads. Probe also records its callbacks in the shared call log,
 * so tests can see in which order objects wake and what their references held by then.
 */
#pragma once

#include "support/Recorder.h"

#include "engine/content/FieldVisitor.h"
#include "engine/content/ObjectTemplate.h"
#include "engine/content/Resources.h"
#include "engine/content/SettingsAsset.h"
#include "engine/content/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

// Small component and settings types with one field of every supported kind, for the content tests.
namespace ContentTest {

enum class Mood { Calm, Eager, Grumpy };

} // namespace ContentTest

// Invoked at global scope with the qualified name, which is also how errors print the type. Keep
// the list in step with the enum; errors offer the names in this order.
SPIREL_ENUM_NAMES(ContentTest::Mood, Calm, Eager, Grumpy)

namespace ContentTest {

// A plain record with no base class, used both as a single field and as a list element. Its field
// names extend the owner's path, as in "springs[1].anchor".
struct Spring {
    float stiffness = 1.0f;
    int coils = 3;
    std::vector<Engine::Vec2> points;
    Engine::Handle<Engine::SceneObject> anchor;

    void Fields(Engine::FieldVisitor& v)
    {
        v.Field("stiffness", stiffness);
        v.Field("coils", coils);
        v.Field("points", points);
        v.Field("anchor", anchor);
    }
};

class TestSettings : public Engine::SettingsAsset {
public:
    int lives = 3;
    Mood mood = Mood::Calm;
    std::vector<std::string> names;

    void Fields(Engine::FieldVisitor& v) override
    {
        v.Field("lives", lives);
        v.Field("mood", mood);
        v.Field("names", names);
    }
};

/// Derives from TestSettings so a field of the base type accepts it.
class LoudSettings : public TestSettings {
public:
    float volume = 0.5f;

    void Fields(Engine::FieldVisitor& v) override
    {
        // Without this call the inherited fields would not be visited, and a file of this type
        // could not set lives, mood or names.
        TestSettings::Fields(v);
        v.Field("volume", volume);
    }
};

// Shares only the asset base with TestSettings, so it does not fit a field that holds a
// TestSettings.
class OtherSettings : public Engine::SettingsAsset {};

// Not a component itself, so a handle to it refers to a component through an interface it
// implements.
struct IPing {
    virtual ~IPing() = default;
    virtual int Ping() const = 0;
};

class Pinger : public Engine::Component, public IPing {
public:
    int Ping() const override { return 42; }
};

/// Notes its Awake with what its references point at by then.
class Probe : public Engine::Component {
public:
    std::string tag = "probe";
    Engine::Handle<Probe> other;
    Engine::Handle<Engine::SceneObject> anchor;
    Engine::Handle<IPing> ping;

    void Fields(Engine::FieldVisitor& v) override
    {
        v.Field("tag", tag);
        v.Field("other", other);
        v.Field("anchor", anchor);
        v.Field("ping", ping);
    }

protected:
    void Awake() override
    {
        // Reads the tag through the handle, so the entry shows whether the reference was set by
        // now and which tag its target had. An empty handle is written as "-", giving "probe.Awake
        // other=-" for an untouched probe.
        TestSupport::Calls().push_back(tag + ".Awake other=" + (other ? other->tag : std::string("-")));
    }
    void OnDestroy() override { TestSupport::Calls().push_back(tag + ".OnDestroy"); }
};

// Many defaults are neither zero nor empty, so a test can tell a field left alone from one that
// content set to zero or to an empty list.
class Everything : public Engine::Component {
public:
    bool flag = false;
    int count = 7;
    float speed = 1.5f;
    double precise = 0.25;
    std::string label = "default";
    Engine::Vec2 v2{9.0f, 9.0f};
    Engine::Vec3 v3{9.0f, 9.0f, 9.0f};
    Engine::Vec4 v4{9.0f, 9.0f, 9.0f, 9.0f};
    Engine::Quat turn = Engine::Quat::Identity;
    Engine::Rgba tint = Engine::Rgba::White;
    Engine::Rgba opaque = Engine::Rgba::Clear;
    Engine::LayerSet layers = Engine::LayerSet::FromLayers({1});
    Engine::EvalCurve curve = Engine::EvalCurve::Constant(5.0f);
    Engine::ColorGradient gradient;
    Mood mood = Mood::Eager;
    std::vector<int> numbers{1};
    std::vector<bool> switches;
    Spring spring;
    std::vector<Spring> springs;
    Engine::Handle<Engine::Component> target;
    Engine::Handle<Engine::SceneObject> object;
    std::shared_ptr<TestSettings> settings;
    std::shared_ptr<Engine::ObjectTemplate> spawn;

    void Fields(Engine::FieldVisitor& v) override
    {
        v.Field("flag", flag);
        v.Field("count", count);
        v.Field("speed", speed);
        v.Field("precise", precise);
        v.Field("label", label);
        v.Field("v2", v2);
        v.Field("v3", v3);
        v.Field("v4", v4);
        v.Field("turn", turn);
        v.Field("tint", tint);
        v.Field("opaque", opaque);
        v.Field("layers", layers);
        v.Field("curve", curve);
        v.Field("gradient", gradient);
        v.Field("mood", mood);
        v.Field("numbers", numbers);
        v.Field("switches", switches);
        v.Field("spring", spring);
        v.Field("springs", springs);
        v.Field("target", target);
        v.Field("object", object);
        v.Field("settings", settings);
        v.Field("spawn", spawn);
    }
};

// Must run before any load that uses these names. The strings are what a file puts under "type",
// and they also begin the field paths in errors.
inline void RegisterTypes()
{
    Engine::ComponentRegistry::Register<Probe>("Test.Probe");
    Engine::ComponentRegistry::Register<Pinger>("Test.Pinger");
    Engine::ComponentRegistry::Register<Everything>("Test.Everything");
    Engine::SettingsRegistry::Register<TestSettings>("Test.Settings");
    Engine::SettingsRegistry::Register<LoudSettings>("Test.LoudSettings");
    Engine::SettingsRegistry::Register<OtherSettings>("Test.OtherSettings");
}

inline std::filesystem::path FixtureRoot() { return std::filesystem::path(SPIREL_TEST_FIXTURES_DIR) / "content"; }

/// A content root of its own in the temp folder, filled by the test and removed afterwards.
class TempContent {
public:
    // The process id keeps test programs running side by side apart. Within one process the label
    // alone separates folders, so two live instances need different labels, or the second wipes
    // the first.
    explicit TempContent(const std::string& label)
        : _root(std::filesystem::temp_directory_path() /
                ("spirel-content-" + label + "-" + std::to_string(::getpid())))
    {
        std::filesystem::remove_all(_root);
        std::filesystem::create_directories(_root);
        Engine::Resources::SetContentRoot(_root);
    }
    ~TempContent()
    {
        // The root moves back to the fixtures before the folder goes, so it never names a deleted
        // one. It does not return to whatever was set earlier, so instances should not be nested.
        Engine::Resources::SetContentRoot(FixtureRoot());
        std::error_code ignored;
        // Uses the overload that reports through an error code, because an exception leaving a
        // destructor would end the program.
        std::filesystem::remove_all(_root, ignored);
    }
    // A copy would delete the same folder a second time, and while the other instance still used
    // it.
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

    void Write(const std::string& file, const std::string& text) const
    {
        std::filesystem::create_directories((_root / file).parent_path());
        // The stream is a temporary, closed at the end of this statement, so the text is written
        // out before a load that follows.
        std::ofstream(_root / file) << text;
    }
    const std::filesystem::path& Root() const { return _root; }

private:
    std::filesystem::path _root;
};

} // namespace ContentTest
