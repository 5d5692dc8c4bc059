// The robustness run as a whole: its report, its rounds over every case and the host's
// `validate` sub-command.
#include "Validation.h"

#include "HostRun.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>

namespace SondrelHost {

// Runs the validation cases in rounds, gathers counts and the first failure in one report, and
// turns that report into printed lines and an exit code. RunValidateCommand parses the options,
// points the environment at a temporary folder and calls RunValidation, which hands the same
// report to each case and stops once it has failed. Fail keeps the first message and ignores later
// ones. It takes the seed the report holds at that moment, so the seed must be set before a case
// can fail.
void CValidationReport::Fail(const std::string& caseName, const std::string& detail) {
    if (m_failure.empty())
        m_failure =
            "FAIL in case " + caseName + ": " + detail + " (reproduce with --seed " + std::to_string(m_seed) + ")";
}

void CValidationReport::Add(const CValidationReport& other) {
    combinations += other.combinations;
    blocks += other.blocks;
    instances += other.instances;
    envelopes += other.envelopes;
    paramCalls += other.paramCalls;
    midiEvents += other.midiEvents;
    stateTrips += other.stateTrips;
    badInputs += other.badInputs;
    editorOpens += other.editorOpens;
    editorFrames += other.editorFrames;
    presetChanges += other.presetChanges;
    injectedEvents += other.injectedEvents;
    undoSteps += other.undoSteps;
    skinSwitches += other.skinSwitches;
    modalAnswers += other.modalAnswers;
    // One report without such a locale marks the sum, so this flag is joined with "or" instead of
    // being added.
    commaLocaleMissing = commaLocaleMissing || other.commaLocaleMissing;
    AdoptFailure(other);
}

std::string CValidationReport::CoverageLine() const {
    char text[512];
    std::snprintf(text, sizeof text,
                  "validate: seed %u, %lld combinations, %lld blocks, %lld instances, %lld envelope segments, "
                  "%lld parameter calls, %lld control changes, %lld state round trips%s, %lld bad inputs",
                  m_seed, static_cast<long long>(combinations), static_cast<long long>(blocks),
                  static_cast<long long>(instances), static_cast<long long>(envelopes),
                  static_cast<long long>(paramCalls), static_cast<long long>(midiEvents),
                  static_cast<long long>(stateTrips),
                  commaLocaleMissing ? " (none under a comma-decimal locale: none is installed)" : "",
                  static_cast<long long>(badInputs));
    // Copied out because the same buffer is used again for the editor's counts.
    std::string line = text;
    // Runs that opened no editor leave this whole group out instead of printing a row of zeros.
    if (editorOpens > 0) {
        std::snprintf(text, sizeof text,
                      ", %lld editor opens, %lld editor frames, %lld preset changes, %lld injected events, "
                      "%lld undo steps, %lld skin switches, %lld modal answers",
                      static_cast<long long>(editorOpens), static_cast<long long>(editorFrames),
                      static_cast<long long>(presetChanges), static_cast<long long>(injectedEvents),
                      static_cast<long long>(undoSteps), static_cast<long long>(skinSwitches),
                      static_cast<long long>(modalAnswers));
        line += text;
    }
    return line + (Failed() ? ": FAIL" : ": PASS");
}

void RunValidation(const SValidationOptions& options, CValidationReport& report) {
    report.SetSeed(options.seed);
    // The steady clock is not moved by changes to the system time, so the duration holds.
    const auto start = std::chrono::steady_clock::now();
    SValidationOptions round = options;
    // The time is checked only after a full round. A duration of 0 therefore still runs each
    // chosen case once, and a longer one can be overrun by the rest of its last round.
    do {
        // An empty selection stands for the full list of cases.
        for (EValidationCase validationCase : options.cases.empty() ? AllValidationCases() : options.cases) {
            RunValidationCase(validationCase, round, report);
            if (report.Failed())
                return;
        }
        // Later rounds draw new sequences; a failure names the round's own seed.
        ++round.seed;
    } while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < options.durationSeconds);
    // After a run without failures the report names the seed the caller gave. A failure returns
    // earlier and leaves the report's seed as it is then.
    report.SetSeed(options.seed);
}

namespace {

void PrintValidateUsage(std::FILE* stream) {
    std::fprintf(stream,
                 "usage: sondrel-host validate [--seed S] [--duration SECONDS] [--module PATH] [--case NAME]...\n");
    std::fprintf(stream, "cases:");
    // The names come from the same list that a run without a selection uses, so the usage follows
    // it.
    for (EValidationCase validationCase : AllValidationCases())
        std::fprintf(stream, " %s", GetValidationCaseName(validationCase));
    std::fprintf(stream, "\n");
}

// The longest run the duration may ask for, as the host's other durations.
constexpr double kMaxDurationSeconds = 24.0 * 3600.0;

// Reads the sub-command's options; false with a one-line reason for a wrong command line.
bool ParseValidateArguments(int argc, const char* const* argv, SValidationOptions& options, std::string& error) {
    // Index 0 is already read as an option, so argv must begin after the sub-command's name.
    for (int i = 0; i < argc; ++i) {
        const std::string name = argv[i];
        // Names are checked before values, so an unknown last argument is reported as unknown and
        // not as lacking a value.
        if (name != "--seed" && name != "--duration" && name != "--module" && name != "--case") {
            error = "unknown argument '" + name + "'";
            return false;
        }
        if (i + 1 >= argc) {
            error = "option " + name + " needs a value";
            return false;
        }
        // The argument after a name is taken as its value whatever it looks like, and the
        // increment keeps the loop from reading it as an option.
        const std::string value = argv[++i];
        // Returns false in every case, so a branch can set the message and leave in one statement.
        const auto fail = [&](const char* what) {
            error = "invalid value '" + value + "' for " + name + ": " + what;
            return false;
        };
        double number = 0.0;
        if (name == "--seed") {
            // The floor comparison rejects fractions such as 1.5. A double holds each 32-bit whole
            // number exactly, so the cast below loses nothing once the range is checked.
            if (!ParseOptionNumber(value, number) || number != std::floor(number) || number < 0.0 ||
                number > std::numeric_limits<unsigned int>::max())
                return fail("a whole number from 0 to 4294967295");
            options.seed = static_cast<unsigned int>(number);
        } else if (name == "--duration") {
            if (!ParseOptionNumber(value, number) || number < 0.0 || number > kMaxDurationSeconds)
                return fail("a duration from 0 s to 24 h (86400 s)");
            options.durationSeconds = number;
        } else if (name == "--case") {
            EValidationCase validationCase{};
            if (!FindValidationCase(value, validationCase))
                return fail("not a case (the usage lists them)");
            // Repeated options add up here, and a case named twice runs twice in each round; for
            // the other options the last value wins.
            options.cases.push_back(validationCase);
        } else {
            if (value.empty())
                return fail("an empty value");
            options.modulePath = value;
        }
    }
    return true;
}

} // namespace

int RunValidateCommand(int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
    SValidationOptions options;
    options.full = true;
    // Set before parsing so that --module can replace it.
    options.modulePath = DefaultModulePath();
    if (std::string error; !ParseValidateArguments(argc, argv, options, error)) {
        std::fprintf(err, "sondrel-host validate: %s\n", error.c_str());
        PrintValidateUsage(err);
        return kExitUsage;
    }

    // The module registers itself and keeps its files in a folder of the run's own.
    std::string folder = (std::filesystem::temp_directory_path() / "sondrel-validate-XXXXXX").string();
    // mkdtemp writes the real name over the X characters in place, so it needs the string's own
    // buffer, and folder holds the actual path afterwards.
    if (mkdtemp(folder.data()) == nullptr) {
        std::fprintf(err, "sondrel-host validate: cannot make a temporary folder\n");
        return kExitFailure;
    }
    // Both variables must be set before RunValidation starts. The final 1 replaces values
    // inherited from the caller's environment.
    setenv("ORVIK_REGISTRY_DIR", folder.c_str(), 1);
    setenv("ORVIK_APPDATA_DIR", folder.c_str(), 1);

    CValidationReport report;
    RunValidation(options, report);
    // The coverage line is printed for passing and failing runs alike; the failure's detail goes
    // to the error stream only.
    std::fprintf(out, "%s\n", report.CoverageLine().c_str());
    if (report.Failed())
        std::fprintf(err, "%s\n", report.Failure().c_str());

    std::error_code error;
    // The overload with an error code reports a failed removal without throwing for it, and the
    // code is not read, so leftover files do not change the exit status.
    std::filesystem::remove_all(folder, error);
    return report.Failed() ? kExitFailure : kExitSuccess;
}

} // namespace SondrelHost
