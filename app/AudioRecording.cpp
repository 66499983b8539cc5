/*
 * Swaps the runtime's audio backend for one that mixes into memory, and gathers one tab-separated
 * row per race event or button click, stamped with the mix's own time. Rows come in through the
 * two handlers, which hand them to Note, until Finish detaches them and writes both files. A
 * non-null _mix marks a recording in progress. Finish has to run while the runtime is alive,
 * because the runtime holds the backend.
 */
#include "app/AudioRecording.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixdownAudioBackend.h"
#include "engine/audio/WavWriter.h"
#include "engine/core/Runtime.h"
#include "engine/core/WholeFile.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "flow/RaceEvents.h"

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <memory>

namespace App {
namespace {

constexpr int WriteFailureExitCode = 2;

const char* KindName(Game::RaceEventKind kind)
{
    switch (kind) {
    case Game::RaceEventKind::Landed: return "Landed";
    case Game::RaceEventKind::GemTaken: return "GemTaken";
    case Game::RaceEventKind::PuddleHit: return "PuddleHit";
    case Game::RaceEventKind::Broke: return "Broke";
    case Game::RaceEventKind::FinishCrossed: return "FinishCrossed";
    case Game::RaceEventKind::BonusPlatformReached: return "BonusPlatformReached";
    case Game::RaceEventKind::CountdownTick: return "CountdownTick";
    case Game::RaceEventKind::RaceWon: return "RaceWon";
    case Game::RaceEventKind::RaceLost: return "RaceLost";
    }
    return "Unknown";
}

} // namespace

std::filesystem::path AudioRecording::EventsPath(const std::filesystem::path& wav)
{
    // Only the last extension is replaced: out/run.wav gives out/run.events.tsv, and a.b.wav gives
    // a.b.events.tsv.
    std::filesystem::path events = wav;
    events.replace_extension(".events.tsv");
    return events;
}

AudioRecording::AudioRecording(const Options& options, Engine::Runtime& runtime) : _path(options.audioOut)
{
    // Without a path _mix stays null and no handler is added, so Finish just hands back its exit
    // code.
    if (_path.empty()) {
        return;
    }
    auto mix = std::make_unique<Engine::MixdownAudioBackend>();
    // The raw pointer is taken before the move, since ownership goes to the runtime's audio system
    // on the next line.
    _mix = mix.get();
    runtime.Audio().SetBackend(std::move(mix));
    // The column order here must match the format string in Note.
    _events.emplace_back("seconds\tevent\tracer\tvalue\tcount\thitLayer");
    _raceToken = Game::RaceEvents::OnEvent().Add([this](const Game::RaceEvent& event) { Note(KindName(event.kind), &event); });
    _clickToken = Engine::Button::OnAnyClick().Add([this] { Note("Click", nullptr); });
}

AudioRecording::~AudioRecording()
{
    // Needed for a run that returns without Finish, as when its first scene fails to load: the
    // handlers capture this.
    Game::RaceEvents::OnEvent().Remove(_raceToken);
    Engine::Button::OnAnyClick().Remove(_clickToken);
}

void AudioRecording::Note(std::string_view what, const Game::RaceEvent* event)
{
    char line[200];
    // The name is printed with an explicit length because a string_view need not end in a null. A
    // click has no event, so its row ends in -, 0.000, 0 and -1.
    std::snprintf(line, sizeof line, "%.4f\t%.*s\t%s\t%.3f\t%d\t%d", _mix->SecondsMixed(), static_cast<int>(what.size()),
                  what.data(), !event ? "-" : event->racer == Game::PlayerType::Player ? "player" : "bot",
                  event ? event->value : 0.0f, event ? event->count : 0, event ? event->hitLayer : -1);
    _events.emplace_back(line);
}

int AudioRecording::Finish(int exitCode)
{
    // Also makes a second call harmless: _mix was cleared by the first, so nothing is written
    // again.
    if (!_mix) {
        return exitCode;
    }
    Engine::MixdownAudioBackend* mix = _mix;
    _mix = nullptr;
    // Note dereferences _mix, which is null from here on, so no event may reach it any more.
    Game::RaceEvents::OnEvent().Remove(_raceToken);
    Engine::Button::OnAnyClick().Remove(_clickToken);
    _raceToken = _clickToken = 0;

    std::string whyNot;
    // The mix goes first; if it fails, the events file is not written either.
    if (!Engine::WriteWav(_path, mix->Rate(), mix->Channels(), mix->Samples(), &whyNot)) {
        std::cerr << "error: cannot write the mix to " << _path.string() << ": " << whyNot << '\n';
        return WriteFailureExitCode;
    }
    std::string text;
    for (const std::string& line : _events) {
        text += line;
        text += '\n';
    }
    const std::filesystem::path events = EventsPath(_path);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    if (std::string failure = Engine::WriteWholeFile(events, {bytes, text.size()}); !failure.empty()) {
        std::cerr << "error: cannot write the mix's events to " << events.string() << ": " << failure << '\n';
        return WriteFailureExitCode;
    }
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", static_cast<double>(mix->FramesMixed()) / mix->Rate());
    // On stderr: an autoplay run's standard output is its race lines alone.
    const std::string said = std::string("Wrote ") + seconds + " s of sound to " + _path.string() + " (events in " +
                             events.string() + ")";
    std::cerr << said << '\n';
    Engine::Log::Info(said);
    return exitCode;
}

} // namespace App
