#include "app/ScriptedInput.h"

#include <random>

namespace App {

ScriptedInput::ScriptedInput(const Options& options) : _pointer(_backend)
{
    if (!options.autoplay) {
        return;
    }
    // The run's seed, so a seeded run replays its autopilot too.
    const std::uint32_t seed = options.seed ? *options.seed : std::random_device{}();
    _autopilot = std::make_unique<Autopilot>(seed, options.skill);
    Autopilot* autopilot = _autopilot.get();
    _backend.SetScript([autopilot](std::uint64_t) { return autopilot->NextSample(); });
}

void ScriptedInput::Lift()
{
    _backend.SetScript([](std::uint64_t) { return Engine::PointerSample{}; });
}

} // namespace App
