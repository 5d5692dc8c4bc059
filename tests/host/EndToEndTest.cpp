// End-to-end tests of the host program with the plug-in module: a bin-centred tone streamed from
// a file shows its peak at its frequency and level, the audio delivered for the input's frames is
// the input bit for bit and the tail after it is silence; parameters, envelopes and state files
// change what the analyzer measures; a format the filter refuses fails the run.
#include "AudioFile.h"
#include "GraphSession.h"
#include "HostProgramRun.h"
#include "SignalSource.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using SondrelHost::ESampleFormat;

constexpr int kRate = 32000;
constexpr double kToneHz = 1000.0; // bin 16 of the default 512-point analysis at 32 kHz
constexpr double kToneDb = -6.0;
// A bin-centred sine of amplitude A reads 20·log10(A / 2) dB in the analyzer's spectrum.
constexpr double kAnalyzerGainDb = -6.0206;

class EndToEndTest : public ::testing::Test {
protected:
    // The plug-in keeps its per-user data (global settings, presets) under the application data
    // folder: point it into the test's own folder so no run touches the user's.
    void SetUp() override { setenv("ORVIK_APPDATA_DIR", m_folder.Path().c_str(), 1); }
    void TearDown() override { unsetenv("ORVIK_APPDATA_DIR"); }

    HostTest::SProgramRun RunHost(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"--module", SONDREL_TEST_MODULE, "--registry", m_folder.Path()});
        return HostTest::RunHostProgram(arguments);
    }

    // A tone file of `seconds` at the test rate in the given encoding and channel count.
    std::string WriteTone(const std::string& name, int fileFormat, int channels, double seconds = 1.0) {
        const std::string path = m_folder.File(name);
        SondrelHost::CSignalGenerator tone(kRate, {{kToneHz, kToneDb}}, -999.0);
        const int frames = static_cast<int>(seconds * kRate);
        std::vector<float> stereo(static_cast<std::size_t>(2 * frames));
        tone.Generate(stereo.data(), frames);
        SF_INFO info{};
        info.format = fileFormat;
        info.channels = channels;
        info.samplerate = kRate;
        SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
        EXPECT_NE(file, nullptr);
        std::vector<float> samples;
        for (int i = 0; i < frames; ++i) {
            for (int c = 0; c < channels; ++c)
                samples.push_back(stereo[static_cast<std::size_t>(2 * i)]);
        }
        sf_writef_float(file, samples.data(), frames);
        sf_close(file);
        return path;
    }

    static std::vector<BYTE> ReadAll(const std::string& path, int& channels, ESampleFormat& format) {
        SondrelHost::CAudioFileReader reader;
        std::string error;
        EXPECT_TRUE(reader.Open(path, error)) << error;
        channels = reader.GetChannels();
        format = reader.GetSampleFormat();
        std::vector<BYTE> bytes(static_cast<std::size_t>(reader.GetFrames() * channels *
                                                         SondrelHost::BytesPerSample(format)));
        EXPECT_EQ(reader.Read(bytes.data(), reader.GetFrames()), reader.GetFrames());
        return bytes;
    }

    // The first peak line under "Peaks of <curve>..., <source>:".
    static bool FirstPeak(const std::string& report, const std::string& curve, double& frequency, double& level) {
        const std::size_t heading = report.find("Peaks of " + curve);
        if (heading == std::string::npos)
            return false;
        std::istringstream line(report.substr(report.find('\n', heading) + 1));
        std::string hz;
        std::string db;
        return static_cast<bool>(line >> frequency >> hz >> level >> db) && hz == "Hz" && db == "dB";
    }

    // Runs the built-in 1 kHz tone (1 s, no noise) with `extra` arguments and reads the first peak
    // of channel 1's spectrum (by default the loudest each frequency was over the input).
    void RunToneAndReadFirstPeak(const std::vector<std::string>& extra, double& frequency, double& level) {
        std::vector<std::string> arguments = {"--tone", "1000@-6", "--noise", "-999", "--seconds", "1"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        const HostTest::SProgramRun run = RunHost(arguments);
        ASSERT_EQ(run.exitCode, SondrelHost::kExitSuccess) << run.err;
        ASSERT_TRUE(FirstPeak(run.out, "Instant Spectrum(1)", frequency, level)) << run.out;
    }

    OrvikTest::CTemporaryFolder m_folder;
};

TEST_F(EndToEndTest, ToneFilesPeakAtTheirFrequencyAndComeBackBitForBit) {
    const struct {
        const char* name;
        int fileFormat;
        int channels;
    } cases[] = {
        {"tone16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2},
        {"tone8.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 2},
        {"tonef.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2},
        {"tone16.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2},
        {"mono16.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const std::string input = WriteTone(testCase.name, testCase.fileFormat, testCase.channels);
        const std::string output = m_folder.File(std::string("out-") + testCase.name);
        const HostTest::SProgramRun run = RunHost({input, "--out", output, "--block", "700"});
        ASSERT_EQ(run.exitCode, SondrelHost::kExitSuccess) << run.err;

        for (const char* curve : {"Instant Spectrum(1)", "Instant Spectrum(2)"}) {
            double frequency = 0.0;
            double level = 0.0;
            ASSERT_TRUE(FirstPeak(run.out, curve, frequency, level)) << run.out;
            EXPECT_NEAR(frequency, kToneHz, 0.1) << curve;
            // 8-bit samples carry the tone with their quantisation noise, which changes nothing
            // at this level.
            EXPECT_NEAR(level, kToneDb + kAnalyzerGainDb, 0.05) << curve;
        }
        EXPECT_NE(run.out.find("Delivered: 32000 frames for the input, then a tail of "), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(" frames (silent)\n"), std::string::npos) << run.out;
        EXPECT_EQ(run.err.find("mono") != std::string::npos, testCase.channels == 1) << run.err;

        int inputChannels = 0;
        int outputChannels = 0;
        ESampleFormat inputFormat{};
        ESampleFormat outputFormat{};
        const std::vector<BYTE> written = ReadAll(input, inputChannels, inputFormat);
        const std::vector<BYTE> delivered = ReadAll(output, outputChannels, outputFormat);
        EXPECT_EQ(outputChannels, inputChannels);
        EXPECT_EQ(outputFormat, inputFormat);
        EXPECT_TRUE(delivered == written);
    }
}

TEST_F(EndToEndTest, RegistrationWritesTheFilterKeysIntoTheGivenRegistry) {
    const HostTest::SProgramRun run = RunHost({"--seconds", "0.1"});
    ASSERT_EQ(run.exitCode, SondrelHost::kExitSuccess) << run.err;
    EXPECT_EQ(run.out.rfind("Quendra Sondrel Dodod, module ", 0), 0u) << run.out;
    std::ifstream store(m_folder.File("classes-root.reg"));
    std::stringstream content;
    content << store.rdbuf();
    EXPECT_NE(content.str().find("FADF709B-8D70-4709-A3DA-A2ECBF88BF03"), std::string::npos);
}

TEST_F(EndToEndTest, ParametersEnvelopesAndStatesChangeWhatTheAnalyzerShows) {
    const std::string saved = m_folder.File("offset.state");
    // "Offset" lifts every level by its value in dB.
    const double base = kToneDb + kAnalyzerGainDb;
    const struct {
        const char* what;
        std::vector<std::string> arguments;
        double expected;
    } cases[] = {
        {"defaults", {}, base},
        {"parameter", {"--param", "Offset=12", "--save-state", saved}, base + 12.0},
        {"loaded state", {"--load-state", saved}, base + 12.0},
        {"parameter over a loaded state", {"--load-state", saved, "--param", "Offset=-3"}, base - 3.0},
        {"envelope", {"--envelope", "Offset=0.25:0.5:0:20:linear"}, base + 20.0},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.what);
        double frequency = 0.0;
        double level = 0.0;
        RunToneAndReadFirstPeak(testCase.arguments, frequency, level);
        if (HasFatalFailure())
            return;
        EXPECT_NEAR(frequency, kToneHz, 0.1);
        EXPECT_NEAR(level, testCase.expected, 0.05);
    }
}

TEST_F(EndToEndTest, CsvHoldsTheTwelveCurves) {
    const std::string csv = m_folder.File("curves.csv");
    const HostTest::SProgramRun run = RunHost({"--seconds", "0.5", "--csv", csv});
    ASSERT_EQ(run.exitCode, SondrelHost::kExitSuccess) << run.err;
    std::ifstream file(csv);
    std::string header;
    std::getline(file, header);
    EXPECT_EQ(header, "frequency_hz,Instant Spectrum(1),Max Spectrum(1),Average Spectrum(1),Instant Spectrum(2),"
                      "Max Spectrum(2),Average Spectrum(2),Instant Spectrum(Avg),Max Spectrum(Avg)),"
                      "Average Spectrum(Avg),Instant Spectrum(Max),Max Spectrum(Max),Average Spectrum(Max)\r");
    std::string row;
    int rows = 0;
    while (std::getline(file, row))
        ++rows;
    EXPECT_GT(rows, 15000); // every hertz up to the top of the curves or the Nyquist frequency
}

TEST_F(EndToEndTest, AFormatTheFilterRefusesFailsTheRun) {
    const std::string path = m_folder.File("six.wav");
    SF_INFO info{};
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    info.channels = 6;
    info.samplerate = kRate;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr);
    const std::vector<short> silence(6 * 100);
    sf_writef_short(file, silence.data(), 100);
    sf_close(file);
    const HostTest::SProgramRun run = RunHost({path});
    EXPECT_EQ(run.exitCode, SondrelHost::kExitFailure);
    EXPECT_NE(run.err.find("the filter refused the input format: VFW_E_TYPE_NOT_ACCEPTED"), std::string::npos)
        << run.err;
}

TEST_F(EndToEndTest, AnUnknownParameterNamesTheKnownOnes) {
    const HostTest::SProgramRun run = RunHost({"--param", "Loudness=3"});
    EXPECT_EQ(run.exitCode, SondrelHost::kExitFailure);
    EXPECT_NE(run.err.find("the plug-in has no parameter 'Loudness'; its parameters are \"Bypass\", \"Precision\""),
              std::string::npos)
        << run.err;
}

TEST_F(EndToEndTest, MappedControlChangesDriveTheirParameter) {
    // "Offset" spans -40 to 40 dB: controller value 127 gives 40, 0 gives -40. A change on another
    // channel or controller than the mapping's changes nothing.
    // The peaks are read from the instant spectrum at the end of the input: what the controller
    // left the parameter at.
    const double base = kToneDb + kAnalyzerGainDb;
    const struct {
        const char* what;
        std::vector<std::string> arguments;
        double expected;
    } cases[] = {
        {"maximum", {"--midi-map", "Offset=1:7", "--midi-cc", "1:7:127@0.1"}, base + 40.0},
        {"minimum", {"--midi-map", "Offset=1:7", "--midi-cc", "1:7:0@0.1"}, base - 40.0},
        {"any channel", {"--midi-map", "Offset=0:7", "--midi-cc", "5:7:127@0.1"}, base + 40.0},
        {"last change wins", {"--midi-map", "Offset=2:7", "--midi-cc", "2:7:0@0.3", "--midi-cc", "2:7:127@0.1"},
         base - 40.0},
        {"other channel", {"--midi-map", "Offset=1:7", "--midi-cc", "2:7:127@0.1"}, base},
        {"other controller", {"--midi-map", "Offset=1:7", "--midi-cc", "1:8:127@0.1"}, base},
        {"no mapping", {"--midi-cc", "1:7:127@0.1"}, base},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.what);
        double frequency = 0.0;
        double level = 0.0;
        std::vector<std::string> arguments = testCase.arguments;
        arguments.insert(arguments.end(), {"--peaks-from", "instant"});
        RunToneAndReadFirstPeak(arguments, frequency, level);
        if (HasFatalFailure())
            return;
        EXPECT_NEAR(level, testCase.expected, 0.05);
    }
}

TEST_F(EndToEndTest, AStateSavedFromOneFilterRestoresEveryParameterOfAnother) {
    setenv("ORVIK_REGISTRY_DIR", m_folder.Path().c_str(), 1);
    SondrelHost::CPluginModule module;
    std::string error;
    ASSERT_TRUE(module.Load(SONDREL_TEST_MODULE, error)) << error;
    ASSERT_EQ(module.Register(), S_OK);
    std::vector<BYTE> state;
    std::vector<float> values;
    {
        SondrelHost::CGraphSession first(nullptr);
        ASSERT_TRUE(first.CreateFilter(module, error)) << error;
        // Every writable parameter ("Bypass" and the core's inputs, before the "OUT:" ones) a
        // quarter of the way into its range.
        for (const SondrelHost::SParamDescription& param : first.GetParams()) {
            if (param.label.rfind("OUT:", 0) == 0)
                break;
            const double value = param.minimum + (param.maximum - param.minimum) / 4.0;
            ASSERT_TRUE(first.SetParam(param.label, value, error)) << error;
            float set = 0.0f;
            ASSERT_TRUE(first.GetParam(param.label, set, error)) << error;
            values.push_back(set);
        }
        ASSERT_GT(values.size(), 10u);
        ASSERT_TRUE(first.SaveState(state, error)) << error;
    }
    SondrelHost::CGraphSession second(nullptr);
    ASSERT_TRUE(second.CreateFilter(module, error)) << error;
    ASSERT_TRUE(second.LoadState(state, error)) << error;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string& label = second.GetParams()[i].label;
        SCOPED_TRACE(label);
        float loaded = 0.0f;
        ASSERT_TRUE(second.GetParam(label, loaded, error)) << error;
        EXPECT_EQ(loaded, values[i]);
    }
    // A document that is not one is refused and named as such.
    const std::vector<BYTE> garbage(40, 'x');
    EXPECT_FALSE(second.LoadState(garbage, error));
    EXPECT_NE(error.find("the filter refused the state"), std::string::npos) << error;
}

TEST_F(EndToEndTest, AnEmptyFileStillRunsTheTail) {
    const std::string path = m_folder.File("empty.wav");
    SF_INFO info{};
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    info.channels = 2;
    info.samplerate = kRate;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr);
    sf_close(file);
    const HostTest::SProgramRun run = RunHost({path, "--out", m_folder.File("out.wav")});
    ASSERT_EQ(run.exitCode, SondrelHost::kExitSuccess) << run.err;
    EXPECT_NE(run.out.find("Delivered: 0 frames for the input"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Peaks of Instant Spectrum(1), the loudest each frequency was over the input:\n"
                           "  none above the floor\n"),
              std::string::npos)
        << run.out;
}

} // namespace
