// The host's robustness run of the plug-in module: the ways a demanding host exercises a filter
// (lifecycles, formats, automation, MIDI, state, threads, bad input), seeded, with one coverage
// line and a loud stop at the first discrepancy.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace SondrelHost {

// What one run covers. The bounded profile samples every combination with short streams (the
// test suite); the full profile streams longer and repeats until the duration has passed.
struct SValidationOptions {
    std::string modulePath;     // the plug-in module to load
    unsigned int seed = 1;      // every random draw of the run follows from it
    double durationSeconds = 0; // the full profile repeats its rounds until this has passed
    bool full = false;          // full profile: longer streams, more instances, more rounds
};

// Counts of what was exercised, and the first discrepancy found.
class CValidationReport {
public:
    std::int64_t combinations = 0;   // rate x block size x format streams
    std::int64_t blocks = 0;         // media samples delivered to the filter
    std::int64_t instances = 0;      // filters created
    std::int64_t envelopes = 0;      // envelope segments added
    std::int64_t paramCalls = 0;     // SetParam / GetParam calls
    std::int64_t midiEvents = 0;     // control changes queued
    std::int64_t stateTrips = 0;     // save / load round trips
    std::int64_t badInputs = 0;      // corrupted streams, absurd types, odd samples
    bool commaLocaleMissing = false; // no comma-decimal locale: those state trips were skipped

    // Keeps the first failure only, with the case and the seed that reproduce it.
    void Fail(const std::string& caseName, const std::string& detail);
    bool Failed() const { return !m_failure.empty(); }
    const std::string& Failure() const { return m_failure; }
    void SetSeed(unsigned int seed) { m_seed = seed; }

    // "validate: seed S, N combinations, B blocks, ...: PASS" on one line.
    std::string CoverageLine() const;

private:
    std::string m_failure;
    unsigned int m_seed = 0;
};

// The cases, each runnable on its own (the test suite runs them in parallel processes).
enum class EValidationCase {
    Lifecycle,  // open and close, instances at once, parallel threads, register twice
    Formats,    // rates x block sizes x formats: bit-exact audio, silent tail, curves, tone peak
    Refusals,   // mono and mono to stereo, absurd media types
    Automation, // random SetParam and envelopes of every shape; Bypass by a jump inside a block
    MIDI,       // random control changes on every channel through random input mappings
    State,      // save, change, load; across rates; under a comma-decimal locale
    Threads,    // parameter reads and writes from a second thread while streaming
    BadInput,   // corrupted state streams, zero-length and huge samples
};

const std::vector<EValidationCase>& AllValidationCases();
const char* GetValidationCaseName(EValidationCase validationCase);

// Runs one case; the report collects counts and the first failure. Expects the module's
// registry and data folder to be set up by the caller (ORVIK_REGISTRY_DIR, ORVIK_APPDATA_DIR).
void RunValidationCase(EValidationCase validationCase, const SValidationOptions& options, CValidationReport& report);

// Runs every case (again and again in the full profile until the duration has passed).
void RunValidation(const SValidationOptions& options, CValidationReport& report);

// `sondrel-host validate [--seed S] [--duration SECONDS] [--module PATH]` (the arguments after
// "validate"): a full run in a temporary registry and data folder; prints the coverage line on
// `out` and the failure on `err`; kExitSuccess, kExitFailure or kExitUsage.
int RunValidateCommand(int argc, const char* const* argv, std::FILE* out, std::FILE* err);

} // namespace SondrelHost
