#include "fuzz/ContentFuzzTarget.h"

#include "app/App.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentValue.h"
#include "engine/content/Resources.h"
#include "engine/content/TreeBuilder.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string_view>
#include <typeinfo>
#include <unistd.h>

#ifndef SPIREL_FUZZ_CONTENT_DIR
#define SPIREL_FUZZ_CONTENT_DIR "content"
#endif

namespace Fuzz {
namespace {

namespace fs = std::filesystem;

// The input's name in every folder; real content never uses it, so only references to it reach it.
constexpr const char* InputName = "FuzzInput";

/// A private copy of the real content with one world for the trial builds, made once per process.
class Sandbox {
public:
    Sandbox()
    {
        App::RegisterAllTypes();
        // Every rejected input would otherwise print its warning.
        Engine::Log::SetConsoleLevel(Engine::Log::Level::Off);
        _root = fs::temp_directory_path() / ("spirel-fuzz-content-" + std::to_string(::getpid()));
        std::error_code ignored;
        fs::remove_all(_root, ignored);
        fs::copy(SPIREL_FUZZ_CONTENT_DIR, _root, fs::copy_options::recursive);
        _previousRoot = Engine::Resources::ContentRoot();
        Engine::Resources::SetContentRoot(_root);
        if (!Engine::World::Exists()) {
            _world = std::make_unique<Engine::World>();
        }
    }
    ~Sandbox()
    {
        _world.reset();
        Engine::Resources::SetContentRoot(_previousRoot);
        std::error_code ignored;
        fs::remove_all(_root, ignored);
    }

    void Write(const std::string& folder, std::string_view text) const
    {
        std::ofstream(_root / folder / (std::string(InputName) + ".json"), std::ios::binary | std::ios::trunc)
            .write(text.data(), static_cast<std::streamsize>(text.size()));
    }

private:
    fs::path _root;
    fs::path _previousRoot;
    std::unique_ptr<Engine::World> _world;
};

Sandbox& TheSandbox()
{
    static Sandbox sandbox;
    return sandbox;
}

/// Runs one load; a ContentError is the loader doing its job, anything else escaping is a fault.
std::string Expect(const std::string& what, const std::function<void()>& load)
{
    try {
        load();
    } catch (const Engine::ContentError& e) {
        if (e.File().empty()) {
            return what + ": a content error that names no file: " + e.what();
        }
    } catch (const std::exception& e) {
        return what + ": escaped as " + typeid(e).name() + ": " + e.what();
    } catch (...) {
        return what + ": escaped as a non-standard exception";
    }
    return {};
}

} // namespace

std::string LoadContentFile(const std::uint8_t* data, std::size_t size)
{
    Sandbox& sandbox = TheSandbox();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const char* folder : {"scenes", "templates", "settings"}) {
        sandbox.Write(folder, text);
    }
    // The file changed since the last input; every load starts from disk.
    Engine::Resources::ClearCache();

    const std::string scene = std::string("scenes/") + InputName + ".json";
    std::string fault = Expect("scene", [&] {
        const Engine::ContentValue document = Engine::ContentValue::Parse(Engine::Resources::ReadText(scene), scene);
        Engine::TreeBuilder::TrialBuild("<fuzz " + scene + ">", [&](Engine::TreeBuilder& builder, Engine::Scene& trial) {
            builder.BuildScene(document, scene, trial);
        });
    });
    if (fault.empty()) {
        fault = Expect("template", [&] { Engine::Resources::LoadTemplate(std::string("templates/") + InputName); });
    }
    if (fault.empty()) {
        fault = Expect("settings asset",
                       [&] { Engine::Resources::LoadSettings(std::string("settings/") + InputName, "", nullptr); });
    }
    Engine::Resources::ClearCache();
    return fault;
}

} // namespace Fuzz
