#include "app/App.h"

#include <csignal>

int main(int argc, char** argv)
{
    // Past a file-size limit (ulimit -f) the kernel would kill the process without a word; ignored, the
    // write fails with EFBIG instead, and each writer reports it as the failure it is.
    std::signal(SIGXFSZ, SIG_IGN);
    int exitCode = 0;
    auto options = App::ParseOptions(argc, argv, exitCode);
    if (!options) {
        return exitCode;
    }
    return App::Run(*options);
}
