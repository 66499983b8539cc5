// libFuzzer entry: every fault the target reports is a crash, so the fuzzer keeps the input.
#include "fuzz/FolderFuzzTarget.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string fault = Fuzz::PlayContentFolder(data, size);
    if (!fault.empty()) {
        std::fprintf(stderr, "fault: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}

// Byte flips mostly break the JSON, which the check then refuses at once. Half the mutations instead
// swap one number of the file for a value at the edge of what any field could take, so most inputs
// stay valid content and reach the boot and the race.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed)
{
    std::minstd_rand random(seed);
    if (random() % 2 == 0) {
        return LLVMFuzzerMutate(data, size, maxSize);
    }
    static const char* const Edges[] = {"0",       "-1",   "1e9",       "-1e9", "1e38", "100000", "0.000001",
                                        "-0.5",    "2147483647", "65", "257", "1001", "null", "[]"};
    std::string text(reinterpret_cast<const char*>(data), size);
    // Numbers after the first line (the file's name), each a start of a digit run after ':', ',', '[' or ' '.
    std::vector<std::size_t> starts;
    for (std::size_t i = text.find('\n'); i != std::string::npos && i + 1 < text.size(); ++i) {
        const char c = text[i + 1];
        if ((c >= '0' && c <= '9') && std::strchr(":,[ -", text[i]) && !(text[i] >= '0' && text[i] <= '9')) {
            starts.push_back(i + 1);
        }
    }
    if (starts.empty()) {
        return LLVMFuzzerMutate(data, size, maxSize);
    }
    const std::size_t at = starts[random() % starts.size()];
    std::size_t end = at;
    while (end < text.size() && std::strchr("0123456789.eE-+", text[end])) {
        ++end;
    }
    text.replace(at, end - at, Edges[random() % (sizeof Edges / sizeof *Edges)]);
    if (text.size() > maxSize) {
        return LLVMFuzzerMutate(data, size, maxSize);
    }
    std::memcpy(data, text.data(), text.size());
    return text.size();
}
