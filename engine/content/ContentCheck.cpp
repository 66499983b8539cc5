#include "engine/content/ContentCheck.h"

#include "engine/content/ContentError.h"
#include "engine/content/ContentValue.h"
#include "engine/content/Resources.h"
#include "engine/content/TreeBuilder.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <optional>

namespace Engine {
namespace {

namespace fs = std::filesystem;

bool StartsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

void CheckFile(const std::string& file)
{
    if (StartsWith(file, "scenes/")) {
        const ContentValue document = ContentValue::Parse(Resources::ReadText(file), file);
        TreeBuilder::TrialBuild("<check " + file + ">", [&](TreeBuilder& builder, Scene& scene) {
            builder.BuildScene(document, file, scene);
        });
    } else if (StartsWith(file, "templates/")) {
        Resources::LoadTemplate(file);
    } else {
        Resources::LoadSettings(file, "", nullptr);
    }
}

} // namespace

std::vector<std::string> CheckAllContent()
{
    std::vector<std::string> errors;
    try {
        Resources::RequireContentRoot();
    } catch (const ContentError& e) {
        errors.push_back(e.what());
        return errors;
    }

    const fs::path root = Resources::ContentRoot();
    std::vector<std::string> files;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        if (it->is_regular_file() && it->path().extension() == ".json") {
            files.push_back(it->path().lexically_relative(root).generic_string());
        }
    }
    if (error) {
        errors.push_back(ContentError("", "", "", "cannot walk content root \"" + root.string() + "\": " +
                                                      error.message())
                             .what());
    }
    std::sort(files.begin(), files.end());
    // A root with nothing in it is a wrong path, not content that passes.
    if (files.empty() && !error) {
        errors.push_back(ContentError("", "", "", "content root \"" + root.string() + "\" holds no content files").what());
    }

    // One world for every trial build, so a check without a running game does not make one per file.
    std::optional<World> temporary;
    if (!World::Exists()) {
        temporary.emplace();
    }
    for (const std::string& file : files) {
        try {
            CheckFile(file);
        } catch (const ContentError& e) {
            errors.push_back(e.what());
        } catch (const std::exception& e) {
            errors.push_back(ContentError(file, "", "", e.what()).what());
        }
    }
    return errors;
}

} // namespace Engine
