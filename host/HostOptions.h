// The host program's command line: what to load, what to stream through the plug-in, which
// parameters, envelopes and MIDI to send, and what to write; parsed without touching any file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace SondrelHost {

// One tone of the built-in signal: a sine of `frequency` Hz whose peak is `levelDb` dBFS.
struct STone {
    double frequency = 0.0;
    double levelDb = 0.0;
};

// `--param NAME=VALUE`: a parameter set by its own name before the stream starts.
struct SParamSetting {
    std::string name;
    double value = 0.0;
};

// Envelope curve shapes, named as on the command line.
enum class EEnvelopeShape { Jump, Linear, Square, InverseSquare, Sine };

// `--envelope NAME=START:END:FROM:TO[:SHAPE]`: one envelope segment, times in seconds of stream.
struct SEnvelopeSetting {
    std::string name;
    double startSeconds = 0.0;
    double endSeconds = 0.0;
    double fromValue = 0.0;
    double toValue = 0.0;
    EEnvelopeShape shape = EEnvelopeShape::Linear;
};

// `--midi-map NAME=CH:CC`: a MIDI CC input mapping of a parameter (channel 1 to 16, or 0: any).
struct SMidiMapping {
    std::string name;
    int channel = 0;
    int controller = 0;
};

// `--midi-cc CH:CC:VALUE@SECONDS`: one control change sent at a time of the stream.
struct SMidiControlChange {
    int channel = 1; // 1 to 16
    int controller = 0;
    int value = 0;
    double seconds = 0.0;
};

// `--peaks-from`: the curves the reported peaks are taken from. Loudest: the highest each point
// of the instant spectrum was at any publication during the input; the others: the plug-in's
// instant, maximum or average spectrum at the end of the input.
enum class EPeakSource { Loudest, Instant, Max, Average };

struct SHostOptions {
    std::string inputFile; // empty: the built-in signal
    // The second and later inputs: each is analysed by an instance of its own in the one process,
    // as a music host runs one per track.
    std::vector<std::string> moreInputFiles;
    std::string modulePath; // empty: the module built beside the host
    std::string registryFolder;
    // Register the module even when the registry names it already (a host registers a plug-in
    // once, when it is installed; every start after that only reads the registry).
    bool forceRegistration = false;
    // The built-in signal.
    double sampleRate = 32000.0;
    double seconds = 2.0;
    std::vector<STone> tones; // empty: the default tones
    double noiseDb = -80.0;   // peak level of the uniform noise; below -200 dB: none
    // Streaming.
    int blockFrames = 1024;
    std::vector<SParamSetting> params;
    std::vector<SEnvelopeSetting> envelopes;
    std::vector<SMidiMapping> midiMappings;
    std::vector<SMidiControlChange> midiControlChanges;
    // Output.
    int peaksPerChannel = 3;
    EPeakSource peakSource = EPeakSource::Loudest;
    // One path per input, in the inputs' order (a single --load-state serves every input).
    std::vector<std::string> csvFiles;
    std::vector<std::string> saveStateFiles;
    std::vector<std::string> loadStateFiles;
    std::vector<std::string> outFiles;
    // The editor opened through the filter's property page while the input streams, run for
    // `editorFrames` frames of 50 ms, and written as a PNG; empty: no editor.
    std::string editorPngFile;
    int editorFrames = 40;
    // The editor's skin for this run only, as a preset's own skin (made absolute before the
    // editor sees it); empty: the skin the settings choose. With it or `skinLog`, the editor opens
    // even without a picture.
    std::string skinFile;
    // Print the skin reader's and the model's messages once the editor is built; a skin that
    // failed to load (another one shown instead) fails the run.
    bool skinLog = false;
    bool progress = true; // shown only when stderr is a terminal and the input is long
};

// The default built-in signal: a full-scale-ish tone and a quieter one, both bin-centred at the
// default rate and analysis size.
std::vector<STone> DefaultTones();

enum class EParseOutcome { Run, Help, Version, Error };

// Parses argv[1..]. On Error `error` says what is wrong (one line, without the program name).
EParseOutcome ParseHostArguments(int argc, const char* const* argv, SHostOptions& options, std::string& error);

// The inputs in the order given: the first input (empty: the built-in signal), then the others.
std::vector<std::string> InputFiles(const SHostOptions& options);

// The path of an option for input `index` (from 0); empty when the option was not given.
const std::string& PathForInput(const std::vector<std::string>& paths, std::size_t index);

// A whole option value as a finite number in the decimal syntax a user types (classic locale).
bool ParseOptionNumber(std::string_view text, double& value);

// The text that --help prints.
std::string HostUsageText(const char* programName);

} // namespace SondrelHost
