#include <gtest/gtest.h>

#ifndef __EMSCRIPTEN__
#include <link.h>
#endif

#include <cstdlib>
#include <iostream>
#include <string>

namespace {

/// The first GL driver library mapped into this process, or empty.
std::string LoadedGlDriver()
{
    std::string found;
#ifndef __EMSCRIPTEN__
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
            const std::string name = info->dlpi_name ? info->dlpi_name : "";
            for (const char* driver : {"libEGL_mesa", "libGLX_mesa", "_dri.so", "libgallium", "libLLVM"}) {
                if (name.find(driver) != std::string::npos) {
                    *static_cast<std::string*>(out) = name;
                    return 1;
                }
            }
            return 0;
        },
        &found);
#endif
    // A page under node maps no driver libraries.
    return found;
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // CTest sets this on every test not labelled `driver`; the sanitizer stage checks those for leaks,
    // which a GL driver's own allocations and threads would fail with no stack to tell them by.
    if (std::getenv("SPIREL_TEST_WITHOUT_DRIVERS")) {
        if (const std::string driver = LoadedGlDriver(); !driver.empty()) {
            std::cerr << "This test loaded the GL driver (" << driver
                      << ") but is not labelled `driver`: add it to its suite's DRIVER_TESTS in tests/CMakeLists.txt\n";
            return 1;
        }
    }
    return result;
}
