#pragma once

#include "core/data/IPrefsManager.h"

#include <memory>

namespace Nimbra {

/// Keeps each value in the store as it is, under its key's name. A record that fails to convert is
/// logged as an error and read as an empty record.
class DefaultPrefsManager final : public IPrefsManager {
public:
    explicit DefaultPrefsManager(std::shared_ptr<IJsonConverter> jsonConverter);

    IJsonConverter& JsonConverter() const override { return *_jsonConverter; }

    int GetInt(PrefsKey key) override;
    int GetInt(PrefsKey key, int defaultValue) override;
    void SetInt(PrefsKey key, int value) override;
    float GetFloat(PrefsKey key) override;
    float GetFloat(PrefsKey key, float defaultValue) override;
    void SetFloat(PrefsKey key, float value) override;
    std::string GetString(PrefsKey key) override;
    std::string GetString(PrefsKey key, std::string_view defaultValue) override;
    void SetString(PrefsKey key, std::string_view value) override;

    bool HasKey(PrefsKey key) override;
    void DeleteKey(PrefsKey key) override;
    void Clear() override;

protected:
    bool RunConversion(const std::function<void()>& conversion) override;

private:
    std::shared_ptr<IJsonConverter> _jsonConverter;
};

} // namespace Nimbra
