#include "app/App.h"

int main(int argc, char** argv)
{
    int exitCode = 0;
    auto options = App::ParseOptions(argc, argv, exitCode);
    if (!options) {
        return exitCode;
    }
    return App::Run(*options);
}
