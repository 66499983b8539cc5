#pragma once

#include "engine/content/EnumNames.h"
#include "engine/content/ObjectTemplate.h"
#include "engine/scene/SceneObject.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace Nimbra {

/// Several pools under type strings. Lookups by a type string that names no pool throw
/// std::out_of_range; Return and Remove report false instead.
class IPoolsManager {
public:
    virtual ~IPoolsManager() = default;

    /// The type strings of the pools, in the order the pools were made.
    virtual std::vector<std::string> AvailableTypes() const = 0;
    virtual Engine::SceneObject& Get(const std::string& typeAsString) = 0;
    /// The component of type T on the item handed out, or null when it has none.
    template <class T>
    T* Get(const std::string& typeAsString)
    {
        return Get(typeAsString).template GetComponent<T>();
    }
    /// As Get<T> with the text form of `type`: an enum's member name, or the text itself.
    template <class T, class TType>
    T* Get(const TType& type)
    {
        return Get<T>(TypeText(type));
    }
    virtual std::shared_ptr<Engine::ObjectTemplate> GetTemplate(const std::string& typeAsString) const = 0;
    /// False when the item carries no ITypedElement or its type names no pool.
    virtual bool Remove(Engine::SceneObject& item) = 0;
    virtual void RemoveAll() = 0;
    virtual bool Return(Engine::SceneObject& item) = 0;
    virtual void ReturnAll() = 0;

private:
    template <class TType>
    static std::string TypeText(const TType& type)
    {
        if constexpr (Engine::NamedEnum<TType>) {
            for (const auto& [name, value] : Engine::EnumNames<TType>::Entries()) {
                if (value == type) {
                    return name;
                }
            }
            return std::to_string(static_cast<std::underlying_type_t<TType>>(type));
        } else if constexpr (std::is_enum_v<TType>) {
            return std::to_string(static_cast<std::underlying_type_t<TType>>(type));
        } else if constexpr (std::is_arithmetic_v<TType>) {
            return std::to_string(type);
        } else {
            return std::string(type);
        }
    }
};

} // namespace Nimbra
