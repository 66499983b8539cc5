#pragma once

#include "engine/content/ObjectTemplate.h"
#include "engine/content/Resources.h"
#include "engine/content/SettingsAsset.h"

#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace Engine {

/// Makes std::shared_ptr<T> usable as a field holding an asset path. A new kind of asset (a material, a
/// mesh, a sound clip) joins by specialising this with
///   static constexpr std::string_view Kind = "material";
///   static std::shared_ptr<T> Load(const std::string& path); // null when there is no such asset
template <class T, class Enable = void>
struct AssetKind;

template <>
struct AssetKind<ObjectTemplate> {
    static constexpr std::string_view Kind = "template";
    static std::shared_ptr<ObjectTemplate> Load(const std::string& path) { return Resources::LoadTemplate(path); }
};

template <class T>
struct AssetKind<T, std::enable_if_t<std::is_base_of_v<SettingsAsset, T>>> {
    static constexpr std::string_view Kind = "settings asset";
    static std::shared_ptr<T> Load(const std::string& path) { return Resources::Load<T>(path); }
};

template <class T>
concept AssetType = requires(const std::string& path) {
    { AssetKind<T>::Kind } -> std::convertible_to<std::string_view>;
    { AssetKind<T>::Load(path) } -> std::convertible_to<std::shared_ptr<T>>;
};

} // namespace Engine
