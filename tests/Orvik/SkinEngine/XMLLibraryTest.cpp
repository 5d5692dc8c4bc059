// The XML library's texts as UTF-8: every plane of Unicode, surrogates without their pair, texts
// longer than the converter's chunk, a string reused for shorter texts, and agreement with the
// library's own transcoder on random texts.
#include "Orvik/SkinEngine/XMLLibrary.h"

#include <gtest/gtest.h>
#include <xercesc/util/TransService.hpp>

#include <random>
#include <string>

namespace {

using namespace Orvik::SkinEngine;

// An empty utf8 stands for text that must be refused as a whole as well as for the empty text, so
// these cases can't tell the two results apart.
struct CTranscodeCase {
    const char* name;
    std::u16string text;
    std::string utf8;
};

class TranscodeToUtf8Cases : public ::testing::TestWithParam<CTranscodeCase> {};

TEST_P(TranscodeToUtf8Cases, GivesTheTextAsUtf8OrNothing) {
    const CTranscodeCase& c = GetParam();
    EXPECT_EQ(std::string(TranscodeToUtf8(c.text.c_str()).GetText()), c.utf8);
    // The old content is longer than each expected result, so a conversion that wrote over it
    // without ending the string anew would leave a visible tail.
    Orvik::Core::CCharString into("a text that was there before, longer than every case");
    TranscodeToUtf8(c.text.c_str(), into);
    EXPECT_EQ(std::string(into.GetText()), c.utf8);
}

INSTANTIATE_TEST_SUITE_P(
    XMLLibrary, TranscodeToUtf8Cases,
    ::testing::Values(CTranscodeCase{"empty", u"", ""}, CTranscodeCase{"ascii", u"PARAM id", "PARAM id"},
                      CTranscodeCase{"two_bytes", u"v\u00e9", "v\xC3\xA9"},
                      CTranscodeCase{"three_bytes", u"\u20ac\uFFFD", "\xE2\x82\xAC\xEF\xBF\xBD"},
                      CTranscodeCase{"four_bytes", u"x\U0001F3B5\U0010FFFF", "x\xF0\x9F\x8E\xB5\xF4\x8F\xBF\xBF"},
                      CTranscodeCase{"last_before_surrogates", u"\uD7FF\uE000", "\xED\x9F\xBF\xEE\x80\x80"},
                      CTranscodeCase{"high_surrogate_at_the_end", std::u16string(u"ab") + char16_t(0xD834), ""},
                      CTranscodeCase{"low_surrogate_alone", std::u16string(u"a") + char16_t(0xDD1E) + u"b", ""},
                      CTranscodeCase{"high_surrogate_then_a_letter",
                                     std::u16string(1, char16_t(0xD834)) + u"b" + char16_t(0xDD1E), ""},
                      CTranscodeCase{"two_high_surrogates", std::u16string{char16_t(0xD834), char16_t(0xD834)}, ""}),
    [](const ::testing::TestParamInfo<CTranscodeCase>& info) { return std::string(info.param.name); });

TEST(XMLLibrary, ANullTextIsTheEmptyText) {
    EXPECT_STREQ(TranscodeToUtf8(nullptr).GetText(), "");
    Orvik::Core::CCharString into("before");
    // Null must clear the earlier text, not leave it standing.
    TranscodeToUtf8(nullptr, into);
    EXPECT_STREQ(into.GetText(), "");
}

// Texts of every length around the converter's chunk of 256 bytes, in characters of 1 to 4 bytes.
TEST(XMLLibrary, TextsLongerThanAChunkComeWhole) {
    // The two arrays run in parallel: bytes[i] is the UTF-8 form of units[i].
    const std::u16string units[] = {u"a", u"\u00e9", u"\u20ac", u"\U0001F3B5"};
    const std::string bytes[] = {"a", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x8E\xB5"};
    // Shared by all rounds, so each new kind starts with a short text in a string that last held
    // about 1500 bytes.
    Orvik::Core::CCharString into;
    for (int kind = 0; kind < 4; ++kind)
        for (int count = 60; count <= 600; count += 7) {
            std::u16string text;
            std::string expected;
            for (int index = 0; index < count; ++index) {
                // Four characters in a row take 10 bytes, and kind shifts where they fall. With
                // kind 1, 25 such groups fill 250 bytes, the next two characters reach 255, and
                // the four-byte one lies on bytes 256 to 259.
                text += units[(kind + index) % 4];
                expected += bytes[(kind + index) % 4];
            }
            TranscodeToUtf8(text.c_str(), into);
            ASSERT_EQ(std::string(into.GetText()), expected) << "kind " << kind << ", count " << count;
        }
}

// Random valid texts (no lone surrogate) give what the library's own UTF-8 transcoder gives.
TEST(XMLLibrary, AgreesWithTheLibrarysTranscoderOnValidTexts) {
    // Xerces must be initialised before its TranscodeToStr is used below.
    ASSERT_TRUE(InitializeXMLLibrary());
    std::mt19937 random(17);
    // Starts at 1 because a zero would end the text early for both converters.
    std::uniform_int_distribution<std::uint32_t> code(1, 0x10FFFF);
    std::uniform_int_distribution<int> length(0, 300);
    Orvik::Core::CCharString into;
    for (int round = 0; round < 500; ++round) {
        std::u16string text;
        for (int count = length(random); count > 0; --count) {
            std::uint32_t value = code(random);
            if (round % 3 == 0)
                value = value % 0x800 + 1; // many one- and two-byte texts
            // A skipped value still uses up its turn, so the text may come out shorter than the
            // length drawn.
            if (value >= 0xD800 && value <= 0xDFFF)
                continue;
            if (value >= 0x10000) {
                // For example, U+1F3B5 leaves 0xF3B5, whose upper bits 0x3C give 0xD83C and whose
                // lower ten bits 0x3B5 give 0xDFB5.
                text += static_cast<char16_t>(0xD800 + ((value - 0x10000) >> 10));
                text += static_cast<char16_t>(0xDC00 + ((value - 0x10000) & 0x3FF));
            } else {
                text += static_cast<char16_t>(value);
            }
        }
        // Owns the bytes that str() points to, so it has to live until the comparison.
        const xercesc::TranscodeToStr library(text.c_str(), "UTF-8");
        TranscodeToUtf8(text.c_str(), into);
        ASSERT_EQ(std::string(into.GetText()), std::string(reinterpret_cast<const char*>(library.str())))
            << "round " << round;
    }
}

} // namespace
