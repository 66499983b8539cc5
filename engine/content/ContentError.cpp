#include "engine/content/ContentError.h"

namespace Engine {

ContentError::ContentError(std::string file, std::string objectPath, std::string field, std::string problem)
    : std::runtime_error(Format(file, objectPath, field, problem)), _file(std::move(file)),
      _objectPath(std::move(objectPath)), _field(std::move(field)), _problem(std::move(problem))
{
}

std::string ContentError::Format(const std::string& file, const std::string& objectPath, const std::string& field,
                                 const std::string& problem)
{
    std::string text;
    for (const std::string* piece : {&file, &objectPath, &field}) {
        if (!piece->empty()) {
            text += *piece;
            text += ": ";
        }
    }
    return text + problem;
}

} // namespace Engine
