/*
 * Typed access to a JsonValue goes through the variant it holds, and a wrong type ends in a
 * JsonError naming both the expected and the found type. Reading never changes the value, while
 * operator[] and PushBack first turn a null into the container they need, so nested documents can
 * be built from an empty value. Objects are plain vectors searched from the front, which keeps
 * member order but makes each lookup linear.
 */
#include "engine/json/JsonValue.h"

#include "engine/json/JsonError.h"

#include <cmath>

namespace Engine {
namespace {

const char* TypeName(JsonValue::Type type)
{
    switch (type) {
    case JsonValue::Type::Null: return "null";
    case JsonValue::Type::Bool: return "a boolean";
    case JsonValue::Type::Int: return "an integer";
    case JsonValue::Type::Double: return "a number";
    case JsonValue::Type::String: return "a string";
    case JsonValue::Type::Array: return "an array";
    case JsonValue::Type::Object: return "an object";
    }
    return "?";
}

[[noreturn]] void Mismatch(const char* expected, JsonValue::Type found)
{
    throw JsonError(std::string("expected ") + expected + ", found " + TypeName(found));
}

// Variant is deduced with its constness, so one body serves both the const and the mutable
// accessors. The result refers into the variant itself.
template <typename T, typename Variant>
auto& Get(Variant& value, const char* expected, JsonValue::Type found)
{
    auto* held = std::get_if<T>(&value);
    if (!held)
        Mismatch(expected, found);
    return *held;
}

} // namespace

bool JsonValue::AsBool() const { return Get<bool>(value_, "a boolean", GetType()); }

std::int64_t JsonValue::AsInt() const
{
    if (const auto* i = std::get_if<std::int64_t>(&value_))
        return *i;
    // 3.0 gives 3, while 3.5 falls through to the mismatch. NaN fails the trunc comparison and
    // infinities fail the range test, which must precede the cast because converting an
    // out-of-range double is undefined.
    if (const auto* d = std::get_if<double>(&value_)) {
        // 2^63 itself is out of range, hence < rather than <=.
        if (std::trunc(*d) == *d && *d >= -9223372036854775808.0 && *d < 9223372036854775808.0)
            return static_cast<std::int64_t>(*d);
    }
    Mismatch("an integer", GetType());
}

double JsonValue::AsDouble() const
{
    if (const auto* i = std::get_if<std::int64_t>(&value_))
        return static_cast<double>(*i);
    return Get<double>(value_, "a number", GetType());
}

const std::string& JsonValue::AsString() const { return Get<std::string>(value_, "a string", GetType()); }
const JsonValue::Array& JsonValue::AsArray() const { return Get<Array>(value_, "an array", GetType()); }
JsonValue::Array& JsonValue::AsArray() { return Get<Array>(value_, "an array", GetType()); }
const JsonValue::Object& JsonValue::AsObject() const { return Get<Object>(value_, "an object", GetType()); }
JsonValue::Object& JsonValue::AsObject() { return Get<Object>(value_, "an object", GetType()); }

const JsonValue* JsonValue::Find(std::string_view key) const
{
    const auto* members = std::get_if<Object>(&value_);
    if (!members)
        return nullptr;
    for (const Member& member : *members)
        if (member.first == key)
            return &member.second;
    return nullptr;
}

JsonValue& JsonValue::operator[](std::string_view key)
{
    if (IsNull())
        value_ = Object();
    Object& members = AsObject();
    for (Member& member : members)
        if (member.first == key)
            return member.second;
    // Appending may reallocate the vector, so references and Find pointers to members obtained
    // earlier can dangle after a new key is added.
    return members.emplace_back(std::string(key), JsonValue()).second;
}

void JsonValue::PushBack(JsonValue item)
{
    if (IsNull())
        value_ = Array();
    AsArray().push_back(std::move(item));
}

// The variant compares the held type first, so integer 3 and double 3.0 differ.
bool JsonValue::operator==(const JsonValue& other) const { return value_ == other.value_; }

} // namespace Engine
