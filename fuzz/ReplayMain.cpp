// Replays a fuzz target's corpus without libFuzzer, so the normal test run checks every input that
// ever found a fault: the first argument names the target, each further one is a file or a folder
// whose files are fed in name order, after the target's own set-up as libFuzzer runs it.
#include "ReplayTargets.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const OrvikFuzz::SReplayTarget* target = nullptr;
    for (std::size_t i = 0; argc > 1 && i < OrvikFuzz::kReplayTargetCount; ++i) {
        if (std::strcmp(OrvikFuzz::kReplayTargets[i].name, argv[1]) == 0)
            target = &OrvikFuzz::kReplayTargets[i];
    }
    if (target == nullptr) {
        std::fprintf(stderr, "usage: %s <target> <file or folder>...; the targets:", argv[0]);
        for (std::size_t i = 0; i < OrvikFuzz::kReplayTargetCount; ++i)
            std::fprintf(stderr, " %s", OrvikFuzz::kReplayTargets[i].name);
        std::fprintf(stderr, "\n");
        return 1;
    }
    // The formula parser reports every syntax error in small unbuffered writes, which for the skin
    // corpus came to 918 MB in two million writes into the test run's pipe; in blocks they cost a
    // fraction. What is left in the buffer at a crash is lost, the sanitizers' reports are not:
    // they write to the descriptor themselves.
    static char errorBuffer[std::size_t{1} << 16];
    std::setvbuf(stderr, errorBuffer, _IOFBF, sizeof(errorBuffer));
    // The target's set-up sees the program and its inputs, as under libFuzzer.
    argv[1] = argv[0];
    ++argv;
    --argc;
    if (target->initialize != nullptr)
        target->initialize(&argc, &argv);
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path path(argv[i]);
        if (std::filesystem::is_directory(path)) {
            for (const auto& entry : std::filesystem::directory_iterator(path)) {
                if (entry.is_regular_file())
                    inputs.push_back(entry.path());
            }
        } else {
            inputs.push_back(path);
        }
    }
    std::sort(inputs.begin(), inputs.end());
    if (inputs.empty()) {
        std::fprintf(stderr, "no inputs to replay\n");
        return 1;
    }
    for (const auto& input : inputs) {
        std::ifstream file(input, std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "cannot read %s\n", input.c_str());
            return 1;
        }
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        target->testOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    std::printf("replayed %zu inputs of %s\n", inputs.size(), target->name);
    return 0;
}
