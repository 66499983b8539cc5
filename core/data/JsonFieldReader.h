#pragma once

#include "engine/content/FieldVisitor.h"
#include "engine/json/JsonValue.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace Nimbra {

/// Fills a record's declared fields from a JSON object written by JsonFieldWriter. A field the object
/// leaves out keeps its value and keys no field claims are ignored, so a record read back after its
/// type gained or lost a field still loads. A value of the wrong kind throws Engine::JsonError, an
/// unknown enum member name std::invalid_argument.
class JsonFieldReader final : public Engine::FieldVisitor {
public:
    /// Throws Engine::JsonError when json is not an object.
    template <Engine::FieldRecord R>
    static void Read(const Engine::JsonValue& json, R& record)
    {
        JsonFieldReader reader(json);
        record.Fields(reader);
    }

    explicit JsonFieldReader(const Engine::JsonValue& object);

    using FieldVisitor::Field;
    void Field(std::string_view name, bool& value) override;
    void Field(std::string_view name, int& value) override;
    void Field(std::string_view name, float& value) override;
    void Field(std::string_view name, double& value) override;
    void Field(std::string_view name, std::string& value) override;
    void Field(std::string_view name, Engine::Vec2& value) override;
    void Field(std::string_view name, Engine::Vec3& value) override;
    void Field(std::string_view name, Engine::Vec4& value) override;
    void Field(std::string_view name, Engine::Quat& value) override;
    void Field(std::string_view name, Engine::Rgba& value) override;
    void Field(std::string_view name, Engine::LayerSet& value) override;
    void Field(std::string_view name, Engine::EvalCurve& value) override;
    void Field(std::string_view name, Engine::ColorGradient& value) override;

protected:
    void EnumField(std::string_view name, EnumAccess& access) override;
    void ListField(std::string_view name, ListAccess& access) override;
    void RecordField(std::string_view name, RecordAccess& access) override;
    void ReferenceField(std::string_view name, const Engine::ReferenceSlot& slot) override;
    void AssetField(std::string_view name, AssetAccess& access) override;

private:
    // The innermost object being read, or a list whose elements are handed out in order.
    struct Frame {
        const Engine::JsonValue* value = nullptr;
        bool list = false;
        std::size_t next = 0;
    };

    /// The value for name (or the list's next element), null when the object leaves it out.
    const Engine::JsonValue* Take(std::string_view name);
    /// Reads count floats from an array of exactly that length.
    static void Floats(std::string_view name, const Engine::JsonValue& value, float* out, std::size_t count);

    std::vector<Frame> _frames;
};

} // namespace Nimbra
