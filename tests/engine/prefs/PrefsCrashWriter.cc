// Helper for the crash test: writes waves of increasing values into a preference store until killed.
// Usage: prefs_crash_writer <store path> <key count>
//        prefs_crash_writer <store path> set <key> <int>   (one write, then prints the value read back)
// Each wave sets key_0 .. key_<n-1> to the wave number, then "wave" to its text, then reports the
// number on stdout, so the test can hold the store to every wave reported before the kill.
#include "engine/prefs/PrefsStore.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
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
