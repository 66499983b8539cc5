/*
 * Picks the concrete store behind the interface and owns the current one for the whole process.
 */
#include "engine/prefs/PrefsStore.h"

#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/SqlitePrefsStore.h"

namespace Engine {
namespace {

// Built on first call, so Current works even during static initialisation.
std::unique_ptr<PrefsStore>& CurrentSlot()
{
    static std::unique_ptr<PrefsStore> current;
    return current;
}

} // namespace

std::unique_ptr<PrefsStore> PrefsStore::OpenFile(const std::filesystem::path& path)
{
    return SqlitePrefsStore::OpenOrRecover(path);
}

std::unique_ptr<PrefsStore> PrefsStore::InMemory() { return std::make_unique<MemoryPrefsStore>(); }

PrefsStore& PrefsStore::Current()
{
    std::unique_ptr<PrefsStore>& current = CurrentSlot();
    if (!current)
        current = InMemory();
    return *current;
}

// Destroys the previous store, so references taken from Current before this call dangle.
void PrefsStore::SetCurrent(std::unique_ptr<PrefsStore> store) { CurrentSlot() = std::move(store); }

} // namespace Engine
