// Tests of face names resolved over the private font list: a family that no installed font has is
// found while its file is added (once per add) and falls back once the last add is removed.
#include "TextTestSupport.h"

#include "Support/TemporaryFolder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using namespace PlatformTest;

namespace {

// A monospaced face of the build's packages (fonts-dejavu-core).
const std::string kMonoFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
const std::string kKnownFamily = "DejaVu Sans Mono";
const std::string kPrivateFamily = "Privat Sans Mono"; // as long as the known family

// Replaces every occurrence of `from` in the data by `to` (same length), in 8-bit and UTF-16BE form:
// the "name" table keeps family names in both.
int ReplaceName(std::string& data, const std::string& from, const std::string& to) {
    int replaced = 0;
    for (bool wide : {false, true}) {
        std::string pattern;
        std::string replacement;
        for (std::size_t index = 0; index < from.size(); ++index) {
            if (wide) {
                pattern.push_back('\0');
                replacement.push_back('\0');
            }
            pattern.push_back(from[index]);
            replacement.push_back(to[index]);
        }
        for (std::size_t at = data.find(pattern); at != std::string::npos; at = data.find(pattern, at + 1)) {
            data.replace(at, pattern.size(), replacement);
            ++replaced;
        }
    }
    return replaced;
}

class PrivateFontText : public ::testing::Test {
protected:
    void SetUp() override {
        std::ifstream input(kMonoFontFile, std::ios::binary);
        std::string data((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(data.empty());
        ASSERT_GT(ReplaceName(data, kKnownFamily, kPrivateFamily), 0);
        m_file = m_folder.File("private.ttf");
        std::ofstream(m_file, std::ios::binary) << data;
    }

    // Whether the private family measures as monospaced.
    static bool Monospaced() {
        const LOGFONTA font = FontDescription(kPrivateFamily.c_str(), -16);
        return ExtentIn(font, "iiii").cx == ExtentIn(font, "WWWW").cx;
    }

    OrvikTest::CTemporaryFolder m_folder;
    std::string m_file;
};

} // namespace

TEST_F(PrivateFontText, FamilyIsFoundWhileItsFileIsAddedAndFallsBackAfterTheLastRemove) {
    EXPECT_FALSE(Monospaced());
    ASSERT_EQ(AddFontResourceExA(m_file.c_str(), FR_PRIVATE, nullptr), 1);
    EXPECT_TRUE(Monospaced());
    // Case does not matter; the family is the one FreeType reads from the file.
    EXPECT_EQ(ExtentIn(FontDescription("PRIVAT sans MONO", -16), "iiii").cx,
              ExtentIn(FontDescription(kPrivateFamily.c_str(), -16), "iiii").cx);
    ASSERT_EQ(AddFontResourceExA(m_file.c_str(), FR_PRIVATE, nullptr), 1);
    EXPECT_TRUE(RemoveFontResourceExA(m_file.c_str(), FR_PRIVATE, nullptr));
    EXPECT_TRUE(Monospaced());
    EXPECT_TRUE(RemoveFontResourceExA(m_file.c_str(), FR_PRIVATE, nullptr));
    EXPECT_FALSE(Monospaced());
}

// A font already realised and selected resolves anew once its file is gone: it draws with the
// fallback, never with a face that was let go.
TEST_F(PrivateFontText, SelectedFontDrawsOnAfterItsFileIsRemoved) {
    ASSERT_EQ(AddFontResourceExA(m_file.c_str(), FR_PRIVATE, nullptr), 1);
    CCanvas canvas(80, 24, 32);
    canvas.Fill(kUntouched);
    CSelectedFont selected(canvas.Dc(), FontDescription(kPrivateFamily.c_str(), -16));
    SetBkMode(canvas.Dc(), TRANSPARENT);
    ASSERT_TRUE(TextOutA(canvas.Dc(), 2, 2, "iiii", 4));
    const RECT mono = BoxOf(ChangedPixels(canvas));
    EXPECT_TRUE(RemoveFontResourceExA(m_file.c_str(), FR_PRIVATE, nullptr));
    std::filesystem::remove(m_file);
    canvas.Fill(kUntouched);
    ASSERT_TRUE(TextOutA(canvas.Dc(), 2, 2, "iiii", 4));
    // Proportional "i"s are narrower than monospaced ones.
    EXPECT_LT(BoxOf(ChangedPixels(canvas)).right - 2, mono.right - 2);
}

TEST_F(PrivateFontText, FilesThatHoldNoFontAddNothing) {
    const std::string empty = m_folder.File("empty.ttf");
    std::ofstream(empty).close();
    const std::string truncated = m_folder.File("truncated.ttf");
    {
        std::ifstream input(m_file, std::ios::binary);
        std::string data((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
        std::ofstream(truncated, std::ios::binary) << data.substr(0, 200);
    }
    const std::string folder = m_folder.File("fonts.ttf");
    std::filesystem::create_directory(folder);
    for (const std::string& file : {m_folder.File("missing.ttf"), empty, truncated, folder}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(AddFontResourceExA(file.c_str(), FR_PRIVATE, nullptr), 0);
    }
    EXPECT_TRUE(Platform::GetPrivateFontFiles().empty());
    EXPECT_FALSE(Monospaced());
}

// The private face has no bold or italic of its own: they are made from it, bold wider, italic
// slanted within the same advances.
TEST_F(PrivateFontText, BoldAndItalicAreSynthesisedFromThePrivateFace) {
    ASSERT_EQ(AddFontResourceExA(m_file.c_str(), FR_PRIVATE, nullptr), 1);
    const LOGFONTA regular = FontDescription(kPrivateFamily.c_str(), -20);
    const LOGFONTA bold = FontDescription(kPrivateFamily.c_str(), -20, FW_BOLD);
    LOGFONTA italic = regular;
    italic.lfItalic = TRUE;
    EXPECT_GT(ExtentIn(bold, "IIII").cx, ExtentIn(regular, "IIII").cx);
    EXPECT_EQ(ExtentIn(bold, "iiii").cx, ExtentIn(bold, "WWWW").cx); // still the monospaced face
    EXPECT_EQ(ExtentIn(italic, "IIII").cx, ExtentIn(regular, "IIII").cx);
    // An upright "I" has its top and bottom rows at the same columns; a slanted one leans right.
    const auto rows = [](const LOGFONTA& font) {
        CCanvas canvas(40, 40, 32);
        canvas.Fill(kUntouched);
        CSelectedFont selected(canvas.Dc(), font);
        SetBkMode(canvas.Dc(), TRANSPARENT);
        TextOutA(canvas.Dc(), 10, 5, "I", 1);
        const RECT box = BoxOf(ChangedPixels(canvas));
        const auto middleOfRow = [&canvas](int y) {
            int sum = 0, count = 0;
            for (int x = 0; x < canvas.Width(); ++x)
                if (canvas.At(x, y) != kUntouched)
                    sum += x, ++count;
            return count == 0 ? 0.0 : static_cast<double>(sum) / count;
        };
        return middleOfRow(box.top + 1) - middleOfRow(box.bottom - 2);
    };
    EXPECT_NEAR(rows(regular), 0.0, 0.5);
    EXPECT_GT(rows(italic), 1.0);
    EXPECT_TRUE(RemoveFontResourceExA(m_file.c_str(), FR_PRIVATE, nullptr));
}
