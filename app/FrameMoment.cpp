/*
 * Converts the command line's frame notation into a moment name plus a count, and back into text.
 * Parse looks at the part before the first '+': if it is empty or begins with a digit, the text
 * must be a plain number, otherwise that part must be one of Moments(). Both branches read digits
 * through Count, and the error texts list the names from the same table.
 */
#include "app/FrameMoment.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace App {

const std::vector<std::string_view>& FrameMoment::Moments()
{
    static const std::vector<std::string_view> names{"menu", "race", "break", "bonus", "win", "lose", "pause", "settings"};
    return names;
}

namespace {

// The parse must end at the last character, so "12x" gives nothing; neither do "+5", an empty text
// or a number too big for an int.
std::optional<int> Count(std::string_view digits)
{
    int value = 0;
    const auto [end, problem] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || problem != std::errc() || end != digits.data() + digits.size() || value < 0 ||
        value > 100000000) {
        return std::nullopt;
    }
    return value;
}

std::string Listed()
{
    std::string list;
    for (std::string_view name : FrameMoment::Moments()) {
        list += (list.empty() ? "" : ", ") + std::string(name);
    }
    return list;
}

} // namespace

std::optional<FrameMoment> FrameMoment::Parse(std::string_view text, std::string& error)
{
    // The text is echoed cut short: a pasted kilobyte would bury the message.
    const std::string shown = text.size() > 40 ? std::string(text.substr(0, 40)) + "..." : std::string(text);
    const std::size_t plus = text.find('+');
    const std::string_view name = text.substr(0, plus);
    const bool named = !name.empty() && !std::isdigit(static_cast<unsigned char>(name.front()));
    if (!named) {
        // Counts the whole text rather than name, so "60+5" is refused instead of being read as
        // 60.
        const std::optional<int> frame = Count(text);
        if (!frame || *frame < 1) {
            error = "expected a frame number from 1, or MOMENT+N (" + Listed() + "), got '" + shown + "'";
            return std::nullopt;
        }
        return FrameMoment{{}, *frame};
    }
    if (std::find(Moments().begin(), Moments().end(), name) == Moments().end()) {
        error = "no moment '" + std::string(name.substr(0, 40)) + "' (there are " + Listed() + ")";
        return std::nullopt;
    }
    // "break+20" gives 20 and a bare "break" gives 0, while "break+" fails because Count refuses
    // empty digits.
    const std::optional<int> after = plus == std::string_view::npos ? 0 : Count(text.substr(plus + 1));
    if (!after) {
        error = "expected MOMENT+N with N a number of frames from 0, got '" + shown + "'";
        return std::nullopt;
    }
    return FrameMoment{std::string(name), *after};
}

bool FrameMoment::IsWaitingScreen() const
{
    return moment == "menu" || moment == "win" || moment == "lose" || moment == "pause" || moment == "settings";
}

std::string FrameMoment::Describe() const
{
    return moment.empty() ? std::to_string(frames) : moment + "+" + std::to_string(frames);
}

} // namespace App
