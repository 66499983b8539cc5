#pragma once

#include "engine/content/AssetKind.h"
#include "engine/content/EnumNames.h"
#include "engine/math/ColorGradient.h"
#include "engine/math/EvalCurve.h"
#include "engine/math/LayerSet.h"
#include "engine/math/Quat.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec4.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {

class FieldVisitor;

/// A struct whose fields content files set: it declares them with a member Fields(FieldVisitor&).
template <class R>
concept FieldRecord = std::is_class_v<R> && requires(R& record, FieldVisitor& v) { record.Fields(v); };

/// Where a Handle<T> field lives, so a visitor can fill it once the whole tree is built.
struct ReferenceSlot {
    void* handle = nullptr;
    /// True for Handle<SceneObject>: the path names an object, not one of its components.
    bool wantsObject = false;
    /// Points the handle at the object (wantsObject) or the component; false if it does not fit T.
    bool (*assign)(void* handle, SceneObject* object, Component* component) = nullptr;
    void (*clear)(void* handle) = nullptr;
};

/// The bounds an editor keeps a number within, both included ("0 to 100").
struct FieldRange {
    float min = 0.0f;
    float max = 0.0f;
};

/// The bounds the game can run with, both included: past them a count would exhaust memory or a loop
/// would never end. The content reader refuses a value outside them with an error naming the file,
/// the object and the field; for a curve, every value it takes between its first and last key.
struct FieldLimit {
    double min = 0.0;
    double max = 0.0;
};

/// The most entries a list field holds unless its Fields function gives its own bound: far more than
/// any list the game reads, few enough that reading and walking one stays instant.
inline constexpr std::size_t DefaultMaxListLength = 1024;

/// Walks the fields a type declares in its Fields function; content readers (and later the editor)
/// implement it. Each supported kind of field has one entry; containers, records, enums, references and
/// assets are passed on through the type-erased access classes below.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void Field(std::string_view name, bool& value) = 0;
    virtual void Field(std::string_view name, int& value) = 0;
    virtual void Field(std::string_view name, float& value) = 0;
    virtual void Field(std::string_view name, double& value) = 0;
    virtual void Field(std::string_view name, std::string& value) = 0;
    virtual void Field(std::string_view name, Vec2& value) = 0;
    virtual void Field(std::string_view name, Vec3& value) = 0;
    virtual void Field(std::string_view name, Vec4& value) = 0;
    /// Written as Euler degrees [x, y, z].
    virtual void Field(std::string_view name, Quat& value) = 0;
    /// Written as "#RRGGBBAA" or "#RRGGBB".
    virtual void Field(std::string_view name, Rgba& value) = 0;
    /// Written as an array of layer numbers 0..31.
    virtual void Field(std::string_view name, LayerSet& value) = 0;
    /// Written as an array of keys [time, value, inTangent, outTangent]; tangents may be left out.
    virtual void Field(std::string_view name, EvalCurve& value) = 0;
    /// Written as an array of [time, "#RRGGBBAA"].
    virtual void Field(std::string_view name, ColorGradient& value) = 0;
    /// A number the editor keeps within `range`. The content reader brings a value outside it to the
    /// nearer bound, as the editor would have, with a warning naming the file and the field; visitors
    /// that read no content treat it as a plain number.
    virtual void Field(std::string_view name, float& value, FieldRange range) { Field(name, value); }
    /// A number the game cannot run with outside `limit` (see FieldLimit); visitors that read no content
    /// treat it as a plain number.
    virtual void Field(std::string_view name, int& value, FieldLimit limit) { Field(name, value); }
    virtual void Field(std::string_view name, float& value, FieldLimit limit) { Field(name, value); }
    virtual void Field(std::string_view name, EvalCurve& value, FieldLimit limit) { Field(name, value); }

    /// Written as the member's name; the enum's names come from SPIREL_ENUM_NAMES.
    template <class E>
        requires std::is_enum_v<E>
    void Field(std::string_view name, E& value);
    /// Any allocator: a list kept in the block cache reads like any other.
    template <class T, class A>
    void Field(std::string_view name, std::vector<T, A>& values);
    /// A list of at most `maxSize` entries.
    template <class T, class A>
    void Field(std::string_view name, std::vector<T, A>& values, std::size_t maxSize);
    template <FieldRecord R>
    void Field(std::string_view name, R& record);
    /// Written as a path to an object, with "#TypeName" to pick a component.
    template <class T>
    void Field(std::string_view name, Handle<T>& handle);
    /// Written as the asset's path.
    template <AssetType T>
    void Field(std::string_view name, std::shared_ptr<T>& asset);

    class EnumAccess {
    public:
        virtual std::string_view TypeName() const = 0;
        virtual std::size_t Count() const = 0;
        virtual const std::string& NameAt(std::size_t index) const = 0;
        /// Index of the current value, or Count() when it has no name.
        virtual std::size_t Current() const = 0;
        virtual void Set(std::size_t index) = 0;

    protected:
        ~EnumAccess() = default;
    };

    class ListAccess {
    public:
        virtual std::size_t Size() const = 0;
        /// The most entries the list may hold.
        virtual std::size_t MaxSize() const = 0;
        /// New elements are default-constructed.
        virtual void Resize(std::size_t size) = 0;
        /// Visits element `index` as a field called `name`.
        virtual void VisitElement(FieldVisitor& v, std::size_t index, std::string_view name) = 0;

    protected:
        ~ListAccess() = default;
    };

    class RecordAccess {
    public:
        virtual void VisitFields(FieldVisitor& v) = 0;

    protected:
        ~RecordAccess() = default;
    };

    class AssetAccess {
    public:
        /// "template", "settings asset", ...
        virtual std::string_view Kind() const = 0;
        /// Points the field at the asset; false when there is no such asset.
        virtual bool Load(const std::string& path) = 0;
        virtual void Clear() = 0;

    protected:
        ~AssetAccess() = default;
    };

protected:
    virtual void EnumField(std::string_view name, EnumAccess& access) = 0;
    virtual void ListField(std::string_view name, ListAccess& access) = 0;
    virtual void RecordField(std::string_view name, RecordAccess& access) = 0;
    virtual void ReferenceField(std::string_view name, const ReferenceSlot& slot) = 0;
    virtual void AssetField(std::string_view name, AssetAccess& access) = 0;
};

namespace Detail {

template <class E>
class EnumAccessOf final : public FieldVisitor::EnumAccess {
public:
    explicit EnumAccessOf(E& value) : _value(value) {}
    std::string_view TypeName() const override { return EnumNames<E>::TypeName(); }
    std::size_t Count() const override { return EnumNames<E>::Entries().size(); }
    const std::string& NameAt(std::size_t index) const override { return EnumNames<E>::Entries()[index].first; }
    std::size_t Current() const override
    {
        const auto& entries = EnumNames<E>::Entries();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].second == _value) {
                return i;
            }
        }
        return entries.size();
    }
    void Set(std::size_t index) override { _value = EnumNames<E>::Entries()[index].second; }

private:
    E& _value;
};

template <class T, class A = std::allocator<T>>
class ListAccessOf final : public FieldVisitor::ListAccess {
public:
    explicit ListAccessOf(std::vector<T, A>& values, std::size_t maxSize = DefaultMaxListLength)
        : _values(values), _maxSize(maxSize)
    {
    }
    std::size_t Size() const override { return _values.size(); }
    std::size_t MaxSize() const override { return _maxSize; }
    void Resize(std::size_t size) override { _values.resize(size); }
    void VisitElement(FieldVisitor& v, std::size_t index, std::string_view name) override
    {
        if constexpr (std::is_same_v<T, bool>) {
            // vector<bool> hands out proxies, not references.
            bool value = _values[index];
            v.Field(name, value);
            _values[index] = value;
        } else {
            v.Field(name, _values[index]);
        }
    }

private:
    std::vector<T, A>& _values;
    std::size_t _maxSize;
};

template <class R>
class RecordAccessOf final : public FieldVisitor::RecordAccess {
public:
    explicit RecordAccessOf(R& record) : _record(record) {}
    void VisitFields(FieldVisitor& v) override { _record.Fields(v); }

private:
    R& _record;
};

template <class T>
class AssetAccessOf final : public FieldVisitor::AssetAccess {
public:
    explicit AssetAccessOf(std::shared_ptr<T>& asset) : _asset(asset) {}
    std::string_view Kind() const override { return AssetKind<T>::Kind; }
    bool Load(const std::string& path) override
    {
        std::shared_ptr<T> loaded = AssetKind<T>::Load(path);
        if (!loaded) {
            return false;
        }
        _asset = std::move(loaded);
        return true;
    }
    void Clear() override { _asset.reset(); }

private:
    std::shared_ptr<T>& _asset;
};

template <class T>
ReferenceSlot MakeReferenceSlot(Handle<T>& handle)
{
    ReferenceSlot slot;
    slot.handle = &handle;
    slot.wantsObject = std::is_same_v<T, SceneObject>;
    slot.assign = [](void* h, SceneObject* object, Component* component) -> bool {
        auto& target = *static_cast<Handle<T>*>(h);
        if constexpr (std::is_same_v<T, SceneObject>) {
            if (!object) {
                return false;
            }
            target = Handle<T>(object);
            return true;
        } else {
            static_assert(std::is_polymorphic_v<T>, "a Handle field points at a component or one of its interfaces");
            T* fit = component ? dynamic_cast<T*>(component) : nullptr;
            if (!fit) {
                return false;
            }
            target = Handle<T>(fit, component);
            return true;
        }
    };
    slot.clear = [](void* h) { *static_cast<Handle<T>*>(h) = Handle<T>(); };
    return slot;
}

} // namespace Detail

template <class E>
    requires std::is_enum_v<E>
void FieldVisitor::Field(std::string_view name, E& value)
{
    static_assert(NamedEnum<E>, "declare the enum's names with SPIREL_ENUM_NAMES before its fields");
    Detail::EnumAccessOf<E> access(value);
    EnumField(name, access);
}

template <class T, class A>
void FieldVisitor::Field(std::string_view name, std::vector<T, A>& values)
{
    Detail::ListAccessOf<T, A> access(values);
    ListField(name, access);
}

template <class T, class A>
void FieldVisitor::Field(std::string_view name, std::vector<T, A>& values, std::size_t maxSize)
{
    Detail::ListAccessOf<T, A> access(values, maxSize);
    ListField(name, access);
}

template <FieldRecord R>
void FieldVisitor::Field(std::string_view name, R& record)
{
    Detail::RecordAccessOf<R> access(record);
    RecordField(name, access);
}

template <class T>
void FieldVisitor::Field(std::string_view name, Handle<T>& handle)
{
    ReferenceField(name, Detail::MakeReferenceSlot(handle));
}

template <AssetType T>
void FieldVisitor::Field(std::string_view name, std::shared_ptr<T>& asset)
{
    Detail::AssetAccessOf<T> access(asset);
    AssetField(name, access);
}

} // namespace Engine
