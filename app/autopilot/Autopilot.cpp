#include "app/autopilot/Autopilot.h"

#include "app/autopilot/ScreenReader.h"
#include "app/autopilot/TrackReader.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>

namespace App {
namespace {

/// A screen's button that moves the game on, by what it says; other buttons are pressed only alone.
bool SaysGoOn(std::string_view label)
{
    constexpr std::array<std::string_view, 9> words = {"start",   "play",  "next", "continue", "restart",
                                                         "retry",   "again", "tap",  "resume"};
    const auto sameLetter = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    };
    return std::any_of(words.begin(), words.end(), [&](std::string_view w) {
        return std::search(label.begin(), label.end(), w.begin(), w.end(), sameLetter) != label.end();
    });
}

/// Where the finger rests on the screen during a race, and how far it may drag before it grips anew:
/// fractions of the screen height.
/// The button a player would press: one that says to go on, else a lone button that says nothing.
const ScreenReader::VisibleButton* ChooseButton(const std::vector<ScreenReader::VisibleButton>& buttons)
{
    for (const auto& button : buttons) {
        if (SaysGoOn(button.label)) {
            return &button;
        }
    }
    if (buttons.size() == 1 && buttons.front().label.empty()) {
        return &buttons.front();
    }
    return nullptr;
}

constexpr float GripHeight = 0.45f;
constexpr float LowestFinger = 0.12f;
constexpr float HighestFinger = 0.88f;

} // namespace

Autopilot::Autopilot(std::uint32_t seed, float skill, AutopilotGoal goal)
    : _random(seed), _skill(AutopilotSkill::FromLevel(skill)), _steering(_skill, goal, _random)
{
}

int Autopilot::Jitter(int frames)
{
    return frames + _random.Range(0, std::max(1, frames / 2) + 1);
}

void Autopilot::PlayScreens(const ScreenReader::VisibleButton* button)
{
    if (_holding > 0) {
        if (--_holding == 0) {
            _finger.Release();
            _settling = Jitter(10);
        }
        return;
    }
    if (_settling > 0) {
        --_settling;
        return;
    }
    if (!button) {
        _reading = -1;
        return;
    }
    if (_reading < 0) {
        _reading = Jitter(_skill.readFrames);
        return;
    }
    if (_reading-- > 0) {
        return;
    }
    // Braces: the two draws are made left to right.
    _finger.Press(button->center + Engine::Vec2{_random.Range(-6.0f, 6.0f), _random.Range(-6.0f, 6.0f)});
    _holding = Jitter(3);
    _reading = -1;
}

void Autopilot::Race()
{
    const auto marker = TrackReader::Marker();
    if (!marker) {
        if (_racing) {
            _racing = false;
            _finger.Release();
        }
        return;
    }
    if (!_racing) {
        _racing = true;
        _steering.Reset();
    }
    const float drag = _steering.Frame(*marker);
    const Engine::Vec2 screen = Engine::Canvas::ScreenSize();
    if (_regrip > 0) {
        --_regrip;
        return;
    }
    if (!_finger.IsDown()) {
        // Grip low when about to drag up, high when about to drag down, to have room for the stroke.
        const float height = drag < 0.0f ? 1.0f - GripHeight * 0.8f : GripHeight * 0.8f;
        _finger.Press(ScreenReader::FreeSpot({screen.x * 0.5f, screen.y * height}));
        return;
    }
    const float y = _finger.Position().y + drag;
    if (y < screen.y * LowestFinger || y > screen.y * HighestFinger) {
        _finger.Release();
        _regrip = 1;
        return;
    }
    _finger.MoveBy({0.0f, drag});
}

Engine::PointerSample Autopilot::NextSample()
{
    // A screen with a button to press comes first; the finger leaves the track for it.
    ScreenReader::PressableButtons(_buttons);
    const ScreenReader::VisibleButton* button = ChooseButton(_buttons);
    if (_holding > 0 || _settling > 0 || button) {
        if (_racing) {
            _racing = false;
            _finger.Release();
            return _finger.TakeSample();
        }
        PlayScreens(button);
    } else {
        _reading = -1;
        Race();
    }
    return _finger.TakeSample();
}

} // namespace App
