// Tests of the Base64 codec: the standard vectors, the decoded-size rule and the texts it refuses.
#include "Orvik/CoreUtilities/Base64.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace Orvik::CoreUtilities;

namespace {

// Checks encoding, size calculation, decoding and the separate validity check, partly against
// fixed texts and partly by a round trip. Encode takes over the array that EncodeBase64 returns,
// copies its text up to the NUL and frees it with delete[]. The decoding tests hold their arrays
// the same way and compare the reported size with the expected one.
std::string Encode(const std::string& bytes) {
    const std::unique_ptr<char[]> text(
        EncodeBase64(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned>(bytes.size())));
    return text.get();
}

} // namespace

TEST(Base64, EncodesTheStandardVectors) {
    struct Case {
        const char* bytes;
        const char* text;
    };
    const Case cases[] = {
        {"", ""},       {"M", "TQ=="},   {"Ma", "TWE="},       {"Man", "TWFu"},       {"f", "Zg=="},
        {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(Encode(c.bytes), c.text);
    }
}

TEST(Base64, EncodedBufferHoldsExactlyTheTextAndItsNul) {
    const unsigned char bytes[] = {0xFF, 0xFE, 0x00, 0x01};
    const std::unique_ptr<char[]> text(EncodeBase64(bytes, 4));
    EXPECT_STREQ(text.get(), "//4AAQ==");
    // Each started group of three bytes gives four characters: (4 + 2) / 3 = 2 groups, so 8
    // characters and the NUL make 9.
    EXPECT_EQ(std::strlen(text.get()) + 1, ((4u + 2) / 3) * 4 + 1);
}

TEST(Base64, DecodedSizeFollowsThePadding) {
    struct Case {
        const char* text;
        unsigned length;
        int size;
    };
    // Three bytes for each four characters, less one for each closing '=': "TWFuTWE=" gives 2 * 3
    // - 1 = 5. A null text, a length of 0 or one that is no multiple of four gives 0.
    const Case cases[] = {
        {"TWFu", 4, 3}, {"TWE=", 4, 2},  {"TQ==", 4, 1}, {"TWFuTWE=", 8, 5}, {"", 0, 0},
        {"TWE", 3, 0},  {nullptr, 4, 0}, {"TWFu", 0, 0}, {"TWFuTQ==", 8, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text != nullptr ? c.text : "(null)");
        EXPECT_EQ(GetBase64DecodedSize(c.text, c.length), c.size);
    }
}

TEST(Base64, DecodesBackEveryByteValue) {
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes.push_back(static_cast<char>(i));
    // Lengths 0 to 3 cover each remainder modulo three, so each form of padding; 256 = 85 * 3 + 1
    // runs through all byte values and ends in "==".
    for (std::size_t length : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{256}}) {
        SCOPED_TRACE(length);
        const std::string text = Encode(bytes.substr(0, length));
        int size = -1;
        const std::unique_ptr<unsigned char[]> data(DecodeBase64(text.c_str(), size));
        // An empty text still gives an array, with size 0; null is kept for refused texts.
        ASSERT_NE(data, nullptr);
        ASSERT_EQ(size, static_cast<int>(length));
        EXPECT_EQ(std::memcmp(data.get(), bytes.data(), length), 0);
    }
}

TEST(Base64, DecodesTheTwoBytesOfAPaddedGroup) {
    int size = 0;
    const std::unique_ptr<unsigned char[]> data(DecodeBase64("TWE=", size));
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(size, 2);
    EXPECT_EQ(data[0], 'M');
    EXPECT_EQ(data[1], 'a');
}

TEST(Base64, RefusesANullTextOrABadLengthAndLeavesTheSize) {
    // The lengths 3, 1 and 5 are no multiples of four. The size keeps its 1234, so callers must
    // test the pointer before they use it.
    for (const char* text : {static_cast<const char*>(nullptr), "TWE", "T", "TWFuT"}) {
        SCOPED_TRACE(text != nullptr ? text : "(null)");
        int size = 1234;
        EXPECT_EQ(DecodeBase64(text, size), nullptr);
        EXPECT_EQ(size, 1234);
    }
}

TEST(Base64, ForeignCharactersDecodeWithoutOverrunningTheBuffer) {
    // Bytes outside the alphabet are not refused; what matters is that exactly `size` bytes come
    // back (the sanitizers watch the writes), including '=' in places padding never stands.
    for (const char* text : {"!!!!", "=A==", "A=A=", "====", "\xFF\x80~~"}) {
        SCOPED_TRACE(text);
        int size = -1;
        const std::unique_ptr<unsigned char[]> data(DecodeBase64(text, size));
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(size, GetBase64DecodedSize(text, 4));
    }
}

TEST(Base64, ValidityCheckAcceptsOnlyCanonicalTexts) {
    struct Case {
        const char* text;
        bool valid;
    };
    // Stricter than DecodeBase64, which accepts characters outside the alphabet: here '*' and a
    // blank are refused, and '=' may stand only at the very end. The empty text is valid, a null
    // one is not.
    const Case cases[] = {
        {"", true},      {"AQ==", true},   {"AQI=", true},   {"AQID", true},      {"+/+/", true},
        {"AQ=", false},  {"AQID=", false}, {"A===", false},  {"AQ==AQID", false}, {"AQ*D", false},
        {"AQ D", false}, {"=AQI", false},  {nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text != nullptr ? c.text : "(null)");
        EXPECT_EQ(IsValidBase64(c.text), c.valid);
    }
}
