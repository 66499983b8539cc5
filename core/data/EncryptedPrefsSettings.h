#pragma once

#include "engine/content/SettingsAsset.h"

#include <memory>
#include <string>
#include <vector>

namespace Nimbra {

/// The salt texts of the checksummed preferences. Each check entry is the digest of the value mixed
/// with privateKey and one of the ten keys, so the texts must never change once values are stored:
/// every stored check would fail and the values would read as defaults. The built-in values below are
/// the shipped ones; a build may supply its own through content/settings/EncryptedPrefsSettings.json.
class EncryptedPrefsSettings : public Engine::SettingsAsset {
public:
    static constexpr const char* ResourcesPath = "EncryptedPrefsSettings";
    static constexpr std::size_t PrivateKeyLength = 20;
    static constexpr std::size_t KeyCount = 10;
    static constexpr std::size_t KeyLength = 8;

    /// The shipped salts: one place, used unless a settings asset overrides them.
    static const char* const BuiltInPrivateKey;
    static const char* const BuiltInKeys[KeyCount];

    /// Loaded once on first use and kept for the run, so every manager of a run uses the same texts.
    /// A missing asset gives the built-in values; a broken or ill-formed one is logged as an error and
    /// gives them too.
    static const EncryptedPrefsSettings& Instance();
    /// Replaces the held settings (tests); null reloads on next use, ill-formed ones give the built-in
    /// values with an error logged.
    static void SetInstance(std::shared_ptr<EncryptedPrefsSettings> settings);

    EncryptedPrefsSettings();

    /// 20 letters or digits.
    std::string privateKey;
    /// Exactly ten texts of 8 letters or digits.
    std::vector<std::string> keys;

    /// Whether the texts have the shape above; describes the first fault in problem.
    bool IsWellFormed(std::string* problem = nullptr) const;

    void Fields(Engine::FieldVisitor& v) override;

private:
    static inline std::shared_ptr<EncryptedPrefsSettings> _instance;
};

} // namespace Nimbra
