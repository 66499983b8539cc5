/*
 * Converts between JsonValue and JSON text, with the library doing the lexing and the printing.
 * Writing first copies the value into a library tree and dumps that. Reading runs the library's
 * event parser, and Builder assembles the JsonValue as the events arrive. An event handler that
 * returns false stops the parse, after which FromJson works out the position and throws JsonError.
 */
#include "engine/json/JsonSerializer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

namespace Engine {
namespace {

using Ordered = nlohmann::ordered_json;

// Recurses once per level of nesting, copying the value whole.
Ordered ToLibrary(const JsonValue& value)
{
    switch (value.GetType()) {
    case JsonValue::Type::Null: return nullptr;
    case JsonValue::Type::Bool: return value.AsBool();
    case JsonValue::Type::Int: return value.AsInt();
    case JsonValue::Type::Double: return value.AsDouble();
    case JsonValue::Type::String: return value.AsString();
    case JsonValue::Type::Array: {
        Ordered array = Ordered::array();
        for (const JsonValue& item : value.AsArray())
            array.push_back(ToLibrary(item));
        return array;
    }
    case JsonValue::Type::Object: {
        // The ordered type keeps members in the order they are inserted, so the output follows the
        // order of AsObject.
        Ordered object = Ordered::object();
        for (const auto& [key, member] : value.AsObject())
            object[key] = ToLibrary(member);
        return object;
    }
    }
    return nullptr;
}

std::pair<std::size_t, std::size_t> LineAndColumn(std::string_view text, std::size_t offset)
{
    const std::string_view before = text.substr(0, offset);
    const std::size_t lastNewline = before.rfind('\n');
    const auto line = static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n')) + 1;
    const std::size_t column = lastNewline == std::string_view::npos ? offset + 1 : offset - lastNewline;
    return {line, column};
}

[[noreturn]] void Fail(std::string_view text, std::size_t offset, const std::string& message)
{
    // Keeps the reported position within the text or just at its end.
    offset = std::min(offset, text.size());
    const auto [line, column] = LineAndColumn(text, offset);
    throw JsonError(message, offset, line, column);
}

// Where the first bracket beyond the depth limit opens, for the error; strings are skipped.
std::size_t DepthOverflowOffset(std::string_view text)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The character after a backslash is passed over, so an escaped quote does not end the
            // string.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Counts the bracket before comparing, which matches Builder::Open: exactly
            // MaximumDepth open containers are allowed and the next one is the culprit.
            if (++depth > JsonSerializer::MaximumDepth)
                return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return text.size();
}

// Builds JsonValue straight from the parser's events: no intermediate library tree, and integers,
// unsigned integers and doubles arrive already told apart.
class Builder {
public:
    using Json = nlohmann::json;

    JsonValue root;
    std::string error;
    std::size_t errorPosition = 0;
    // Tells a stop made by Open from a syntax error, since parse_error is not what ended the parse
    // then and error stays empty.
    bool tooDeep = false;

    bool null() { return Place(JsonValue()); }
    bool boolean(bool value) { return Place(value); }
    bool number_integer(Json::number_integer_t value) { return Place(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return Place(value); }
    bool number_float(Json::number_float_t value, const Json::string_t&) { return Place(value); }
    bool string(Json::string_t& value) { return Place(std::move(value)); }
    bool binary(Json::binary_t&) { return false; } // never produced by JSON text
    bool start_object(std::size_t) { return Open(JsonValue::Object()); }
    bool start_array(std::size_t) { return Open(JsonValue::Array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(Json::string_t& name)
    {
        // Put uses the name before a nested object can overwrite it: in {"a":{"b":1}} the inner
        // object is stored under a before b arrives.
        key_ = std::move(name);
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e)
    {
        // The library's text leads with its own tag and position; keep only the reason.
        error = e.what();
        if (const std::size_t colon = error.find(": "); colon != std::string::npos)
            error.erase(0, colon + 2);
        // position counts bytes read, the offending one included.
        errorPosition = position > 0 ? position - 1 : 0;
        return false;
    }

private:
    // Stores the value where the parse stands: as the root, at the end of the open array, or under
    // the last key of the open object. Returns its address in the tree, which Open keeps so that
    // children are added in place.
    JsonValue* Put(JsonValue value)
    {
        if (open_.empty()) {
            root = std::move(value);
            return &root;
        }
        JsonValue& parent = *open_.back();
        if (parent.GetType() == JsonValue::Type::Array) {
            JsonValue::Array& items = parent.AsArray();
            items.push_back(std::move(value));
            return &items.back();
        }
        JsonValue& slot = parent[key_];
        slot = std::move(value);
        return &slot;
    }
    // Put does not return null, so a scalar always lets the parse go on.
    bool Place(JsonValue value) { return Put(std::move(value)) != nullptr; }
    bool Open(JsonValue container)
    {
        // Checked before the container is stored, so the nesting of the tree stays within the
        // limit.
        if (open_.size() >= static_cast<std::size_t>(JsonSerializer::MaximumDepth)) {
            tooDeep = true;
            return false;
        }
        // Children only ever go into the innermost open container, so pointers to outer ones stay valid.
        open_.push_back(Put(std::move(container)));
        return true;
    }
    bool Close()
    {
        // The container already sits in its parent, so only the pointer to it is dropped.
        open_.pop_back();
        return true;
    }

    // Pointers into the tree under root, innermost last; they own nothing.
    std::vector<JsonValue*> open_;
    std::string key_;
};

} // namespace

std::string JsonSerializer::ToJson(const JsonValue& value, int indent)
{
    // Non-ASCII text is written as UTF-8 rather than escaped, and invalid UTF-8 is replaced with
    // U+FFFD instead of throwing. A negative indent gives a single line.
    return ToLibrary(value).dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

JsonValue JsonSerializer::FromJson(std::string_view text)
{
    Builder builder;
    // Also fails when anything but whitespace follows the value.
    if (nlohmann::json::sax_parse(text.begin(), text.end(), &builder))
        return std::move(builder.root);
    // Tested first, because a depth stop leaves no message or position in the builder; the offset
    // is found by scanning the text again.
    if (builder.tooDeep)
        Fail(text, DepthOverflowOffset(text), "nested deeper than " + std::to_string(MaximumDepth) + " levels");
    // Fail does not return, so no value is needed after it.
    Fail(text, builder.errorPosition, builder.error);
}

} // namespace Engine
