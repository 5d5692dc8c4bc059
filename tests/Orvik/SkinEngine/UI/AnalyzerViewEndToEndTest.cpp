// End to end, the analyzer's view: the analyzer core fed a full-scale 1 kHz sine at 32 kHz, its
// first output curve exposed in a skin's model as the editor exposes it, and a skin of a curve
// graph over a curve grid with an x scale under them and a y scale beside them, loaded into a skin
// window and captured (kept as PNG when ORVIK_GRAPHICS_PNG_DIR is set). The expected pixels are
// computed here from the axes' ranges, not through the code under test.
#include "Orvik/SkinEngine/SkinWindow.h"

#include "Orvik/DataModel/Objects/CaptureCurve.h"
#include "Orvik/GUI/GUITestWindows.h"
#include "Orvik/GUI/WidgetAdapter.h"
#include "Platform/Desktop/Images.h"
#include "PluginsFilters/FilterHost.h"
#include "PluginsFilters/SondrelMulti.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace Orvik;

// The tone sits on bin 16 of the default 512-point transform at this rate.
constexpr double kRate = 32000.0;
constexpr double kTone = 1000.0;
// The graph and the scales.
constexpr int kGraphWidth = 400;
constexpr int kGraphHeight = 200;
constexpr int kScaleWidth = 40;
constexpr int kXScaleHeight = 20;
constexpr int kPositionsCount = 4;
// The colours the skin gives each layer.
const COLORREF kCurveColour = RGB(0, 255, 0);
const COLORREF kGridColour = RGB(80, 80, 160);
const COLORREF kBackground = RGB(0, 0, 0);

// Text is drawn smoothed: a label pixel is the label colour blended over the black background at
// any coverage above a half.
bool IsLabelPixel(COLORREF pixel) {
    return GetRValue(pixel) >= 128 && GetGValue(pixel) >= 128 && GetBValue(pixel) < 64;
}

const char kSkin[] = R"(<SKIN background_color="#000000" text_color="#FFFF00">
<ROW>
  <CURVE_YSCALE curve_id="dsp.output_curve0" width="40" height="200" y_positions_count="7"/>
  <COLUMN>
    <LAYER_STACK>
      <CURVE_GRID curve_id="dsp.output_curve0" width="400" height="200" x_scale="log" x_positions_count="4"
                  color="#5050A0" origin_color="#5050A0" y_positions_count="7"/>
      <CURVE_GRAPH curve_id="dsp.output_curve0" width="400" height="200" x_scale="log" anti_alias="false"
                   color="#00FF00"/>
    </LAYER_STACK>
    <CURVE_XSCALE curve_id="dsp.output_curve0" width="400" height="20" x_scale="log" x_positions_count="4"
                  text_h_align="center"/>
  </COLUMN>
</ROW></SKIN>)";

// Interleaved stereo frames of a full-scale sine on both channels, from sample `start`.
std::vector<float> Tone(int frames, long start) {
    std::vector<float> block(static_cast<std::size_t>(2 * frames));
    for (int j = 0; j < frames; ++j) {
        const double phase = 2.0 * std::numbers::pi * kTone * static_cast<double>(start + j) / kRate;
        block[static_cast<std::size_t>(2 * j)] = block[static_cast<std::size_t>(2 * j + 1)] =
            static_cast<float>(std::sin(phase));
    }
    return block;
}

class AnalyzerViewEndToEndTest : public GUITest::CGUIWindowTest {
protected:
    AnalyzerViewEndToEndTest()
        : host(new PluginsFilters::CSondrelMulti()),
          parent(GUI::WidgetFromHandle(TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 600, 400}))) {
        window.SetShowReport(false);
        host.SetParam(PluginsFilters::kParamRelease, 0.0f);
        host.Start(kRate);
        for (long start = 0; start < 16384; start += 1024)
            host.ProcessBlock(Tone(1024, start));
        host.GetFilter().UpdateOutputs();
        curve.GetWritableInfo().CopyFrom(*host.GetFilter().GetOutputCurvesInfo().GetAt(0));
        path = folder.File("analyzer.xml");
        std::ofstream(path) << kSkin;
    }
    ~AnalyzerViewEndToEndTest() override { window.DestroyHandle(); }

    // The editor's way: pre-parse, expose what the skin refers to, load.
    bool Load() {
        SkinEngine::ISkinModelExposure* exposure = window.PreParseSkin(path.c_str());
        if (exposure == nullptr)
            return false;
        const unsigned flags = exposure->GetCurveExposure("dsp.output_curve0");
        EXPECT_NE(flags, 0u);
        return window.GetSkinData()->GetModel()->AddConstCurve("dsp.output_curve0", &curve, flags, 0) &&
               window.LoadSkin(parent, path.c_str());
    }

    // The position of a frequency on the log axis 10 .. 22000 Hz, and its column in the graph.
    static double LogPosition(double frequency) { return std::log(frequency / 10.0) / std::log(22000.0 / 10.0); }
    static double FrequencyAt(double position) { return 10.0 * std::pow(22000.0 / 10.0, position); }

    OrvikTest::CFilterHost host;
    DataModel::Objects::CConstCaptureCurve curve{&host.GetFilter().GetOutputCurves().GetValue(0), false};
    OrvikTest::CTemporaryFolder folder;
    GUI::IWidget* parent;
    std::string path;
    SkinEngine::CGUISkinWindow window;
};

TEST_F(AnalyzerViewEndToEndTest, TheSpectrumPeaksAtTheTonesColumnOnTheGridAndScales) {
    ASSERT_TRUE(Load());
    Platform::Desktop::PumpUntilIdle();
    const std::optional<Platform::Desktop::SImage> image = Platform::Desktop::CaptureWindow(window.GetHandle());
    ASSERT_TRUE(image.has_value());
    if (const char* png = std::getenv("ORVIK_GRAPHICS_PNG_DIR"))
        Platform::Desktop::SavePng(*image, std::string(png) + "/analyzer-view.png");

    // The skin is sized to its content: the y scale, then the graph over the x scale, centred.
    const int left = (image->width - (kScaleWidth + kGraphWidth)) / 2 + kScaleWidth;
    const int top = (image->height - (kGraphHeight + kXScaleHeight)) / 2;
    ASSERT_GE(left, kScaleWidth);
    ASSERT_GE(top, 0);

    // The curve's highest pixel.
    int peakRow = kGraphHeight, peakColumn = -1;
    for (int row = 0; row < kGraphHeight && peakColumn < 0; ++row)
        for (int column = 0; column < kGraphWidth; ++column)
            if (image->At(left + column, top + row) == kCurveColour) {
                peakRow = row;
                peakColumn = column;
                break;
            }
    ASSERT_GE(peakColumn, 0) << "no curve drawn";
    const double toneColumn = LogPosition(kTone) * (kGraphWidth - 1);
    EXPECT_NEAR(peakColumn, toneColumn, 1.0);
    // At the row of the curve's own value there, on the -120 .. 0 dB axis.
    const double value =
        curve.GetValue().GetValue(static_cast<float>(FrequencyAt(peakColumn / double(kGraphWidth - 1))));
    EXPECT_GT(value, -7.0);
    const double expectedRow = (kGraphHeight - 1) - (value + 120.0) / 120.0 * (kGraphHeight - 1);
    EXPECT_NEAR(peakRow, expectedRow, 1.5);

    // The grid's main columns fall every third of the axis from the default's position, and the
    // x scale labels each of them: some label pixels within half a label of the column.
    const double origin = LogPosition(curve.GetInfo().GetXInfo().GetDefault());
    int columnsChecked = 0;
    for (int step = -kPositionsCount; step <= kPositionsCount; ++step) {
        const double position = origin + step / double(kPositionsCount - 1);
        if (position < 0.0 || position > 1.0)
            continue;
        const int column = static_cast<int>(position * (kGraphWidth - 1) + 0.5);
        SCOPED_TRACE(column);
        // Low in the graph, where the curve does not run, the grid line shows.
        EXPECT_EQ(image->At(left + column, top + kGraphHeight - 3), kGridColour);
        bool label = false;
        for (int x = std::max(0, column - 12); x <= std::min(kGraphWidth - 1, column + 12) && !label; ++x)
            for (int y = 0; y < kXScaleHeight && !label; ++y)
                label = IsLabelPixel(image->At(left + x, top + kGraphHeight + y));
        EXPECT_TRUE(label);
        ++columnsChecked;
    }
    EXPECT_GE(columnsChecked, 2);
    // Between grid lines the background shows through the transparent layers.
    EXPECT_EQ(image->At(left + static_cast<int>(toneColumn) + 30, top + kGraphHeight - 3), kBackground);
    // The y scale writes its labels beside the graph.
    bool yLabel = false;
    for (int x = left - kScaleWidth; x < left && !yLabel; ++x)
        for (int y = top; y < top + kGraphHeight && !yLabel; ++y)
            yLabel = IsLabelPixel(image->At(x, y));
    EXPECT_TRUE(yLabel);
}

} // namespace
