// A draw surface that paints nothing and logs every call with its arguments, one line each, so
// tests of graphics and drawers can state the exact calls and their order.
#pragma once

#include "Orvik/Graphics/IDrawSurface.h"
#include "Orvik/Graphics/IFont.h"

#include <string>
#include <utility>
#include <vector>

namespace GraphicsTest {

// Drawing and state calls build a line with the Text overloads and append it through Log. No state
// is kept besides the log: a colour, origin or clip that was set changes no later answer, and the
// queries return fixed values. Tests compare whole lines, so a change of format here breaks the
// expected strings elsewhere.
class CRecordingDrawSurface : public Orvik::Graphics::IDrawSurface {
public:
    using C2DPoint = Orvik::Core::C2DPoint;
    using C2DRectangle = Orvik::Core::C2DRectangle;
    using C2DSize = Orvik::Core::C2DSize;
    using CColor = Orvik::Graphics::CColor;
    using CFloatPoint = Orvik::Graphics::CFloatPoint;
    using CTextFormat = Orvik::Graphics::CTextFormat;

    // The calls so far, e.g. "SetColor(1, 2, 3)" or "DrawRectangle(0, 0, 5, 7)".
    const std::vector<std::string>& GetLog() const { return m_log; }
    // Lets a test drop the calls of its setup and check just those that follow.
    void ClearLog() { m_log.clear(); }

    // There is no device context behind this surface, so code that draws through the handle
    // directly leaves nothing in the log.
    HDC GetHandle() const override { return nullptr; }
    void SetColor(const CColor& color) override { Log("SetColor(" + Text(color) + ")"); }
    void SetLineStyle(int style) override { Log("SetLineStyle(" + std::to_string(style) + ")"); }
    // This overload and the next one log under the same name. What tells them apart is the number
    // format: std::to_string writes a floating coordinate with six decimals, so 1.5 reads
    // 1.500000.
    void DrawLine(const CFloatPoint& from, const CFloatPoint& to) override {
        Log("DrawLine(" + Text(from) + ", " + Text(to) + ")");
    }
    void DrawLine(const C2DPoint& from, const C2DPoint& to) override {
        Log("DrawLine(" + Text(from) + ", " + Text(to) + ")");
    }
    // The points are not read, so even a null pointer is accepted here and the log shows nothing
    // but their number. Both overloads write the same line, so a test cannot see which one was
    // called.
    void DrawPolyline(const CFloatPoint*, int count) override { Log("DrawPolyline(" + std::to_string(count) + ")"); }
    void DrawPolyline(const C2DPoint*, int count) override { Log("DrawPolyline(" + std::to_string(count) + ")"); }
    void DrawPoint(const CFloatPoint& point) override { Log("DrawPoint(" + Text(point) + ")"); }
    void DrawPoint(const C2DPoint& point) override { Log("DrawPoint(" + Text(point) + ")"); }
    // As with the polylines, just the number of points is logged, the same for both overloads.
    void DrawPoints(const CFloatPoint*, int count) override { Log("DrawPoints(" + std::to_string(count) + ")"); }
    void DrawPoints(const C2DPoint*, int count) override { Log("DrawPoints(" + std::to_string(count) + ")"); }
    // The four numbers are x, y, width and height, not the right and bottom edges.
    void DrawRectangle(const C2DRectangle& rectangle) override { Log("DrawRectangle(" + Text(rectangle) + ")"); }
    void SetFillColor(const CColor& color) override { Log("SetFillColor(" + Text(color) + ")"); }
    void FillRectangle(const C2DRectangle& rectangle) override { Log("FillRectangle(" + Text(rectangle) + ")"); }
    // The image is not named in the line, so drawing a different image at the same place gives the
    // same log. The six numbers are the source point, the destination point and the size.
    void DrawImage(const Orvik::Graphics::IImage&, const C2DPoint& source, const C2DPoint& destination,
                   const C2DSize& size) override {
        Log("DrawImage(" + Text(source) + ", " + Text(destination) + ", " + Text(size) + ")");
    }
    // The opacity follows as a seventh number. That keeps a blend at 255 distinct from the plain
    // copy above, which logs six.
    void DrawImage(const Orvik::Graphics::IImage&, const C2DPoint& source, const C2DPoint& destination,
                   const C2DSize& size, int opacity) override {
        Log("DrawImage(" + Text(source) + ", " + Text(destination) + ", " + Text(size) + ", " +
            std::to_string(opacity) + ")");
    }
    // Eight numbers: the source rectangle first, then the destination, so a swapped pair shows in
    // the log.
    void StretchImage(const Orvik::Graphics::IImage&, const C2DRectangle& source,
                      const C2DRectangle& destination) override {
        Log("StretchImage(" + Text(source) + ", " + Text(destination) + ")");
    }
    // Differs from the DrawImage lines in its name alone, which shows whether the caller passed a
    // bitmap or an image.
    void DrawBitmap(const Orvik::Graphics::IBitmap&, const C2DPoint& source, const C2DPoint& destination,
                    const C2DSize& size) override {
        Log("DrawBitmap(" + Text(source) + ", " + Text(destination) + ", " + Text(size) + ")");
    }
    void DrawBitmap(const Orvik::Graphics::IBitmap&, const C2DPoint& source, const C2DPoint& destination,
                    const C2DSize& size, int opacity) override {
        Log("DrawBitmap(" + Text(source) + ", " + Text(destination) + ", " + Text(size) + ", " +
            std::to_string(opacity) + ")");
    }
    void StretchBitmap(const Orvik::Graphics::IBitmap&, const C2DRectangle& source,
                       const C2DRectangle& destination) override {
        Log("StretchBitmap(" + Text(source) + ", " + Text(destination) + ")");
    }
    // An offscreen is drawn whole, so there is no source point or size to log, just the
    // destination.
    void DrawOffscreen(const Orvik::Graphics::IOffscreen&, const C2DPoint& destination) override {
        Log("DrawOffscreen(" + Text(destination) + ")");
    }
    void DrawOffscreen(const Orvik::Graphics::IOffscreen&, const C2DPoint& destination, int opacity) override {
        Log("DrawOffscreen(" + Text(destination) + ", " + std::to_string(opacity) + ")");
    }
    void StretchOffscreen(const Orvik::Graphics::IOffscreen&, const C2DRectangle& destination) override {
        Log("StretchOffscreen(" + Text(destination) + ")");
    }
    void CopySurface(const IDrawSurface&, const C2DPoint& sourcePoint, const C2DPoint& destination,
                     const C2DSize& size) override {
        Log("CopySurface(" + Text(sourcePoint) + ", " + Text(destination) + ", " + Text(size) + ")");
    }
    // A null text is logged as (null), because building a std::string from a null pointer is
    // undefined. The text stands in quotes but is not escaped, so quotes within it appear as they
    // are.
    void DrawText(const char* text, const C2DPoint& position) override {
        Log("DrawText(\"" + std::string(text == nullptr ? "(null)" : text) + "\", " + Text(position) + ")");
    }
    // The format comes last as three numbers separated by spaces: flags, vertical alignment,
    // horizontal alignment. The text "Hi" in {0, 0, 50, 20} with the values 5, 1 and 2 gives
    // DrawText("Hi", 0, 0, 50, 20, 5 1 2).
    void DrawText(const char* text, const C2DRectangle& rectangle, const CTextFormat& format) override {
        Log("DrawText(\"" + std::string(text == nullptr ? "(null)" : text) + "\", " + Text(rectangle) + ", " +
            std::to_string(format.flags) + " " + std::to_string(format.verticalAlignment) + " " +
            std::to_string(format.horizontalAlignment) + ")");
    }
    // Logs the font's face name and height.
    void SelectFont(const Orvik::Graphics::IFont& font) override {
        Log("SelectFont(" + std::string(font.GetName()) + ", " + std::to_string(font.GetHeight()) + ")");
    }
    void SetTextBackgroundTransparent(bool transparent) override {
        Log(std::string("SetTextBackgroundTransparent(") + (transparent ? "true" : "false") + ")");
    }
    // Returns a default size whatever the text is, so a layout that depends on measured text works
    // with that value. The text is left out of the log line.
    C2DSize GetTextSize(const char*) override {
        Log("GetTextSize");
        return {};
    }
    // Of the arguments just the width is logged; the result is the same default size as above.
    C2DSize GetTextSize(const char*, const CTextFormat&, int width) override {
        Log("GetTextSize(" + std::to_string(width) + ")");
        return {};
    }
    // The offset is logged but not added up, so GetOrigin gives the same default point before and
    // after it.
    void OffsetOrigin(const C2DPoint& delta) override { Log("OffsetOrigin(" + Text(delta) + ")"); }
    C2DPoint GetOrigin() override { return {}; }
    // Does not reflect IntersectClipRectangle. Code that skips drawing outside the clip gets the
    // default rectangle here, and the query itself leaves no line in the log.
    C2DRectangle GetClipRectangle() override { return {}; }
    void IntersectClipRectangle(const C2DRectangle& rectangle) override {
        Log("IntersectClipRectangle(" + Text(rectangle) + ")");
    }
    // Nothing is saved or restored. Whether the calls come in pairs can be seen just from their
    // order in the log.
    void SaveState() override { Log("SaveState"); }
    void RestoreState() override { Log("RestoreState"); }
    // Both forms give null, so callers must be ready for a surface that has no bitmap to offer.
    const Orvik::Graphics::IBitmap* GetBitmap() const override { return nullptr; }
    Orvik::Graphics::IBitmap* GetBitmap() override { return nullptr; }

private:
    // The line is taken by value and moved in, so a string built for the call is stored without
    // another copy. Lines stay in the order of the calls.
    void Log(std::string line) { m_log.push_back(std::move(line)); }
    // The Text helpers give bare numbers without brackets, so several can be joined in one line. A
    // colour reads red, green, blue in decimal, whatever order its channels have in a pixel word.
    static std::string Text(const CColor& color) {
        return std::to_string(color.red) + ", " + std::to_string(color.green) + ", " + std::to_string(color.blue);
    }
    static std::string Text(const C2DPoint& point) { return std::to_string(point.x) + ", " + std::to_string(point.y); }
    static std::string Text(const CFloatPoint& point) {
        return std::to_string(point.x) + ", " + std::to_string(point.y);
    }
    static std::string Text(const C2DSize& size) {
        return std::to_string(size.width) + ", " + std::to_string(size.height);
    }
    static std::string Text(const C2DRectangle& rectangle) {
        return std::to_string(rectangle.x) + ", " + std::to_string(rectangle.y) + ", " +
               std::to_string(rectangle.width) + ", " + std::to_string(rectangle.height);
    }

    // Grows by one line for each logged call until ClearLog empties it. GetLog returns a reference
    // to it, so a test that needs the old lines after clearing must copy them first.
    std::vector<std::string> m_log;
};

} // namespace GraphicsTest
