#pragma once

#include "engine/content/FieldVisitor.h"
#include "engine/json/JsonValue.h"

#include <string_view>
#include <vector>

namespace Nimbra {

/// Turns the fields a record declares in its Fields function into one JSON object, so a stored record
/// and a content file describe a type through the same declaration. Numbers, text, vectors, enums (by
/// member name), lists and nested records are written; curves, gradients, references and assets
/// cannot be stored as a preference and throw std::invalid_argument naming the field.
class JsonFieldWriter final : public Engine::FieldVisitor {
public:
    /// The object of record's fields. Fields takes a mutable record, but the writer only reads it.
    template <Engine::FieldRecord R>
    static Engine::JsonValue Write(const R& record)
    {
        JsonFieldWriter writer;
        const_cast<R&>(record).Fields(writer);
        return writer.TakeResult();
    }

    JsonFieldWriter();

    using FieldVisitor::Field;
    void Field(std::string_view name, bool& value) override;
    void Field(std::string_view name, int& value) override;
    void Field(std::string_view name, float& value) override;
    void Field(std::string_view name, double& value) override;
    void Field(std::string_view name, std::string& value) override;
    void Field(std::string_view name, Engine::Vec2& value) override;
    void Field(std::string_view name, Engine::Vec3& value) override;
    void Field(std::string_view name, Engine::Vec4& value) override;
    /// Written as the quaternion's [x, y, z, w], which round-trips exactly.
    void Field(std::string_view name, Engine::Quat& value) override;
    /// Written as [r, g, b, a].
    void Field(std::string_view name, Engine::Rgba& value) override;
    /// Written as the mask.
    void Field(std::string_view name, Engine::LayerSet& value) override;
    void Field(std::string_view name, Engine::EvalCurve& value) override;
    void Field(std::string_view name, Engine::ColorGradient& value) override;

    Engine::JsonValue TakeResult();

protected:
    void EnumField(std::string_view name, EnumAccess& access) override;
    void ListField(std::string_view name, ListAccess& access) override;
    void RecordField(std::string_view name, RecordAccess& access) override;
    void ReferenceField(std::string_view name, const Engine::ReferenceSlot& slot) override;
    void AssetField(std::string_view name, AssetAccess& access) override;

private:
    /// Adds to the innermost object under name, or appends when the innermost value is a list.
    void Put(std::string_view name, Engine::JsonValue value);
    [[noreturn]] static void Unstorable(std::string_view name, std::string_view kind);

    std::vector<Engine::JsonValue> _stack;
};

} // namespace Nimbra
