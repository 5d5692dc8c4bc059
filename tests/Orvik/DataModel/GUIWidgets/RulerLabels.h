// Test helpers of the rulers and curve scales: the labels a ruler graphics draws, read back from
// the calls it makes on a recording surface (texts and the boxes they were drawn in).
#pragma once

#include "Orvik/DataModel/GUIWidgets/RulerGraphics.h"
#include "Orvik/Graphics/RecordingDrawSurface.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace SkinWidgetsTest {

// One drawn label: its text and the rectangle it was drawn in, in the ruler's coordinates.
struct SLabel {
    std::string text;
    int x;
    int y;
    int width;
    int height;
};

// Draws the ruler on a recording surface and reads the labels back from the origin moves and the
// texts drawn.
inline std::vector<SLabel> DrawLabels(Orvik::DataModel::GUIWidgets::CGUIRulerGraphics& ruler) {
    GraphicsTest::CRecordingDrawSurface surface;
    ruler.Draw(surface, nullptr);
    std::vector<SLabel> labels;
    int originX = 0;
    int originY = 0;
    for (const std::string& line : surface.GetLog()) {
        int a = 0, b = 0, c = 0, d = 0;
        if (std::sscanf(line.c_str(), "OffsetOrigin(%d, %d)", &a, &b) == 2) {
            originX += a;
            originY += b;
        } else if (line.rfind("DrawText(\"", 0) == 0) {
            const size_t textEnd = line.find("\", ", 10);
            EXPECT_EQ(std::sscanf(line.c_str() + textEnd + 3, "%d, %d, %d, %d", &a, &b, &c, &d), 4);
            std::string text = line.substr(10, textEnd - 10);
            while (!text.empty() && text.back() == ' ') // the empty unit after the value
                text.pop_back();
            labels.push_back({text, originX + a, originY + b, c, d});
        }
    }
    return labels;
}

inline std::vector<std::string> Texts(const std::vector<SLabel>& labels) {
    std::vector<std::string> texts;
    for (const SLabel& label : labels)
        texts.push_back(label.text);
    return texts;
}

} // namespace SkinWidgetsTest
