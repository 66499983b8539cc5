#pragma once

#include "app/Options.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Engine {
class MixdownAudioBackend;
class Runtime;
} // namespace Engine

namespace Game {
struct RaceEvent;
}

namespace App {

/// --audio-out FILE.wav: the run mixes its sound in simulated time instead of on a device, and at its
/// end the mix is written to FILE.wav (16-bit stereo, 48 kHz). Beside it, FILE.events.tsv lists when
/// each race event and button click happened in the mix, one line each:
///   seconds  event  racer  value  count  hitLayer
/// so what is heard can be matched against what happened. Without the option it does nothing.
class AudioRecording {
public:
    /// The events file that goes with `wav`.
    static std::filesystem::path EventsPath(const std::filesystem::path& wav);

    AudioRecording(const Options& options, Engine::Runtime& runtime);
    ~AudioRecording();
    AudioRecording(const AudioRecording&) = delete;
    AudioRecording& operator=(const AudioRecording&) = delete;

    /// Frames an autoplay run goes on for after its last race, so the end screen's stinger is in the mix
    /// whole; 0 when not recording.
    int TailFrames() const { return _mix ? TailSeconds * 60 : 0; }
    static constexpr int TailSeconds = 3;

    /// Writes the mix and the events (once) and returns `exitCode`, or a failure code when either file
    /// cannot be written whole, said on stderr.
    int Finish(int exitCode);

private:
    void Note(std::string_view what, const Game::RaceEvent* event);

    std::filesystem::path _path;
    Engine::MixdownAudioBackend* _mix = nullptr;
    std::vector<std::string> _events;
    std::uint64_t _raceToken = 0;
    std::uint64_t _clickToken = 0;
};

} // namespace App
