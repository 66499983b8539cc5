#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Engine {

/// One value of a parsed content file. The parser stays inside the platform's sources; everything
/// else walks this tree. Object members keep the order they have in the file.
class ContentValue {
public:
    using Array = std::vector<ContentValue>;
    using Member = std::pair<std::string, ContentValue>;
    using Object = std::vector<Member>;

    enum class Kind { Null, Bool, Integer, Float, String, Array, Object };

    ContentValue() = default;
    explicit ContentValue(bool value) : _value(value) {}
    explicit ContentValue(std::int64_t value) : _value(value) {}
    explicit ContentValue(double value) : _value(value) {}
    explicit ContentValue(std::string value) : _value(std::move(value)) {}
    explicit ContentValue(Array value) : _value(std::move(value)) {}
    explicit ContentValue(Object value) : _value(std::move(value)) {}

    /// Arrays and objects nested deeper than this are refused, so a hostile file cannot exhaust the stack.
    static constexpr int MaximumDepth = 256;

    /// Parses JSON text. A syntax error throws ContentError naming `file`, the line and the column;
    /// numbers past a double and nesting deeper than MaximumDepth are ContentErrors too.
    static ContentValue Parse(std::string_view text, const std::string& file);

    Kind GetKind() const { return static_cast<Kind>(_value.index()); }
    bool IsNull() const { return GetKind() == Kind::Null; }
    bool IsBool() const { return GetKind() == Kind::Bool; }
    bool IsInteger() const { return GetKind() == Kind::Integer; }
    /// An integer or a float.
    bool IsNumber() const { return IsInteger() || GetKind() == Kind::Float; }
    bool IsString() const { return GetKind() == Kind::String; }
    bool IsArray() const { return GetKind() == Kind::Array; }
    bool IsObject() const { return GetKind() == Kind::Object; }

    // Only valid for the matching kind.
    bool AsBool() const { return std::get<bool>(_value); }
    std::int64_t AsInteger() const { return std::get<std::int64_t>(_value); }
    double AsNumber() const;
    const std::string& AsString() const { return std::get<std::string>(_value); }
    const Array& Items() const { return std::get<Array>(_value); }
    const Object& Members() const { return std::get<Object>(_value); }

    /// Member by key, or null (also when this is not an object).
    const ContentValue* Find(std::string_view key) const;

    /// Compact JSON text, cut short with "..." past `maxLength` characters: for error messages.
    std::string Describe(std::size_t maxLength = 40) const;

private:
    void Write(std::string& out) const;

    std::variant<std::monostate, bool, std::int64_t, double, std::string, Array, Object> _value;
};

} // namespace Engine
