// Replays the fuzzers' seeds and every input a fuzzer once broke on through the same target functions,
// so those inputs stay harmless in every build, without clang.
#include "fuzz/ContentFuzzTarget.h"
#include "fuzz/FolderFuzzTarget.h"
#include "fuzz/JsonFuzzTarget.h"
#include "fuzz/PrefsFuzzTarget.h"
#include "app/App.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct FuzzTarget {
    const char* name;
    std::string (*run)(const std::uint8_t*, std::size_t);
};

const FuzzTarget Targets[] = {
    {"content", &Fuzz::LoadContentFile},
    {"prefs", &Fuzz::OpenPrefsFile},
    {"json", &Fuzz::ParseJsonText},
    {"folder", &Fuzz::PlayContentFolder},
};

std::vector<fs::path> InputsOf(const std::string& target)
{
    std::vector<fs::path> inputs;
    for (const fs::path& dir : {fs::path(SPIREL_FUZZ_CORPUS_DIR) / target, fs::path(SPIREL_TEST_FIXTURES_DIR) / "fuzz" / target}) {
        if (!fs::is_directory(dir)) {
            continue;
        }
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (entry.is_regular_file()) {
                inputs.push_back(entry.path());
            }
        }
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

class FuzzRegressionTest : public ::testing::TestWithParam<FuzzTarget> {
protected:
    // The fuzz build leaves the game layer out; here its types are known too, so kept inputs that
    // name them load further.
    static void SetUpTestSuite() { App::RegisterAllTypes(); }
};

TEST_P(FuzzRegressionTest, EveryKeptInputIsHandledWithoutFault)
{
#ifdef __EMSCRIPTEN__
    if (std::string(GetParam().name) == "folder") {
        GTEST_SKIP() << "the folder fuzzer starts the real game, which a page's build under node cannot";
    }
#endif
    const std::vector<fs::path> inputs = InputsOf(GetParam().name);
    ASSERT_FALSE(inputs.empty()) << "no seeds for the " << GetParam().name << " fuzzer";
    for (const fs::path& input : inputs) {
        std::ifstream in(input, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(GetParam().run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), "")
            << input.string();
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegressionTest, ::testing::ValuesIn(Targets),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
