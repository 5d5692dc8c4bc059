// The editor as the host shows it: the picture of the default skin after a 1 kHz tone shows the
// channels' curves at the tone's column and level, the rest of the output is what a run without the
// editor gives, two runs give one picture, the skin's persistent values go through the host's
// state file, and a second thread streaming and saving the state while the frames run ends.
#include "EditorPage.h"
#include "GraphSession.h"
#include "HostProgramRun.h"
#include "SampleLayout.h"
#include "SignalSource.h"

#include "DefaultSkin/DefaultSkinGraphProbes.h"
#include "HostFoldersTest.h"
#include "Platform/Desktop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace HostEditorTest {
namespace {

using Platform::Desktop::SImage;
using namespace DefaultSkinTest::Graph;

constexpr int kRate = 32000;
constexpr double kToneHz = 1000.0;
// A -6 dB sine reads -12 dB in the analyzer's spectrum.
constexpr double kToneLevelDb = -12.04;
// The default skin's natural size.
constexpr int kSkinWidth = 760;
constexpr int kSkinHeight = 606;
// The show/hide boxes of channel 1's instant, maximum and average curves, from the graph's top-left
// pixel (the skin's curve table under the graph).
constexpr POINT kChannel1Boxes[] = {{65, 389}, {65, 405}, {65, 421}};

// The highest pixel of `colour` within a few columns of the tone, as (column, row) in the graph.
std::optional<POINT> PeakNearTone(const SImage& image, POINT graph, COLORREF colour) {
    return PeakNear(image, graph, colour, kToneHz);
}

std::string ReadText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The report without the editor's line.
std::string WithoutEditorLine(const std::string& report) {
    const std::size_t start = report.find("Editor: ");
    return start == std::string::npos ? report : report.substr(0, start) + report.substr(report.find('\n', start) + 1);
}

// The samples of a WAV file the host wrote: its "data" chunk on (the header holds a time stamp).
std::string WaveData(const std::string& path) {
    const std::string bytes = ReadText(path);
    const std::size_t data = bytes.find("data");
    return data == std::string::npos ? std::string() : bytes.substr(data);
}

class EditorPictureTest : public HostTest::CHostFoldersTest {
protected:
    // Half a second of the tone alone, and a few frames of the editor.
    HostTest::SProgramRun RunHost(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"--module", SONDREL_TEST_MODULE, "--registry", m_folder.Path(), "--tone",
                                             "1000@-6", "--noise", "-999", "--seconds", "0.5"});
        return HostTest::RunHostProgram(arguments);
    }
    std::optional<SImage> LoadPicture(const std::string& path) {
        std::string error;
        std::optional<SImage> image = Platform::Desktop::LoadPng(path, &error);
        EXPECT_TRUE(image.has_value()) << error;
        return image;
    }
};

TEST_F(EditorPictureTest, ThePictureShowsTheToneAndTheRestOfTheOutputIsAsWithoutTheEditor) {
    const std::string png = m_folder.File("editor.png");
    const std::string csv = m_folder.File("curves.csv");
    const std::string wav = m_folder.File("delivered.wav");
    const HostTest::SProgramRun plain = RunHost({"--csv", csv, "--out", wav});
    ASSERT_EQ(0, plain.exitCode) << plain.err;
    const std::string plainCsv = ReadText(csv);
    const std::string plainWave = WaveData(wav);
    const HostTest::SProgramRun edited =
        RunHost({"--csv", csv, "--out", wav, "--editor-png", png, "--editor-frames", "12"});
    ASSERT_EQ(0, edited.exitCode) << edited.err;
    EXPECT_NE(edited.out.find("Delivered: 16000 frames for the input, then a tail of 97280 frames (silent)\n"
                              "Editor: 760 x 606 pixels after 12 frames of 50 ms, written to '" +
                              png + "'\n"),
              std::string::npos)
        << edited.out;
    EXPECT_EQ(plain.out, WithoutEditorLine(edited.out));
    EXPECT_TRUE(plainCsv == ReadText(csv)) << "the curves' CSV";
    EXPECT_FALSE(plainWave.empty());
    EXPECT_TRUE(plainWave == WaveData(wav)) << "the delivered audio";

    const auto image = LoadPicture(png);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(kSkinWidth, image->width);
    EXPECT_EQ(kSkinHeight, image->height);
    const auto graph = FindGraph(*image);
    ASSERT_TRUE(graph.has_value()) << "no grid";
    // Channel 1's curves are drawn over channel 2's, equal to them for the same tone on both.
    const auto peak = PeakNearTone(*image, *graph, kChannel1Colour);
    ASSERT_TRUE(peak.has_value()) << "no channel-1 curve at the tone";
    EXPECT_NEAR(peak->x, FrequencyColumn(kToneHz), 3);
    EXPECT_NEAR(peak->y, LevelRow(kToneLevelDb), 4.0);
}

// The frames follow the stream's time since the run began, whatever the desktop clock read.
TEST_F(EditorPictureTest, TwoRunsGiveTheSamePicture) {
    std::vector<SImage> images;
    for (const char* name : {"first.png", "second.png"}) {
        const HostTest::SProgramRun run = RunHost({"--editor-png", m_folder.File(name), "--editor-frames", "6"});
        ASSERT_EQ(0, run.exitCode) << run.err;
        const auto image = LoadPicture(m_folder.File(name));
        ASSERT_TRUE(image.has_value());
        images.push_back(*image);
        Platform::Desktop::AdvanceTime(37); // the next run starts at another time of the clock
    }
    const Platform::Desktop::SComparison comparison = Platform::Desktop::CompareImages(images[0], images[1]);
    EXPECT_TRUE(comparison.same) << comparison.message;
}

TEST_F(EditorPictureTest, AnUnwritablePictureFailsTheRunWithItsReason) {
    const std::string png = m_folder.File("missing/editor.png");
    const HostTest::SProgramRun run = RunHost({"--editor-png", png, "--editor-frames", "1"});
    EXPECT_EQ(SondrelHost::kExitFailure, run.exitCode);
    EXPECT_EQ(0u, run.err.find("sondrel-host: cannot write '" + png + "': ")) << run.err;
    EXPECT_EQ(1, std::count(run.err.begin(), run.err.end(), '\n')) << run.err;
}

// A skin that fails to load is shown on stderr as the editor's message boxes say it, answered as
// Escape answers them; the editor falls back to the global skin, the run writes all it can and
// fails.
TEST_F(EditorPictureTest, AnEditorsErrorBoxIsShownAndFailsTheRunAfterItsOutput) {
    const std::string stateFile = m_folder.File("plain.state");
    ASSERT_EQ(0, RunHost({"--save-state", stateFile}).exitCode);
    // The saved document after its length (4 bytes, little-endian), the editor's skin made a
    // broken file of the preset's own.
    std::string bytes = ReadText(stateFile);
    const std::size_t document = bytes.find("<?xml");
    ASSERT_NE(std::string::npos, document);
    ASSERT_GE(document, 4u);
    const std::string skin = m_folder.File("broken.xml");
    std::ofstream(skin) << "<SKIN><BROKEN";
    std::string xml = bytes.substr(document);
    const std::string useDefault = "<useDefault>1</useDefault>";
    ASSERT_NE(std::string::npos, xml.find(useDefault));
    xml.replace(xml.find(useDefault), useDefault.size(), "<useDefault>0</useDefault><skinFile>" + skin + "</skinFile>");
    for (int i = 0; i < 4; ++i)
        bytes[document - 4 + static_cast<std::size_t>(i)] = static_cast<char>((xml.size() >> (8 * i)) & 0xFF);
    std::ofstream(stateFile, std::ios::binary | std::ios::trunc) << bytes.substr(0, document) << xml;

    const std::string png = m_folder.File("fallback.png");
    const HostTest::SProgramRun run = RunHost({"--load-state", stateFile, "--editor-png", png, "--editor-frames", "2"});
    EXPECT_EQ(SondrelHost::kExitFailure, run.exitCode);
    EXPECT_NE(std::string::npos, run.err.find("sondrel-host: Error: Could not load skin.")) << run.err;
    EXPECT_NE(std::string::npos, run.err.find("cancelled")) << "the skin's file dialog, answered as Escape";
    EXPECT_NE(std::string::npos, run.err.find("error")) << run.err;
    EXPECT_NE(std::string::npos, run.out.find("Editor: 760 x 606 pixels")) << run.out;
    EXPECT_TRUE(LoadPicture(png).has_value());
}

// The filter, its editor through the property page, and the tone streamed in the host's blocks.
class CEditedSession {
public:
    CEditedSession() : m_session(nullptr), m_tone(kRate, {{kToneHz, -6.0}}, -999.0) {}

    bool Open(SondrelHost::CPluginModule& module, std::string& error) {
        const WAVEFORMATEX format = SondrelHost::MakeWaveFormat(SondrelHost::ESampleFormat::Float32, 2, kRate);
        return m_session.CreateFilter(module, error) && m_session.Connect(format, 1024, error) &&
               m_session.Start(error) && m_editor.Open(module, m_session.GetFilter(), error);
    }
    bool Stream(int blocks, std::string& error) {
        std::vector<float> samples(2 * 1024);
        for (int i = 0; i < blocks; ++i) {
            m_tone.Generate(samples.data(), 1024);
            if (!m_session.Deliver(reinterpret_cast<const BYTE*>(samples.data()), 1024, error))
                return false;
        }
        return true;
    }

    SondrelHost::CGraphSession m_session;
    SondrelHost::CEditorPage m_editor; // closed before the session goes
    SondrelHost::CSignalGenerator m_tone;
};

// Channel 1's curves hidden in the editor stay hidden in the editor of a filter loaded from the
// state saved after it.
TEST_F(EditorPictureTest, TheSkinsPersistentValuesGoThroughTheStateFile) {
    SondrelHost::CPluginModule module;
    std::string error;
    ASSERT_TRUE(module.Load(SONDREL_TEST_MODULE, error)) << error;
    std::vector<BYTE> state;
    {
        CEditedSession edited;
        ASSERT_TRUE(edited.Open(module, error)) << error;
        ASSERT_TRUE(edited.Stream(8, error)) << error;
        for (int i = 0; i < 4; ++i)
            SondrelHost::CEditorPage::RunFrame();
        const auto shown = edited.m_editor.Capture(error);
        ASSERT_TRUE(shown.has_value()) << error;
        const auto graph = FindGraph(*shown);
        ASSERT_TRUE(graph.has_value());
        for (const POINT box : kChannel1Boxes)
            ASSERT_TRUE(
                Platform::Desktop::Click(edited.m_editor.GetWindow(), POINT{graph->x + box.x, graph->y + box.y}));
        SondrelHost::CEditorPage::RunFrame();
        edited.m_editor.Close();
        ASSERT_TRUE(edited.m_session.SaveState(state, error)) << error;
        edited.m_session.Stop();
    }
    const std::string text(state.begin(), state.end());
    EXPECT_NE(text.find("<GUI><useDefault>1</useDefault><version>"), std::string::npos) << text;
    EXPECT_NE(text.find("<state><version>"), std::string::npos) << text;
    for (const char* hidden : {"c0", "c1", "c2"})
        EXPECT_NE(text.find(std::string("<name>") + hidden + ".visible</name><value>0</value>"), std::string::npos)
            << hidden;
    EXPECT_NE(text.find("<name>c3.visible</name><value>1</value>"), std::string::npos);

    const std::string stateFile = m_folder.File("hidden.state");
    {
        std::ofstream file(stateFile, std::ios::binary);
        file.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    const std::string png = m_folder.File("restored.png");
    const HostTest::SProgramRun run = RunHost({"--load-state", stateFile, "--editor-png", png, "--editor-frames", "8"});
    ASSERT_EQ(0, run.exitCode) << run.err;
    const auto image = LoadPicture(png);
    ASSERT_TRUE(image.has_value());
    const auto graph = FindGraph(*image);
    ASSERT_TRUE(graph.has_value());
    EXPECT_FALSE(PeakNearTone(*image, *graph, kChannel1Colour).has_value()) << "channel 1's curves are hidden";
    EXPECT_TRUE(PeakNearTone(*image, *graph, kChannel2Colour).has_value()) << "channel 2's curves show";
}

// A host streams on its audio thread and saves and restores the state there while its user-interface
// thread runs the editor's frames and messages.
TEST_F(EditorPictureTest, AStreamingThreadAndTheEditorsFramesEndTogether) {
    SondrelHost::CPluginModule module;
    std::string error;
    ASSERT_TRUE(module.Load(SONDREL_TEST_MODULE, error)) << error;
    CEditedSession edited;
    ASSERT_TRUE(edited.Open(module, error)) << error;

    std::promise<std::string> finished;
    std::future<std::string> result = finished.get_future();
    std::thread audio([&] {
        std::string failure;
        std::vector<BYTE> state;
        for (int round = 0; round < 4 && failure.empty(); ++round) {
            if (!edited.Stream(4, failure) || !edited.m_session.SaveState(state, failure) ||
                !edited.m_session.LoadState(state, failure))
                break;
        }
        finished.set_value(failure);
    });
    // The frames run until the audio thread is done, within a bound of real time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
        if (std::chrono::steady_clock::now() > deadline) {
            std::fprintf(stderr, "the audio thread and the editor's frames wait for each other\n");
            std::abort();
        }
        SondrelHost::CEditorPage::RunFrame();
        std::this_thread::yield();
    }
    audio.join();
    EXPECT_EQ("", result.get());
    for (int i = 0; i < 4; ++i)
        SondrelHost::CEditorPage::RunFrame();
    const auto image = edited.m_editor.Capture(error);
    ASSERT_TRUE(image.has_value()) << error;
    const auto graph = FindGraph(*image);
    ASSERT_TRUE(graph.has_value());
    EXPECT_TRUE(PeakNearTone(*image, *graph, kChannel1Colour).has_value());
    edited.m_editor.Close();
    edited.m_session.Stop();
}

} // namespace
} // namespace HostEditorTest
