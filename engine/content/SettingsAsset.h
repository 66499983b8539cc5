#pragma once

namespace Engine {

class FieldVisitor;

/// Base of every settings asset (content/settings/<Name>.json). Resources hands out one shared instance
/// per file, which game code may change at run time.
class SettingsAsset {
public:
    SettingsAsset() = default;
    virtual ~SettingsAsset() = default;
    SettingsAsset(const SettingsAsset&) = delete;
    SettingsAsset& operator=(const SettingsAsset&) = delete;

    /// Declares the fields the file may set; a derived type calls its base's Fields first.
    virtual void Fields(FieldVisitor& v) {}
};

} // namespace Engine
