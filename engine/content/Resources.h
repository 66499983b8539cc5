#pragma once

#include "engine/content/ContentError.h"
#include "engine/content/ObjectTemplate.h"
#include "engine/content/SettingsAsset.h"
#include "engine/content/TypeRegistry.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {

/// Loads settings assets and object templates from the content root, once each: every later Load of
/// the same file returns the same shared instance.
class Resources {
public:
    /// Also drops the cache, which belongs to the old root.
    static void SetContentRoot(const std::filesystem::path& root);
    /// $SPIREL_CONTENT_DIR, else the content/ folder of the source tree, unless SetContentRoot said otherwise.
    static std::filesystem::path ContentRoot();

    /// T is ObjectTemplate or a SettingsAsset type. Settings assets are looked for at
    /// content/<path>.json, then content/settings/<path>.json; templates at content/<path>.json, then
    /// content/templates/<path>.json. Null when there is no such file; ContentError when the file is
    /// broken or holds another type.
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path)
    {
        if constexpr (std::is_same_v<T, ObjectTemplate>) {
            return LoadTemplate(path);
        } else {
            static_assert(std::is_base_of_v<SettingsAsset, T>, "Resources load templates and settings assets");
            std::shared_ptr<SettingsAsset> asset = LoadSettings(path, SettingsRegistry::NameOf<T>(), &Fits<T>);
            return std::dynamic_pointer_cast<T>(asset);
        }
    }

    /// Every template under content/templates (recursively, sorted by path) whose root object has a
    /// component implementing T.
    template <class T>
    static std::vector<std::shared_ptr<ObjectTemplate>> LoadAllTemplatesWith()
    {
        return LoadAllTemplatesMatching([](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
    }

    /// Drops cached assets nobody else holds.
    static void UnloadUnused();
    static void ClearCache();

    /// Type-erased forms of the templates above.
    static std::shared_ptr<ObjectTemplate> LoadTemplate(const std::string& path);
    static std::shared_ptr<SettingsAsset> LoadSettings(const std::string& path, const std::string& wantedName,
                                                       bool (*fits)(const SettingsAsset&));
    static std::vector<std::shared_ptr<ObjectTemplate>> LoadAllTemplatesMatching(bool (*matches)(const Component&));

    /// The content file `path` names, relative to the root ("settings/NimbraSettings.json"), or "" when
    /// none of the places tried holds it. `folder` is the kind's own folder ("settings", "templates").
    /// A name once found is remembered until ClearCache: content does not change while the game runs.
    static std::string FindFile(const std::string& path, const std::string& folder);
    /// The largest content file read: a hundred times the largest the game ships.
    static constexpr std::uintmax_t MaxFileBytes = 4 * 1024 * 1024;
    /// The whole text of a content file; ContentError when it cannot be read or is past MaxFileBytes.
    static std::string ReadText(const std::string& file);
    /// Throws ContentError naming the directory when the content root is missing or unreadable.
    static void RequireContentRoot();

    /// The .json files under `folder` of the content root ("" for all of it), relative to the root and
    /// sorted, and one problem for each entry that cannot be read (a link that loops or dangles, a
    /// folder without permission), naming it. Links to folders are not followed.
    struct Listing {
        std::vector<std::string> files;
        std::vector<ContentError> problems;
    };
    static Listing ListFiles(const std::string& folder);

private:
    /// FindFile as a reference into the memory of finds (valid until ClearCache; "" when none): the
    /// lookup a load makes every time builds no string.
    static const std::string& FoundFile(std::string_view path, std::string_view folder);
    /// FindFile without the memory of earlier finds.
    static std::string FindFileOnDisk(const std::string& path, const std::string& folder);
    template <class T>
    static bool Fits(const SettingsAsset& asset)
    {
        return dynamic_cast<const T*>(&asset) != nullptr;
    }
};

} // namespace Engine
