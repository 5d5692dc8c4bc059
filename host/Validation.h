// The host's robustness run of the plug-in module: the ways a demanding host exercises a filter
// (lifecycles, formats, automation, MIDI, state, threads, bad input, the editor open while audio
// streams), seeded, with one coverage line and a loud stop at the first discrepancy.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace SondrelHost {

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
    // With the editor open through the property page on the main thread while a second thread
    // streams audio:
    EditorLifecycle,  // opened and closed in every order a host uses; nothing left on the desktop
    EditorAutomation, // envelopes, SetParam, state loads and presets from other threads; the skin agrees
    EditorUser,       // a random user with undo and redo from the menu; undoing it all restores the state
    EditorSkins,      // the skin switched per preset and globally, a 3D view shown and resized
};

// What one run covers. The bounded profile samples every combination with short streams (the
// test suite); the full profile streams longer and repeats until the duration has passed.
struct SValidationOptions {
    std::string modulePath;             // the plug-in module to load
    unsigned int seed = 1;              // every random draw of the run follows from it
    double durationSeconds = 0;         // the full profile repeats its rounds until this has passed
    bool full = false;                  // full profile: longer streams, more instances, more rounds
    std::vector<EValidationCase> cases; // the cases to run; empty runs every case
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
    std::int64_t editorOpens = 0;    // editors opened through the property page
    std::int64_t editorFrames = 0;   // frames of the editor's message loop and timers
    std::int64_t presetChanges = 0;  // presets chosen while the editor showed
    std::int64_t injectedEvents = 0; // mouse, wheel and key events injected into the editor
    std::int64_t undoSteps = 0;      // undo and redo steps taken from the editor's menu
    std::int64_t skinSwitches = 0;   // skins switched while the editor showed
    std::int64_t modalAnswers = 0;   // menus, boxes and dialogs answered
    bool commaLocaleMissing = false; // no comma-decimal locale: those state trips were skipped

    // Keeps the first failure only, with the case and the seed that reproduce it.
    void Fail(const std::string& caseName, const std::string& detail);
    bool Failed() const { return !m_failure.empty(); }
    const std::string& Failure() const { return m_failure; }
    // Takes the other report's failure as it stands when this one has none.
    void AdoptFailure(const CValidationReport& other) {
        if (m_failure.empty())
            m_failure = other.m_failure;
    }
    // Adds the other report's counts to these and adopts its failure.
    void Add(const CValidationReport& other);
    void SetSeed(unsigned int seed) { m_seed = seed; }
    unsigned int Seed() const { return m_seed; }

    // "validate: seed S, N combinations, B blocks, ...: PASS" on one line; the editor's counts
    // follow when an editor was opened.
    std::string CoverageLine() const;

private:
    std::string m_failure;
    unsigned int m_seed = 0;
};

const std::vector<EValidationCase>& AllValidationCases();
const char* GetValidationCaseName(EValidationCase validationCase);
// The case of that name; false for none.
bool FindValidationCase(const std::string& name, EValidationCase& validationCase);

// Runs one case; the report collects counts and the first failure. Expects the module's
// registry and data folder to be set up by the caller (ORVIK_REGISTRY_DIR, ORVIK_APPDATA_DIR).
void RunValidationCase(EValidationCase validationCase, const SValidationOptions& options, CValidationReport& report);

// Runs every case (again and again in the full profile until the duration has passed).
void RunValidation(const SValidationOptions& options, CValidationReport& report);

// `sondrel-host validate [--seed S] [--duration SECONDS] [--module PATH] [--case NAME]...` (the
// arguments after "validate"; each --case adds a case, none runs them all): a full run in a temporary registry and data
// folder; prints the coverage line on `out` and the failure on `err`; kExitSuccess, kExitFailure or kExitUsage.
int RunValidateCommand(int argc, const char* const* argv, std::FILE* out, std::FILE* err);

} // namespace SondrelHost
