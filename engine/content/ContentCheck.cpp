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

void AddOnce(std::vector<std::string>& errors, const std::string& error)
{
    if (std::find(errors.begin(), errors.end(), error) == errors.end()) {
        errors.push_back(error);
    }
}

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
    const Resources::Listing listing = Resources::ListFiles("");
    for (const ContentError& problem : listing.problems) {
        AddOnce(errors, problem.what());
    }
    // A root with nothing in it is a wrong path, not content that passes.
    if (listing.files.empty() && listing.problems.empty()) {
        errors.push_back(ContentError("", "", "", "content root \"" + root.string() + "\" holds no content files").what());
    }

    // One world for every trial build, so a check without a running game does not make one per file.
    std::optional<World> temporary;
    if (!World::Exists()) {
        temporary.emplace();
    }
    for (const std::string& file : listing.files) {
        // A broken template is met again by every file that uses it: it is told once.
        try {
            CheckFile(file);
        } catch (const ContentError& e) {
            AddOnce(errors, e.what());
        } catch (const std::exception& e) {
            AddOnce(errors, ContentError(file, "", "", ContentError::Describe(e)).what());
        }
    }
    return errors;
}

} // namespace Engine
