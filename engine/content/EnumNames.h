#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

/// Names of an enum's members as content files spell them. Specialise through SPIREL_ENUM_NAMES.
template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    { EnumNames<E>::TypeName() } -> std::convertible_to<std::string_view>;
    { EnumNames<E>::Entries() } -> std::convertible_to<const std::vector<std::pair<std::string, E>>&>;
};

namespace Detail {

/// Pairs the stringised member list "A, B, C" with the values {A, B, C}.
template <class E>
std::vector<std::pair<std::string, E>> ZipEnumNames(std::string_view names, std::initializer_list<E> values)
{
    std::vector<std::pair<std::string, E>> entries;
    auto value = values.begin();
    while (!names.empty() && value != values.end()) {
        std::size_t comma = names.find(',');
        std::string_view name = names.substr(0, comma);
        while (!name.empty() && (name.front() == ' ' || name.front() == '\n' || name.front() == '\t')) {
            name.remove_prefix(1);
        }
        while (!name.empty() && (name.back() == ' ' || name.back() == '\n' || name.back() == '\t')) {
            name.remove_suffix(1);
        }
        entries.emplace_back(std::string(name), *value++);
        names = comma == std::string_view::npos ? std::string_view{} : names.substr(comma + 1);
    }
    return entries;
}

} // namespace Detail

} // namespace Engine

/// Declares the member names of an enum for content files. Use at global scope, once, in a header next to
/// the enum or in the one source file that declares fields of it, before those fields:
///   SPIREL_ENUM_NAMES(Game::GameState, MainMenu, Gameplay, Pause)
#define SPIREL_ENUM_NAMES(EnumType, ...)                                                                      \
    template <>                                                                                               \
    struct Engine::EnumNames<EnumType> {                                                                      \
        static std::string_view TypeName() { return #EnumType; }                                              \
        static const std::vector<std::pair<std::string, EnumType>>& Entries()                                 \
        {                                                                                                     \
            using enum EnumType;                                                                              \
            static const auto entries = ::Engine::Detail::ZipEnumNames<EnumType>(#__VA_ARGS__, {__VA_ARGS__}); \
            return entries;                                                                                   \
        }                                                                                                     \
    };
