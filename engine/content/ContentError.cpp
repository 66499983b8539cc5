#include "engine/content/ContentError.h"

#include <new>

namespace Engine {
namespace {

// Long enough for any name the game's own content uses, short enough to keep a message on one line.
constexpr std::size_t MaxQuoted = 80;
// An object path or a field name built from names in the file.
constexpr std::size_t MaxPiece = 200;

std::string Cut(std::string_view text, std::size_t length)
{
    if (text.size() <= length) {
        return std::string(text);
    }
    return std::string(text.substr(0, length)) + "...";
}

} // namespace

ContentError::ContentError(std::string file, std::string objectPath, std::string field, std::string problem)
    : std::runtime_error(Format(file, objectPath, field, problem)), _file(std::move(file)),
      _objectPath(std::move(objectPath)), _field(std::move(field)), _problem(std::move(problem))
{
}

std::string ContentError::Quoted(std::string_view text) { return "\"" + Cut(text, MaxQuoted) + "\""; }

std::string ContentError::Describe(const std::exception& e)
{
    if (dynamic_cast<const std::bad_alloc*>(&e)) {
        return "ran out of memory: a count or size in the content is far past what the game can hold (" +
               std::string(e.what()) + ")";
    }
    return e.what();
}

std::string ContentError::Format(const std::string& file, const std::string& objectPath, const std::string& field,
                                 const std::string& problem)
{
    std::string text;
    for (const std::string* piece : {&file, &objectPath, &field}) {
        if (!piece->empty()) {
            text += piece == &file ? *piece : Cut(*piece, MaxPiece);
            text += ": ";
        }
    }
    return text + problem;
}

} // namespace Engine
