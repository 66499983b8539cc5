/*
 * Turns JSON text into a tree of values the rest of the engine can walk without knowing the
 * parser, and turns such values back into short text for messages. Parsing runs the JSON library
 * with a depth limit, then copies its result node by node into the tree. The library's own
 * exceptions are caught here and rethrown as ContentError with the file's name, so callers have
 * one kind of error to handle for bad JSON.
 */
#include "engine/content/ContentValue.h"

#include "engine/content/ContentError.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <limits>

namespace Engine {
namespace {

// Recurses once per nesting level, so it relies on the depth limit that Parse applies before
// calling it.
ContentValue Convert(const nlohmann::ordered_json& json)
{
    using Type = nlohmann::ordered_json::value_t;
    switch (json.type()) {
    case Type::null:
    case Type::discarded:
        return ContentValue();
    case Type::boolean:
        return ContentValue(json.get<bool>());
    case Type::number_integer:
        return ContentValue(json.get<std::int64_t>());
    // The parser gives non-negative whole numbers this type, so a plain 5 comes through here and
    // ends up as a signed integer like -5 does.
    case Type::number_unsigned: {
        auto value = json.get<std::uint64_t>();
        // Past int64 nobody meant an integer field; keep the magnitude so the range check reports it.
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return ContentValue(static_cast<double>(value));
        }
        return ContentValue(static_cast<std::int64_t>(value));
    }
    case Type::number_float:
        return ContentValue(json.get<double>());
    case Type::string:
        return ContentValue(json.get<std::string>());
    case Type::array: {
        ContentValue::Array items;
        items.reserve(json.size());
        for (const auto& item : json) {
            items.push_back(Convert(item));
        }
        return ContentValue(std::move(items));
    }
    case Type::object: {
        ContentValue::Object members;
        members.reserve(json.size());
        for (const auto& [key, value] : json.items()) {
            members.emplace_back(key, Convert(value));
        }
        return ContentValue(std::move(members));
    }
    case Type::binary:
        break;
    }
    return ContentValue();
}

// The parser reports a byte offset; authors want the line and column of it.
std::string Where(std::string_view text, std::size_t byte)
{
    byte = std::min(byte, text.size());
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i + 1 < byte; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Keeps the parser's own explanation without its "[json.exception...] parse error at ..." preamble.
std::string Explanation(const std::string& what)
{
    // Without that phrase, what follows the last ": " is taken, or the whole message if there is
    // none.
    std::size_t at = what.find("syntax error");
    if (at == std::string::npos) {
        at = what.rfind(": ");
        return at == std::string::npos ? what : what.substr(at + 2);
    }
    return what.substr(at);
}

void WriteString(std::string& out, const std::string& text)
{
    out += '"';
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    out += '"';
}

} // namespace

ContentValue ContentValue::Parse(std::string_view text, const std::string& file)
{
    // Refused while parsing, before the tree is walked: every reader of the tree recurses.
    const auto limitDepth = [&](int depth, nlohmann::ordered_json::parse_event_t event, nlohmann::ordered_json&) {
        // The outermost container opens at depth 0.
        using Event = nlohmann::ordered_json::parse_event_t;
        // With the outermost container at 0, depth 255 is the 256th level and still passes.
        // ContentError is no JSON exception, so neither catch below rewords it.
        if ((event == Event::object_start || event == Event::array_start) && depth >= MaximumDepth) {
            throw ContentError(file, "", "", "nested deeper than " + std::to_string(MaximumDepth) + " levels");
        }
        return true;
    };
    try {
        // parse_error derives from the library's exception class, so its handler has to come first
        // or the line and column would be lost.
        return Convert(nlohmann::ordered_json::parse(text.begin(), text.end(), limitDepth));
    } catch (const nlohmann::json::parse_error& e) {
        throw ContentError(file, "", "", "broken JSON at " + Where(text, e.byte) + ": " + Explanation(e.what()));
    } catch (const nlohmann::json::exception& e) {
        // A number too large for a double, say: still the file's fault.
        std::string what = e.what();
        what = what.substr(what.find("] ") == std::string::npos ? 0 : what.find("] ") + 2);
        throw ContentError(file, "", "", "broken JSON: " + (what.size() > 80 ? what.substr(0, 80) + "..." : what));
    }
}

// Integers are widened, so those beyond 2^53 may be rounded. A kind that is not a number throws
// std::bad_variant_access.
double ContentValue::AsNumber() const
{
    if (IsInteger()) {
        return static_cast<double>(AsInteger());
    }
    return std::get<double>(_value);
}

// A linear search in file order. The pointer leads into this value's own members and lives no
// longer than they do.
const ContentValue* ContentValue::Find(std::string_view key) const
{
    if (!IsObject()) {
        return nullptr;
    }
    for (const auto& [name, value] : Members()) {
        if (name == key) {
            return &value;
        }
    }
    return nullptr;
}

void ContentValue::Write(std::string& out) const
{
    // The kind is the variant's index cast to Kind, so the enumerators and the variant's
    // alternatives must stay in the same order.
    switch (GetKind()) {
    case Kind::Null:
        out += "null";
        break;
    case Kind::Bool:
        out += AsBool() ? "true" : "false";
        break;
    case Kind::Integer:
        out += std::to_string(AsInteger());
        break;
    case Kind::Float: {
        char buffer[32];
        // Nine significant digits tell any two floats apart. 5.0 prints as "5" and gains ".0"
        // below, while 1e20 prints as "1e+20" and stays; the n in the search set spares "inf" and
        // "nan".
        std::snprintf(buffer, sizeof buffer, "%.9g", AsNumber());
        std::string text = buffer;
        // "got 5.0" for an int field must not read as "got 5".
        if (text.find_first_of(".eEn") == std::string::npos) {
            text += ".0";
        }
        out += text;
        break;
    }
    case Kind::String:
        WriteString(out, AsString());
        break;
    case Kind::Array: {
        out += '[';
        bool first = true;
        for (const auto& item : Items()) {
            out += first ? "" : ",";
            first = false;
            item.Write(out);
        }
        out += ']';
        break;
    }
    case Kind::Object: {
        out += '{';
        bool first = true;
        for (const auto& [key, value] : Members()) {
            out += first ? "" : ",";
            first = false;
            WriteString(out, key);
            out += ':';
            value.Write(out);
        }
        out += '}';
        break;
    }
    }
}

std::string ContentValue::Describe(std::size_t maxLength) const
{
    std::string text;
    Write(text);
    // The limit counts bytes and the dots come on top, so the default 40 gives up to 43.
    if (text.size() > maxLength) {
        text.resize(maxLength);
        text += "...";
    }
    return text;
}

} // namespace Engine
