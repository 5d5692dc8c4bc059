// The command-line host of the analyzer plug-in. For now it reports the build it belongs to.
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kProductName = "Sondrel Dodod";
constexpr const char* kProductTitle = "Dodod-Track Spectrum Analyzer";

void PrintUsage() {
    std::printf("usage: sondrel-host [--version | --help]\n");
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--help") == 0) {
        PrintUsage();
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "--version") != 0) {
        std::fprintf(stderr, "sondrel-host: unknown argument '%s'\n", argv[1]);
        PrintUsage();
        return 2;
    }
    std::printf("%s (%s) %s\n", kProductName, kProductTitle, ORVIK_VERSION);
    return 0;
}
