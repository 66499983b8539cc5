#pragma once

#include "core/data/JsonFieldReader.h"
#include "core/data/JsonFieldWriter.h"
#include "engine/content/FieldVisitor.h"
#include "engine/json/JsonValue.h"

#include <string>
#include <string_view>

namespace Nimbra {

/// Turns records into JSON text and back for the preference managers. A record is any type that
/// declares its fields with Fields(FieldVisitor&), as content types do; its JSON form is one object of
/// those fields. A converter chooses the text form; the record walk is the same for every converter.
class IJsonConverter {
public:
    virtual ~IJsonConverter() = default;

    /// One compact JSON object of obj's fields. Throws std::invalid_argument for fields that cannot
    /// be stored (curves, references, assets).
    template <Engine::FieldRecord T>
    std::string Serialize(const T& obj) const
    {
        return ToText(JsonFieldWriter::Write(obj));
    }

    /// A new T, default-constructed, then filled from json. Throws Engine::JsonError on malformed text
    /// or a value of the wrong kind.
    template <Engine::FieldRecord T>
    T Deserialize(std::string_view json) const
    {
        T result{};
        JsonFieldReader::Read(FromText(json), result);
        return result;
    }

    virtual std::string ToText(const Engine::JsonValue& value) const = 0;
    virtual Engine::JsonValue FromText(std::string_view json) const = 0;
};

} // namespace Nimbra
