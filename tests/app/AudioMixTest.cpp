// The sound of a seeded race as the real executable writes it with --audio-out, heard against the race
// events it lists beside the mix: every landing, gem, break, finish and the rest starts a sound within
// 50 ms, nothing sounds where nothing happens, each volume switch takes away exactly its own part, the
// mix never reaches full scale, and the music's loop goes round without a gap or a click.

#include "app/App.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SynthLoop.h"
#include "engine/content/Resources.h"
#include "engine/prefs/PrefsStore.h"
#include "support/RunProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double Lsb = 1.0 / 32767.0;

struct Wav {
    int rate = 0;
    int channels = 0;
    /// The left channel (the mix is mono in both channels).
    std::vector<float> left;
    std::vector<float> right;
};

struct HeardEvent {
    double seconds = 0.0;
    std::string kind;
    std::string racer;
    int hitLayer = -1;
};

/// A 16-bit PCM WAV file, read by its chunks; an empty Wav (and a test failure) when it is not one.
Wav ReadWav(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    Wav wav;
    const auto u32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    const auto u16 = [&](std::size_t at) {
        std::uint16_t v = 0;
        std::memcpy(&v, bytes.data() + at, 2);
        return v;
    };
    if (bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        ADD_FAILURE() << path << " is not a WAV file";
        return wav;
    }
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint32_t size = u32(at + 4);
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0) {
            EXPECT_EQ(u16(at + 8), 1) << "PCM";
            wav.channels = u16(at + 10);
            wav.rate = static_cast<int>(u32(at + 12));
            EXPECT_EQ(u16(at + 22), 16) << "bits per sample";
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
            EXPECT_EQ(at + 8 + size, bytes.size()) << "the data chunk holds the rest of the file, whole";
            const std::size_t count = std::min<std::size_t>(size, bytes.size() - at - 8) / 2;
            for (std::size_t i = 0; i < count; ++i) {
                const auto sample = static_cast<std::int16_t>(u16(at + 8 + 2 * i));
                (i % 2 == 0 ? wav.left : wav.right).push_back(static_cast<float>(sample / 32767.0));
            }
        }
        at += 8 + size + (size & 1);
    }
    EXPECT_EQ(wav.channels, 2);
    return wav;
}

std::vector<HeardEvent> ReadEvents(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "seconds\tevent\tracer\tvalue\tcount\thitLayer");
    std::vector<HeardEvent> events;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        HeardEvent e;
        float value = 0.0f;
        int count = 0;
        fields >> e.seconds >> e.kind >> e.racer >> value >> count >> e.hitLayer;
        events.push_back(e);
    }
    return events;
}

/// RMS of `samples` over [from, from + length), held inside.
double Rms(const std::vector<float>& s, std::ptrdiff_t from, std::ptrdiff_t length)
{
    from = std::clamp<std::ptrdiff_t>(from, 0, static_cast<std::ptrdiff_t>(s.size()));
    const std::ptrdiff_t to = std::clamp<std::ptrdiff_t>(from + length, 0, static_cast<std::ptrdiff_t>(s.size()));
    double sum = 0.0;
    for (std::ptrdiff_t i = from; i < to; ++i) {
        sum += static_cast<double>(s[i]) * s[i];
    }
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

/// One seeded race of the beginner autopilot (it lands, takes a gem, falls into the water, sees the
/// countdown, finishes, walks the bonus and comes to an end screen), recorded three times: as shipped, with the sound
/// effects switched off and with the music switched off.
class AudioMixTest : public ::testing::Test {
protected:
    // A beginner's race on the first level with a break, a gem, the countdown, the finish and a win.
    static constexpr const char* Race = "--headless --autoplay --seed 3 --skill 0";
    /// Twelve seconds of the main menu, where the music plays at one level all along.
    static constexpr const char* MenuRun = "--headless --frames 720 --seed 1";

    struct Run {
        Wav wav;
        std::vector<HeardEvent> events;
        std::filesystem::path file;
    };

    static void SetUpTestSuite()
    {
        std::random_device random;
        root = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                         ("spirel-audio-mix-" + std::to_string(random())));
    }
    static void TearDownTestSuite()
    {
        std::filesystem::remove_all(*root);
        for (Run*& run : {std::ref(all), std::ref(effectsOff), std::ref(musicOff), std::ref(menu)}) {
            delete run;
            run = nullptr;
        }
        delete root;
    }

    /// Each recording is made when a test first needs it, once for the whole suite.
    static const Run& Recorded(Run*& run, const std::string& name, const std::map<std::string, float>& stored,
                               const std::string& arguments = Race)
    {
        if (!run) {
            run = new Run(Record(name, stored, arguments));
        }
        return *run;
    }
    static const Run& All() { return Recorded(all, "all", {}); }
    static const Run& EffectsOff() { return Recorded(effectsOff, "effects-off", {{"MasterVolume_d_float", 0.0f}}); }
    static const Run& MusicOff() { return Recorded(musicOff, "music-off", {{"MusicVolume_d_float", 0.0f}}); }
    static const Run& Menu() { return Recorded(menu, "menu", {}, MenuRun); }

    static Run Record(const std::string& name, const std::map<std::string, float>& stored,
                      const std::string& arguments = Race)
    {
        const std::filesystem::path dir = *root / name;
        std::filesystem::create_directories(dir);
        {
            auto store = Engine::PrefsStore::OpenFile(dir / "prefs.sqlite3");
            for (const auto& [key, value] : stored) {
                store->SetFloat(key, value);
            }
        }
        Run run;
        run.file = dir / "mix.wav";
        const auto result = TestSupport::RunProcess(std::string(SPIREL_EXECUTABLE) + " " + arguments + " --data-dir " +
                                                    dir.string() + " --audio-out " + run.file.string());
        EXPECT_EQ(result.exitCode, 0) << result.output;
        EXPECT_NE(result.output.find("Wrote "), std::string::npos) << result.output;
        run.wav = ReadWav(run.file);
        run.events = ReadEvents(dir / "mix.events.tsv");
        return run;
    }

    /// The events the player hears: their own racer's, the screens' and the button clicks.
    static std::vector<HeardEvent> Heard(const Run& run)
    {
        std::vector<HeardEvent> heard;
        for (const HeardEvent& e : run.events) {
            if (e.racer != "bot") {
                heard.push_back(e);
            }
        }
        return heard;
    }

    static inline std::filesystem::path* root = nullptr;
    static inline Run* all = nullptr;
    static inline Run* effectsOff = nullptr;
    static inline Run* musicOff = nullptr;
    static inline Run* menu = nullptr;
};

TEST_F(AudioMixTest, EverySoundStartsWithin50msOfItsEventAndNothingSoundsWhereNothingHappens)
{
    const Wav& mix = MusicOff().wav;
    ASSERT_EQ(mix.rate, 48000);
    const auto ms = [&](double m) { return static_cast<std::ptrdiff_t>(m * mix.rate / 1000.0); };
    const std::vector<HeardEvent> heard = Heard(MusicOff());
    std::map<std::string, int> checked;
    std::map<std::string, int> seen;
    double previous = -1.0;
    for (const HeardEvent& e : heard) {
        SCOPED_TRACE(e.kind + " at " + std::to_string(e.seconds) + " s");
        // A sound that starts within 100 ms of the one before (gems of one row, a puddle and its landing)
        // rises inside that one's attack: no onset of its own can be told apart there.
        const bool masked = e.seconds - previous < 0.1;
        previous = e.seconds;
        ++seen[e.kind];
        if (masked) {
            continue;
        }
        const auto at = static_cast<std::ptrdiff_t>(std::llround(e.seconds * mix.rate));
        // Onset: some 5 ms stretch of the 50 ms after the event is clearly louder (by 3.5 dB, more than
        // any sound of the set swells by itself) than the 10 ms before it.
        const double before = Rms(mix.left, at - ms(10), ms(10));
        double loudest = 0.0;
        for (std::ptrdiff_t from = at; from + ms(5) <= at + ms(50); from += ms(1)) {
            loudest = std::max(loudest, Rms(mix.left, from, ms(5)));
        }
        EXPECT_GT(loudest, std::max(1.5 * before, 0.01)) << "no sound starts (before " << before << ")";
        ++checked[e.kind];
    }
    // The race has at least these; whatever else it had was checked above as well.
    for (const char* kind : {"Landed", "GemTaken", "Broke", "FinishCrossed", "Click"}) {
        EXPECT_GT(checked[kind], 0) << "the race never had a " << kind;
    }
    EXPECT_EQ(seen["RaceWon"] + seen["RaceLost"], 1);
    EXPECT_GT(checked["Landed"], 10);

    // Silence: nothing heard has happened for 2.5 s (longer than the longest sound), or yet at all.
    double silentSeconds = 0.0;
    std::size_t next = 0;
    double last = -1e9;
    for (std::ptrdiff_t from = 0; from + ms(10) <= static_cast<std::ptrdiff_t>(mix.left.size()); from += ms(10)) {
        const double t = static_cast<double>(from) / mix.rate;
        while (next < heard.size() && heard[next].seconds <= t + 0.01) {
            last = heard[next++].seconds;
        }
        if (t - last < 2.5 && last > -1e9) {
            continue;
        }
        float peak = 0.0f;
        for (std::ptrdiff_t i = from; i < from + ms(10); ++i) {
            peak = std::max(peak, std::abs(mix.left[i]));
        }
        ASSERT_LE(peak, Lsb) << "sound with nothing happening, at " << t << " s";
        silentSeconds += 0.01;
    }
    EXPECT_GT(silentSeconds, 0.4);
}

TEST_F(AudioMixTest, EachSwitchTakesAwayExactlyItsOwnPartAndTheMixNeverReachesFullScale)
{
    const std::vector<float>& full = All().wav.left;
    const std::vector<float>& music = EffectsOff().wav.left;
    const std::vector<float>& effects = MusicOff().wav.left;
    ASSERT_EQ(full.size(), music.size());
    ASSERT_EQ(full.size(), effects.size());
    ASSERT_GT(full.size(), 48000u * 10u);
    // Sound off leaves the music alone and music off the sound alone: the whole mix is their sum, to
    // the rounding of three 16-bit files.
    double largest = 0.0;
    for (std::size_t i = 0; i < full.size(); ++i) {
        largest = std::max(largest, std::abs(static_cast<double>(full[i]) - music[i] - effects[i]));
    }
    EXPECT_LE(largest, 2.0 * Lsb);
    EXPECT_GT(Rms(music, 0, static_cast<std::ptrdiff_t>(music.size())), 0.02) << "the music plays";
    EXPECT_GT(Rms(effects, 0, static_cast<std::ptrdiff_t>(effects.size())), 0.01) << "the effects play";
    EXPECT_EQ(All().wav.left, All().wav.right);

    // Headroom: even the loudest moment stays below the mixer's soft knee, far from full scale.
    float peak = 0.0f;
    for (float s : full) {
        peak = std::max(peak, std::abs(s));
    }
    EXPECT_LT(peak, 0.9f);
    EXPECT_GT(peak, 0.2f);

    // The same seed gives the same mix, sample for sample.
    const Run again = Record("all-again", {});
    EXPECT_EQ(again.wav.left, All().wav.left);
}

TEST_F(AudioMixTest, TheMusicLoopGoesRoundWithoutAGapOrAClick)
{
    App::RegisterAllTypes();
    Engine::Resources::SetContentRoot(SPIREL_TEST_CONTENT_DIR);
    // A fresh player has theme 0.
    auto loop = Engine::Resources::Load<Engine::SynthLoop>("audio/MusicLagoon");
    ASSERT_NE(loop, nullptr);
    const std::vector<float>& clip = loop->Clip(false)->Samples();
    const std::vector<float>& music = Menu().wav.left;
    const auto length = static_cast<std::ptrdiff_t>(clip.size());
    // The loop starts with a frame: the first sound is at most a frame's 800 samples in.
    const auto first = std::find_if(music.begin(), music.end(), [](float s) { return s != 0.0f; }) - music.begin();
    const std::ptrdiff_t start = first / 800 * 800;
    ASSERT_LT(start + length + 4800, static_cast<std::ptrdiff_t>(music.size())) << "the run is shorter than a loop";
    // 100 ms either side of the join: the written mix is the loop's last and first samples, one after
    // the other, to the rounding of the file; so no sample is missing, doubled or jumped at the join.
    double largest = 0.0;
    for (std::ptrdiff_t k = -4800; k < 4800; ++k) {
        const float expected = clip[static_cast<std::size_t>((length + k) % length)];
        largest = std::max(largest, std::abs(static_cast<double>(music[start + length + k]) - expected));
    }
    EXPECT_LE(largest, 1.0 * Lsb);
    // And that join is as smooth as the music anywhere: its step no larger than the loop's 99.9th percentile.
    std::vector<float> steps;
    for (std::size_t i = 1; i < clip.size(); ++i) {
        steps.push_back(std::abs(clip[i] - clip[i - 1]));
    }
    std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 999 / 1000), steps.end());
    const float usual = steps[steps.size() * 999 / 1000];
    EXPECT_LE(std::abs(music[start + length] - music[start + length - 1]), usual + static_cast<float>(Lsb));
    EXPECT_GT(Rms(music, start + length - 2400, 4800), 0.01) << "the music goes on across the join";
}

TEST_F(AudioMixTest, TheBonusWalkBrightensTheMusicAndItDipsUnderTheEndStinger)
{
    const Wav& music = EffectsOff().wav;
    double finish = -1.0;
    double end = -1.0;
    for (const HeardEvent& e : Heard(EffectsOff())) {
        if (e.kind == "FinishCrossed" && finish < 0.0) {
            finish = e.seconds;
        }
        if ((e.kind == "RaceWon" || e.kind == "RaceLost") && end < 0.0) {
            end = e.seconds;
        }
    }
    ASSERT_GT(finish, 2.0);
    ASSERT_GT(end, finish + 1.5) << "too short a bonus walk to hear";
    const auto at = [&](double seconds) { return static_cast<std::ptrdiff_t>(seconds * music.rate); };
    // Brightness: how fast the wave moves for its level, which rises with its high partials.
    const auto brightness = [&](double from, double to) {
        std::vector<float> steps;
        for (std::ptrdiff_t i = at(from) + 1; i < at(to); ++i) {
            steps.push_back(music.left[i] - music.left[i - 1]);
        }
        return Rms(steps, 0, static_cast<std::ptrdiff_t>(steps.size())) / Rms(music.left, at(from), at(to) - at(from));
    };
    EXPECT_GT(brightness(finish + 1.0, end - 0.1), 1.3 * brightness(finish - 2.0, finish - 0.1));
    // The stinger's dip: the music a good deal quieter while it sounds.
    const double before = Rms(music.left, at(end - 1.5), at(1.4));
    const double under = Rms(music.left, at(end + 0.6), at(1.4));
    EXPECT_LT(under, 0.6 * before);
    EXPECT_GT(under, 0.1 * before) << "dipped, not stopped";
}

TEST_F(AudioMixTest, AMixThatCannotBeWrittenIsAnError)
{
    const auto result = TestSupport::RunProcess(std::string(SPIREL_EXECUTABLE) +
                                                " --headless --frames 30 --seed 1 --data-dir " + (*root / "nowhere").string() +
                                                " --audio-out " + (*root / "no-such-dir" / "mix.wav").string());
    EXPECT_NE(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("cannot write the mix to"), std::string::npos) << result.output;
    const auto windowed = TestSupport::RunProcess(std::string(SPIREL_EXECUTABLE) + " --audio-out x.wav");
    EXPECT_NE(windowed.exitCode, 0);
    EXPECT_NE(windowed.output.find("--audio-out needs --headless or --screenshot"), std::string::npos) << windowed.output;
}

} // namespace
