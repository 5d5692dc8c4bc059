// The text drawer: its calls on a surface, its pixels, its size rule, its font copy and its source;
// and the measurement of a text on a scratch bitmap.
#include "Orvik/Graphics/TextDrawer.h"

#include "DibTestSupport.h"
#include "GraphicEventsRecorder.h"
#include "RecordingDrawSurface.h"

#include "Orvik/Graphics/Font.h"
#include "Orvik/Graphics/FontManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using GraphicsTest::CGraphicEventsRecorder;
using GraphicsTest::CRecordingDrawSurface;
using Orvik::Core::C2DRectangle;
using Orvik::Core::C2DSize;
using Orvik::Core::TValue;
using Orvik::Graphics::CColor;
using Orvik::Graphics::CFont;
using Orvik::Graphics::CTextDrawer;
using Orvik::Graphics::CTextFormat;
using Orvik::Graphics::MeasureText;
using Platform::Desktop::CountGdiObjects;

namespace {

using CTextDrawerSource = TValue<const char*>;

// Arguments run flags, vertical, horizontal. This one equals the format a new drawer starts with,
// so it can be used to predict a new drawer's size.
const CTextFormat kTextDrawerSingleLine(CTextFormat::kSingleLine, CTextFormat::kVCenter, CTextFormat::kHCenter);
const CTextFormat kTextDrawerWordWrap(CTextFormat::kWordWrap, CTextFormat::kTop, CTextFormat::kLeft);

// Wraps to at least three lines at a width of 50, which the wrapping test relies on.
const char* const kTextDrawerLongText = "a text long enough to need several lines at fifty pixels";

// The size of a text measured on a surface of its own, as the drawer should find it.
C2DSize MeasureOnOwnSurface(const char* text, const CTextFormat& format, int width,
                            const Orvik::Graphics::IFont* font) {
    // Two by two pixels are enough, since the surface only measures here and nothing is drawn.
    GraphicsTest::SDibTarget target(2, 2, 32);
    // A null font leaves the surface's default selected, the same rule MeasureText is held to.
    if (font != nullptr)
        target.surface->SelectFont(*font);
    return target.surface->GetTextSize(text, format, width);
}

} // namespace

// Everything here comes from the constructor alone: it sets the defaults and already measures the
// source's text, so a drawer has a valid size before any setter is called.
TEST(TextDrawer, StartsCentredSingleLineBlackOpaqueAndSizedToTheEmptyText) {
    CTextDrawerSource source;
    source.SetValue("");
    CTextDrawer drawer(source);
    const CTextFormat& format = drawer.GetFormat();
    EXPECT_EQ(format.flags, CTextFormat::kSingleLine);
    EXPECT_EQ(format.verticalAlignment, CTextFormat::kVCenter);
    EXPECT_EQ(format.horizontalAlignment, CTextFormat::kHCenter);
    EXPECT_EQ(drawer.GetColor(), CColor(0, 0, 0));
    EXPECT_FALSE(drawer.IsTransparent());
    // A point far outside any size the drawer could have still hits, so the hit test does not
    // depend on the bounds.
    EXPECT_TRUE(drawer.HitTest({-100, 5000}));
    EXPECT_STREQ(drawer.GetFont().GetName(), Orvik::Graphics::GetDefaultFont()->GetName());
    const C2DSize empty = MeasureOnOwnSurface("", kTextDrawerSingleLine, 0, Orvik::Graphics::GetDefaultFont());
    // An empty text still takes the height of a line. Without this check the comparison below
    // would also pass if both sides were 0 x 0.
    EXPECT_GT(empty.height, 0);
    EXPECT_EQ(drawer.GetSize(), empty);
}

TEST(TextDrawer, DrawsInItsFixedOrderWithTheBackgroundOnlyWhenOpaque) {
    for (bool transparent : {false, true}) {
        SCOPED_TRACE(transparent);
        CTextDrawerSource source;
        source.SetValue("Gain");
        CTextDrawer drawer(source);
        // With automatic sizing off, the 60 x 14 set next stays, and the rectangles in the
        // expected log can be written as fixed numbers.
        drawer.SetAutoSize(false, false);
        drawer.SetSize({60, 14});
        drawer.SetColor(CColor(250, 240, 230));
        drawer.SetBackgroundColor(CColor(1, 2, 3));
        drawer.SetBackgroundTransparent(transparent);
        CRecordingDrawSurface surface;
        drawer.Draw(surface, nullptr);
        // Name and height are read from the drawer, so the expected log holds whatever the default
        // font is.
        const std::string font = "SelectFont(" + std::string(drawer.GetFont().GetName()) + ", " +
                                 std::to_string(drawer.GetFont().GetHeight()) + ")";
        // State is saved first and restored last, so the caller's surface comes back with its own
        // colours and font. The comparison is of the whole log, so an extra call or a changed
        // order fails too.
        std::vector<std::string> expected = {
            "SaveState", "SetColor(250, 240, 230)",
            transparent ? "SetTextBackgroundTransparent(true)" : "SetTextBackgroundTransparent(false)", font};
        // The fill has to come before the text, or it would paint over it. A transparent drawer
        // skips both the fill and its colour.
        if (!transparent) {
            expected.push_back("SetFillColor(1, 2, 3)");
            expected.push_back("FillRectangle(0, 0, 60, 14)");
        }
        // The trailing 1 1 1 is the format: single line, centred vertically, centred horizontally.
        expected.push_back("DrawText(\"Gain\", 0, 0, 60, 14, 1 1 1)");
        expected.push_back("RestoreState");
        EXPECT_EQ(surface.GetLog(), expected);
        EXPECT_EQ(drawer.IsTransparent(), transparent);
    }
}

TEST(TextDrawer, OpaqueBackgroundCoversTheWholeAreaAroundTheText) {
    CTextDrawerSource source;
    source.SetValue("Level");
    CTextDrawer drawer(source);
    drawer.SetAutoSize(false, false);
    // Smaller than the 90 x 30 target on purpose: 10 columns on the right and 6 rows below stay
    // free for the checks outside the drawer.
    drawer.SetSize({80, 24});
    drawer.SetColor(CColor(255, 255, 255));
    drawer.SetBackgroundColor(CColor(0, 0, 160));
    // 24 bits: the GDI text path, whose opaque text background is the fill colour.
    GraphicsTest::SDibTarget target(90, 30, 24);
    drawer.Draw(*target.surface, nullptr);
    GraphicsTest::SaveDibForViewing(target.bitmap, "TextDrawerOpaque", 4);
    // The background colour (0, 0, 160) as a pixel value with red in the high byte: 160 is 0xA0,
    // in the low, blue byte.
    const std::uint32_t opaqueBlue = 0x0000A0;
    // The four corners and two points on the middle row close to the sides, where the centred text
    // does not reach. A fill of only the text's own cell would miss them.
    for (const auto& [x, y] : {std::pair{0, 0}, {79, 0}, {0, 23}, {79, 23}, {2, 12}, {77, 12}})
        EXPECT_EQ(GraphicsTest::ReadDibValue(target.bitmap, x, y), opaqueBlue) << x << ", " << y;
    // Outside the drawer nothing was painted.
    EXPECT_EQ(GraphicsTest::ReadDibValue(target.bitmap, 80, 12), 0u);
    // Row 24 is the first one below the drawer, whose rows run from 0 to 23; likewise column 80
    // above is the first to its right.
    EXPECT_EQ(GraphicsTest::ReadDibValue(target.bitmap, 40, 24), 0u);
    // The text is in the middle, in its colour (anti-aliased at its edges).
    int lit = 0;
    // The background has no red and the text has full red, so red grows with how much of a pixel
    // the text covers; a value above 128 means about half or more.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 80; ++x)
            if ((GraphicsTest::ReadDibValue(target.bitmap, x, y) >> 16) > 128) // red: only the text has it
                ++lit;
    EXPECT_GT(lit, 10);
    // Left of the text on its middle row the fill still shows, so the text really is centred and
    // does not start at the left edge.
    EXPECT_EQ(GraphicsTest::ReadDibValue(target.bitmap, 5, 12), opaqueBlue);
}

TEST(TextDrawer, WrapsWithinAFixedWidthAndGrowsInHeight) {
    CTextDrawerSource source;
    source.SetValue("x");
    CTextDrawer drawer(source);
    // Width fixed, height automatic: the width becomes the wrapping limit and only the height
    // follows the text.
    drawer.SetAutoSize(false, true);
    drawer.SetSize({50, 1});
    // SetFormat measures again, which SetSize does not, so the height of 1 set above becomes the
    // height of one line of "x". That makes lineHeight below a usable unit.
    drawer.SetFormat(kTextDrawerWordWrap);
    const int lineHeight = drawer.GetSize().height;
    EXPECT_EQ(drawer.GetSize().width, 50);
    // Attached after the setup, so it counts only what the next change of the source causes.
    CGraphicEventsRecorder events(drawer);
    source.SetValue(kTextDrawerLongText);
    EXPECT_EQ(drawer.GetSize(),
              C2DSize(50, MeasureOnOwnSurface(kTextDrawerLongText, kTextDrawerWordWrap, 50, &drawer.GetFont()).height));
    EXPECT_GE(drawer.GetSize().height, 3 * lineHeight);
    // One change of the text gives one size change and one redraw, not a redraw for each step of
    // the update.
    EXPECT_EQ(events.sizeChanges, 1);
    EXPECT_EQ(events.redraws.size(), 1u);
}

// The rule under test: SetAutoSize measures only when a flag really changes, and then touches only
// the dimension whose flag is on.
TEST(TextDrawer, AutoSizeFlags) {
    CTextDrawerSource source;
    source.SetValue("Frequency");
    CTextDrawer drawer(source);
    const C2DSize measured = drawer.GetSize();
    // A size set by hand stays even with both flags on, until something triggers a measurement.
    drawer.SetSize({5, 5});
    // The flags it has: no remeasurement.
    drawer.SetAutoSize(true, true);
    // Without arguments both flags are on, the same as the call above, so 5 x 5 survives.
    drawer.SetAutoSize();
    EXPECT_EQ(drawer.GetSize(), C2DSize(5, 5));
    // Automatic width only: the height stays.
    drawer.SetAutoSize(true, false);
    EXPECT_EQ(drawer.GetSize(), C2DSize(measured.width, 5));
    // Off: later texts keep the size but still repaint.
    drawer.SetAutoSize(false, false);
    CGraphicEventsRecorder events(drawer);
    source.SetValue("A much longer frequency label");
    EXPECT_EQ(drawer.GetSize(), C2DSize(measured.width, 5));
    EXPECT_EQ(events.sizeChanges, 0);
    // The redraw covers the whole drawer, with its origin at 0, 0.
    EXPECT_EQ(events.redraws, (std::vector<C2DRectangle>{{0, 0, measured.width, 5}}));
    // The text that arrived while sizing was off is measured now, so the width catches up with the
    // longer label.
    drawer.SetAutoSize();
    EXPECT_GT(drawer.GetSize().width, measured.width);
}

TEST(TextDrawer, SetFormatAlwaysInvalidatesAndResizes) {
    CTextDrawerSource source;
    source.SetValue("Phase");
    CTextDrawer drawer(source);
    const C2DSize measured = drawer.GetSize();
    drawer.SetSize({1, 1});
    CGraphicEventsRecorder events(drawer);
    // The format does not change, yet the call is not skipped as it is for an equal colour. This
    // gives a way to force a new measurement.
    drawer.SetFormat(drawer.GetFormat());
    // The one redraw has the old size, 1 x 1: the invalidation comes before the resize, and the
    // resize adds no redraw of its own.
    EXPECT_EQ(events.redraws, (std::vector<C2DRectangle>{{0, 0, 1, 1}}));
    EXPECT_EQ(drawer.GetSize(), measured);
}

TEST(TextDrawer, VisualSettersInvalidateOnlyOnAChange) {
    CTextDrawerSource source;
    source.SetValue("Q");
    CTextDrawer drawer(source);
    CGraphicEventsRecorder events(drawer);
    // These three calls pass the values a new drawer already has, so none may cause a redraw.
    drawer.SetColor(CColor(0, 0, 0));
    drawer.SetBackgroundColor(CColor(0, 0, 0));
    drawer.SetBackgroundTransparent(false);
    EXPECT_TRUE(events.redraws.empty());
    drawer.SetColor(CColor(9, 0, 0));
    drawer.SetColor(CColor(9, 0, 0));
    drawer.SetBackgroundColor(CColor(0, 9, 0));
    drawer.SetBackgroundTransparent(true);
    drawer.SetBackgroundTransparent(true);
    // Five calls but three changes: the second red and the second transparent repeat the value
    // just set.
    EXPECT_EQ(events.redraws.size(), 3u);
    // Colours and transparency do not enter the measurement, so the size must not be touched.
    EXPECT_EQ(events.sizeChanges, 0);
}

TEST(TextDrawer, KeepsItsOwnCopyOfTheFont) {
    CTextDrawerSource source;
    source.SetValue("Release");
    CTextDrawer drawer(source);
    const int defaultHeight = drawer.GetSize().height;
    CFont font;
    // A negative height in GDI gives the em size in pixels rather than the cell height, so -30 is
    // larger than -8.
    font.SetHeight(-30);
    drawer.SetFont(font);
    EXPECT_EQ(drawer.GetFont().GetHeight(), -30);
    const C2DSize large = drawer.GetSize();
    EXPECT_GT(large.height, defaultHeight);
    // Changing the caller's font after SetFont must not reach the drawer, whose size was measured
    // with the old height.
    font.SetHeight(-8);
    EXPECT_EQ(drawer.GetFont().GetHeight(), -30);
    // The drawer's own font given back: copied before the old copy goes (ASan watches).
    CGraphicEventsRecorder events(drawer);
    drawer.SetFont(drawer.GetFont());
    EXPECT_EQ(drawer.GetFont().GetHeight(), -30);
    EXPECT_EQ(drawer.GetSize(), large);
    // As with SetFormat, an equal font is not skipped: it still redraws once, though the size
    // stays the same.
    EXPECT_EQ(events.redraws.size(), 1u);
}

TEST(TextDrawer, FollowsItsSourceUntilItIsGone) {
    CTextDrawerSource source;
    source.SetValue("1");
    // On the heap so that it can be destroyed while the source lives on.
    auto drawer = std::make_unique<CTextDrawer>(source);
    const int oneWidth = drawer->GetSize().width;
    CGraphicEventsRecorder events(*drawer);
    source.SetValue("1000");
    EXPECT_GT(drawer->GetSize().width, oneWidth);
    EXPECT_EQ(events.redraws.size(), 1u);
    // The recorder is attached to the drawer, so it has to let go before the drawer is destroyed.
    events.Detach();
    drawer.reset();
    // The listener went with the drawer (ASan watches).
    source.SetValue("20000");
}

TEST(TextDrawer, MeasuresAndDrawsAVeryLongText) {
    // Declared before the source and the drawer, so the characters outlive both.
    const std::string longText(200000, 'W');
    CTextDrawerSource source;
    source.SetValue(longText.c_str());
    CTextDrawer drawer(source);
    // Over a pixel per letter, and far beyond what 16 bits can hold, so a width cut to a short
    // would fail here.
    EXPECT_GT(drawer.GetSize().width, 200000);
    drawer.SetFormat(kTextDrawerWordWrap);
    drawer.SetAutoSize(false, true);
    drawer.SetSize({120, 10});
    // Needed because SetSize does not measure: this call replaces the height of 10 by the measured
    // one.
    drawer.UpdateSize();
    // The text is a single word much wider than 120, and the surface's wrapped measurement widens
    // to such a word. With automatic width off the drawer must ignore that and keep 120.
    EXPECT_EQ(drawer.GetSize().width, 120);
    EXPECT_GT(drawer.GetSize().height, 10);
    GraphicsTest::SDibTarget target(120, 40, 32);
    // Nothing is checked afterwards; the test passes if the draw returns.
    drawer.Draw(*target.surface, nullptr);
}

TEST(MeasureText, MeasuresWithTheGivenFontOrTheScratchSurfacesDefault) {
    CFont large;
    large.SetHeight(-28);
    large.GetHandle(); // made now, so the object count below sees only what the measurement makes
    // Baseline for the check in the loop that each measurement frees its scratch objects.
    const int objects = CountGdiObjects();
    struct SCase {
        const char* name;
        const char* text;
        CTextFormat format;
        int width;
        const Orvik::Graphics::IFont* font;
    };
    // Each case is compared with the same measurement on a separate surface, so no pixel sizes of
    // a particular font are written down. The null text goes through the same comparison.
    const SCase cases[] = {
        {"default font", "Threshold", kTextDrawerSingleLine, 0, nullptr},
        {"given font", "Threshold", kTextDrawerSingleLine, 0, &large},
        {"wrapped", kTextDrawerLongText, kTextDrawerWordWrap, 50, &large},
        {"null text", nullptr, kTextDrawerSingleLine, 0, nullptr},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        // Starts at an impossible size, so a call that leaves the result unwritten is noticed.
        C2DSize size(-1, -1);
        // The result goes through the first argument, and the same pointer is returned.
        EXPECT_EQ(MeasureText(&size, test.text, test.format, test.width, test.font), &size);
        EXPECT_EQ(size, MeasureOnOwnSurface(test.text, test.format, test.width, test.font));
        EXPECT_EQ(CountGdiObjects(), objects);
    }
    // The loop compares only equal inputs; this shows that the given font really changes the
    // result.
    C2DSize withDefault;
    C2DSize withLarge;
    MeasureText(&withDefault, "Threshold", kTextDrawerSingleLine, 0, nullptr);
    MeasureText(&withLarge, "Threshold", kTextDrawerSingleLine, 0, &large);
    EXPECT_GT(withLarge.height, withDefault.height);
}

TEST(MeasureText, GivesNothingWhenNoScratchSurfaceCanBeMade) {
    const int objects = CountGdiObjects();
    // Makes one creation of a compatible DC fail, the one MeasureText needs for its scratch
    // surface.
    Platform::Testing::FailNextCompatibleDCs(1);
    C2DSize size(-1, -1);
    MeasureText(&size, "Threshold", kTextDrawerSingleLine, 0, nullptr);
    // The result is set to 0 x 0 and not left at -1, so callers can use it after a failure.
    EXPECT_EQ(size, C2DSize(0, 0));
    // The failing path must also free whatever it made before the DC was refused.
    EXPECT_EQ(CountGdiObjects(), objects);
    // A drawer that cannot measure keeps to 0 x 0 and still draws.
    CTextDrawerSource source;
    source.SetValue("Threshold");
    // Set again because the first failure is used up; this one hits the measurement in the
    // drawer's constructor.
    Platform::Testing::FailNextCompatibleDCs(1);
    CTextDrawer drawer(source);
    EXPECT_EQ(drawer.GetSize(), C2DSize(0, 0));
    CRecordingDrawSurface surface;
    drawer.Draw(surface, nullptr);
    // The last entry shows that the draw ran to its end and gave the surface its state back, even
    // with an empty area.
    EXPECT_EQ(surface.GetLog().back(), "RestoreState");
}
