#include "fuzz/ContentFuzzTarget.h"

#include "core/RegisterNimbraTypes.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentValue.h"
#include "engine/content/Resources.h"
#include "engine/content/TreeBuilder.h"
#include "engine/core/RegisterEngineTypes.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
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

/// The folder of the content copy, removed at exit.
class Folder {
public:
    Folder() : _path(fs::temp_directory_path() / ("spirel-fuzz-content-" + std::to_string(::getpid()))) {}
    ~Folder()
    {
        std::error_code ignored;
        fs::remove_all(_path, ignored);
    }
    const fs::path& Path() const { return _path; }

private:
    fs::path _path;
};

const fs::path& ContentCopy()
{
    static Folder folder;
    return folder.Path();
}

/// A private copy of the real content with one world for the trial builds, made once per process and
/// never torn down: destroying the world among the other statics at exit would race their
/// destruction, which no game run ever does.
class Sandbox {
public:
    Sandbox()
    {
        // The platform's and the framework's types: every kind of field value the loader reads. The
        // regression test registers the game's types on top, so there real content loads in full.
        Engine::RegisterEngineTypes();
        Nimbra::RegisterTypes();
        // Every rejected input would otherwise print its warning.
        Engine::Log::SetConsoleLevel(Engine::Log::Level::Off);
        std::error_code ignored;
        fs::remove_all(ContentCopy(), ignored);
        fs::copy(SPIREL_FUZZ_CONTENT_DIR, ContentCopy(), fs::copy_options::recursive);
        Engine::Resources::SetContentRoot(ContentCopy());
        if (!Engine::World::Exists()) {
            _world = new Engine::World();
        }
    }

    void Write(const std::string& folder, std::string_view text) const
    {
        std::ofstream(ContentCopy() / folder / (std::string(InputName) + ".json"), std::ios::binary | std::ios::trunc)
            .write(text.data(), static_cast<std::streamsize>(text.size()));
    }

private:
    Engine::World* _world = nullptr;
};

Sandbox& TheSandbox()
{
    static Sandbox* sandbox = new Sandbox();
    return *sandbox;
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
