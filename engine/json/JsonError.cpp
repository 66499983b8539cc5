/*
 * Builds the exception's text, with the position added when there is one, and keeps the numbers
 * for the getters.
 */
#include "engine/json/JsonError.h"

namespace Engine {
namespace {

std::string WithPosition(const std::string& message, std::size_t offset, std::size_t line, std::size_t column)
{
    if (offset == JsonError::NoPosition)
        return message;
    return message + " (line " + std::to_string(line) + ", column " + std::to_string(column) + ", byte " +
           std::to_string(offset) + ")";
}

} // namespace

JsonError::JsonError(const std::string& message, std::size_t offset, std::size_t line, std::size_t column)
    : std::runtime_error(WithPosition(message, offset, line, column)), offset_(offset), line_(line), column_(column)
{
}

} // namespace Engine
