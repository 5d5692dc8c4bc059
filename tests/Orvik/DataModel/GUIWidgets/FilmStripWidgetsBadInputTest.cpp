// Tests of the film-strip widgets and the bar drawer against what skins may hand them: frames counts
// of 0, -5 and 1e9, strip files that are missing, truncated or empty, a strip whose length does not
// divide by its frames count, and pixel ranges of 0, -1 and 2147483647. Each case shows something
// sensible or nothing, and ends.
#include "Orvik/DataModel/GUIWidgets/ImageParamKnob.h"
#include "Orvik/DataModel/GUIWidgets/ImageParamMeter.h"
#include "Orvik/DataModel/GUIWidgets/MultiBitmapLinearDrawer.h"

#include "Orvik/DataModel/Objects/CaptureParam.h"
#include "Orvik/Graphics/IImage.h"
#include "Orvik/Graphics/ImageFiles.h"

#include "FilmStripFixtures.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

using FilmStripTest::FrameShown;
using FilmStripTest::MakeStrip;
using FilmStripTest::SShownFrame;
using Orvik::Core::C2DSize;
using Orvik::DataModel::GUIWidgets::CGUIImageParamKnob;
using Orvik::DataModel::GUIWidgets::CGUIImageParamMeter;

namespace {

// A knob on a float param over [0, 1] quantised to 7 positions, its normal strip 7 frames of 6 x 4.
struct SBadKnob {
    SBadKnob() {
        param.GetWritableInfo().SetMax(1.0f);
        knob.GetKnobGraphics().SetFramesCount(7);
        knob.GetKnobGraphics().SetImage(1, *MakeStrip(1, 7, 6, 4), nullptr);
    }
    Orvik::DataModel::Controls::IParamViewer& Viewer() { return knob.GetParamControl(); }
    Orvik::DataModel::Objects::CCaptureParam param;
    CGUIImageParamKnob knob{param};
};

// The same for the meter, its enabled strip 7 frames of 6 x 4.
struct SBadMeter {
    SBadMeter() {
        param.GetWritableInfo().SetMax(1.0f);
        meter.GetMeterGraphics().SetFramesCount(7);
        meter.GetMeterGraphics().SetImage(1, *MakeStrip(1, 7, 6, 4), nullptr);
    }
    Orvik::DataModel::Controls::IParamViewer& Viewer() { return meter.GetParamViewer(); }
    Orvik::DataModel::Objects::CCaptureParam param;
    CGUIImageParamMeter meter{param};
};

// A frames count below 1 shows the whole strip as one frame at every position and leaves the
// param's 7 positions as they were.
template <class Scene, class GraphicsOf> void ExpectWholeStripForCount(int count, GraphicsOf graphicsOf) {
    SCOPED_TRACE(count);
    Scene scene;
    auto& graphics = graphicsOf(scene);
    graphics.SetFramesCount(count);
    graphics.UpdateSize();
    EXPECT_EQ(graphics.GetFramesCount(), 1);
    EXPECT_EQ(graphics.GetSize(), (C2DSize{6, 28}));
    for (const float value : {0.0f, 0.5f, 1.0f}) {
        scene.param.SetValue(value);
        EXPECT_EQ(graphics.GetFrame(), 0);
        EXPECT_EQ(FrameShown(graphics, 0, 27), (SShownFrame{1, 6}));
    }
    EXPECT_EQ(scene.Viewer().GetPositionsCount(), 7);
}

// A strip file written into the folder, as a skin's PNG.
std::string WriteStripFile(const OrvikTest::CTemporaryFolder& folder, const std::string& name) {
    const std::string path = folder.File(name);
    EXPECT_TRUE(Platform::Desktop::SavePng(FilmStripTest::MakeStripPixels(1, 7, 6, 4), path));
    return path;
}

// Loads the file as the skin's image reader does and gives a new knob of 7 frames what it got: the
// image, or nothing when none was loaded. Answers the knob's size and the frame shown at 0.5.
SShownFrame ShowFileOnKnob(const std::string& path, C2DSize* size) {
    Orvik::DataModel::Objects::CCaptureParam param;
    param.GetWritableInfo().SetMax(1.0f);
    CGUIImageParamKnob knob(param);
    knob.GetKnobGraphics().SetFramesCount(7);
    const std::unique_ptr<Orvik::Graphics::ISharedImage> image(Orvik::Graphics::LoadSharedImage(path.c_str(), nullptr));
    if (image != nullptr)
        knob.GetKnobGraphics().SetImage(1, *image, nullptr);
    knob.GetKnobGraphics().UpdateSize();
    param.SetValue(0.5f);
    *size = knob.GetSize();
    return FrameShown(*knob.GetGraphics(), 0, 0);
}

struct SFilmStripBadInputCase {
    const char* name;
    std::function<void()> run;
};

const SFilmStripBadInputCase kFilmStripBadInputs[] = {
    {"FramesCountsBelowOneOnTheKnob",
     [] {
         for (const int count : {0, -5})
             ExpectWholeStripForCount<SBadKnob>(
                 count, [](SBadKnob & scene) -> auto& { return scene.knob.GetKnobGraphics(); });
     }},
    {"FramesCountsBelowOneOnTheMeter",
     [] {
         for (const int count : {0, -5})
             ExpectWholeStripForCount<SBadMeter>(
                 count, [](SBadMeter & scene) -> auto& { return scene.meter.GetMeterGraphics(); });
     }},
    {"AFramesCountBeyondTheStripsPixels",
     [] {
         SBadKnob scene;
         scene.knob.GetKnobGraphics().SetFramesCount(1000000000);
         scene.knob.GetKnobGraphics().UpdateSize();
         EXPECT_EQ(scene.knob.GetSize(), (C2DSize{6, 0}));
         for (const float value : {0.0f, 0.5f, 1.0f}) {
             scene.param.SetValue(value);
             EXPECT_EQ(FrameShown(*scene.knob.GetGraphics(), 0, 0), SShownFrame{}) << value;
         }
         EXPECT_EQ(scene.knob.GetKnobGraphics().GetFrame(), 999999999);
         // Drawn at a size of its own, the last frame starts on the strip's last row.
         scene.knob.GetKnobGraphics().SetSize({6, 4});
         EXPECT_EQ(FrameShown(*scene.knob.GetGraphics(), 0, 0), (SShownFrame{1, 6}));
         EXPECT_EQ(FrameShown(*scene.knob.GetGraphics(), 0, 1), SShownFrame{});
     }},
    {"AStripThatDoesNotDivideByItsFramesCount",
     [] {
         // 28 rows in 3 frames: frames of 9 rows starting at rows 0, 9 and 18 of the 7 drawn frames.
         SBadKnob scene;
         scene.knob.GetKnobGraphics().SetFramesCount(3);
         scene.knob.GetKnobGraphics().UpdateSize();
         EXPECT_EQ(scene.knob.GetSize(), (C2DSize{6, 9}));
         scene.param.SetValue(0.5f);
         EXPECT_EQ(FrameShown(*scene.knob.GetGraphics(), 0, 0), (SShownFrame{1, 2}));
         EXPECT_EQ(FrameShown(*scene.knob.GetGraphics(), 0, 8), (SShownFrame{1, 4}));
         scene.param.SetValue(1.0f);
         EXPECT_EQ(FrameShown(*scene.knob.GetGraphics(), 0, 8), (SShownFrame{1, 6}));
     }},
    {"StripFilesMissingTruncatedOrEmpty",
     [] {
         OrvikTest::CTemporaryFolder folder;
         const std::string whole = WriteStripFile(folder, "whole.png");
         const std::string truncated = WriteStripFile(folder, "truncated.png");
         std::filesystem::resize_file(truncated, std::filesystem::file_size(truncated) / 2);
         const std::string empty = folder.File("empty.png");
         std::ofstream(empty).close();
         const struct {
             const char* name;
             std::string path;
             C2DSize size;
             SShownFrame shown;
         } files[] = {
             {"whole", whole, {6, 4}, {1, 3}},
             {"truncated", truncated, {0, 0}, {}},
             {"empty", empty, {0, 0}, {}},
             {"missing", folder.File("missing.png"), {0, 0}, {}},
         };
         for (const auto& file : files) {
             SCOPED_TRACE(file.name);
             C2DSize size;
             EXPECT_EQ(ShowFileOnKnob(file.path, &size), file.shown);
             EXPECT_EQ(size, file.size);
         }
     }},
    {"PixelRangesOfZeroNegativeAndHuge",
     [] {
         for (const int range : {0, -1, INT_MAX}) {
             SBadKnob scene;
             scene.knob.SetPixelRange(range);
             EXPECT_EQ(scene.knob.GetKeyboardControl().GetStepsPerRange(), static_cast<float>(range));
             EXPECT_EQ(scene.knob.GetMouseControl().GetPixelRange(), static_cast<float>(range));
         }
     }},
    {"ABarOfNoSizeOrMarginsBeyondIt",
     [] {
         for (const C2DSize& size : {C2DSize{0, 0}, C2DSize{5, 0}, C2DSize{0, 5}}) {
             Orvik::DataModel::GUIWidgets::CMultiBitmapLinearDrawer bar;
             bar.GetFillCatalog().SetCount(1);
             bar.GetFillCatalog().SetImage(0, *MakeStrip(1, 1, 5, 5), nullptr);
             bar.SetSize(size);
             bar.SetMarginBefore(INT_MAX);
             bar.SetMarginAfter(INT_MIN);
             bar.SetValue(1.0f);
             EXPECT_EQ(FrameShown(bar).strip, -1);
             EXPECT_FALSE(bar.HitTest({0, 0}));
         }
     }},
};

} // namespace

TEST(FilmStripWidgetsBadInput, ShowSomethingSensibleOrNothingAndEnd) {
    for (const SFilmStripBadInputCase& test : kFilmStripBadInputs) {
        SCOPED_TRACE(test.name);
        test.run();
    }
}
