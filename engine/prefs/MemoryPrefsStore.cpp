/*
 * Holds preferences in one ordered map of variants. The typed setters go through Store, which
 * replaces the whole variant, so a write can change a key's type. The typed getters go through
 * Find and fall back to the caller's default when it returns null.
 */
#include "engine/prefs/MemoryPrefsStore.h"

namespace Engine {

// Null means either no such key or a value of another type; nothing is converted. After an int 3
// is stored, GetFloat with default 1.5 gives 1.5.
template <typename T>
const T* MemoryPrefsStore::Find(std::string_view key) const
{
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

// The map's transparent comparator lets find take the view, so a key string is built only for a
// new entry.
void MemoryPrefsStore::Store(std::string_view key, Value value)
{
    const auto it = values_.find(key);
    if (it != values_.end())
        it->second = std::move(value);
    else
        values_.emplace(std::string(key), std::move(value));
}

// The pointer is good only until the key is deleted.
const MemoryPrefsStore::Value* MemoryPrefsStore::Lookup(std::string_view key) const
{
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void MemoryPrefsStore::SetInt(std::string_view key, int value) { Store(key, value); }

int MemoryPrefsStore::GetInt(std::string_view key, int defaultValue) const
{
    const int* value = Find<int>(key);
    return value ? *value : defaultValue;
}

void MemoryPrefsStore::SetFloat(std::string_view key, float value) { Store(key, value); }

float MemoryPrefsStore::GetFloat(std::string_view key, float defaultValue) const
{
    const float* value = Find<float>(key);
    return value ? *value : defaultValue;
}

void MemoryPrefsStore::SetString(std::string_view key, std::string_view value) { Store(key, std::string(value)); }

std::string MemoryPrefsStore::GetString(std::string_view key, std::string_view defaultValue) const
{
    const std::string* value = Find<std::string>(key);
    return value ? *value : std::string(defaultValue);
}

bool MemoryPrefsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void MemoryPrefsStore::DeleteKey(std::string_view key)
{
    const auto it = values_.find(key);
    if (it != values_.end())
        values_.erase(it);
}

void MemoryPrefsStore::DeleteAll() { values_.clear(); }

std::vector<std::string> MemoryPrefsStore::Keys() const
{
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    // Map order is what makes the list sorted.
    for (const auto& [key, value] : values_)
        keys.push_back(key);
    return keys;
}

} // namespace Engine
