// The host for skin authors: a small skin written here is shown by the editor with its picture
// found beside it, its rectangle and the tone's peak where the skin puts them and nothing saved to
// the settings or the state; the skin's messages reach stderr with their levels, in order; a skin that does not
// load fails the run naming the skin shown instead; a skin that cannot be read stops the run
// before anything loads; and the program itself shows a skin of 3D views without a sanitizer's
// report.
#include "HostProgramRun.h"

#include "HostFoldersTest.h"
#include "Platform/Desktop/Images.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace HostSkinAuthorTest {
namespace {

using Platform::Desktop::SImage;

// The skin's picture, a plain red rectangle centred above a curve graph of the first channel's
// instant spectrum: the skin is as wide as the graph and sized to its content.
constexpr int kRectangleWidth = 40;
constexpr int kRectangleHeight = 30;
constexpr int kGraphWidth = 400;
constexpr int kGraphHeight = 200;
constexpr COLORREF kRectangleColour = RGB(255, 0, 0);
constexpr COLORREF kCurveColour = RGB(0, 255, 0);
constexpr double kToneHz = 1000.0;

constexpr char kSmallSkin[] = R"(<SKIN background_color="#000000">
<COLUMN>
  <IMAGE image="art/red.png"/>
  <CURVE_GRAPH curve_id="dsp.output_curve0" width="400" height="200" x_scale="log" anti_alias="false"
               color="#00FF00"/>
</COLUMN></SKIN>)";

// The graph's column of a frequency on its log axis from 10 Hz to 22 kHz.
double FrequencyColumn(double frequency) {
    return std::log(frequency / 10.0) / std::log(22000.0 / 10.0) * (kGraphWidth - 1);
}

std::string ReadText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The lines of `text` from the one that equals `first` on, as many as `expected` holds.
std::vector<std::string> LinesFrom(const std::string& text, const std::string& first, std::size_t count) {
    std::vector<std::string> lines;
    std::size_t start = text.find(first + "\n");
    while (start != std::string::npos && start < text.size() && lines.size() < count) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? end : end + 1;
    }
    return lines;
}

class SkinAuthorTest : public HostTest::CHostFoldersTest {
protected:
    // Half a second of the tone alone.
    HostTest::SProgramRun RunHost(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"--module", SONDREL_TEST_MODULE, "--registry", m_folder.Path(), "--tone",
                                             "1000@-6", "--noise", "-999", "--seconds", "0.5"});
        return HostTest::RunHostProgram(arguments);
    }
    // A skin file of the test's folder holding `text`.
    std::string WriteSkin(const std::string& name, const std::string& text) {
        const std::string path = m_folder.File(name);
        std::ofstream(path) << text;
        return path;
    }
    std::string GlobalSettingsFile() const { return m_folder.File("Quendra Audio/SondrelDodod/global.pref"); }
};

TEST_F(SkinAuthorTest, TheEditorShowsTheSkinWithItsPictureAndTheTonesPeakAndSavesNothing) {
    std::filesystem::create_directory(m_folder.File("art"));
    SImage red;
    red.width = kRectangleWidth;
    red.height = kRectangleHeight;
    for (int i = 0; i < red.width * red.height; ++i)
        red.pixels.insert(red.pixels.end(), {0, 0, 255, 255});
    ASSERT_TRUE(Platform::Desktop::SavePng(red, m_folder.File("art/red.png")));
    // Given relative to the working folder: the editor gets it absolute, and finds the picture
    // beside it.
    const std::string skin = WriteSkin("small.xml", kSmallSkin);
    const std::string relativeSkin = std::filesystem::relative(skin).string();
    ASSERT_NE(relativeSkin, skin);
    const std::string png = m_folder.File("small.png");

    const std::string stateFile = m_folder.File("after.state");
    const HostTest::SProgramRun run = RunHost(
        {"--skin", relativeSkin, "--skin-log", "--editor-png", png, "--editor-frames", "6", "--save-state", stateFile});
    ASSERT_EQ(SondrelHost::kExitSuccess, run.exitCode) << run.err;
    // The state saved after the run names the editor's skin as before it.
    const std::string state = ReadText(stateFile);
    EXPECT_NE(state.find("<GUI><useDefault>1</useDefault><version>"), std::string::npos) << state;
    EXPECT_EQ(state.find("small.xml"), std::string::npos) << state;
    EXPECT_NE(run.err.find("sondrel-host: the skin '" + skin + "' logged "), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("Error: "), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("Warning: "), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(GlobalSettingsFile())) << "the skin of the run was saved";

    std::string error;
    const std::optional<SImage> image = Platform::Desktop::LoadPng(png, &error);
    ASSERT_TRUE(image.has_value()) << error;
    if (const char* folder = std::getenv("ORVIK_GRAPHICS_PNG_DIR"))
        Platform::Desktop::SavePng(*image, std::string(folder) + "/host-small-skin.png");
    ASSERT_EQ(kGraphWidth, image->width);
    ASSERT_EQ(kRectangleHeight + kGraphHeight, image->height);
    // The rectangle's corners, and the background just outside them.
    const int left = (kGraphWidth - kRectangleWidth) / 2;
    const int right = left + kRectangleWidth - 1;
    for (const POINT inside :
         {POINT{left, 0}, POINT{right, 0}, POINT{left, kRectangleHeight - 1}, POINT{right, kRectangleHeight - 1}})
        EXPECT_EQ(kRectangleColour, image->At(inside.x, inside.y)) << inside.x << ", " << inside.y;
    for (const POINT outside : {POINT{left - 1, 0}, POINT{right + 1, 0}, POINT{left, kRectangleHeight}})
        EXPECT_NE(kRectangleColour, image->At(outside.x, outside.y)) << outside.x << ", " << outside.y;
    // The curve's highest pixel in the graph is the tone's.
    std::optional<POINT> peak;
    for (int row = 0; row < kGraphHeight && !peak.has_value(); ++row)
        for (int column = 0; column < kGraphWidth && !peak.has_value(); ++column)
            if (image->At(column, kRectangleHeight + row) == kCurveColour)
                peak = POINT{column, row};
    ASSERT_TRUE(peak.has_value()) << "no curve drawn";
    EXPECT_NEAR(peak->x, FrequencyColumn(kToneHz), 3.0);
    EXPECT_LT(peak->y, kGraphHeight / 2);
}

// Without a picture the skin is read all the same and its messages listed: each with its level and
// its text as logged, in the order of the widget pass.
TEST_F(SkinAuthorTest, TheLogListsEachMessageWithItsLevelInOrder) {
    const struct {
        const char* name;
        const char* element;
        const char* message;
    } cases[] = {
        {"unknown.xml", "<FROBNICATE/>", "Information: Skipping 'FROBNICATE': unknown tag"},
        {"cursor.xml", R"(<IMAGE width="5" height="4" cursor="system::banana"/>)",
         "Warning: 'banana': unknown system cursor. Using default cursor instead."},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const std::string skin =
            WriteSkin(testCase.name, std::string("<SKIN><ROW>") + testCase.element + "<COLUMN/></ROW></SKIN>");
        const HostTest::SProgramRun run = RunHost({"--skin", skin, "--skin-log"});
        EXPECT_EQ(SondrelHost::kExitSuccess, run.exitCode) << run.err;
        EXPECT_EQ(run.out.find("Editor: "), std::string::npos) << "no picture: " << run.out;
        EXPECT_EQ(LinesFrom(run.err, "Information: Parsing the skin...", 2),
                  (std::vector<std::string>{"Information: Parsing the skin...", testCase.message}))
            << run.err;
        EXPECT_NE(run.err.find(std::string(testCase.message) + "\nInformation: Pre-Linking objects"), std::string::npos)
            << run.err;
    }
}

// The skin names a curve the plug-in does not have: the editor falls back, as for a preset's own
// skin, through the cancelled dialog to the global skin, and the run fails naming it.
TEST_F(SkinAuthorTest, ASkinThatDoesNotLoadFailsTheRunNamingTheSkinShown) {
    const std::string skin = WriteSkin("wrong.xml", R"(<SKIN><CURVE_GRAPH curve_id="dsp.no_such_curve"/></SKIN>)");
    const HostTest::SProgramRun run = RunHost({"--skin", skin, "--skin-log"});
    EXPECT_EQ(SondrelHost::kExitFailure, run.exitCode);
    // The widget pass's messages from the failed lookup on, as logged.
    EXPECT_EQ(LinesFrom(run.err, "Error: dsp.no_such_curve: Unknown identifier (object does not exist).", 5),
              (std::vector<std::string>{"Error: dsp.no_such_curve: Unknown identifier (object does not exist).",
                                        "Information: Storing objects information...", "Information: Cleaning...",
                                        "Information: Building widgets...", "Error: Fatal error: skin parsing failed"}))
        << run.err;
    const std::string shown =
        std::filesystem::path(SONDREL_TEST_MODULE).parent_path().string() + "/SondrelDodod data/Skins/default.xml";
    const std::string last =
        "sondrel-host: the skin '" + skin + "' did not load; the editor shows the skin '" + shown + "' instead\n";
    ASSERT_GE(run.err.size(), last.size());
    EXPECT_EQ(last, run.err.substr(run.err.size() - last.size())) << run.err;
    EXPECT_EQ("", run.out) << "the run stops once the skin is read";
    EXPECT_TRUE(std::filesystem::exists(GlobalSettingsFile())) << "the fallback to the global skin saves it";
}

TEST_F(SkinAuthorTest, ASkinThatCannotBeReadStopsTheRunBeforeAnythingLoads) {
    const std::string missing = m_folder.File("missing.xml");
    const struct {
        std::string skin;
        std::string reason;
    } cases[] = {
        {missing, "cannot read the skin '" + missing + "': No such file or directory"},
        {m_folder.Path(), "cannot read the skin '" + m_folder.Path() + "': not a file"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.skin);
        // A module that cannot load shows that nothing was loaded before the skin was refused.
        const HostTest::SProgramRun run =
            HostTest::RunHostProgram({"--module", m_folder.File("no-module.so"), "--skin", testCase.skin});
        EXPECT_EQ(SondrelHost::kExitFailure, run.exitCode);
        EXPECT_EQ("sondrel-host: " + testCase.reason + "\n", run.err);
        EXPECT_EQ("", run.out);
    }
}

// The program itself, as a skin author starts it, on a skin of a 3D view holding a grid: Mesa's
// renderer draws it and leaves its small leaks, which the program's sanitizer defaults allow.
TEST_F(SkinAuthorTest, TheProgramShowsASkinOfThreeDViewsWithoutASanitizerReport) {
    const std::string skin = WriteSkin("views.xml", R"(<SKIN background_color="#000000">
<VIEW_3D width="120" height="90"><GRID_3D x_param_info_id="dsp.input1.info" y_param_info_id="dsp.input2.info"
 z_param_info_id="dsp.input3.info"/></VIEW_3D></SKIN>)");
    const std::string png = m_folder.File("views.png");
    const std::string errFile = m_folder.File("stderr.txt");
    EXPECT_EQ(SondrelHost::kExitSuccess,
              HostTest::RunExecutable({"--module", SONDREL_TEST_MODULE, "--registry", m_folder.Path().c_str(),
                                       "--seconds", "0.1", "--skin", skin.c_str(), "--skin-log", "--editor-png",
                                       png.c_str(), "--editor-frames", "2"},
                                      errFile));
    const std::string err = ReadText(errFile);
    EXPECT_EQ(err.find("Sanitizer"), std::string::npos) << err;
    EXPECT_EQ(err.find("runtime error"), std::string::npos) << err;
    EXPECT_NE(err.find("sondrel-host: the skin '" + skin + "' logged "), std::string::npos) << err;
    const std::optional<SImage> image = Platform::Desktop::LoadPng(png);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(120, image->width);
    EXPECT_EQ(90, image->height);
    // The grid's light lines on the black background: the view was drawn, not only made.
    int lit = 0;
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x)
            lit += GetGValue(image->At(x, y)) > 150 ? 1 : 0;
    EXPECT_GT(lit, 50);
    EXPECT_FALSE(std::filesystem::exists(GlobalSettingsFile())) << "the skin of the run was saved";
}

} // namespace
} // namespace HostSkinAuthorTest
