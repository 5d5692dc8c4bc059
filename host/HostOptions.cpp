// The host program's command line: every option checked and converted here, numbers in the
// classic locale, so that the rest of the host works on validated values only.
#include "HostOptions.h"

#include "Orvik/Core/ClassicNumbers.h"

#include <cmath>
#include <cstring>
#include <string_view>

namespace SondrelHost {

namespace {

// Bounds that keep every later computation within its types.
constexpr int kMaxBlockFrames = 1 << 20;
// These limits are also spelled out by hand in the messages passed to `fail` below (1000000, 24 h,
// 100, 100000), so a change here needs the same change there.
constexpr double kMaxSampleRate = 1000000.0;
// 86400 s. At the highest rate that is 86400 * 1000000 = 8.64e10 frames, which is beyond a 32-bit
// count but well within a 64-bit one.
constexpr double kMaxSeconds = 24.0 * 3600.0;
constexpr int kMaxPeaks = 100;
constexpr int kMaxEditorFrames = 100000;

// A whole text as a finite number, in the decimal syntax a user types.
bool ParseNumber(std::string_view text, double& value) {
    // An empty text has to be refused up front: a parser that consumes nothing leaves `end` at the
    // start, which for a length of 0 is also the end, and the test below would accept it.
    if (text.empty())
        return false;
    // The view may be a slice of a longer argument, such as "1000" out of "1000@-6", with no
    // terminator of its own. The copy supplies the one the parser needs to stop at.
    const std::string copy(text);
    const char* end = nullptr;
    value = Orvik::Core::ParseDecimalClassic(copy.c_str(), &end);
    // The parser has to reach the end of the text, so "12x" fails, and infinities and NaN fail
    // too. `value` is already overwritten by then, so a caller may use it only when the result is
    // true.
    return end == copy.c_str() + copy.size() && std::isfinite(value);
}

// Goes through the floating-point parser, so a whole number written with a fraction, like "2.0",
// counts as 2 while "2.5" is refused. Both bounds are inclusive, and `value` keeps its old content
// on failure.
bool ParseInteger(std::string_view text, int minimum, int maximum, int& value) {
    double number = 0.0;
    if (!ParseNumber(text, number) || number != std::floor(number) || number < minimum || number > maximum)
        return false;
    // The range was tested on the double first because converting a double that does not fit an
    // int is undefined behaviour.
    value = static_cast<int>(number);
    return true;
}

// Splits "NAME=REST" at the first '=' (a parameter name holds none); the name must not be empty.
bool SplitNameValue(std::string_view text, std::string& name, std::string_view& rest) {
    // Only the name is tested for emptiness. "Precision=" passes with an empty `rest`, and it is
    // the number or field parsing of the caller that refuses it.
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos || equals == 0)
        return false;
    name.assign(text.substr(0, equals));
    // `rest` remains a view into the caller's text, whereas the name is copied, since it ends up
    // in a settings record that outlives the parsing.
    rest = text.substr(equals + 1);
    return true;
}

// Yields one field more than there are separators and keeps empty ones, so callers can check the
// exact count: "0:2::1" gives four fields, the third empty, and an empty text gives one empty
// field. The fields are views into `text`.
std::vector<std::string_view> SplitFields(std::string_view text, char separator) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t next = text.find(separator, start);
        fields.push_back(text.substr(start, next == std::string_view::npos ? std::string_view::npos : next - start));
        if (next == std::string_view::npos)
            return fields;
        // A separator at the very end makes `start` equal to the length. That is still a valid
        // position for `substr`, and the next round adds the empty last field and returns.
        start = next + 1;
    }
}

// A word of the command line from a table of the words an option takes.
template <class T> struct SNamedChoice {
    const char* name;
    T value;
};

// `N` is deduced from the table, so a new word needs only a new row. The match is exact, including
// case, and `value` is left alone when no word fits.
template <class T, std::size_t N>
bool ParseChoice(std::string_view text, const SNamedChoice<T> (&choices)[N], T& value) {
    for (const SNamedChoice<T>& choice : choices) {
        if (text == choice.name) {
            value = choice.value;
            return true;
        }
    }
    return false;
}

bool ParseShape(std::string_view text, EEnvelopeShape& shape) {
    // The same words appear in the error message for --envelope and in the usage text, and have to
    // be kept in step with this table.
    static constexpr SNamedChoice<EEnvelopeShape> kShapes[] = {{"jump", EEnvelopeShape::Jump},
                                                               {"linear", EEnvelopeShape::Linear},
                                                               {"square", EEnvelopeShape::Square},
                                                               {"invsquare", EEnvelopeShape::InverseSquare},
                                                               {"sine", EEnvelopeShape::Sine}};
    return ParseChoice(text, kShapes, shape);
}

// Reads FREQUENCY[@LEVEL]: "1000@-6" gives 1000 Hz at -6 dB, and "440" gives 440 Hz at 0 dB.
// Without an '@', `at` is `npos` and the first `substr` takes the whole text.
bool ParseTone(std::string_view text, STone& tone) {
    const std::size_t at = text.find('@');
    if (!ParseNumber(text.substr(0, at), tone.frequency) || tone.frequency <= 0.0)
        return false;
    tone.levelDb = 0.0;
    // The `npos` test has to come first: `npos + 1` wraps round to 0, and the frequency would be
    // read again as the level. "440@" fails because its level is empty.
    return at == std::string_view::npos || (ParseNumber(text.substr(at + 1), tone.levelDb) && tone.levelDb <= 0.0);
}

bool ParsePeakSource(std::string_view text, EPeakSource& source) {
    static constexpr SNamedChoice<EPeakSource> kSources[] = {{"loudest", EPeakSource::Loudest},
                                                             {"instant", EPeakSource::Instant},
                                                             {"max", EPeakSource::Max},
                                                             {"average", EPeakSource::Average}};
    return ParseChoice(text, kSources, source);
}

// Takes "Precision=0:2:1:4:sine" apart into the name, the times 0 s and 2 s, the values 1 and 4
// and the shape. The two values are checked only for being numbers, not against the range of the
// parameter.
bool ParseEnvelope(std::string_view text, SEnvelopeSetting& envelope) {
    std::string_view rest;
    if (!SplitNameValue(text, envelope.name, rest))
        return false;
    const std::vector<std::string_view> fields = SplitFields(rest, ':');
    if (fields.size() != 4 && fields.size() != 5)
        return false;
    // Set before the optional fifth field is looked at, so that four fields leave a defined shape.
    envelope.shape = EEnvelopeShape::Linear;
    // The order of the tests matters: the times are compared only after both have been parsed, and
    // the fifth field is touched only when there is one. Equal start and end times are accepted.
    return ParseNumber(fields[0], envelope.startSeconds) && ParseNumber(fields[1], envelope.endSeconds) &&
           ParseNumber(fields[2], envelope.fromValue) && ParseNumber(fields[3], envelope.toValue) &&
           envelope.startSeconds >= 0.0 && envelope.endSeconds >= envelope.startSeconds &&
           envelope.endSeconds <= kMaxSeconds && (fields.size() == 4 || ParseShape(fields[4], envelope.shape));
}

bool ParseMidiMapping(std::string_view text, SMidiMapping& mapping) {
    std::string_view rest;
    if (!SplitNameValue(text, mapping.name, rest))
        return false;
    const std::vector<std::string_view> fields = SplitFields(rest, ':');
    // Channel 0 is allowed here because a mapping may listen to any channel. A control change,
    // parsed below, is sent on one particular channel and so starts at 1.
    return fields.size() == 2 && ParseInteger(fields[0], 0, 16, mapping.channel) &&
           ParseInteger(fields[1], 0, 127, mapping.controller);
}

bool ParseMidiControlChange(std::string_view text, SMidiControlChange& change) {
    const std::size_t at = text.find('@');
    if (at == std::string_view::npos)
        return false;
    const std::vector<std::string_view> fields = SplitFields(text.substr(0, at), ':');
    return fields.size() == 3 && ParseInteger(fields[0], 1, 16, change.channel) &&
           ParseInteger(fields[1], 0, 127, change.controller) && ParseInteger(fields[2], 0, 127, change.value) &&
           ParseNumber(text.substr(at + 1), change.seconds) && change.seconds >= 0.0 && change.seconds <= kMaxSeconds;
}

} // namespace

// Makes the file-local number rule callable from outside, so that other option parsers accept the
// same syntax. As there, `value` counts only when the result is true.
bool ParseOptionNumber(std::string_view text, double& value) { return ParseNumber(text, value); }

// The peaks are about 0.50 and 0.10 of full scale, so their sum of 0.60 does not clip. The usage
// text names the same two tones.
std::vector<STone> DefaultTones() { return {{1000.0, -6.0}, {5000.0, -20.0}}; }

// Works through the arguments once, from left to right, and stops at the first error. A repeated
// single-valued option keeps its last value, while tones, parameters, envelopes and MIDI settings
// accumulate in the order given. After an error `options` may be partly filled in.
EParseOutcome ParseHostArguments(int argc, const char* const* argv, SHostOptions& options, std::string& error) {
    bool tonesGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // Takes effect at its place in the line: "--help --rate x" shows the help, but "--rate x
        // --help" reports the bad rate.
        if (argument == "--help" || argument == "-h")
            return EParseOutcome::Help;
        if (argument == "--version")
            return EParseOutcome::Version;
        if (argument == "--no-progress") {
            options.progress = false;
            continue;
        }
        if (argument == "--register") {
            options.forceRegistration = true;
            continue;
        }
        if (argument.size() < 2 || argument.substr(0, 2) != "--") {
            // Emptiness is tested before the first character is read. A lone "-" or "-x" counts as
            // an unknown option, so an input file whose name begins with a dash has to be given
            // with a path, such as "./-x.wav".
            if (argument.empty() || argument[0] == '-' || !options.inputFile.empty()) {
                error = argument.empty() || argument[0] == '-' ? "unknown option '" + std::string(argument) + "'"
                                                               : "more than one input file given";
                return EParseOutcome::Error;
            }
            options.inputFile.assign(argument);
            continue;
        }
        // Every other option takes a value, either after '=' or as the next argument.
        std::string_view name = argument;
        std::string_view value;
        // Tells "--csv=", a value that is given but empty, from "--csv", whose value is the next
        // argument.
        bool hasValue = false;
        // Splits at the first '=' only, so "--param=Precision=2" becomes the option "--param" with
        // the value "Precision=2".
        if (const std::size_t equals = argument.find('='); equals != std::string_view::npos) {
            name = argument.substr(0, equals);
            value = argument.substr(equals + 1);
            hasValue = true;
        }
        // Captures by reference because `value` may be replaced by the next argument further down,
        // and the message has to quote the final one.
        const auto fail = [&](const char* what) {
            error = "invalid value '" + std::string(value) + "' for " + std::string(name) + ": " + what;
            return EParseOutcome::Error;
        };
        // Has to list the same names as the chain of comparisons below. A name missing here is
        // reported as unknown before the chain is reached; one present only here would swallow its
        // value without effect.
        static constexpr const char* kValueOptions[] = {
            "--module",   "--registry", "--rate",       "--seconds",    "--tone",         "--noise",      "--block",
            "--param",    "--envelope", "--peaks",      "--csv",        "--save-state",   "--load-state", "--out",
            "--midi-map", "--midi-cc",  "--peaks-from", "--editor-png", "--editor-frames"};
        bool known = false;
        for (const char* option : kValueOptions)
            known = known || name == option;
        // Checked before a value is fetched, so a misspelt last option is called unknown instead
        // of being told that it needs a value.
        if (!known) {
            error = "unknown option '" + std::string(name) + "'";
            return EParseOutcome::Error;
        }
        if (!hasValue) {
            if (i + 1 >= argc) {
                error = "option " + std::string(name) + " needs a value";
                return EParseOutcome::Error;
            }
            // The next argument is taken whatever it begins with, which is what lets "--noise -40"
            // work. It also means that "--csv --help" names a file "--help". The increment keeps
            // the loop from reading the value again as an argument.
            value = argv[++i];
        }

        if (name == "--module") {
            options.modulePath.assign(value);
        } else if (name == "--registry") {
            options.registryFolder.assign(value);
        } else if (name == "--rate") {
            if (!ParseNumber(value, options.sampleRate) || options.sampleRate != std::floor(options.sampleRate) ||
                options.sampleRate < 1.0 || options.sampleRate > kMaxSampleRate)
                return fail("a whole number of Hz from 1 to 1000000");
        } else if (name == "--seconds") {
            if (!ParseNumber(value, options.seconds) || options.seconds <= 0.0 || options.seconds > kMaxSeconds)
                return fail("a duration above 0 s and at most 24 h");
        } else if (name == "--tone") {
            STone tone;
            if (!ParseTone(value, tone))
                return fail("FREQUENCY[@LEVEL_DB] with a frequency above 0 Hz and a level at most 0 dB");
            // The first --tone discards the tones already in the options, and later ones add to
            // it.
            if (!tonesGiven)
                options.tones.clear();
            tonesGiven = true;
            options.tones.push_back(tone);
        } else if (name == "--noise") {
            if (!ParseNumber(value, options.noiseDb) || options.noiseDb > 0.0)
                return fail("a level in dB at most 0");
        } else if (name == "--block") {
            if (!ParseInteger(value, 1, kMaxBlockFrames, options.blockFrames))
                return fail("a frame count from 1 to 1048576");
        } else if (name == "--param") {
            SParamSetting param;
            std::string_view number;
            // The name is only required to be non-empty; whether the plug-in has such a parameter
            // cannot be known until the filter exists.
            if (!SplitNameValue(value, param.name, number) || !ParseNumber(number, param.value))
                return fail("NAME=VALUE");
            options.params.push_back(param);
        } else if (name == "--envelope") {
            SEnvelopeSetting envelope;
            if (!ParseEnvelope(value, envelope))
                return fail("NAME=START:END:FROM:TO[:SHAPE], times in seconds with START <= END, SHAPE one of "
                            "jump, linear, square, invsquare, sine");
            options.envelopes.push_back(envelope);
        } else if (name == "--peaks") {
            if (!ParseInteger(value, 0, kMaxPeaks, options.peaksPerChannel))
                return fail("a count from 0 to 100");
        } else if (name == "--peaks-from") {
            if (!ParsePeakSource(value, options.peakSource))
                return fail("one of loudest, instant, max, average");
        } else if (name == "--csv") {
            options.csvFile.assign(value);
        } else if (name == "--save-state") {
            options.saveStateFile.assign(value);
        } else if (name == "--load-state") {
            options.loadStateFile.assign(value);
        } else if (name == "--out") {
            options.outFile.assign(value);
        } else if (name == "--editor-png") {
            options.editorPngFile.assign(value);
        } else if (name == "--editor-frames") {
            if (!ParseInteger(value, 1, kMaxEditorFrames, options.editorFrames))
                return fail("a frame count from 1 to 100000");
        } else if (name == "--midi-map") {
            SMidiMapping mapping;
            if (!ParseMidiMapping(value, mapping))
                return fail("NAME=CH:CC with CH from 0 (any) to 16 and CC from 0 to 127");
            options.midiMappings.push_back(mapping);
        } else if (name == "--midi-cc") {
            SMidiControlChange change;
            if (!ParseMidiControlChange(value, change))
                return fail("CH:CC:VALUE@SECONDS with CH from 1 to 16, CC and VALUE from 0 to 127");
            options.midiControlChanges.push_back(change);
        }
        // In practice this catches the file options, which store any text: the numeric and
        // structured values have already refused an empty one above. --module and --registry are
        // exempt and may be given empty.
        if (value.empty() && name != "--module" && name != "--registry")
            return fail("an empty value");
    }
    // Left until the whole line has been read, since a --tone may come last.
    if (!tonesGiven)
        options.tones = DefaultTones();
    return EParseOutcome::Run;
}

std::string HostUsageText(const char* programName) {
    std::string text = "usage: ";
    text += programName;
    // A raw string, printed exactly as laid out here, so the text must not contain a closing
    // parenthesis directly followed by a double quote, which would end it. Defaults and limits are
    // written out by hand and have to follow the code.
    text += R"( [OPTIONS] [INPUT]

Loads the analyzer plug-in module as a music host does (dlopen, registration, the filter's class
factory), connects it between a source and a sink in an in-process graph, streams INPUT through
it block by block and prints the strongest peaks of each channel's spectrum. The spectra cover
10 Hz to 22 kHz, or to half the sample rate when that is lower: nothing above 22 kHz is analysed
(a 30 kHz tone in a 96 kHz file shows nothing).

Input
  INPUT                    an audio file of any encoding libsndfile decodes, of 1 to 8 channels
                           (mono: its channel is sent to both inputs); without INPUT the built-in
                           signal below is analysed. 8- and 16-bit PCM and 32-bit float samples
                           stream as they are; 24- and 32-bit PCM, 64-bit float, A-law, u-law,
                           ADPCM, Ogg Vorbis, Opus, MP3, Apple Lossless and the other encodings
                           are decoded to 32-bit float and stream as that. Containers: WAV, AIFF,
                           FLAC, Ogg, CAF, RF64, W64, AU, MP3 and the others libsndfile reads.
  --rate HZ                built-in signal: sample rate (default 32000)
  --seconds S              built-in signal: duration (default 2)
  --tone FREQ[@DB]         built-in signal: a sine of FREQ Hz peaking at DB dBFS (default 0);
                           repeat for more tones (default: 1000@-6 and 5000@-20)
  --noise DB               built-in signal: uniform noise peaking at DB dBFS (default -80;
                           -999 for none)

Plug-in
  --module PATH            the plug-in module to load (default: the one built beside the host)
  --registry DIR           keep the registry of COM classes in DIR (default: the per-user one)
  --register               register the module even when the registry already names it for the
                           filter's class (it is registered only when it does not)
  --param NAME=VALUE       set the parameter NAME (as the plug-in names it, e.g. "Precision")
                           before streaming; repeatable
  --envelope NAME=START:END:FROM:TO[:SHAPE]
                           automate NAME from FROM at START s to TO at END s; SHAPE is linear
                           (default), jump, square, invsquare or sine; repeatable
  --midi-map NAME=CH:CC    map MIDI control change CC (0-127) on channel CH (1-16, 0 any) to
                           the parameter NAME over its whole range; repeatable
  --midi-cc CH:CC:VALUE@S  send control change CC with VALUE (0-127) on channel CH (1-16) at
                           S seconds into the stream; repeatable
  --block N                frames per block delivered to the plug-in (default 1024)
  --load-state FILE        restore the plug-in's state from FILE (saved with --save-state)
                           before the parameters above are applied

Output
  --peaks N                peaks reported per channel (default 3): local maxima above their
                           neighbours over 3 bins of the analysis on each side, never the ends
                           of the frequency range
  --peaks-from SOURCE      the curves the peaks are taken from: loudest (default), the highest
                           each frequency of the instant spectrum was over the whole input, read
                           at every publication of the curves as an editor reads them; instant,
                           max or average: the plug-in's own curve at the end of the input (the
                           instant one shows only the last moments; the average starts from the
                           floor, so it reads low on inputs shorter than its averaging time)
  --csv FILE               write the twelve spectrum curves as CSV, one row per Hz
  --save-state FILE        save the plug-in's state after the stream
  --out FILE               write the audio the plug-in delivered for the input's frames: in the
                           input's container and encoding when the delivered samples convert
                           back to it exactly (8-, 16- and 24-bit PCM, 32-bit float), otherwise
                           (and for the built-in signal) as 32-bit float WAV; the report says
                           which
  --editor-png FILE        open the plug-in's editor as a host does (through the filter's
                           property page, in a window of the editor's size) while the input
                           streams, run it for the frames below and write what it shows to FILE
                           as a PNG; the rest of the output is the same as without the editor
  --editor-frames N        editor frames of 50 ms each before the picture is taken, from 1 to
                           100000 (default 40: 2 s); each runs once the input has streamed to its
                           time, and those after the end of the input run without new audio
  --no-progress            no progress bar (it shows on a terminal for inputs over 10 s)
  --version                print the version and exit
  --help                   print this text and exit

Robustness run
  validate [--seed S] [--duration SECONDS] [--module PATH] [--case NAME]...
                           stream the plug-in through every rate, block size and format, with
                           random automation, MIDI, state round trips and damaged input, and with
                           its editor open while other threads stream and change its state, for
                           SECONDS (one round by default); a failure names the seed to reproduce
                           it. Each --case runs only that case (the usage of a wrong one lists
                           them)

Exit status: 0 on success, 1 when the input, the module or the plug-in fails, 2 for a wrong
command line.
)";
    return text;
}

} // namespace SondrelHost
