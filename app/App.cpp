#include "app/App.h"

#include "app/DataDirectory.h"
#include "app/HeadlessReport.h"
#include "engine/analytics/EventsJournal.h"
#include "engine/content/ContentCheck.h"
#include "engine/content/ContentError.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/prefs/PrefsStore.h"

#include <exception>
#include <iostream>

namespace App {
namespace {

constexpr int DemoFrames = 600;

int CheckContent()
{
    std::vector<std::string> errors = Engine::CheckAllContent();
    for (const std::string& error : errors) {
        std::cerr << "error: " << error << '\n';
    }
    if (!errors.empty()) {
        std::cerr << errors.size() << " content problem(s) in " << Engine::Resources::ContentRoot().string() << '\n';
        return 1;
    }
    std::cout << "Content OK: " << Engine::Resources::ContentRoot().string() << '\n';
    return 0;
}

int RunHeadless(const Options& options)
{
    Engine::Runtime runtime;
    HeadlessReport report;
    try {
        Engine::SceneLoader::Current().LoadScene("InitScene");
    } catch (const std::exception& e) {
        std::cerr << "error: " << e.what() << '\n';
        return 2;
    }
    report.AfterBoot();

    const int frames = options.frames.value_or(DemoFrames);
    int ran = 0;
    for (; ran < frames && !runtime.QuitRequested(); ++ran) {
        runtime.Tick(Engine::Runtime::HeadlessDelta);
        report.AfterFrame();
    }
    HeadlessReport::Say(report.Summary(ran));
    if (report.SawFailure()) {
        return 1;
    }
    return runtime.ExitCode();
}

} // namespace

int Run(const Options& options)
{
    try {
        auto dataDir = ResolveDataDirectory(options.dataDir);
        Engine::Log::SetFile((dataDir / "spirel.log").string());
        if (!options.contentDir.empty()) {
            Engine::Resources::SetContentRoot(options.contentDir);
        }
        RegisterAllTypes();
        if (options.seed) {
            Engine::Random::Seed(*options.seed);
        } else {
            Engine::Random::SeedFromOs();
        }

        if (options.checkContent) {
            return CheckContent();
        }
        // Progress and the analytics stand-ins' events live beside the log; the store is open before
        // the boot's preference service first reads it.
        Engine::PrefsStore::SetCurrent(Engine::PrefsStore::OpenFile(dataDir / "prefs.sqlite3"));
        Engine::SetEventsDirectory(dataDir);
        if (!options.headless) {
            HeadlessReport::Say("This build has no window yet: running the headless demo");
        }
        int exitCode = RunHeadless(options);
        // Closed here rather than at static destruction, after the log may already be gone.
        Engine::PrefsStore::SetCurrent(nullptr);
        return exitCode;
    } catch (const std::exception& e) {
        std::cerr << "error: " << e.what() << '\n';
        return 2;
    }
}

} // namespace App
