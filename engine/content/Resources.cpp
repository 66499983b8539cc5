/*
 * Finds, reads and checks content files and keeps the resulting assets shared. A load turns the
 * path asked for into a file name through FoundFile, looks that name up among the finished assets,
 * then among the loads under way, and only then parses the file. A new asset stands in an
 * in-progress map while content code runs for it, and moves to the finished map once that
 * succeeds; a failure takes it out again. This state sits in one process-wide Cache, keyed by file
 * names relative to the content root.
 */
#include "engine/content/Resources.h"

#include "engine/content/ContentError.h"
#include "engine/content/FieldReader.h"
#include "engine/content/TreeBuilder.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <system_error>

#ifndef SPIREL_DEFAULT_CONTENT_DIR
// Used when the build defines no folder of its own; being relative, it is resolved against the
// working directory.
#define SPIREL_DEFAULT_CONTENT_DIR "content"
#endif

namespace Engine {
namespace {

namespace fs = std::filesystem;

struct Cache {
    // Empty until SetContentRoot or the first ContentRoot call fills it; ClearCache leaves it
    // alone.
    std::optional<fs::path> root;
    std::map<std::string, std::shared_ptr<ObjectTemplate>> templates;
    std::map<std::string, std::shared_ptr<SettingsAsset>> settings;
    // Files whose load is under way: an asset reached again through its own references gets the instance
    // being built instead of starting over; a template so reached is a cycle.
    std::map<std::string, std::shared_ptr<ObjectTemplate>> templatesInProgress;
    std::map<std::string, std::shared_ptr<SettingsAsset>> settingsInProgress;
    // The templates under way, outermost first, for the message of a cycle.
    std::vector<std::string> templateOrder;
    // Where a name was found, by folder and name: content does not change while the game runs, and
    // every ring a pool instantiates loads its material by name again.
    // Keyed folder, then name, so a lookup takes the caller's texts as they are, building no key.
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> found;
};

Cache& TheCache()
{
    static Cache cache;
    return cache;
}

bool EndsWith(const std::string& text, std::string_view suffix)
{
    // The size test comes first because the subtraction is unsigned and would wrap for a text
    // shorter than the suffix.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Erases the entries whose asset only the map still holds and tells whether there were any, so
// UnloadUnused knows if another round can free more.
template <class Map>
bool DropUnused(Map& map)
{
    bool dropped = false;
    for (auto it = map.begin(); it != map.end();) {
        // A count of 1 is the map's own pointer.
        if (it->second.use_count() == 1) {
            it = map.erase(it);
            dropped = true;
        } else {
            ++it;
        }
    }
    return dropped;
}

} // namespace

void Resources::SetContentRoot(const std::filesystem::path& root)
{
    ClearCache();
    TheCache().root = root;
}

std::filesystem::path Resources::ContentRoot()
{
    Cache& cache = TheCache();
    // Settled once: a change to the environment variable after the first call has no effect. A
    // variable set to an empty text counts as unset.
    if (!cache.root) {
        const char* fromEnvironment = std::getenv("SPIREL_CONTENT_DIR");
        cache.root = (fromEnvironment && *fromEnvironment) ? fs::path(fromEnvironment) : fs::path(SPIREL_DEFAULT_CONTENT_DIR);
    }
    return *cache.root;
}

void Resources::RequireContentRoot()
{
    const fs::path root = ContentRoot();
    std::error_code error;
    if (!fs::is_directory(root, error)) {
        throw ContentError("", "", "", "content root \"" + root.string() + "\" is missing or not a directory");
    }
    // Opening the folder is the test here: is_directory can succeed on a folder whose entries may
    // not be listed.
    fs::directory_iterator probe(root, error);
    if (error) {
        throw ContentError("", "", "", "content root \"" + root.string() + "\" cannot be read: " + error.message());
    }
}

std::string Resources::FindFile(const std::string& path, const std::string& folder)
{
    // Returns a copy, so the caller's text outlives a ClearCache, unlike the reference FoundFile
    // gives.
    return FoundFile(path, folder);
}

const std::string& Resources::FoundFile(std::string_view path, std::string_view folder)
{
    // Gives a miss something lasting to refer to.
    static const std::string none;
    Cache& cache = TheCache();
    auto inFolder = cache.found.find(folder);
    if (inFolder != cache.found.end()) {
        if (auto it = inFolder->second.find(path); it != inFolder->second.end()) {
            return it->second;
        }
    }
    std::string file = FindFileOnDisk(std::string(path), std::string(folder));
    // A miss is not remembered, so a file that appears later is found by the next call.
    if (file.empty()) {
        return none;
    }
    if (inFolder == cache.found.end()) {
        inFolder = cache.found.emplace(std::string(folder), std::map<std::string, std::string, std::less<>>{}).first;
    }
    // Map nodes stay in place when others are added, so references handed out earlier remain
    // valid.
    return inFolder->second.emplace(std::string(path), std::move(file)).first->second;
}

std::string Resources::FindFileOnDisk(const std::string& path, const std::string& folder)
{
    RequireContentRoot();
    const fs::path root = ContentRoot();
    // With the folder "templates", "Ring" is tried as "Ring.json" and then as
    // "templates/Ring.json"; "templates/Ring.json" already matches at the first try. Both
    // spellings end in the same file name and so share one cached asset.
    std::string relative = EndsWith(path, ".json") ? path : path + ".json";
    // A leading slash would make the path absolute, and joining an absolute path to the root
    // discards the root.
    while (!relative.empty() && relative.front() == '/') {
        relative.erase(0, 1);
    }
    for (const fs::path& candidate : {fs::path(relative), fs::path(folder) / relative}) {
        std::error_code error;
        // Folds "a/../b.json" into "b.json", so different spellings of one file do not become
        // separate cache keys.
        fs::path normal = candidate.lexically_normal();
        if (fs::is_regular_file(root / normal, error)) {
            return normal.generic_string();
        }
    }
    return {};
}

std::string Resources::ReadText(const std::string& file)
{
    // Binary mode keeps the bytes as they are on disk, with no line-ending translation on Windows.
    std::ifstream stream(ContentRoot() / file, std::ios::binary);
    if (!stream) {
        std::error_code error;
        const bool exists = fs::exists(ContentRoot() / file, error);
        throw ContentError(file, "", "", exists ? "cannot read the file" : "no such file");
    }
    std::error_code sizeError;
    const std::uintmax_t size = fs::file_size(ContentRoot() / file, sizeError);
    // Checked before reading, so an oversized file is never pulled into memory. The limit is 4 *
    // 1024 * 1024 = 4194304 bytes, and a file of exactly that size passes. When the size cannot be
    // found out, the read goes ahead without the limit.
    if (!sizeError && size > MaxFileBytes) {
        throw ContentError(file, "", "", "is " + std::to_string(size) + " bytes; a content file holds at most " +
                                             std::to_string(MaxFileBytes));
    }
    std::ostringstream text;
    text << stream.rdbuf();
    if (stream.bad()) {
        throw ContentError(file, "", "", "cannot read the file");
    }
    return text.str();
}

// Returns null only for a name without a file; a file that is there but does not parse or build
// throws. A first load proves the template by building it in a trial scene, and that build can
// come back here for the templates it refers to.
std::shared_ptr<ObjectTemplate> Resources::LoadTemplate(const std::string& path)
{
    const std::string& found = FoundFile(path, "templates");
    if (found.empty()) {
        return nullptr;
    }
    Cache& cache = TheCache();
    if (auto it = cache.templates.find(found); it != cache.templates.end()) {
        return it->second;
    }
    if (cache.templatesInProgress.count(found) != 0) {
        // Reached again through its own fields (a pool of itself) or through others': every copy would
        // make another copy when it wakes, without end. The caller names where the reference stands.
        std::string chain;
        // If A needs B and B needs A, the order holds A and B when A is asked for again, and the
        // message reads "template cycle: A > B > A", with the full file names.
        for (const std::string& outer : cache.templateOrder) {
            chain += outer + " > ";
        }
        throw ContentError("", "", "", "template cycle: " + chain + found);
    }
    // A first load: a copy of the name, as checking the template runs content code.
    const std::string file = found;
    ContentValue root = ContentValue::Parse(ReadText(file), file);
    if (!root.IsObject()) {
        throw ContentError(file, "", "", FieldReader::Expected("an object entry", root));
    }
    auto objectTemplate = std::make_shared<ObjectTemplate>(file, std::move(root));
    // Entered before the trial build, so that a load of the same file from inside it is recognised
    // as a cycle instead of recursing.
    cache.templatesInProgress[file] = objectTemplate;
    cache.templateOrder.push_back(file);
    try {
        TreeBuilder::TrialBuild("<check " + file + ">", [&](TreeBuilder& builder, Scene& scene) {
            builder.BuildTemplate(*objectTemplate, nullptr, &scene);
        });
    } catch (...) {
        TheCache().templatesInProgress.erase(file);
        // Nested loads have already taken their own names off, by success or by failure, so the
        // last one is this file.
        TheCache().templateOrder.pop_back();
        throw;
    }
    cache.templatesInProgress.erase(file);
    cache.templateOrder.pop_back();
    // Shared only now that the trial build has passed: a template that fails is parsed and tried
    // afresh at the next load.
    cache.templates[file] = objectTemplate;
    return objectTemplate;
}

// Works like LoadTemplate, with one difference: an asset met again while its fields are being read
// is returned as it stands, so settings may refer to each other in a circle. Whoever gets it that
// way can hold it, but its fields may not be filled in yet.
std::shared_ptr<SettingsAsset> Resources::LoadSettings(const std::string& path, const std::string& wantedName,
                                                       bool (*fits)(const SettingsAsset&))
{
    const std::string& found = FoundFile(path, "settings");
    if (found.empty()) {
        return nullptr;
    }
    // Run on cached and half-read assets too, as the caches are keyed by file and not by type: a
    // file loaded as one type may later be asked for as another. A null `fits` accepts any type.
    auto check = [&](const std::shared_ptr<SettingsAsset>& asset, const std::string& file) {
        if (fits && !fits(*asset)) {
            std::string held = SettingsRegistry::NameOf(*asset);
            throw ContentError(file, "", "type",
                               "holds a " + held + ", not " + (wantedName.empty() ? "the type asked for" : "a " + wantedName));
        }
        return asset;
    };
    Cache& cache = TheCache();
    if (auto it = cache.settings.find(found); it != cache.settings.end()) {
        return check(it->second, found);
    }
    if (auto it = cache.settingsInProgress.find(found); it != cache.settingsInProgress.end()) {
        return check(it->second, found);
    }

    // A first load: a copy of the name, as reading the asset runs content code.
    const std::string file = found;
    const ContentValue document = ContentValue::Parse(ReadText(file), file);
    if (!document.IsObject()) {
        throw ContentError(file, "", "", FieldReader::Expected("an object {\"type\": ...}", document));
    }
    const ContentValue* type = document.Find("type");
    if (!type) {
        throw ContentError(file, "", "type", "missing");
    }
    if (!type->IsString()) {
        throw ContentError(file, "", "type", FieldReader::Expected("a type name", *type));
    }
    std::shared_ptr<SettingsAsset> asset = SettingsRegistry::Create(type->AsString());
    if (!asset) {
        throw ContentError(file, "", "type", "unknown settings type " + ContentError::Quoted(type->AsString()));
    }
    // Rejects the wrong type before the asset reads its fields or enters either map.
    check(asset, file);

    cache.settingsInProgress[file] = asset;
    try {
        FieldReader reader(document, FieldReader::Site{file, "", type->AsString()}, {"type"});
        asset->Fields(reader);
        reader.Finish();
    } catch (...) {
        // Without this, the next load would be handed the asset whose reading failed.
        TheCache().settingsInProgress.erase(file);
        throw;
    }
    cache.settingsInProgress.erase(file);
    cache.settings[file] = asset;
    return asset;
}

// Loads each template listed, which on a first load includes its trial build, so one that does not
// build makes the whole call throw.
std::vector<std::shared_ptr<ObjectTemplate>> Resources::LoadAllTemplatesMatching(bool (*matches)(const Component&))
{
    RequireContentRoot();
    const Listing listing = ListFiles("templates");
    for (const ContentError& problem : listing.problems) {
        // A template that cannot be read may be the one asked for; any other entry is only noted.
        if (EndsWith(problem.File(), ".json") || problem.File() == "templates") {
            throw problem;
        }
        Log::Warning(problem.what());
    }

    std::vector<std::shared_ptr<ObjectTemplate>> found;
    for (const std::string& file : listing.files) {
        std::shared_ptr<ObjectTemplate> objectTemplate = LoadTemplate(file);
        // The file can have gone since the folder was listed.
        if (!objectTemplate) {
            continue;
        }
        // A fresh, unattached instance answers "does this type implement T" without touching the world.
        for (const std::string& typeName : objectTemplate->RootComponentTypes()) {
            std::unique_ptr<Component> probe = ComponentRegistry::Create(typeName);
            // No instance comes back for a type name the registry does not know; such a name is
            // passed over.
            if (probe && matches(*probe)) {
                found.push_back(objectTemplate);
                // One match is enough, so a template with several fitting components is returned
                // once.
                break;
            }
        }
    }
    return found;
}

Resources::Listing Resources::ListFiles(const std::string& folder)
{
    Listing listing;
    const fs::path root = ContentRoot();
    // Deep enough for any layout; a bound all the same, as the walk recurses.
    constexpr int MaxDepth = 32;
    // Takes itself as the first argument because a lambda cannot call itself by name.
    const auto walk = [&](const auto& self, const fs::path& relative, int depth) -> void {
        std::error_code error;
        fs::directory_iterator it(root / relative, error);
        const auto note = [&](const fs::path& entry, const std::string& problem) {
            listing.problems.emplace_back(entry.generic_string(), "", "", problem);
        };
        if (error) {
            // A folder asked for that is not there holds nothing.
            if (depth > 0 || error != std::errc::no_such_file_or_directory) {
                note(relative.empty() ? root : relative, "cannot be read: " + error.message());
            }
            return;
        }
        // A failed increment turns the iterator into the end, so the loop stops and the check
        // after it reports the error.
        for (; it != fs::directory_iterator(); it.increment(error)) {
            // Built from the relative folder, so the names match the ones the caches use.
            const fs::path entry = relative / it->path().filename();
            std::error_code status;
            const bool isLink = it->is_symlink(status);
            // Follows a link, while is_symlink looks at the entry itself: a link to a .json file
            // is listed like the file.
            const fs::file_status target = it->status(status);
            if (status) {
                note(entry, std::string(isLink ? "a link that cannot be followed: " : "cannot be read: ") +
                                status.message());
                continue;
            }
            if (fs::is_directory(target)) {
                // A link back to a parent folder would have the same files listed again at each
                // level.
                if (isLink) {
                    continue;
                }
                // The folder asked for has depth 0. Folders down to depth 32 are walked; one below
                // that is noted as a problem and skipped.
                if (depth >= MaxDepth) {
                    note(entry, "folders nest more than " + std::to_string(MaxDepth) + " deep");
                    continue;
                }
                self(self, entry, depth + 1);
            } else if (fs::is_regular_file(target) && entry.extension() == ".json") {
                listing.files.push_back(entry.generic_string());
            }
        }
        if (error) {
            note(relative, "cannot be read: " + error.message());
        }
    };
    walk(walk, fs::path(folder), 0);
    // The file system gives entries in no set order; sorting makes the result the same on each
    // machine.
    std::sort(listing.files.begin(), listing.files.end());
    return listing;
}

void Resources::UnloadUnused()
{
    Cache& cache = TheCache();
    // An asset may hold others; keep going until nothing more falls out of either cache.
    for (bool dropped = true; dropped;) {
        // A template dropped in this round may have held the last outside pointer to a settings
        // asset, which the next round then drops.
        dropped = DropUnused(cache.settings);
        // The call stands left of the ||, so templates are swept even when a settings asset was
        // already dropped.
        dropped = DropUnused(cache.templates) || dropped;
    }
}

void Resources::ClearCache()
{
    // The in-progress maps and templateOrder are kept: a load under way still erases its entry and
    // pops its name when it ends.
    Cache& cache = TheCache();
    cache.templates.clear();
    cache.settings.clear();
    cache.found.clear();
}

} // namespace Engine
