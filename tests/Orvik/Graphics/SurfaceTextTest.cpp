// Tests of text on the GDI draw surface: the GDI calls it stands for, the format mapping, text
// measuring turned and wrapped, and rotated text kept inside its rectangle at every quadrant.
#include "Orvik/Graphics/DrawSurface.h"
#include "Orvik/Graphics/Font.h"

#include "GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using GraphicsTest::CDibCanvas;
using Orvik::Core::C2DPoint;
using Orvik::Core::C2DRectangle;
using Orvik::Core::C2DSize;
using Orvik::Graphics::CColor;
using Orvik::Graphics::CDrawSurface;
using Orvik::Graphics::CFont;
using Orvik::Graphics::CTextFormat;

namespace {

const CColor kTextWhite(255, 255, 255);

// A font of a fixed em size, turned by `angle` degrees.
std::unique_ptr<CFont> MakeTextTestFont(float angle) {
    Orvik::Graphics::CFontDescription description;
    description.SetName("DejaVu Sans");
    description.SetHeight(-12);
    description.SetAngle(angle);
    return std::make_unique<CFont>(description);
}

} // namespace

TEST(SurfaceText, AtAPointIsTextOutAndInARectangleDrawTextWithTheMappedFlags) {
    struct SFormatCase {
        CTextFormat format;
        UINT flags;
    };
    const SFormatCase cases[] = {
        {{0, 0, 0}, 0},
        {{1, 0, 0}, DT_SINGLELINE},
        {{2, 0, 0}, DT_WORDBREAK},
        {{1, 1, 1}, DT_SINGLELINE | DT_VCENTER | DT_CENTER},
        {{1, 2, 2}, DT_SINGLELINE | DT_BOTTOM | DT_RIGHT},
        {{3, 0, 2}, DT_SINGLELINE | DT_WORDBREAK | DT_RIGHT},
    };
    const char* text = "Ab cd ef";
    for (const SFormatCase& c : cases) {
        SCOPED_TRACE(c.flags);
        CDibCanvas drawn(48, 32);
        CDibCanvas expected(48, 32);
        auto font = MakeTextTestFont(0.0f);
        {
            CDrawSurface surface(drawn.ReleaseDc());
            surface.SelectFont(*font);
            surface.SetColor(kTextWhite);
            surface.SetTextBackgroundTransparent(true);
            surface.DrawText(text, C2DRectangle(2, 2, 40, 28), c.format);
        }
        HDC dc = expected.GetDc();
        HGDIOBJ previousFont = SelectObject(dc, font->GetHandle());
        SetTextColor(dc, RGB(255, 255, 255));
        SetBkMode(dc, TRANSPARENT);
        RECT rect{2, 2, 42, 30};
        DrawTextA(dc, text, static_cast<int>(std::strlen(text)), &rect, c.flags);
        SelectObject(dc, previousFont);
        EXPECT_FALSE(drawn.Inked().empty());
        EXPECT_EQ(drawn.Inked(), expected.Inked());
    }

    CDibCanvas drawn(48, 32);
    CDibCanvas expected(48, 32);
    {
        CDrawSurface surface(drawn.ReleaseDc());
        surface.SetColor(CColor(0, 200, 0));
        surface.SetFillColor(CColor(0, 0, 90));
        surface.DrawText(text, C2DPoint(3, 4));
        surface.DrawText(nullptr, C2DPoint(3, 4));
        surface.DrawText(nullptr, C2DRectangle(0, 0, 48, 32), CTextFormat());
        EXPECT_EQ(surface.GetTextSize(nullptr), C2DSize(0, 0));
        EXPECT_EQ(surface.GetTextSize(nullptr, CTextFormat(2, 0, 0), 10), C2DSize(0, 0));
    }
    HDC dc = expected.GetDc();
    SetTextColor(dc, RGB(0, 200, 0));
    SetBkColor(dc, RGB(0, 0, 90));
    TextOutA(dc, 3, 4, text, static_cast<int>(std::strlen(text)));
    // Opaque by default: the cell is filled with the fill colour.
    EXPECT_EQ(drawn.Pixel(3, 4), RGB(0, 0, 90));
    EXPECT_EQ(drawn.Inked(), expected.Inked());
}

TEST(SurfaceText, MeasuresTurnedWrappedAndSingleLineTexts) {
    // The fonts outlive the surface: a font stays alive while it is selected.
    auto font = MakeTextTestFont(0.0f);
    auto turned = MakeTextTestFont(90.0f);
    CDibCanvas canvas;
    CDrawSurface surface(canvas.ReleaseDc());
    surface.SelectFont(*font);
    const C2DSize plain = surface.GetTextSize("Measured text");
    EXPECT_GT(plain.width, plain.height);

    const char* words = "one two three four five six seven";
    const C2DSize line = surface.GetTextSize(words);
    EXPECT_GT(line.width, 100);
    const C2DSize wrapped = surface.GetTextSize(words, CTextFormat(CTextFormat::kWordWrap, 0, 0), 100);
    EXPECT_LE(wrapped.width, 100);
    EXPECT_GT(wrapped.height, line.height);
    // A word wider than the width widens the result to that word; a zero width breaks at every word.
    const C2DSize longWord = surface.GetTextSize("unbreakablelongword");
    EXPECT_EQ(surface.GetTextSize("unbreakablelongword", CTextFormat(CTextFormat::kWordWrap, 0, 0), 10), longWord);
    const C2DSize stacked = surface.GetTextSize("aa bb cc", CTextFormat(CTextFormat::kWordWrap, 0, 0), 0);
    EXPECT_EQ(stacked.height, 3 * line.height);
    // Single line: the plain extent whatever the width.
    for (int width : {0, 10, 100, 1000})
        EXPECT_EQ(
            surface.GetTextSize(words, CTextFormat(CTextFormat::kSingleLine | CTextFormat::kWordWrap, 0, 0), width),
            line);

    surface.SelectFont(*turned);
    const C2DSize turnedSize = surface.GetTextSize("Measured text");
    EXPECT_EQ(turnedSize, C2DSize(plain.height, plain.width));
    // Turned text measures its rotated box even with a word-wrap format.
    EXPECT_EQ(surface.GetTextSize("Measured text", CTextFormat(CTextFormat::kWordWrap, 0, 0), 5), turnedSize);
    // The angle is read from the selected font without taking it over.
    EXPECT_EQ(GetObjectType(turned->GetHandle()), static_cast<DWORD>(OBJ_FONT));
    surface.SelectFont(*font);
}

TEST(SurfaceText, RotatedTextInARectangleStaysInItsBoundingBox) {
    const char* text = "Rotated";
    for (float angle : {0.0f, 30.0f, 90.0f, 150.0f, 180.0f, 210.0f, 270.0f, 330.0f}) {
        SCOPED_TRACE(angle);
        CDibCanvas canvas(96, 96);
        auto font = MakeTextTestFont(angle);
        CDrawSurface surface(canvas.ReleaseDc());
        surface.SelectFont(*font);
        surface.SetColor(kTextWhite);
        surface.SetTextBackgroundTransparent(true);
        const C2DRectangle rectangle(30, 30, 60, 60);
        surface.DrawText(text, rectangle, CTextFormat(CTextFormat::kSingleLine, 0, 0));
        const C2DSize box = surface.GetTextSize(text);
        const auto inked = canvas.Inked();
        EXPECT_FALSE(inked.empty());
        for (const auto& [x, y] : inked) {
            EXPECT_GE(x, rectangle.x - 1) << x << ", " << y;
            EXPECT_LE(x, rectangle.x + box.width) << x << ", " << y;
            EXPECT_GE(y, rectangle.y - 1) << x << ", " << y;
            EXPECT_LE(y, rectangle.y + box.height) << x << ", " << y;
        }
    }
}
