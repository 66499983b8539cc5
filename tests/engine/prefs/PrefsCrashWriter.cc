// Helper for the crash test: writes waves of increasing values into a preference store until killed.
// Usage: prefs_crash_writer <store path> <key count>
//        prefs_crash_writer <store path> set <key> <int>   (one write, then prints the value read back)
//        prefs_crash_writer <store path> fill <KiB>        (fills the disk to leave KiB free, plays on,
//                                                           frees it, plays on; prints what a restart reads)
// Each wave sets key_0 .. key_<n-1> to the wave number, then "wave" to its text, then reports the
// number on stdout, so the test can hold the store to every wave reported before the kill.
#include "engine/prefs/PrefsStore.h"
#include "engine/prefs/SqlitePrefsStore.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// Writes a filler file beside the store until only freeKiB are left on its file system.
void Fill(const std::filesystem::path& folder, long freeKiB)
{
    struct statvfs disk{};
    if (::statvfs(folder.c_str(), &disk) != 0)
        return;
    long long left = static_cast<long long>(disk.f_bavail) * static_cast<long long>(disk.f_frsize) - freeKiB * 1024;
    std::ofstream filler(folder / "filler", std::ios::binary);
    const std::string block(4096, 'f');
    for (; left >= 4096; left -= 4096)
        filler.write(block.data(), static_cast<std::streamsize>(block.size()));
    filler.write(block.data(), static_cast<std::streamsize>(std::max(0LL, left)));
}

int PlayThroughAFullDisk(const std::filesystem::path& path, long freeKiB)
{
    const std::string record(64 * 1024, 'r');
    bool heldBack = false;
    bool saved = false;
    {
        const std::unique_ptr<Engine::PrefsStore> store = Engine::PrefsStore::OpenFile(path);
        Fill(path.parent_path(), freeKiB);
        store->SetInt("Level_d_int", 41);
        store->SetString("Record", record);
        heldBack = !dynamic_cast<Engine::SqlitePrefsStore&>(*store).Saved();
        std::filesystem::remove(path.parent_path() / "filler");
        store->SetInt("Coins_d_int", 1300);
        saved = dynamic_cast<Engine::SqlitePrefsStore&>(*store).Saved();
    }
    int aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(path.parent_path()))
        aside += entry.path().filename().string().find(".corrupt-") != std::string::npos;
    const std::unique_ptr<Engine::PrefsStore> reopened = Engine::PrefsStore::OpenFile(path);
    std::printf("held_back=%d saved=%d level=%d coins=%d record=%zu aside=%d\n", heldBack, saved,
                reopened->GetInt("Level_d_int", 0), reopened->GetInt("Coins_d_int", 0),
                reopened->GetString("Record").size(), aside);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[2]) == "fill")
        return PlayThroughAFullDisk(argv[1], std::atol(argv[3]));
    if (argc != 3 && !(argc == 5 && std::string(argv[2]) == "set"))
        return 2;
    const std::unique_ptr<Engine::PrefsStore> store = Engine::PrefsStore::OpenFile(argv[1]);
    if (argc == 5) {
        store->SetInt(argv[3], std::atoi(argv[4]));
        std::printf("%s=%d\n", argv[3], store->GetInt(argv[3], -1));
        return 0;
    }
    const int keyCount = std::atoi(argv[2]);
    int wave = store->GetInt("key_0", 0); // key_0 always holds the newest wave
    for (;;) {
        ++wave;
        for (int i = 0; i < keyCount; ++i)
            store->SetInt("key_" + std::to_string(i), wave);
        store->SetString("wave", std::to_string(wave));
        char line[16];
        const int length = std::snprintf(line, sizeof line, "%d\n", wave);
        if (::write(STDOUT_FILENO, line, static_cast<std::size_t>(length)) != length)
            return 1;
    }
}
