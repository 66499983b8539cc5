#pragma once

#include <string>
#include <vector>

namespace Engine {

/// Loads every settings asset, template and scene under the content root and returns each problem as a
/// ContentError message (empty when all is well). Scenes and templates are built on trial in a hidden
/// scene: nothing wakes up. Files under scenes/ are scenes, under templates/ templates, and every other
/// .json file is a settings asset.
std::vector<std::string> CheckAllContent();

/// Appends `error` unless the list holds it already: a broken template is met again by every file that
/// uses it, and is told once.
void AddOnce(std::vector<std::string>& errors, const std::string& error);

} // namespace Engine
