#pragma once

#include "engine/json/JsonError.h"
#include "engine/json/JsonValue.h"

#include <string>
#include <string_view>

namespace Engine {

/// JSON text to and from JsonValue, for saved records and content files.
class JsonSerializer {
public:
    JsonSerializer() = delete;

    /// Arrays and objects nested deeper than this are refused, so hostile text cannot exhaust the stack.
    static constexpr int MaximumDepth = 256;

    /// Compact text by default; indent >= 0 pretty-prints with that many spaces per level. Strings are
    /// written as UTF-8, invalid bytes replaced by U+FFFD; NaN and infinities are written as null.
    static std::string ToJson(const JsonValue& value, int indent = -1);
    /// Parses one JSON document (surrounding whitespace allowed). Throws JsonError with the position
    /// on malformed text, trailing garbage or nesting deeper than MaximumDepth. Of repeated keys in
    /// an object the last value wins, in the place of the first.
    static JsonValue FromJson(std::string_view text);
};

} // namespace Engine
