#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace TestSupport {

/// One of the four colour themes a rendered-frame test runs in.
struct ThemeCase {
    int theme;
    const char* scheme; // the scheme LevelColorScheme picks for that theme
    friend void PrintTo(const ThemeCase& c, std::ostream* os) { *os << "theme " << c.theme << " (" << c.scheme << ")"; }
};

inline constexpr ThemeCase Themes[] = {
    {0, "colors/Lagoon"}, {1, "colors/Sunset"}, {2, "colors/Mint"}, {3, "colors/Night"}};

/// "Theme2": the test name's suffix for a theme case.
inline std::string ThemeName(const ::testing::TestParamInfo<ThemeCase>& info)
{
    return "Theme" + std::to_string(info.param.theme);
}

} // namespace TestSupport
