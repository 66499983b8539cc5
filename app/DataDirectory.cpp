/*
 * Settles where the run keeps its data and proves that the folder can be written by creating a
 * throwaway file there.
 */
#include "app/DataDirectory.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace App {
namespace {

std::filesystem::path Choose(const std::string& flagValue)
{
    if (!flagValue.empty()) {
        return flagValue;
    }
    // An empty variable counts as unset: with SPIREL_DATA_DIR="" the search goes on to
    // XDG_DATA_HOME.
    if (const char* own = std::getenv("SPIREL_DATA_DIR"); own && *own) {
        return own;
    }
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "spirel";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "spirel";
    }
    throw std::runtime_error("no data directory: set --data-dir, SPIREL_DATA_DIR or HOME");
}

} // namespace

std::filesystem::path ResolveDataDirectory(const std::string& flagValue)
{
    std::filesystem::path dir = Choose(flagValue);
    std::error_code error;
    // The error_code overload reports instead of throwing, so the exception below can name the
    // directory.
    std::filesystem::create_directories(dir, error);
    if (error || !std::filesystem::is_directory(dir)) {
        throw std::runtime_error("data directory '" + dir.string() + "' cannot be created: " +
                                 (error ? error.message() : "not a directory"));
    }
    // Probe for writing now, so the player hears about it before any progress is at stake.
    std::filesystem::path probe = dir / ".write-test";
    {
        // The enclosing block closes the stream before the file is removed; Windows refuses to
        // delete an open file.
        std::ofstream out(probe);
        if (!out) {
            throw std::runtime_error("data directory '" + dir.string() + "' is not writable");
        }
    }
    // Passing error keeps a failed removal from throwing; its result is not read.
    std::filesystem::remove(probe, error);
    return dir;
}

} // namespace App
