#pragma once

// Sets editor fields of a settings asset or component from JSON text, through the content loader's own
// field reader: tests set exactly what a content file would.

#include "engine/content/ContentValue.h"
#include "engine/content/FieldReader.h"

#include <string>

namespace SpirelTest {

template <class T>
void SetFields(T& target, const std::string& json)
{
    const Engine::ContentValue value = Engine::ContentValue::Parse(json, "test");
    Engine::FieldReader reader(value, {"test", "", "test"}, {});
    target.Fields(reader);
    reader.Finish();
}

} // namespace SpirelTest
