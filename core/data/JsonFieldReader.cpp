/*
 * Fills a record from a parsed JSON tree. The record's Fields method calls back into the overloads
 * here, which ask Take for their value and convert it. Lists and nested records push a frame,
 * visit their content and pop it, so the top of the frame stack decides where Take looks. The
 * frames point into the tree given to the constructor, which must outlive the reader.
 */
#include "core/data/JsonFieldReader.h"

#include "engine/json/JsonError.h"

#include <stdexcept>
#include <string>

namespace Nimbra {
namespace {

void RequireObject(const Engine::JsonValue& value, std::string_view what)
{
    if (value.GetType() != Engine::JsonValue::Type::Object) {
        throw Engine::JsonError(std::string(what) + " is not a JSON object");
    }
}

} // namespace

JsonFieldReader::JsonFieldReader(const Engine::JsonValue& object)
{
    RequireObject(object, "Stored record");
    // This bottom frame is not popped, so Take finds a frame even outside lists and nested
    // records.
    _frames.push_back({&object, false, 0});
}

// In a list the name is ignored and a position moves on: for [4, 7] the calls give 4, 7 and then
// null. In an object the lookup is by name, so the order of the stored fields does not matter.
const Engine::JsonValue* JsonFieldReader::Take(std::string_view name)
{
    Frame& top = _frames.back();
    if (top.list) {
        const auto& items = top.value->AsArray();
        return top.next < items.size() ? &items[top.next++] : nullptr;
    }
    return top.value->Find(name);
}

void JsonFieldReader::Floats(std::string_view name, const Engine::JsonValue& value, float* out, std::size_t count)
{
    // Callers pass a local array and assign their field afterwards, so a wrong length or a bad
    // element leaves the field as it was.
    const auto& items = value.AsArray();
    if (items.size() != count) {
        throw Engine::JsonError("Field '" + std::string(name) + "' needs " + std::to_string(count) + " numbers");
    }
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = static_cast<float>(items[i].AsDouble());
    }
}

void JsonFieldReader::Field(std::string_view name, bool& value)
{
    if (const auto* v = Take(name)) {
        value = v->AsBool();
    }
}

void JsonFieldReader::Field(std::string_view name, int& value)
{
    if (const auto* v = Take(name)) {
        // Read as 64 bits first, so that 3000000000, above the int limit of 2147483647, is refused
        // instead of wrapped.
        std::int64_t wide = v->AsInt();
        if (wide < INT32_MIN || wide > INT32_MAX) {
            throw Engine::JsonError("Field '" + std::string(name) + "' is out of the int range");
        }
        value = static_cast<int>(wide);
    }
}

void JsonFieldReader::Field(std::string_view name, float& value)
{
    if (const auto* v = Take(name)) {
        value = static_cast<float>(v->AsDouble());
    }
}

void JsonFieldReader::Field(std::string_view name, double& value)
{
    if (const auto* v = Take(name)) {
        value = v->AsDouble();
    }
}

void JsonFieldReader::Field(std::string_view name, std::string& value)
{
    if (const auto* v = Take(name)) {
        value = v->AsString();
    }
}

void JsonFieldReader::Field(std::string_view name, Engine::Vec2& value)
{
    if (const auto* v = Take(name)) {
        float f[2];
        Floats(name, *v, f, 2);
        value = {f[0], f[1]};
    }
}

void JsonFieldReader::Field(std::string_view name, Engine::Vec3& value)
{
    if (const auto* v = Take(name)) {
        float f[3];
        Floats(name, *v, f, 3);
        value = {f[0], f[1], f[2]};
    }
}

void JsonFieldReader::Field(std::string_view name, Engine::Vec4& value)
{
    if (const auto* v = Take(name)) {
        float f[4];
        Floats(name, *v, f, 4);
        value = {f[0], f[1], f[2], f[3]};
    }
}

void JsonFieldReader::Field(std::string_view name, Engine::Quat& value)
{
    if (const auto* v = Take(name)) {
        float f[4];
        Floats(name, *v, f, 4);
        // The array has no component names; x, y, z, w is the order the writer uses.
        value.x = f[0];
        value.y = f[1];
        value.z = f[2];
        value.w = f[3];
    }
}

void JsonFieldReader::Field(std::string_view name, Engine::Rgba& value)
{
    if (const auto* v = Take(name)) {
        float f[4];
        Floats(name, *v, f, 4);
        value.r = f[0];
        value.g = f[1];
        value.b = f[2];
        value.a = f[3];
    }
}

void JsonFieldReader::Field(std::string_view name, Engine::LayerSet& value)
{
    if (const auto* v = Take(name)) {
        std::int64_t mask = v->AsInt();
        // The mask is unsigned: 4294967295, with all 32 bits set, passes although it exceeds the
        // int range, while -1 is refused.
        if (mask < 0 || mask > UINT32_MAX) {
            throw Engine::JsonError("Field '" + std::string(name) + "' is not a 32-bit layer mask");
        }
        value = Engine::LayerSet::FromMask(static_cast<std::uint32_t>(mask));
    }
}

// The curve is left untouched, but Take still has to run, because inside a list it moves on to the
// next element.
void JsonFieldReader::Field(std::string_view name, Engine::EvalCurve&) { Take(name); }
void JsonFieldReader::Field(std::string_view name, Engine::ColorGradient&) { Take(name); }

// Members are matched by name, not by number, so reordering an enum keeps stored records readable
// while renaming a member makes them throw.
void JsonFieldReader::EnumField(std::string_view name, EnumAccess& access)
{
    const auto* v = Take(name);
    if (!v) {
        return;
    }
    const std::string& member = v->AsString();
    for (std::size_t i = 0; i < access.Count(); ++i) {
        if (access.NameAt(i) == member) {
            access.Set(i);
            return;
        }
    }
    throw std::invalid_argument("Field '" + std::string(name) + "': '" + member + "' is no member of " +
                                std::string(access.TypeName()));
}

void JsonFieldReader::ListField(std::string_view name, ListAccess& access)
{
    const auto* v = Take(name);
    if (!v) {
        return;
    }
    // The stored length replaces the current one, so an empty array empties the list, whereas a
    // missing field has already returned above.
    access.Resize(v->AsArray().size());
    // A nested list gets its own frame, which keeps the outer position: while [1, 2] in [[1, 2],
    // [3]] is read, the outer frame already stands at index 1. The pointer v leads into the JSON
    // tree, so growth of the frame vector does not affect it.
    _frames.push_back({v, true, 0});
    for (std::size_t i = 0; i < access.Size(); ++i) {
        access.VisitElement(*this, i, name);
    }
    _frames.pop_back();
}

void JsonFieldReader::RecordField(std::string_view name, RecordAccess& access)
{
    const auto* v = Take(name);
    if (!v) {
        return;
    }
    // Tested before the push, because Take will look names up in this frame and needs an object
    // for that.
    RequireObject(*v, "Field '" + std::string(name) + "'");
    _frames.push_back({v, false, 0});
    access.VisitFields(*this);
    // An exception from the visit skips this pop, so a reader that has thrown cannot be used
    // again; Read makes a new one for each record.
    _frames.pop_back();
}

// The writer never stores these kinds, so a stored record has nothing to give them.
void JsonFieldReader::ReferenceField(std::string_view name, const Engine::ReferenceSlot&) { Take(name); }
void JsonFieldReader::AssetField(std::string_view name, AssetAccess&) { Take(name); }

} // namespace Nimbra
