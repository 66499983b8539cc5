#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Engine {

/// One JSON value: null, bool, integer, double, string, array, or object whose keys keep the order
/// they were added or read in. Integers and doubles stay distinct, so 3 and 3.0 round-trip as written.
class JsonValue {
public:
    enum class Type { Null, Bool, Int, Double, String, Array, Object };
    using Array = std::vector<JsonValue>;
    using Member = std::pair<std::string, JsonValue>;
    using Object = std::vector<Member>;

    JsonValue() = default;
    JsonValue(std::nullptr_t) {}
    JsonValue(bool value) : value_(value) {}
    /// Unsigned values above the int64 range become doubles.
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    JsonValue(T value)
    {
        if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(std::int64_t)) {
            if (value > static_cast<T>(std::numeric_limits<std::int64_t>::max())) {
                value_ = static_cast<double>(value);
                return;
            }
        }
        value_ = static_cast<std::int64_t>(value);
    }
    template <std::floating_point T>
    JsonValue(T value) : value_(static_cast<double>(value))
    {
    }
    JsonValue(const char* text) : value_(std::string(text)) {}
    JsonValue(std::string_view text) : value_(std::string(text)) {}
    JsonValue(std::string text) : value_(std::move(text)) {}
    JsonValue(Array items) : value_(std::move(items)) {}
    JsonValue(Object members) : value_(std::move(members)) {}

    Type GetType() const { return static_cast<Type>(value_.index()); }
    bool IsNull() const { return GetType() == Type::Null; }
    bool IsNumber() const { return GetType() == Type::Int || GetType() == Type::Double; }

    // The As functions throw JsonError when the value holds another type.
    bool AsBool() const;
    /// Also accepts a double with an integral value in range (a hand-edited "3.0").
    std::int64_t AsInt() const;
    /// Also accepts an integer.
    double AsDouble() const;
    const std::string& AsString() const;
    const Array& AsArray() const;
    Array& AsArray();
    const Object& AsObject() const;
    Object& AsObject();

    /// The member named key, or null when this is not an object or has no such member.
    const JsonValue* Find(std::string_view key) const;
    /// The member named key, appended as null if missing. A null value becomes an empty object first.
    JsonValue& operator[](std::string_view key);
    /// Appends to an array. A null value becomes an empty array first.
    void PushBack(JsonValue item);

    /// Same type and same contents, object members compared in order.
    bool operator==(const JsonValue& other) const;

private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string, Array, Object> value_;
};

} // namespace Engine
