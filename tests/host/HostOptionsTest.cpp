// Tests of the host's command line: every option's accepted forms and the refusals with their
// reasons.
#include "HostOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using SondrelHost::EEnvelopeShape;
using SondrelHost::EParseOutcome;
using SondrelHost::ParseHostArguments;
using SondrelHost::SHostOptions;

// Puts the program name at index 0, as a real argv has it, so each test lists just what a user
// would type. The vector is taken by value because of that insertion. The count passed on includes
// the program name: an empty list arrives as one argument. The outcome is returned, while the
// parsed values and the error text come back through the two references.
EParseOutcome Parse(std::vector<const char*> arguments, SHostOptions& options, std::string& error) {
    arguments.insert(arguments.begin(), "sondrel-host");
    return ParseHostArguments(static_cast<int>(arguments.size()), arguments.data(), options, error);
}

// Parses an empty command line, so every value checked here is a default. With no input file the
// run is still accepted, and the two default tones stand ready as the signal.
TEST(HostOptionsTest, DefaultsAnalyseTheBuiltInSignal) {
    SHostOptions options;
    std::string error;
    ASSERT_EQ(Parse({}, options, error), EParseOutcome::Run);
    EXPECT_TRUE(options.inputFile.empty());
    EXPECT_EQ(options.sampleRate, 32000.0);
    EXPECT_EQ(options.blockFrames, 1024);
    // The size is asserted, not merely expected, because the lines below index the vector: a
    // failed ASSERT leaves the test before an element that does not exist is read.
    ASSERT_EQ(options.tones.size(), 2u);
    EXPECT_EQ(options.tones[0].frequency, 1000.0);
    EXPECT_EQ(options.tones[0].levelDb, -6.0);
    EXPECT_FALSE(options.forceRegistration);
    EXPECT_TRUE(options.skinFile.empty());
    EXPECT_FALSE(options.skinLog);
    EXPECT_EQ(options.peakSource, SondrelHost::EPeakSource::Loudest);
}

TEST(HostOptionsTest, ReadsEveryOptionInBothSpellings) {
    SHostOptions options;
    std::string error;
    // Values come both after a space and after an equals sign. In --param=Offset=-3.5 the first
    // equals sign ends the option name and the next one splits NAME from VALUE, giving Offset and
    // -3.5. The skin path holds a space to show that an argument is not split any further.
    ASSERT_EQ(Parse({"in.wav",
                     "--block=256",
                     "--param",
                     "Precision=7",
                     "--param=Offset=-3.5",
                     "--csv",
                     "c.csv",
                     "--save-state",
                     "s.bin",
                     "--load-state=l.bin",
                     "--out",
                     "o.wav",
                     "--module",
                     "m.so",
                     "--registry",
                     "reg",
                     "--peaks",
                     "5",
                     "--envelope",
                     "Slope=0.5:1.5:-2:2:square",
                     "--midi-map",
                     "Speed=3:74",
                     "--midi-cc",
                     "3:74:127@0.25",
                     "--no-progress",
                     "--register",
                     "--skin",
                     "my skin.xml",
                     "--skin-log",
                     "--peaks-from=max"},
                    options, error),
              EParseOutcome::Run)
        << error;
    EXPECT_EQ(options.inputFile, "in.wav");
    EXPECT_EQ(options.blockFrames, 256);
    // A repeated --param adds an entry instead of replacing the earlier one, and the entries keep
    // the order of the command line.
    ASSERT_EQ(options.params.size(), 2u);
    EXPECT_EQ(options.params[0].name, "Precision");
    EXPECT_EQ(options.params[0].value, 7.0);
    EXPECT_EQ(options.params[1].name, "Offset");
    EXPECT_EQ(options.params[1].value, -3.5);
    // The first input goes to inputFile and just the further ones go here, so a single input
    // leaves this list empty.
    EXPECT_TRUE(options.moreInputFiles.empty());
    EXPECT_EQ(options.csvFiles, std::vector<std::string>{"c.csv"});
    EXPECT_EQ(options.saveStateFiles, std::vector<std::string>{"s.bin"});
    EXPECT_EQ(options.loadStateFiles, std::vector<std::string>{"l.bin"});
    EXPECT_EQ(options.outFiles, std::vector<std::string>{"o.wav"});
    EXPECT_EQ(options.modulePath, "m.so");
    EXPECT_EQ(options.registryFolder, "reg");
    EXPECT_EQ(options.peaksPerChannel, 5);
    EXPECT_EQ(options.peakSource, SondrelHost::EPeakSource::Max);
    // Slope=0.5:1.5:-2:2:square reads as name, start and end in seconds, value at the start, value
    // at the end, then the shape.
    ASSERT_EQ(options.envelopes.size(), 1u);
    EXPECT_EQ(options.envelopes[0].name, "Slope");
    EXPECT_EQ(options.envelopes[0].startSeconds, 0.5);
    EXPECT_EQ(options.envelopes[0].endSeconds, 1.5);
    EXPECT_EQ(options.envelopes[0].fromValue, -2.0);
    EXPECT_EQ(options.envelopes[0].toValue, 2.0);
    EXPECT_EQ(options.envelopes[0].shape, EEnvelopeShape::Square);
    ASSERT_EQ(options.midiMappings.size(), 1u);
    EXPECT_EQ(options.midiMappings[0].name, "Speed");
    EXPECT_EQ(options.midiMappings[0].channel, 3);
    EXPECT_EQ(options.midiMappings[0].controller, 74);
    ASSERT_EQ(options.midiControlChanges.size(), 1u);
    EXPECT_EQ(options.midiControlChanges[0].channel, 3);
    EXPECT_EQ(options.midiControlChanges[0].controller, 74);
    EXPECT_EQ(options.midiControlChanges[0].value, 127);
    EXPECT_EQ(options.midiControlChanges[0].seconds, 0.25);
    EXPECT_FALSE(options.progress);
    EXPECT_TRUE(options.forceRegistration);
    EXPECT_EQ(options.skinFile, "my skin.xml");
    EXPECT_TRUE(options.skinLog);
}

TEST(HostOptionsTest, GivenTonesReplaceTheDefaultOnes) {
    SHostOptions options;
    std::string error;
    // A separate argument that starts with a minus sign is still taken as the value of the option
    // before it, as -999 is here.
    ASSERT_EQ(Parse({"--tone", "440", "--tone=2000@-12", "--rate", "48000", "--seconds", "0.5", "--noise", "-999"},
                    options, error),
              EParseOutcome::Run);
    // The defaults are also two tones, so the count alone would not show a replacement; the
    // frequencies do. Appending would give four.
    ASSERT_EQ(options.tones.size(), 2u);
    EXPECT_EQ(options.tones[0].frequency, 440.0);
    // A tone without an at sign gets 0 dB, not the -6 dB of the first default tone.
    EXPECT_EQ(options.tones[0].levelDb, 0.0);
    EXPECT_EQ(options.tones[1].frequency, 2000.0);
    EXPECT_EQ(options.tones[1].levelDb, -12.0);
    EXPECT_EQ(options.sampleRate, 48000.0);
    EXPECT_EQ(options.seconds, 0.5);
    EXPECT_EQ(options.noiseDb, -999.0);
}

// Several inputs, one instance each: an output option takes one path per input in the inputs'
// order, or one pattern numbering them from 1; a single state to load serves them all.
TEST(HostOptionsTest, SeveralInputsTakeOnePathEachOrAPattern) {
    using Paths = std::vector<std::string>;
    SHostOptions options;
    std::string error;
    // Inputs and options are interleaved on purpose: paths pair with inputs by their order within
    // each option, not by where they stand. The second --csv path, b.csv, thus belongs to b.flac
    // although c.ogg comes before it.
    ASSERT_EQ(Parse({"a.wav", "--csv", "a.csv", "b.flac", "--out=%d/o%d.wav", "c.ogg", "--csv", "b.csv", "--csv",
                     "c.csv", "--save-state", "s%d", "--load-state", "l.bin"},
                    options, error),
              EParseOutcome::Run)
        << error;
    EXPECT_EQ(SondrelHost::InputFiles(options), (Paths{"a.wav", "b.flac", "c.ogg"}));
    EXPECT_EQ(options.csvFiles, (Paths{"a.csv", "b.csv", "c.csv"}));
    // Each %d in a pattern is replaced, not just the first, so input 2 gives 2/o2.wav.
    EXPECT_EQ(options.outFiles, (Paths{"1/o1.wav", "2/o2.wav", "3/o3.wav"}));
    EXPECT_EQ(options.saveStateFiles, (Paths{"s1", "s2", "s3"}));
    EXPECT_EQ(options.loadStateFiles, (Paths{"l.bin", "l.bin", "l.bin"}));
    // The index counts from zero, unlike the numbers put into patterns, so 2 means the third
    // input. An option that was not given has an empty list, and the lookup then yields an empty
    // path.
    EXPECT_EQ(SondrelHost::PathForInput(options.csvFiles, 2), "c.csv");
    EXPECT_EQ(SondrelHost::PathForInput(Paths{}, 2), "");

    // Fresh options keep the lists of the first command line out of this one.
    SHostOptions perInput;
    ASSERT_EQ(Parse({"a.wav", "b.wav", "--load-state", "l1", "--load-state", "l%d"}, perInput, error),
              EParseOutcome::Run)
        << error;
    EXPECT_EQ(perInput.loadStateFiles, (Paths{"l1", "l%d"})) << "a pattern only when given alone";
}

TEST(HostOptionsTest, HelpAndVersionWinOverTheRest) {
    SHostOptions options;
    std::string error;
    // A valid option before --help does not turn the outcome into Run.
    EXPECT_EQ(Parse({"--block", "8", "--help"}, options, error), EParseOutcome::Help);
    EXPECT_EQ(Parse({"-h"}, options, error), EParseOutcome::Help);
    EXPECT_EQ(Parse({"--version"}, options, error), EParseOutcome::Version);
}

// Many rows sit just past a limit or break one part of a form. 12.5 and 0x10 start with digits but
// are refused as block sizes, so a number must be used up whole. Slope=1:0:0:1 ends before it
// starts, and 1000@3 asks for a level above 0 dB. --skin-log=yes gives a value to a plain switch
// and is reported as an unknown option.
TEST(HostOptionsTest, RefusesWrongCommandLinesWithTheReason) {
    // The reason is a fragment to look for in the error text, so a row can pin a whole sentence or
    // just the option's name.
    const struct {
        std::vector<const char*> arguments;
        const char* reason;
    } cases[] = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"-x"}, "unknown option '-x'"},
        {{"a.wav", "b.wav", "--csv", "a.csv"}, "--csv takes one path per input or one pattern with %d: 1 given for 2"},
        {{"a.wav", "--out", "a.wav", "--out", "b.wav"}, "--out takes one path per input"},
        {{"a.wav", "b.wav", "c.wav", "--save-state", "1", "--save-state", "2"}, "2 given for 3 inputs"},
        {{"a.wav", "b.wav", "--load-state", "1", "--load-state", "2", "--load-state", "3"}, "--load-state"},
        {{"a.wav", "b.wav", "--csv", "x.csv", "--csv", "x.csv"}, "--csv names 'x.csv' for two inputs"},
        {{"--block"}, "needs a value"},
        {{"--block", "0"}, "--block"},
        {{"--block", "12.5"}, "--block"},
        {{"--block", "1048577"}, "--block"},
        {{"--block", "0x10"}, "--block"},
        {{"--rate", "44100.5"}, "--rate"},
        {{"--rate", "0"}, "--rate"},
        {{"--seconds", "-1"}, "--seconds"},
        {{"--seconds", "nan"}, "--seconds"},
        {{"--tone", "0"}, "--tone"},
        {{"--tone", "1000@3"}, "--tone"},
        {{"--tone", "1000@"}, "--tone"},
        {{"--noise", "6"}, "--noise"},
        {{"--param", "Precision"}, "NAME=VALUE"},
        {{"--param", "=3"}, "NAME=VALUE"},
        {{"--param", "Precision=high"}, "NAME=VALUE"},
        {{"--envelope", "Slope=1:0:0:1"}, "--envelope"},
        {{"--envelope", "Slope=0:1:0"}, "--envelope"},
        {{"--envelope", "Slope=0:1:0:1:wobble"}, "--envelope"},
        {{"--midi-map", "Speed=17:1"}, "--midi-map"},
        {{"--midi-map", "Speed=1:128"}, "--midi-map"},
        {{"--midi-map", "Speed=1"}, "--midi-map"},
        {{"--midi-cc", "0:1:1@0"}, "--midi-cc"},
        {{"--midi-cc", "1:1:128@0"}, "--midi-cc"},
        {{"--midi-cc", "1:1:1"}, "--midi-cc"},
        {{"--midi-cc", "1:1:1@-1"}, "--midi-cc"},
        {{"--peaks", "101"}, "--peaks"},
        {{"--peaks-from", "loud"}, "for --peaks-from: one of loudest, instant, max, average"},
        {{"--csv="}, "--csv"},
        {{"--skin="}, "--skin"},
        {{"--skin-log=yes"}, "unknown option '--skin-log'"},
    };
    for (const auto& testCase : cases) {
        // Names the failing row by its first argument only; rows that share it are told apart by
        // the error text printed below.
        SCOPED_TRACE(testCase.arguments.front());
        SHostOptions options;
        std::string error;
        EXPECT_EQ(Parse(testCase.arguments, options, error), EParseOutcome::Error);
        EXPECT_NE(error.find(testCase.reason), std::string::npos) << error;
    }
}

// Ties the help text to the parser: an option added to the host belongs in this list as well.
// EXPECT lets the loop go on, so one run reports every missing name.
TEST(HostOptionsTest, UsageExplainsEveryOption) {
    const std::string usage = SondrelHost::HostUsageText("sondrel-host");
    for (const char* option :
         {"--rate",       "--seconds",  "--tone",        "--noise",    "--module",     "--registry", "--param",
          "--envelope",   "--midi-map", "--midi-cc",     "--block",    "--load-state", "--peaks",    "--csv",
          "--save-state", "--out",      "--no-progress", "--register", "--version",    "--help",     "--peaks-from",
          "loudest",      "instant",    "average",       "--skin",     "--skin-log"}) {
        SCOPED_TRACE(option);
        EXPECT_NE(usage.find(option), std::string::npos);
    }
    // What the spectra cover, and the encodings the host reads.
    for (const char* text :
         {"nothing above 22 kHz is analysed", "24- and 32-bit PCM", "Ogg Vorbis", "Opus", "reads low on inputs"}) {
        SCOPED_TRACE(text);
        EXPECT_NE(usage.find(text), std::string::npos);
    }
}

} // namespace
