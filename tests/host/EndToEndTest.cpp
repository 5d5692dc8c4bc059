// End-to-end tests of the host program with the plug-in module: a bin-centred tone streamed from
// a file of any encoding shows its peak at its frequency and level, the audio delivered for the
// input's frames is the input bit for bit and the tail after it is silence; parameters, envelopes
// and state files change what the analyzer measures; a format the filter refuses fails the run;
// every failure and warning names its problem.
#include "AudioFile.h"
#include "GraphSession.h"
#include "HostProgramRun.h"
#include "SignalSource.h"

#include "Platform/Desktop.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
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

    // A file of `seconds` at the test rate in the given encoding and channel count: the tone for
    // its first `toneSeconds` (all of it when negative), then silence.
    std::string WriteTone(const std::string& name, int fileFormat, int channels, double seconds = 1.0,
                          double toneSeconds = -1.0) {
        const std::string path = m_folder.File(name);
        SondrelHost::CSignalGenerator tone(kRate, {{kToneHz, kToneDb}}, -999.0);
        const int frames = static_cast<int>(seconds * kRate);
        std::vector<float> stereo(static_cast<std::size_t>(2 * frames), 0.0f);
        tone.Generate(stereo.data(), toneSeconds < 0.0 ? frames : static_cast<int>(toneSeconds * kRate));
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
        std::vector<BYTE> bytes(
            static_cast<std::size_t>(reader.GetFrames() * channels * SondrelHost::BytesPerSample(format)));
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
    // Encodings the plug-in does not take are decoded to float; what was delivered goes back in
    // the input's format when it converts back exactly, else as float WAV.
    constexpr int kFloatWave = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    const struct {
        const char* name;
        int fileFormat;
        int channels;
        const char* encoding; // as the "Input:" line names it
        int outFileFormat;
        double levelTolerance;
    } cases[] = {
        {"tone16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, "16-bit PCM", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.05},
        {"tone8.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 2, "8-bit PCM", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 0.05},
        {"tonef.wav", kFloatWave, 2, "32-bit float", kFloatWave, 0.05},
        {"tone16.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, "16-bit PCM", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 0.05},
        {"mono16.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, "16-bit PCM", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 0.05},
        {"tone24.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2, "24-bit PCM, streamed as 32-bit float",
         SF_FORMAT_WAV | SF_FORMAT_PCM_24, 0.05},
        {"tone24.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 1, "24-bit PCM, streamed as 32-bit float",
         SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 0.05},
        {"tone32.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 2, "32-bit PCM, streamed as 32-bit float", kFloatWave, 0.05},
        {"tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, "Ogg Vorbis, streamed as 32-bit float", kFloatWave, 0.2},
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
            // at this level; a lossy codec changes its level a little.
            EXPECT_NEAR(level, kToneDb + kAnalyzerGainDb, testCase.levelTolerance) << curve;
        }
        EXPECT_NE(run.out.find(std::string(testCase.channels == 1 ? " channel of " : " channels of ") +
                               testCase.encoding + ", 32000 frames"),
                  std::string::npos)
            << run.out;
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
        SF_INFO info{};
        sf_close(sf_open(output.c_str(), SFM_READ, &info));
        EXPECT_EQ(info.format, testCase.outFileFormat);
        EXPECT_NE(run.out.find(testCase.outFileFormat == testCase.fileFormat ? "', in the input's format ("
                                                                             : "', as 32-bit float WAV, as the "),
                  std::string::npos)
            << run.out;
    }
}

TEST_F(EndToEndTest, PeaksDescribeTheWholeInputAndNeverTheEndsOfTheRange) {
    // A tone that stops after 0.3 s of a 1 s file: the loudest levels keep it, the instant curve
    // at the end of the input has fallen far below it.
    const std::string path = WriteTone("stops.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 1.0, 0.3);
    double frequency = 0.0;
    double level = 0.0;
    const HostTest::SProgramRun loudest = RunHost({path});
    ASSERT_EQ(loudest.exitCode, SondrelHost::kExitSuccess) << loudest.err;
    ASSERT_TRUE(FirstPeak(loudest.out, "Instant Spectrum(1), the loudest", frequency, level)) << loudest.out;
    EXPECT_NEAR(frequency, kToneHz, 0.1);
    EXPECT_NEAR(level, kToneDb + kAnalyzerGainDb, 0.05);
    const HostTest::SProgramRun instant = RunHost({path, "--peaks-from", "instant"});
    ASSERT_EQ(instant.exitCode, SondrelHost::kExitSuccess) << instant.err;
    if (FirstPeak(instant.out, "Instant Spectrum(1) at the end", frequency, level)) {
        EXPECT_LT(level, kToneDb + kAnalyzerGainDb - 20.0) << instant.out;
    }

    // Noise far above a faint tone: whatever peaks it shows lie inside the range, never at its
    // first point (10 Hz) or its last, and apart from each other.
    const HostTest::SProgramRun noise =
        RunHost({"--tone", "1000@-90", "--noise", "-20", "--seconds", "0.5", "--peaks", "20"});
    ASSERT_EQ(noise.exitCode, SondrelHost::kExitSuccess) << noise.err;
    std::istringstream lines(noise.out.substr(noise.out.find("Peaks of Instant Spectrum(1)")));
    std::string line;
    std::getline(lines, line);
    std::vector<double> frequencies;
    while (std::getline(lines, line) && line.rfind("  ", 0) == 0) {
        std::istringstream fields(line);
        double hz = 0.0;
        fields >> hz;
        frequencies.push_back(hz);
    }
    ASSERT_EQ(frequencies.size(), 20u) << noise.out;
    for (std::size_t i = 0; i < frequencies.size(); ++i) {
        EXPECT_GT(frequencies[i], 11.0) << noise.out;
        EXPECT_LT(frequencies[i], 15999.0) << noise.out;
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_GT(std::fabs(frequencies[i] - frequencies[j]), 3 * 62.5) << noise.out;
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

int g_registryCommits = 0;
void CountRegistryCommit(const char*) { ++g_registryCommits; }

// Sets a text value of a key of the registry the host used, creating the key.
void SetRegistryText(const char* path, const char* name, const std::string& text) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyA(HKEY_CLASSES_ROOT, path, &key), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                             static_cast<DWORD>(text.size() + 1)),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

// A host registers the module once; later starts only read the registry, unless it names another
// module for the filter's class or --register asks.
TEST_F(EndToEndTest, TheModuleIsRegisteredOnlyWhenTheRegistryLacksItOrWhenAsked) {
    constexpr const char* kServerKey = "CLSID\\{FADF709B-8D70-4709-A3DA-A2ECBF88BF03}\\InprocServer32";
    constexpr const char* kPluginKey = "DXPlugins\\{FADF709B-8D70-4709-A3DA-A2ECBF88BF03}";
    const struct {
        const char* what;
        void (*before)();
        bool forced;
        int commits;
        bool listed; // the report names the filter as the plug-in key describes it
    } cases[] = {
        {"an empty registry", [] {}, false, 1, true},
        {"registered already", [] {}, false, 0, true},
        {"another module named", [] { SetRegistryText(kServerKey, nullptr, "/elsewhere/Other.so"); }, false, 1, true},
        {"plug-in key gone, not asked", [] { EXPECT_EQ(RegDeleteKeyA(HKEY_CLASSES_ROOT, kPluginKey), ERROR_SUCCESS); },
         false, 0, false},
        {"plug-in key gone, --register", [] {}, true, 1, true},
        {"--register with nothing to change", [] {}, true, 0, true},
    };
    Platform::Testing::SetRegistryBeforeCommitHook(&CountRegistryCommit);
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.what);
        testCase.before();
        g_registryCommits = 0;
        std::vector<std::string> arguments = {"--seconds", "0.05"};
        if (testCase.forced)
            arguments.push_back("--register");
        const HostTest::SProgramRun run = RunHost(arguments);
        ASSERT_EQ(run.exitCode, SondrelHost::kExitSuccess) << run.err;
        EXPECT_EQ(g_registryCommits, testCase.commits);
        EXPECT_EQ(run.out.rfind("Quendra Sondrel Dodod, module ", 0) == 0, testCase.listed) << run.out;
    }
    Platform::Testing::SetRegistryBeforeCommitHook(nullptr);
}

TEST_F(EndToEndTest, ADamagedRegistryIsNamedAndLeftAsItIs) {
    ASSERT_EQ(RunHost({"--seconds", "0.05"}).exitCode, SondrelHost::kExitSuccess);
    const std::string store = m_folder.File("classes-root.reg");
    std::string content;
    {
        std::ifstream in(store, std::ios::binary);
        content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::string truncated = content.substr(0, content.size() / 2);
    for (const bool forced : {false, true}) {
        SCOPED_TRACE(forced);
        std::ofstream(store, std::ios::binary | std::ios::trunc) << truncated;
        std::vector<std::string> arguments = {"--seconds", "0.05"};
        if (forced)
            arguments.push_back("--register");
        const HostTest::SProgramRun run = RunHost(arguments);
        EXPECT_EQ(run.exitCode, SondrelHost::kExitFailure);
        EXPECT_NE(run.err.find("sondrel-host: the registry file " + store + " is damaged\n"), std::string::npos)
            << run.err;
        std::ifstream in(store, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), truncated);
    }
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
        {"last change wins",
         {"--midi-map", "Offset=2:7", "--midi-cc", "2:7:0@0.3", "--midi-cc", "2:7:127@0.1"},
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

// A file system of a few kilobytes mounted in a folder and filled up, for writes that meet a full
// disk; not available where the tests may not mount (then IsMounted is false).
class CFullDisk {
public:
    explicit CFullDisk(const std::string& folder) : m_folder(folder) {
        mkdir(folder.c_str(), 0700);
        m_mounted = mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") == 0;
        if (!m_mounted)
            return;
        std::FILE* filler = std::fopen((folder + "/filler").c_str(), "wb");
        const std::vector<char> chunk(4096, 'x');
        while (filler != nullptr && std::fwrite(chunk.data(), 1, chunk.size(), filler) == chunk.size() &&
               std::fflush(filler) == 0) {
        }
        while (filler != nullptr && std::fputc('x', filler) != EOF && std::fflush(filler) == 0) {
        }
        if (filler != nullptr)
            std::fclose(filler);
    }
    ~CFullDisk() {
        if (m_mounted)
            umount2(m_folder.c_str(), MNT_DETACH);
    }
    CFullDisk(const CFullDisk&) = delete;
    CFullDisk& operator=(const CFullDisk&) = delete;

    bool IsMounted() const { return m_mounted; }

private:
    std::string m_folder;
    bool m_mounted = false;
};

// A WAV file of two channels whose header states `formatTag` and `rate`, with a few bytes of data.
void WriteWaveHeader(const std::string& path, std::uint16_t formatTag, std::uint32_t rate) {
    std::vector<unsigned char> bytes;
    const auto put = [&bytes](std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i)
            bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
    };
    const auto tag = [&bytes](const char* id) { bytes.insert(bytes.end(), id, id + 4); };
    tag("RIFF");
    put(4 + 26 + 16, 4);
    tag("WAVE");
    tag("fmt ");
    put(18, 4);
    put(formatTag, 2);
    put(2, 2);
    put(rate, 4);
    put(rate * 4, 4);
    put(4, 2);
    put(16, 2);
    put(0, 2);
    tag("data");
    put(8, 4);
    put(0, 4);
    put(0, 4);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<BYTE> ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<BYTE>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST_F(EndToEndTest, EveryFailureAndWarningNamesItsProblem) {
    // (Inputs that fail before the module loads, as too many channels, are HostRunTest's.)
    // A state of the plug-in, and damaged copies of it: the 24-byte version block, then the
    // 4-byte length of the settings text, then the text.
    const std::string saved = m_folder.File("saved.state");
    ASSERT_EQ(RunHost({"--seconds", "0.05", "--save-state", saved}).exitCode, SondrelHost::kExitSuccess);
    const std::vector<BYTE> state = ReadBytes(saved);
    ASSERT_GT(state.size(), 40u);
    const std::string truncated = m_folder.File("truncated.state");
    WriteBytes(truncated, std::vector<BYTE>(state.begin(), state.end() - 10));
    const std::size_t announced = state.size() - 28;
    const std::string foreign = m_folder.File("foreign.state");
    std::vector<BYTE> foreignBytes(state.begin(), state.begin() + 24);
    for (const char byte : {'\5', '\0', '\0', '\0', 'a', 'b', 'c', 'd', '\0'})
        foreignBytes.push_back(static_cast<BYTE>(byte));
    WriteBytes(foreign, foreignBytes);
    const std::string unversioned = m_folder.File("unversioned.state");
    WriteBytes(unversioned, std::vector<BYTE>(10, 'x'));
    const std::string empty = m_folder.File("empty.state");
    WriteBytes(empty, {});

    const std::string missing = m_folder.File("missing.wav");
    const std::string folder = m_folder.File("sounds.wav");
    mkdir(folder.c_str(), 0700);
    const std::string rateZero = m_folder.File("rate0.wav");
    WriteWaveHeader(rateZero, 1, 0);
    const std::string rateHuge = m_folder.File("rate3g.wav");
    WriteWaveHeader(rateHuge, 1, 3000000000u);
    const std::string wma = m_folder.File("wma.wav");
    WriteWaveHeader(wma, 0x0161, 44100);
    const std::string unknown = m_folder.File("unknown.wav");
    WriteWaveHeader(unknown, 0x1234, 44100);
    const std::string noFolder = m_folder.File("no-such-folder/file");
    const std::string full = m_folder.File("full");
    const CFullDisk disk(full);

    const std::vector<std::string> shortRun = {"--seconds", "0.05"};
    const auto with = [&shortRun](std::vector<std::string> arguments) {
        arguments.insert(arguments.end(), shortRun.begin(), shortRun.end());
        return arguments;
    };
    struct SCase {
        std::vector<std::string> arguments;
        int exitCode;
        std::string message;
    };
    std::vector<SCase> cases = {
        {{missing}, 1, "sondrel-host: cannot open '" + missing + "': No such file or directory\n"},
        {{folder}, 1, "sondrel-host: '" + folder + "' is a folder, not an audio file\n"},
        {{rateZero}, 1, "sondrel-host: '" + rateZero + "' has an invalid sample rate (0 Hz)\n"},
        {{rateHuge}, 1, "sondrel-host: '" + rateHuge + "' has an invalid sample rate (3000000000 Hz)\n"},
        {{wma},
         1,
         "sondrel-host: '" + wma +
             "' holds Windows Media Audio (WAV format tag 0x0161), an encoding the host cannot decode\n"},
        {{unknown},
         1,
         "sondrel-host: '" + unknown +
             "' holds audio in an encoding the host does not know (WAV format tag 0x1234) and cannot decode\n"},
        {with({"--param", "Precision=99"}), 0,
         "sondrel-host: warning: Precision 99 is outside 1 \u2026 10; the plug-in uses 10\n"},
        {with({"--param", "Offset=-55.5"}), 0,
         "sondrel-host: warning: Offset -55.5 is outside -40 \u2026 40; the plug-in uses -40\n"},
        {with({"--load-state", foreign}), 1,
         "sondrel-host: '" + foreign + "': the filter refused the state: E_FAIL: not a saved state of this plug-in\n"},
        {with({"--load-state", unversioned}), 1,
         "sondrel-host: '" + unversioned +
             "': the filter refused the state: VFW_E_INVALID_FILE_FORMAT (the data is not in a valid format)\n"},
        {with({"--load-state", empty}), 1, "sondrel-host: '" + empty + "' is empty\n"},
        {with({"--load-state", folder}), 1, "sondrel-host: '" + folder + "' is a folder, not a saved state\n"},
        {with({"--load-state", truncated}), 0,
         "sondrel-host: warning: '" + truncated + "' is truncated: its length field announces " +
             std::to_string(announced) + " bytes of settings but only " + std::to_string(announced - 10) +
             " follow; the plug-in applied none of them and kept its current settings\n"},
        {with({"--csv", noFolder}), 1, "sondrel-host: cannot write '" + noFolder + "': No such file or directory\n"},
        {with({"--save-state", noFolder}), 1,
         "sondrel-host: cannot write '" + noFolder + "': No such file or directory\n"},
        {with({"--csv", folder}), 1, "sondrel-host: cannot write '" + folder + "': Is a directory\n"},
    };
    if (disk.IsMounted()) {
        cases.push_back({with({"--csv", full + "/curves.csv"}), 1,
                         "sondrel-host: cannot write '" + full + "/curves.csv': No space left on device\n"});
        cases.push_back({with({"--save-state", full + "/saved.state"}), 1,
                         "sondrel-host: cannot write '" + full + "/saved.state': No space left on device\n"});
    }
    for (const SCase& testCase : cases) {
        SCOPED_TRACE(testCase.message);
        const HostTest::SProgramRun run = RunHost(testCase.arguments);
        EXPECT_EQ(run.exitCode, testCase.exitCode);
        EXPECT_NE(run.err.find(testCase.message), std::string::npos) << run.err;
        // No bare hexadecimal result code stands in any message.
        EXPECT_EQ(run.err.find("(0x"), std::string::npos) << run.err;
        EXPECT_EQ(run.out.empty(), testCase.exitCode != 0) << run.out;
    }
}

TEST_F(EndToEndTest, TheReportSaysWhatTheSpectraCover) {
    const struct {
        const char* rate;
        const char* line;
    } cases[] = {
        {"96000", "Analysed: 10 Hz to 22 kHz; the input reaches 48 kHz: nothing above 22 kHz is analysed\n"},
        {"44100", "Analysed: 10 Hz to 22 kHz; the input reaches 22.05 kHz: nothing above 22 kHz is analysed\n"},
        {"32000", "Analysed: 10 Hz to 16 kHz\n"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.rate);
        // A tone above the analysed range shows nothing.
        const HostTest::SProgramRun run =
            RunHost({"--rate", testCase.rate, "--seconds", "0.2", "--tone", "15500@-6", "--noise", "-999"});
        ASSERT_EQ(run.exitCode, SondrelHost::kExitSuccess) << run.err;
        EXPECT_NE(run.out.find(testCase.line), std::string::npos) << run.out;
    }
    const HostTest::SProgramRun high =
        RunHost({"--rate", "96000", "--seconds", "0.2", "--tone", "30000@-6", "--noise", "-999"});
    ASSERT_EQ(high.exitCode, SondrelHost::kExitSuccess) << high.err;
    EXPECT_NE(high.out.find("Peaks of Instant Spectrum(1), the loudest each frequency was over the input:\n"
                            "  none above the floor\n"),
              std::string::npos)
        << high.out;
}

} // namespace

// A block or the end of the stream handed to a session before its graph is connected is refused
// with a message, not followed into a graph that does not exist.
TEST(GraphSessionDelivery, BeforeTheGraphIsConnectedABlockIsRefused) {
    SondrelHost::CGraphSession session(nullptr);
    std::string error;
    const BYTE block[16] = {};
    EXPECT_FALSE(session.Deliver(block, 4, error));
    EXPECT_NE(error.find("not connected"), std::string::npos) << error;
    EXPECT_EQ(session.GetFramesDelivered(), 0);
    error.clear();
    EXPECT_FALSE(session.EndStream(error));
    EXPECT_NE(error.find("not connected"), std::string::npos) << error;
}
