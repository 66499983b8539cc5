#pragma once

#include "engine/prefs/PrefsStore.h"

#include <functional>
#include <map>
#include <string>
#include <variant>

namespace Engine {

/// Keeps the values in a map. Also the read cache of the file store, which writes through it.
class MemoryPrefsStore : public PrefsStore {
public:
    void SetInt(std::string_view key, int value) override;
    int GetInt(std::string_view key, int defaultValue) const override;
    void SetFloat(std::string_view key, float value) override;
    float GetFloat(std::string_view key, float defaultValue) const override;
    void SetString(std::string_view key, std::string_view value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    std::vector<std::string> Keys() const override;

protected:
    /// The slot is the alternative held, so a key can never sit in two slots at once.
    using Value = std::variant<int, float, std::string>;

    void Store(std::string_view key, Value value);
    /// The value held for key, null if none.
    const Value* Lookup(std::string_view key) const;

private:
    template <typename T>
    const T* Find(std::string_view key) const;

    std::map<std::string, Value, std::less<>> values_;
};

} // namespace Engine
