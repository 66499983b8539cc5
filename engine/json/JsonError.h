#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace Engine {

/// Malformed JSON text, or a value read as the wrong type. Parse errors carry where the text went
/// wrong; type errors carry no position.
class JsonError : public std::runtime_error {
public:
    static constexpr std::size_t NoPosition = static_cast<std::size_t>(-1);

    /// offset is the 0-based byte where parsing failed; line and column are 1-based (columns in bytes).
    JsonError(const std::string& message, std::size_t offset = NoPosition, std::size_t line = 0, std::size_t column = 0);

    std::size_t Offset() const { return offset_; }
    std::size_t Line() const { return line_; }
    std::size_t Column() const { return column_; }

private:
    std::size_t offset_;
    std::size_t line_;
    std::size_t column_;
};

} // namespace Engine
