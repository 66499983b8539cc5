#pragma once

#include <string>
#include <vector>

namespace App {

/// What must hold for a boot to reach a race: the framework's settings asset (settings/
/// NimbraSettings.json) loads, the boot scene is there, the first scene it names is not the boot scene
/// itself (the boot would start over, and no race ever starts), and the scenes it opens are there.
/// Each broken link is one content error; none when the chain is whole.
class BootChainCheck {
public:
    static std::vector<std::string> Run(const std::string& bootScene);
};

} // namespace App
