/*
 * Parses raw bytes as JSON, then checks that the value survives being written and read again,
 * returning the first fault as text.
 */
#include "fuzz/JsonFuzzTarget.h"

#include "engine/json/JsonError.h"
#include "engine/json/JsonSerializer.h"

#include <exception>
#include <string_view>
#include <typeinfo>

namespace Fuzz {

std::string ParseJsonText(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Engine::JsonValue value;
    try {
        value = Engine::JsonSerializer::FromJson(text);
    } catch (const Engine::JsonError&) {
        // Refused bytes end the run as sound, since there is no value to write back.
        return {};
    } catch (const std::exception& e) {
        return std::string("parse escaped as ") + typeid(e).name() + ": " + e.what();
    }
    // A record saved and read back must come back as it was, in both layouts.
    for (int indent : {-1, 2}) {
        std::string written;
        try {
            written = Engine::JsonSerializer::ToJson(value, indent);
            // Values are compared, not texts, so the input's own spacing does not matter.
            if (!(Engine::JsonSerializer::FromJson(written) == value)) {
                return "written text reads back as another value: " + written.substr(0, 200);
            }
        } catch (const std::exception& e) {
            // Lands here whether writing or reading threw; if writing did, the quoted text is
            // empty.
            return "written text does not read back (" + std::string(e.what()) + "): " + written.substr(0, 200);
        }
    }
    return {};
}

} // namespace Fuzz
