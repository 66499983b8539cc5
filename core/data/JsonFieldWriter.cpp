/*
 * Builds a JSON tree from a record's fields, keeping the containers still being filled on a stack.
 * The field overloads convert their value and hand it to Put, which adds it to the container on
 * top. Lists and nested records push an empty container, let their content fill it, then pop it
 * and Put it into the one below. TakeResult hands out the root once the walk is over.
 */
#include "core/data/JsonFieldWriter.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace Nimbra {
namespace {

// The array drops the component names, so the order callers list them in must match the order
// JsonFieldReader assigns them.
Engine::JsonValue Floats(std::initializer_list<float> values)
{
    Engine::JsonValue::Array items;
    for (float v : values) {
        items.emplace_back(v);
    }
    return Engine::JsonValue(std::move(items));
}

} // namespace

// The root object is there from the start, so Put has a target before the first field arrives.
JsonFieldWriter::JsonFieldWriter() { _stack.emplace_back(Engine::JsonValue::Object{}); }

// Call it only after the walk has finished: it takes the bottom object, and containers still open
// above it would be dropped. A new empty root is left behind, so the writer can take another
// record.
Engine::JsonValue JsonFieldWriter::TakeResult()
{
    Engine::JsonValue result = std::move(_stack.front());
    _stack.clear();
    _stack.emplace_back(Engine::JsonValue::Object{});
    return result;
}

void JsonFieldWriter::Put(std::string_view name, Engine::JsonValue value)
{
    Engine::JsonValue& top = _stack.back();
    // The type of the top container decides: list elements are appended and their name is dropped,
    // record fields are stored under their name.
    if (top.GetType() == Engine::JsonValue::Type::Array) {
        top.PushBack(std::move(value));
    } else {
        top[name] = std::move(value);
    }
}

// Throwing keeps a record from being stored with a field missing. IPrefsManager::Set serialises
// before it calls SetString, so the entry stored earlier stays as it was.
void JsonFieldWriter::Unstorable(std::string_view name, std::string_view kind)
{
    throw std::invalid_argument("Field '" + std::string(name) + "' is " + std::string(kind) +
                                ", which cannot be stored as JSON");
}

void JsonFieldWriter::Field(std::string_view name, bool& value) { Put(name, value); }
void JsonFieldWriter::Field(std::string_view name, int& value) { Put(name, value); }
void JsonFieldWriter::Field(std::string_view name, float& value) { Put(name, value); }
void JsonFieldWriter::Field(std::string_view name, double& value) { Put(name, value); }
void JsonFieldWriter::Field(std::string_view name, std::string& value) { Put(name, value); }
void JsonFieldWriter::Field(std::string_view name, Engine::Vec2& v) { Put(name, Floats({v.x, v.y})); }
void JsonFieldWriter::Field(std::string_view name, Engine::Vec3& v) { Put(name, Floats({v.x, v.y, v.z})); }
void JsonFieldWriter::Field(std::string_view name, Engine::Vec4& v) { Put(name, Floats({v.x, v.y, v.z, v.w})); }
void JsonFieldWriter::Field(std::string_view name, Engine::Quat& q) { Put(name, Floats({q.x, q.y, q.z, q.w})); }
void JsonFieldWriter::Field(std::string_view name, Engine::Rgba& c) { Put(name, Floats({c.r, c.g, c.b, c.a})); }
void JsonFieldWriter::Field(std::string_view name, Engine::LayerSet& value) { Put(name, value.Mask()); }
void JsonFieldWriter::Field(std::string_view name, Engine::EvalCurve&) { Unstorable(name, "a curve"); }
void JsonFieldWriter::Field(std::string_view name, Engine::ColorGradient&) { Unstorable(name, "a gradient"); }

void JsonFieldWriter::EnumField(std::string_view name, EnumAccess& access)
{
    std::size_t index = access.Current();
    // The reader accepts member names alone, so a value without one could not be read back.
    if (index >= access.Count()) {
        throw std::invalid_argument("Field '" + std::string(name) + "' holds a value that names no member of " +
                                    std::string(access.TypeName()));
    }
    Put(name, access.NameAt(index));
}

void JsonFieldWriter::ListField(std::string_view name, ListAccess& access)
{
    // Pushed even for an empty list, which is stored as [] and so empties the list on reading
    // instead of leaving it alone.
    _stack.emplace_back(Engine::JsonValue::Array{});
    for (std::size_t i = 0; i < access.Size(); ++i) {
        access.VisitElement(*this, i, name);
    }
    Engine::JsonValue list = std::move(_stack.back());
    // The pop must come before Put, which writes to the top of the stack. For a field xs holding 1
    // and 2 the stack goes from the root to root and [1, 2], then back to a root with xs set to
    // [1, 2].
    _stack.pop_back();
    Put(name, std::move(list));
}

void JsonFieldWriter::RecordField(std::string_view name, RecordAccess& access)
{
    // Fields visited from here on land in this object. When the record is itself a list element,
    // the finished object is appended to the array below.
    _stack.emplace_back(Engine::JsonValue::Object{});
    access.VisitFields(*this);
    Engine::JsonValue record = std::move(_stack.back());
    _stack.pop_back();
    Put(name, std::move(record));
}

void JsonFieldWriter::ReferenceField(std::string_view name, const Engine::ReferenceSlot&)
{
    Unstorable(name, "a reference to a scene object");
}

void JsonFieldWriter::AssetField(std::string_view name, AssetAccess& access)
{
    // The asset's kind goes into the message: "texture" would give "is a texture, which cannot be
    // stored as JSON".
    Unstorable(name, std::string("a ") + std::string(access.Kind()));
}

} // namespace Nimbra
