#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace App {

/// Tells the person at the terminal what a headless run did: the boot, scene switches, the game
/// states entered and the player's breaks and finish (with their frames, to find a moment to capture).
/// Each line also goes to the log file.
class HeadlessReport {
public:
    HeadlessReport();
    ~HeadlessReport();
    HeadlessReport(const HeadlessReport&) = delete;
    HeadlessReport& operator=(const HeadlessReport&) = delete;

    /// After the first scene has loaded: lists the services it created and follows scene loads.
    void AfterBoot();
    /// After each frame: notes a new game state.
    void AfterFrame();
    /// True if a scene load has failed.
    bool SawFailure() const { return _failed; }
    std::string Summary(int frames) const;

    static void Say(const std::string& line);

private:
    std::optional<int> _lastState;
    std::uint64_t _raceEventsToken = 0;
    bool _failed = false;
};

} // namespace App
