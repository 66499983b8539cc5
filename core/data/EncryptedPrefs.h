#pragma once

#include "core/data/IPrefsManager.h"

#include <memory>
#include <string>
#include <vector>

namespace Nimbra {

/// Keeps each value with two companion entries, "<key>_encryption_check" (an MD5 of the type word,
/// the private key, one of ten salt keys and the value's text) and "<key>_used_key" (which salt),
/// so that a value changed outside the app reads back as the caller's default. A failed check is
/// silent and repairs nothing. Converter failures on records reach the caller.
class EncryptedPrefs final : public IPrefsManager {
public:
    /// Salts from EncryptedPrefsSettings::Instance().
    explicit EncryptedPrefs(std::shared_ptr<IJsonConverter> jsonConverter);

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

    /// Whether the value entry exists, whatever its companions hold.
    bool HasKey(PrefsKey key) override;
    /// Deletes the value and both companions.
    void DeleteKey(PrefsKey key) override;
    void Clear() override;

    /// The text a value is checked by: an int in decimal; a float as floor(v × 1000) in 32-bit
    /// arithmetic, in the 7-digit general format (1.23456 gives "1234"); a string as itself.
    static std::string ValueText(int value);
    static std::string ValueText(float value);

    static constexpr const char* CheckSuffix = "_encryption_check";
    static constexpr const char* UsedKeySuffix = "_used_key";

protected:
    bool RunConversion(const std::function<void()>& conversion) override;

private:
    std::string CheckSource(std::string_view type, int keyIndex, std::string_view valueText) const;
    void SaveEncryption(const std::string& name, std::string_view type, std::string_view valueText);
    bool CheckEncryption(const std::string& name, std::string_view type, std::string_view valueText) const;

    std::string _privateKey;
    std::vector<std::string> _keys;
    std::shared_ptr<IJsonConverter> _jsonConverter;
};

} // namespace Nimbra
