// The robustness run as a whole: its report, its rounds over every case and the host's
// `validate` sub-command.
#include "Validation.h"

#include "HostRun.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace SondrelHost {

void CValidationReport::Fail(const std::string& caseName, const std::string& detail) {
    if (m_failure.empty())
        m_failure = "FAIL in case " + caseName + ": " + detail + " (reproduce with --seed " + std::to_string(m_seed) + ")";
}

std::string CValidationReport::CoverageLine() const {
    char text[512];
    std::snprintf(text, sizeof text,
                  "validate: seed %u, %lld combinations, %lld blocks, %lld instances, %lld envelope segments, "
                  "%lld parameter calls, %lld control changes, %lld state round trips%s, %lld bad inputs: %s",
                  m_seed, static_cast<long long>(combinations), static_cast<long long>(blocks),
                  static_cast<long long>(instances), static_cast<long long>(envelopes),
                  static_cast<long long>(paramCalls), static_cast<long long>(midiEvents),
                  static_cast<long long>(stateTrips),
                  commaLocaleMissing ? " (none under a comma-decimal locale: none is installed)" : "",
                  static_cast<long long>(badInputs), Failed() ? "FAIL" : "PASS");
    return text;
}

void RunValidation(const SValidationOptions& options, CValidationReport& report) {
    report.SetSeed(options.seed);
    const auto start = std::chrono::steady_clock::now();
    SValidationOptions round = options;
    do {
        for (EValidationCase validationCase : AllValidationCases()) {
            RunValidationCase(validationCase, round, report);
            if (report.Failed())
                return;
        }
        // Later rounds draw new sequences; a failure names the round's own seed.
        ++round.seed;
    } while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < options.durationSeconds);
    report.SetSeed(options.seed);
}

namespace {

void PrintValidateUsage(std::FILE* stream) {
    std::fprintf(stream, "usage: sondrel-host validate [--seed S] [--duration SECONDS] [--module PATH]\n");
}

} // namespace

int RunValidateCommand(int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
    SValidationOptions options;
    options.full = true;
    options.modulePath = DefaultModulePath();
    for (int i = 0; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--seed") == 0 && hasValue) {
            options.seed = static_cast<unsigned int>(std::strtoul(argv[++i], nullptr, 10));
        } else if (std::strcmp(argv[i], "--duration") == 0 && hasValue) {
            options.durationSeconds = std::strtod(argv[++i], nullptr);
        } else if (std::strcmp(argv[i], "--module") == 0 && hasValue) {
            options.modulePath = argv[++i];
        } else {
            std::fprintf(err, "sondrel-host validate: unknown argument '%s'\n", argv[i]);
            PrintValidateUsage(err);
            return kExitUsage;
        }
    }

    // The module registers itself and keeps its files in a folder of the run's own.
    std::string folder = (std::filesystem::temp_directory_path() / "sondrel-validate-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
        std::fprintf(err, "sondrel-host validate: cannot make a temporary folder\n");
        return kExitFailure;
    }
    setenv("ORVIK_REGISTRY_DIR", folder.c_str(), 1);
    setenv("ORVIK_APPDATA_DIR", folder.c_str(), 1);

    CValidationReport report;
    RunValidation(options, report);
    std::fprintf(out, "%s\n", report.CoverageLine().c_str());
    if (report.Failed())
        std::fprintf(err, "%s\n", report.Failure().c_str());

    std::error_code error;
    std::filesystem::remove_all(folder, error);
    return report.Failed() ? kExitFailure : kExitSuccess;
}

} // namespace SondrelHost
