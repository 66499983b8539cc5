#pragma once

#include "engine/content/Resources.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>

namespace TestSupport {

/// A content root in a fresh temporary directory, made from (relative path, file text) pairs and set as
/// the current content root for the object's lifetime.
class TempContent {
public:
    explicit TempContent(const std::map<std::string, std::string>& files)
    {
        std::random_device random;
        _root = std::filesystem::temp_directory_path() /
                ("spirel-content-" + std::to_string(random()) + "-" + std::to_string(random()));
        for (const auto& [path, text] : files) {
            Write(path, text);
        }
        _previous = Engine::Resources::ContentRoot();
        Engine::Resources::SetContentRoot(_root);
        Engine::Resources::ClearCache();
    }
    ~TempContent()
    {
        Engine::Resources::ClearCache();
        Engine::Resources::SetContentRoot(_previous);
        std::error_code ignored;
        std::filesystem::remove_all(_root, ignored);
    }
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

    void Write(const std::string& path, const std::string& text)
    {
        std::filesystem::path file = _root / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    const std::filesystem::path& Root() const { return _root; }

private:
    std::filesystem::path _root;
    std::filesystem::path _previous;
};

} // namespace TestSupport
