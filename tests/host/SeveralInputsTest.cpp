// Several inputs in one host process, one instance of the plug-in each: every input's report and
// curves are those of a run of that input alone, the instances share one model that lives as long
// as one of them holds it, and the first instance's editor shows the others' spectra on the default
// skin's shared tracks.
#include "GraphSession.h"
#include "HostProgramRun.h"
#include "SampleLayout.h"
#include "SignalSource.h"

#include "DefaultSkin/DefaultSkinGraphProbes.h"
#include "HostFoldersTest.h"
#include "Orvik/Audio/Plugin/AudioPluginModel.h"
#include "Orvik/Core/WorkCommand.h"
#include "Platform/Desktop.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace HostSeveralInputsTest {
namespace {

using namespace DefaultSkinTest::Graph;

// The colour of track 2 in the default skin's graph.
constexpr COLORREF kTrack2Colour = RGB(0xA4, 0xB0, 0xC0);

// An input file: one tone through all its channels.
struct SToneFile {
    const char* name;
    int format;
    int rate;
    int channels;
    double seconds;
    double frequency;
};

constexpr SToneFile kStereo32k = {"a.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 32000, 2, 0.5, 1000.0};
constexpr SToneFile kMono48k = {"b.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 48000, 1, 0.3, 3000.0};
constexpr SToneFile kStereo44k = {"c.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, 2, 0.7, 500.0};
constexpr SToneFile kFiveKilohertz = {"d.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 32000, 2, 0.5, 5000.0};

std::string ReadText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The report's blocks: the first line (the filter and module), then one block per input, each
// from its "Input:" line on.
std::vector<std::string> ReportBlocks(const std::string& report) {
    std::vector<std::string> blocks{report.substr(0, report.find('\n') + 1)};
    for (std::size_t start = report.find("Input: "); start != std::string::npos;) {
        const std::size_t next = report.find("\nInput: ", start);
        blocks.push_back(report.substr(start, next == std::string::npos ? std::string::npos : next + 1 - start));
        start = next == std::string::npos ? next : next + 1;
    }
    return blocks;
}

class SeveralInputsTest : public HostTest::CHostFoldersTest {
protected:
    HostTest::SProgramRun RunHost(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"--module", SONDREL_TEST_MODULE, "--registry", m_folder.Path()});
        return HostTest::RunHostProgram(arguments);
    }

    std::string Write(const SToneFile& tone) {
        const std::string path = m_folder.File(tone.name);
        SondrelHost::CSignalGenerator generator(tone.rate, {{tone.frequency, -6.0}}, -999.0);
        const int frames = static_cast<int>(tone.seconds * tone.rate);
        std::vector<float> stereo(static_cast<std::size_t>(2 * frames));
        generator.Generate(stereo.data(), frames);
        std::vector<float> samples;
        for (int i = 0; i < frames; ++i)
            samples.insert(samples.end(), static_cast<std::size_t>(tone.channels), stereo[2 * i]);
        SF_INFO info{};
        info.format = tone.format;
        info.channels = tone.channels;
        info.samplerate = tone.rate;
        SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
        EXPECT_NE(nullptr, file) << path;
        if (file != nullptr) {
            EXPECT_EQ(frames, sf_writef_float(file, samples.data(), frames));
            sf_close(file);
        }
        return path;
    }
};

// Each input's block of the report and its curves are what a run of that input alone gives,
// whatever the others' rate, length and channels: the instances share a model but not their
// curves.
TEST_F(SeveralInputsTest, EachInputReportsAndWritesWhatItsOwnRunGives) {
    const std::vector<SToneFile> files = {kStereo32k, kMono48k, kStereo44k};
    std::vector<std::string> alone;
    std::vector<std::string> aloneCsv;
    std::string header;
    for (const SToneFile& file : files) {
        const std::string csv = m_folder.File(std::string(file.name) + ".alone.csv");
        const HostTest::SProgramRun run = RunHost({Write(file), "--csv", csv});
        ASSERT_EQ(0, run.exitCode) << run.err;
        const std::vector<std::string> blocks = ReportBlocks(run.out);
        ASSERT_EQ(2u, blocks.size()) << run.out;
        header = blocks[0];
        alone.push_back(blocks[1]);
        aloneCsv.push_back(ReadText(csv));
        ASSERT_FALSE(aloneCsv.back().empty());
    }

    const struct {
        const char* name;
        std::vector<std::size_t> order; // indices into `files`
    } cases[] = {{"two inputs", {0, 1}}, {"three inputs", {1, 2, 0}}};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        std::vector<std::string> arguments = {"--csv", m_folder.File("several%d.csv")};
        for (const std::size_t index : testCase.order)
            arguments.push_back(m_folder.File(files[index].name));
        const HostTest::SProgramRun run = RunHost(arguments);
        ASSERT_EQ(0, run.exitCode) << run.err;
        const std::vector<std::string> blocks = ReportBlocks(run.out);
        ASSERT_EQ(testCase.order.size() + 1, blocks.size()) << run.out;
        EXPECT_EQ(header, blocks[0]);
        for (std::size_t k = 0; k < testCase.order.size(); ++k) {
            SCOPED_TRACE(files[testCase.order[k]].name);
            EXPECT_EQ(alone[testCase.order[k]], blocks[k + 1]);
            EXPECT_TRUE(aloneCsv[testCase.order[k]] ==
                        ReadText(m_folder.File("several" + std::to_string(k + 1) + ".csv")))
                << "the curves' CSV";
        }
    }
}

TEST_F(SeveralInputsTest, AnOutputPathCountThatMatchesNoInputCountIsAUsageError) {
    const std::string a = Write(kStereo32k);
    const std::string b = Write(kMono48k);
    const HostTest::SProgramRun run = RunHost({a, b, "--out", m_folder.File("one.wav")});
    EXPECT_EQ(SondrelHost::kExitUsage, run.exitCode);
    EXPECT_EQ(0u, run.err.find("sondrel-host: --out takes one path per input or one pattern with %d: 1 given for 2 "
                               "inputs\nTry 'sondrel-host --help'.\n"))
        << run.err;
    EXPECT_TRUE(run.out.empty());
}

// A failure of one instance names its input.
TEST_F(SeveralInputsTest, AFailingInputIsNamed) {
    const std::string a = Write(kStereo32k);
    const std::string b = Write(kMono48k);
    const HostTest::SProgramRun run = RunHost({a, b, "--save-state", m_folder.File("missing/%d.state")});
    EXPECT_EQ(SondrelHost::kExitFailure, run.exitCode);
    EXPECT_NE(std::string::npos,
              run.err.find("sondrel-host: input 1 ('" + a + "'): cannot write '" + m_folder.File("missing/1.state")))
        << run.err;
}

// An instance of the module made through the host's graph session, running.
class CInstance {
public:
    // `sendSlot`: the shared track the instance sends its spectrum to, 0 for none.
    bool Open(SondrelHost::CPluginModule& module, int sendSlot, std::string& error) {
        const WAVEFORMATEX format = SondrelHost::MakeWaveFormat(SondrelHost::ESampleFormat::Float32, 2, 32000);
        return m_session.CreateFilter(module, error) && m_session.SetModelParam("send_slot", sendSlot, error) &&
               m_session.Connect(format, 1024, error) && m_session.Start(error);
    }
    Orvik::Audio::Plugin::IAudioPluginModel* Models() {
        std::string error;
        Orvik::Audio::Plugin::IAudioPluginModel* models = m_session.GetPluginModel(error);
        EXPECT_NE(nullptr, models) << error;
        return models;
    }
    // The level of a shared track at `frequency` as the instance's model imports it
    // ("shared.track1"...), read on the model thread.
    float TrackLevel(const char* track, double frequency) {
        Orvik::SkinEngine::ISkinModel* model = Models()->GetModel();
        float level = 1.0f;
        Orvik::Core::TWorkCommand read([&] {
            if (const auto* curve = model->GetObjects()->FindReadOnlyCurve(track))
                level = curve->GetValue().GetValue(static_cast<float>(frequency));
        });
        EXPECT_TRUE(model->GetThreadInvoker()->InvokeSync(&read, false));
        return level;
    }

    SondrelHost::CGraphSession m_session{nullptr};
};

// The instances hold one shared model, loaded with the first; it stays while one holds it, and
// goes with the last, so a later instance reads it afresh. What one instance sends to a track is
// what the others read from it: a link enabled transfers its source's curve at once.
TEST_F(SeveralInputsTest, TheSharedModelIsLoadedOnceAndGoesWithItsLastHolder) {
    SondrelHost::CPluginModule module;
    std::string error;
    ASSERT_TRUE(module.Load(SONDREL_TEST_MODULE, error)) << error;
    auto sender = std::make_unique<CInstance>();
    auto other = std::make_unique<CInstance>();
    auto last = std::make_unique<CInstance>();
    for (CInstance* instance : {sender.get(), other.get(), last.get()})
        ASSERT_TRUE(instance->Open(module, 0, error)) << error;
    Orvik::SkinEngine::ISkinModel* shared = sender->Models()->GetSharedModel();
    ASSERT_NE(nullptr, shared);
    EXPECT_EQ(shared, other->Models()->GetSharedModel());
    EXPECT_EQ(shared, last->Models()->GetSharedModel());
    EXPECT_NE(sender->Models()->GetModel(), other->Models()->GetModel()) << "each has a model of its own";

    // The tracks start as the model file says; the sender's spectrum as it stands (the floor, no
    // audio yet) reaches track 1 of every instance once it sends as 1.
    constexpr float kTrackDefault = -120.0f;
    EXPECT_EQ(kTrackDefault, last->TrackLevel("shared.track1", 1000.0));
    ASSERT_TRUE(sender->m_session.SetModelParam("send_slot", 1, error)) << error;
    const float sent = sender->TrackLevel("dsp.output_curve8", 1000.0);
    EXPECT_NE(kTrackDefault, sent);
    EXPECT_EQ(sent, last->TrackLevel("shared.track1", 1000.0));
    EXPECT_EQ(sent, other->TrackLevel("shared.track1", 1000.0));
    EXPECT_EQ(kTrackDefault, last->TrackLevel("shared.track2", 1000.0)) << "nothing sent as 2";

    // The sender and another go; the last holder keeps the model, and what was sent to it.
    sender.reset();
    other.reset();
    EXPECT_EQ(shared, last->Models()->GetSharedModel());
    EXPECT_EQ(sent, last->TrackLevel("shared.track1", 1000.0));
    // With the last gone, a new instance reads the model afresh.
    last.reset();
    CInstance fresh;
    ASSERT_TRUE(fresh.Open(module, 0, error)) << error;
    EXPECT_EQ(kTrackDefault, fresh.TrackLevel("shared.track1", 1000.0));
}

// A curve of an instance's model followed on the model thread, where the links write it: each
// change stores its level at one frequency and wakes the test's thread.
class CCurveFollower {
public:
    CCurveFollower(Orvik::SkinEngine::ISkinModel* model, const char* id, double frequency)
        : m_model(model), m_frequency(static_cast<float>(frequency)) {
        Orvik::Core::TWorkCommand attach([&] {
            m_curve = m_model->GetObjects()->FindReadOnlyCurve(id);
            if (m_curve != nullptr)
                m_curve->GetValueChangedEvent().AddListener(&m_listener);
        });
        EXPECT_TRUE(m_model->GetThreadInvoker()->InvokeSync(&attach, false));
        EXPECT_NE(nullptr, m_curve) << id;
    }
    ~CCurveFollower() {
        Orvik::Core::TWorkCommand detach([&] {
            if (m_curve != nullptr)
                m_curve->GetValueChangedEvent().RemoveListener(&m_listener);
        });
        m_model->GetThreadInvoker()->InvokeSync(&detach, false);
    }
    CCurveFollower(const CCurveFollower&) = delete;
    CCurveFollower& operator=(const CCurveFollower&) = delete;

    // Waits, at most `limit`, for a change that brings the level to `level`; `last` receives the
    // level of the last change, 1 (above any track's level) when none came.
    bool WaitForLevel(float level, std::chrono::seconds limit, float& last) {
        std::unique_lock<std::mutex> lock(m_lock);
        const bool reached = m_changed.wait_for(lock, limit, [&] { return m_level == level; });
        last = m_level;
        return reached;
    }

private:
    void OnChanged() {
        const float level = m_curve->GetValue().GetValue(m_frequency);
        {
            const std::lock_guard<std::mutex> lock(m_lock);
            m_level = level;
        }
        m_changed.notify_all();
    }

    Orvik::SkinEngine::ISkinModel* m_model;
    float m_frequency;
    Orvik::SkinEngine::IConstCurve* m_curve = nullptr;
    Orvik::Core::TCommand<CCurveFollower> m_listener{this, &CCurveFollower::OnChanged};
    std::mutex m_lock;
    std::condition_variable m_changed;
    float m_level = 1.0f;
};

// While the sender streams, track 1 follows it: each publication of the sender's average spectrum
// reaches the track as another instance's model reads it. It gets there on the next tick of the
// sender's output proxy, which runs on the model thread every 50 ms of real time, not at once and
// not on the desktop's virtual clock: a reader right after a block may still find the track where
// the previous tick left it (the floor before the first one), so it waits for the track's change.
TEST_F(SeveralInputsTest, ASharedTrackFollowsItsSenderWhileItStreams) {
    SondrelHost::CPluginModule module;
    std::string error;
    ASSERT_TRUE(module.Load(SONDREL_TEST_MODULE, error)) << error;
    CInstance sender;
    CInstance other;
    ASSERT_TRUE(sender.Open(module, 1, error)) << error;
    ASSERT_TRUE(other.Open(module, 0, error)) << error;
    Orvik::Audio::Plugin::ICurveFactories* published = sender.m_session.GetCurveFactories(error);
    ASSERT_NE(nullptr, published) << error;
    constexpr int kAverageOfBothChannels = 8; // "dsp.output_curve8", which "send1" sends
    constexpr double kToneHz = 1000.0;
    CCurveFollower track(other.Models()->GetModel(), "shared.track1", kToneHz);

    SondrelHost::CSignalGenerator tone(32000, {{kToneHz, -6.0}}, -999.0);
    std::vector<float> samples(2 * 1024);
    float previous = 1.0f;
    for (int block = 0; block < 6; ++block) {
        SCOPED_TRACE("block " + std::to_string(block));
        tone.Generate(samples.data(), 1024);
        ASSERT_TRUE(sender.m_session.Deliver(reinterpret_cast<const BYTE*>(samples.data()), 1024, error)) << error;
        const std::unique_ptr<const Orvik::Math::IFunction> sent(
            published->GetAt(kAverageOfBothChannels)->CreateValue());
        ASSERT_NE(nullptr, sent);
        const float level = sent->GetValue(static_cast<float>(kToneHz));
        EXPECT_NE(previous, level) << "each block moves the average";
        previous = level;
        float last = 0.0f;
        EXPECT_TRUE(track.WaitForLevel(level, std::chrono::seconds(10), last))
            << "track 1 stopped at " << last << " dB while the sender published " << level << " dB";
    }
    EXPECT_GT(previous, -40.0f) << "the tone reached the average";
}

// Two tones on two inputs: the first instance's editor shows its own curves and both tracks, each
// at its input's tone, where the default skin draws them.
TEST_F(SeveralInputsTest, TheFirstEditorShowsBothTracksAtTheirTones) {
    const std::string png = m_folder.File("two-tracks.png");
    const HostTest::SProgramRun run =
        RunHost({Write(kStereo32k), Write(kFiveKilohertz), "--editor-png", png, "--editor-frames", "10"});
    ASSERT_EQ(0, run.exitCode) << run.err;
    EXPECT_NE(std::string::npos, run.out.find("Editor: 760 x 606 pixels after 10 frames of 50 ms")) << run.out;
    EXPECT_LT(run.out.find("Editor: "), run.out.find("Input: '" + m_folder.File(kFiveKilohertz.name)))
        << "the first input's block has the editor's line";
    std::string error;
    const std::optional<Platform::Desktop::SImage> image = Platform::Desktop::LoadPng(png, &error);
    ASSERT_TRUE(image.has_value()) << error;
    const auto graph = FindGraph(*image);
    ASSERT_TRUE(graph.has_value()) << "no grid";

    // The first instance's own curves: its tone only, at the level a -6 dB sine reads. Its
    // average spectrum also goes to track 1, drawn under its own average curves.
    const auto own = PeakNear(*image, *graph, kChannel1Colour, 1000.0);
    ASSERT_TRUE(own.has_value());
    EXPECT_NEAR(own->x, FrequencyColumn(1000.0), 3);
    EXPECT_NEAR(own->y, LevelRow(-12.04), 4.0);
    const auto ownAtOther = PeakNear(*image, *graph, kChannel1Colour, 5000.0);
    EXPECT_TRUE(!ownAtOther.has_value() || ownAtOther->y > LevelRow(-90.0)) << "the other input's tone";
    // Track 2, the second instance's average spectrum: its tone, nothing at the first's.
    const auto other = PeakNear(*image, *graph, kTrack2Colour, 5000.0, 16);
    ASSERT_TRUE(other.has_value()) << "no track 2 at the second input's tone";
    EXPECT_NEAR(other->x, FrequencyColumn(5000.0), 3);
    EXPECT_GT(other->y, LevelRow(-12.0)) << "an average below the instant level";
    EXPECT_LT(other->y, LevelRow(-40.0));
    const auto otherAtFirst = PeakNear(*image, *graph, kTrack2Colour, 1000.0, 16);
    EXPECT_TRUE(!otherAtFirst.has_value() || otherAtFirst->y > LevelRow(-90.0)) << "track 2 at the first's tone";
}

} // namespace
} // namespace HostSeveralInputsTest
