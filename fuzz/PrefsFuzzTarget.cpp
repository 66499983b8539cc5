#include "fuzz/PrefsFuzzTarget.h"

#include "engine/log/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/prefs/SqlitePrefsStore.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <typeinfo>
#include <unistd.h>
#include <vector>

namespace Fuzz {
namespace {

namespace fs = std::filesystem;

// The keys the game itself reads at boot, whether or not the file holds them.
constexpr const char* GameKeys[] = {"MasterVolume_d_float", "MusicVolume_d_float", "Level_d_int",
                                    "PlayerCoins_d_float",  "Theme_d_int",         "LevelCount_d_int",
                                    "FirstLaunch"};
constexpr const char* ProbeKey = "Level_d_int";
constexpr int ProbeValue = 7;

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// How many slots hold key: two different defaults give the same answer only where a value is stored.
int SlotsHolding(const Engine::PrefsStore& store, const std::string& key)
{
    int slots = 0;
    slots += store.GetInt(key, 1) == store.GetInt(key, 2);
    // Bit for bit, so a stored NaN counts too.
    const float first = store.GetFloat(key, 1.0f);
    const float second = store.GetFloat(key, 2.0f);
    slots += std::memcmp(&first, &second, sizeof first) == 0;
    slots += store.GetString(key, "a") == store.GetString(key, "b");
    return slots;
}

std::string Check(const fs::path& dir, const std::string& bytes)
{
    const fs::path file = dir / "prefs.sqlite3";
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

    std::unique_ptr<Engine::PrefsStore> store = Engine::PrefsStore::OpenFile(file);
    if (!store) {
        return "OpenFile gave no store";
    }
    // In a writable folder a broken file is moved aside for a fresh one; memory is only the last resort.
    if (!dynamic_cast<Engine::SqlitePrefsStore*>(store.get())) {
        return "fell back to memory in a writable folder";
    }
    // A file moved aside keeps the player's bytes as they were.
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("prefs.sqlite3.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos && ReadBytes(entry.path()) != bytes) {
            return "the file moved aside is not the file that was there";
        }
    }

    std::vector<std::string> keys = store->Keys();
    if (!std::is_sorted(keys.begin(), keys.end())) {
        return "keys are not sorted";
    }
    keys.insert(keys.end(), std::begin(GameKeys), std::end(GameKeys));
    for (const std::string& key : keys) {
        const int slots = SlotsHolding(*store, key);
        if (slots != (store->HasKey(key) ? 1 : 0)) {
            return "key '" + key + "' is in " + std::to_string(slots) + " slots";
        }
    }

    store->SetInt(ProbeKey, ProbeValue);
    store->SetString("FuzzProbe", std::string("a\0b", 3));
    if (store->GetInt(ProbeKey, -1) != ProbeValue || SlotsHolding(*store, ProbeKey) != 1) {
        return "a write does not read back";
    }
    store.reset();

    // What was written is there after a restart.
    std::unique_ptr<Engine::PrefsStore> reopened = Engine::PrefsStore::OpenFile(file);
    if (reopened->GetInt(ProbeKey, -1) != ProbeValue || reopened->GetString("FuzzProbe") != std::string("a\0b", 3)) {
        return "a write is lost on reopening";
    }
    return {};
}

} // namespace

std::string OpenPrefsFile(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = [] {
        Engine::Log::SetConsoleLevel(Engine::Log::Level::Off);
        return true;
    }();
    (void)quiet;
    const fs::path dir = fs::temp_directory_path() / ("spirel-fuzz-prefs-" + std::to_string(::getpid()));
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    fs::create_directories(dir);
    std::string fault;
    try {
        fault = Check(dir, std::string(reinterpret_cast<const char*>(data), size));
    } catch (const std::exception& e) {
        fault = std::string("escaped as ") + typeid(e).name() + ": " + e.what();
    }
    fs::remove_all(dir, ignored);
    return fault;
}

} // namespace Fuzz
