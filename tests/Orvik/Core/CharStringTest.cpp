// Tests of the framework string: buffer rules, searching, editing, comparing, numbers and formatting.
#include "Orvik/Core/CharString.h"

#include "Support/CommaDecimalLocale.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>

using namespace Orvik::Core;

// Checks the framework string through its operations and through GetBuffer, whose data, size and
// capacity show when memory is kept, grown or given up. Searching, replacing, editing and number
// parsing are driven by tables: a row builds a fresh string, runs one operation and compares the
// outcome, so a new case is usually just a new row. Formatting writes only into room that already
// exists, which is why the tests reserve before they format when they expect the full text. The
// last test repeats parsing and formatting under a process locale with a decimal comma.
TEST(CharString, EmptyStringReadsAsEmptyTextWithoutABuffer) {
    CCharString text;
    ASSERT_NE(text.GetText(), nullptr);
    EXPECT_STREQ(text.GetText(), "");
    EXPECT_EQ(text.GetLength(), 0);
    // Duplicate hands the caller an array to free with delete[], even when the string has no
    // buffer of its own.
    std::unique_ptr<char[]> copy(text.Duplicate());
    EXPECT_EQ(copy[0], '\0');
    // Unlike Duplicate, Detach allocates nothing for an empty string and returns null.
    EXPECT_EQ(text.Detach(), nullptr);
    // Position 0 is the terminating nul here and may still be addressed; position 1 lies past it
    // and gives null.
    EXPECT_STREQ(text.GetCharPointer(0), "");
    EXPECT_EQ(text.GetCharPointer(1), nullptr);
}

TEST(CharString, SizeCountsTheTerminatingNul) {
    CCharString text("abc");
    EXPECT_EQ(text.GetBuffer().size, 4);
    EXPECT_EQ(text.GetLength(), 3);
    EXPECT_EQ(text.GetBuffer().capacity, 4);
}

TEST(CharString, ReserveMakesRoomAndKeepsTheText) {
    CCharString empty;
    empty.Reserve(50, false);
    // Reserving gives the empty string a real buffer holding just the nul, hence size 1 with
    // length 0.
    EXPECT_EQ(empty.GetBuffer().size, 1);
    EXPECT_STREQ(empty.GetText(), "");
    EXPECT_GE(empty.GetBuffer().capacity, 52);

    CCharString text("hello");
    text.Reserve(40, false);
    EXPECT_STREQ(text.GetText(), "hello");
    // Forty characters and the nul need 41 bytes; this is a lower bound, so a larger allocation
    // also passes.
    EXPECT_GE(text.GetBuffer().capacity, 41);
}

TEST(CharString, ClearWithoutShrinkKeepsTheBuffer) {
    CCharString text("some text here");
    const int capacity = text.GetBuffer().capacity;
    text.Clear(false);
    EXPECT_STREQ(text.GetText(), "");
    EXPECT_EQ(text.GetBuffer().capacity, capacity);
    // The copy has to follow the emptied text, although the buffer kept its old capacity.
    std::unique_ptr<char[]> copy(text.Duplicate());
    EXPECT_EQ(copy[0], '\0');
}

TEST(CharString, NullTextEmptiesAndReleasesTheBuffer) {
    CCharString text("abcdef");
    // Clear keeps the buffer when given false, but a null text gives it up even with false as the
    // second argument.
    text.SetText(nullptr, false);
    EXPECT_STREQ(text.GetText(), "");
    EXPECT_EQ(text.GetBuffer().capacity, 0);
    EXPECT_EQ(text.GetBuffer().data, nullptr);
}

TEST(CharString, DetachAndAttachHandOverTheBuffer) {
    CCharString text("owned");
    // Ownership moves to the caller, so the array is held by a smart pointer that uses delete[].
    std::unique_ptr<char[]> detached(text.Detach());
    EXPECT_STREQ(detached.get(), "owned");
    EXPECT_EQ(text.GetBuffer().capacity, 0);

    // Comes from new[] and is not freed here, because Attach makes the string its owner.
    char* buffer = new char[8];
    std::strcpy(buffer, "again");
    text.Attach(buffer);
    EXPECT_STREQ(text.GetText(), "again");
    EXPECT_EQ(text.GetBuffer().size, 6);
    // Attach sees only a pointer, so it measures the text: "again" gives 5 + 1 = 6, and the two
    // spare bytes of the array stay unknown to it.
    EXPECT_EQ(text.GetBuffer().capacity, 6);

    text.Attach(nullptr);
    EXPECT_STREQ(text.GetText(), "");
    EXPECT_EQ(text.GetBuffer().data, nullptr);
}

TEST(CharString, CopiesAreIndependent) {
    CCharString original("first");
    CCharString copy(original);
    copy.Append("!", true);
    EXPECT_STREQ(original.GetText(), "first");
    EXPECT_STREQ(copy.GetText(), "first!");
    original = copy;
    EXPECT_STREQ(original.GetText(), "first!");
    original = "literal";
    EXPECT_STREQ(original.GetText(), "literal");
}

TEST(CharString, SearchOperations) {
    // The start value is used only by FindText and FindCharFrom. For the character searches an
    // empty argument means the nul character, since its first character is passed on.
    struct Case {
        const char* text;
        const char* operation;
        const char* argument;
        int start;
        int expected;
    };
    // Matches do not overlap: "aa" is counted twice in "aaaa", at 0 and 2, not three times.
    // Searching for the nul finds the terminator at index 3 of "abc", while a negative start finds
    // nothing.
    const Case cases[] = {
        {"abcb", "FindText", "b", 0, 1},
        {"abcb", "FindText", "b", 2, 3},
        {"abcb", "FindText", "b", 4, -1},
        {"abcb", "FindText", "b", -1, -1},
        {"", "FindText", "b", 0, -1},
        {"abcb", "FindText", "x", 0, -1},
        {"abc", "FindCharFrom", "", 0, 3},
        {"abc", "FindCharFrom", "c", 0, 2},
        {"abc", "FindCharFrom", "a", 1, -1},
        {"abc", "FindCharFrom", "a", -1, -1},
        {"abc", "ReverseFindChar", "", 0, 3},
        {"abca", "ReverseFindChar", "a", 0, 3},
        {"abc", "ReverseFindChar", "x", 0, -1},
        {"aaaa", "CountOccurrences", "aa", 0, 2},
        {"abab", "CountOccurrences", "ab", 0, 2},
        {"abc", "CountOccurrences", "", 0, 0},
        {"", "CountOccurrences", "a", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.operation) + " '" + c.argument + "' in '" + c.text + "'");
        const CCharString text(c.text);
        int result = 0;
        if (std::strcmp(c.operation, "FindText") == 0)
            result = text.FindText(c.argument, c.start);
        else if (std::strcmp(c.operation, "FindCharFrom") == 0)
            result = text.FindCharFrom(c.argument[0], c.start);
        else if (std::strcmp(c.operation, "ReverseFindChar") == 0)
            result = text.ReverseFindChar(c.argument[0]);
        else
            result = text.CountOccurrences(c.argument);
        EXPECT_EQ(result, c.expected);
    }
    // Kept out of the table because the trace text there is built from the argument, and a null
    // cannot be appended to a std::string.
    EXPECT_EQ(CCharString("abc").CountOccurrences(nullptr), 0);
}

TEST(CharString, ReplaceAll) {
    struct Case {
        const char* text;
        const char* pattern;
        const char* replacement;
        const char* expected;
        int count;
    };
    // Replacement runs from left to right without overlap, so "aaaa" becomes "bb" with a count of
    // 2. A null replacement deletes the match like an empty one, and an empty pattern matches
    // nothing instead of looping.
    const Case cases[] = {
        {"aaaa", "aa", "b", "bb", 2},
        {"x", "x", "", "", 1},
        {"x", "x", nullptr, "", 1},
        {"a.b.c", ".", "::", "a::b::c", 2},
        {"abc", "z", "y", "abc", 0},
        {"abc", "", "y", "abc", 0},
        {"one two one", "one", "1", "1 two 1", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.pattern);
        CCharString text(c.text);
        EXPECT_EQ(text.ReplaceAll(c.pattern, c.replacement), c.count);
        EXPECT_STREQ(text.GetText(), c.expected);
        // The string keeps its own size, so a stale value could go unnoticed if only the text up
        // to the nul were compared.
        EXPECT_EQ(text.GetLength(), static_cast<int>(std::strlen(c.expected)));
    }
}

TEST(CharString, EditingOperations) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table must not capture anything.
        void (*edit)(CCharString&);
        const char* start;
        const char* expected;
    };
    // SetSubString takes inclusive first and last positions: 1 to 3 of "hello" is "ell", and a
    // negative first counts as 0. The "Self" rows pass the string's own buffer as the source,
    // which must survive moving or growing: inserting "abc" into itself at 1 gives "a" + "abc" +
    // "bc". MakeLower changes ASCII letters and leaves the byte C9 alone.
    const Case cases[] = {
        {"Append", [](CCharString& s) { s.Append("def", false); }, "abc", "abcdef"},
        {"Append null", [](CCharString& s) { s.Append(nullptr, false); }, "abc", "abc"},
        {"Append to empty", [](CCharString& s) { s.Append("x", true); }, "", "x"},
        {"AppendChars", [](CCharString& s) { s.AppendChars("defgh", 2, false); }, "abc", "abcde"},
        {"AppendChars zero", [](CCharString& s) { s.AppendChars("defgh", 0, false); }, "abc", "abc"},
        {"AppendChars negative", [](CCharString& s) { s.AppendChars("defgh", -4, false); }, "abc", "abc"},
        {"AppendString", [](CCharString& s) { s.AppendString(CCharString("!")); }, "abc", "abc!"},
        {"Truncate negative", [](CCharString& s) { s.Truncate(-5, false); }, "abc", ""},
        {"Truncate to length", [](CCharString& s) { s.Truncate(3, false); }, "abc", "abc"},
        {"Truncate", [](CCharString& s) { s.Truncate(1, true); }, "abc", "a"},
        {"Insert at end", [](CCharString& s) { s.Insert("X", 3); }, "abc", "abcX"},
        {"Insert past end", [](CCharString& s) { s.Insert("X", 4); }, "abc", "abc"},
        {"Insert at start", [](CCharString& s) { s.Insert("XY", 0); }, "abc", "XYabc"},
        {"Insert inside", [](CCharString& s) { s.Insert("XY", 1); }, "abc", "aXYbc"},
        {"Insert negative", [](CCharString& s) { s.Insert("X", -1); }, "abc", "abc"},
        {"Insert null", [](CCharString& s) { s.Insert(nullptr, 1); }, "abc", "abc"},
        {"Insert into empty", [](CCharString& s) { s.Insert("X", 0); }, "", "X"},
        {"MakeLower", [](CCharString& s) { s.MakeLower(); }, "AbC-Z\xC9", "abc-z\xC9"},
        {"SetSubString clipped", [](CCharString& s) { s.SetSubString(CCharString("abc"), 1, 100); }, "", "bc"},
        {"SetSubString past end", [](CCharString& s) { s.SetSubString(CCharString("abc"), 3, 5); }, "x", ""},
        {"SetSubString reversed", [](CCharString& s) { s.SetSubString(CCharString("abc"), 2, 1); }, "x", ""},
        {"SetSubString negative first", [](CCharString& s) { s.SetSubString(CCharString("abc"), -2, 1); }, "", "ab"},
        {"SetSubString free form", [](CCharString& s) { SetSubString(CCharString("hello"), 1, 3, s); }, "", "ell"},
        {"SetLeft clipped", [](CCharString& s) { s.SetLeft(CCharString("abc"), 10); }, "", "abc"},
        {"SetLeft", [](CCharString& s) { s.SetLeft(CCharString("abc"), 2); }, "", "ab"},
        {"SetLeft zero", [](CCharString& s) { s.SetLeft(CCharString("abc"), 0); }, "x", ""},
        {"Self SetSubString", [](CCharString& s) { s.SetSubString(s, 2, 4); }, "abcdef", "cde"},
        {"Self Append", [](CCharString& s) { s.Append(s.GetText(), true); }, "abcdefghij", "abcdefghijabcdefghij"},
        {"Self SetText", [](CCharString& s) { s.SetText(s.GetText() + 5, true); }, "abcdefghijklmnopqrstuvwxyz",
         "fghijklmnopqrstuvwxyz"},
        {"Self Insert", [](CCharString& s) { s.Insert(s.GetText(), 1); }, "abc", "aabcbc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCharString text(c.start);
        c.edit(text);
        EXPECT_STREQ(text.GetText(), c.expected);
        EXPECT_EQ(text.GetLength(), static_cast<int>(std::strlen(c.expected)));
    }
}

TEST(CharString, ComparisonsAreByteWise) {
    EXPECT_TRUE(CCharString("ab") < CCharString("abc"));
    EXPECT_FALSE(CCharString("abc") < CCharString("ab"));
    // Bytes compare as unsigned: 7A for 'z' is below E9, which would be negative as a signed char
    // and sort first.
    EXPECT_TRUE(CCharString("z") < CCharString("\xE9"));
    EXPECT_TRUE(CCharString("B") < CCharString("a"));
    EXPECT_TRUE(CCharString("abc") == CCharString("abc"));
    EXPECT_TRUE(CCharString("abc") != CCharString("abC"));
    // A null text counts as equal to an empty one in comparisons.
    EXPECT_TRUE(CCharString().EqualsText(nullptr));
    EXPECT_TRUE(CCharString().EqualsText(""));
    EXPECT_TRUE(CCharString("a").DiffersFromText(nullptr));
    EXPECT_TRUE(CCharString("abc").EqualsText("abc"));
}

TEST(CharString, OrdersAStringKeyedMap) {
    std::map<CCharString, int> map;
    // Keys go in opposite to the expected order, so the iteration below depends on the string's
    // less-than operator alone.
    map[CCharString("\xE9t\xE9")] = 3;
    map[CCharString("abc")] = 2;
    map[CCharString("ab")] = 1;
    auto it = map.begin();
    EXPECT_STREQ((it++)->first.GetText(), "ab");
    EXPECT_STREQ((it++)->first.GetText(), "abc");
    EXPECT_STREQ((it++)->first.GetText(), "\xE9t\xE9");
}

TEST(CharString, ToDouble) {
    struct Case {
        const char* text;
        double value;
        bool parsed;
    };
    // Leading blanks are skipped and reading stops at the first character that does not fit:
    // "12.5kHz" gives 12.5, and "1,5" gives 1 because the comma is no decimal point.
    const Case cases[] = {
        {"12.5kHz", 12.5, true}, {"kHz", 0.0, false},  {"  -3e2", -300.0, true},
        {"", 0.0, false},        {"0.25", 0.25, true}, {"1,5", 1.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // No row expects 99, so the failing rows prove that the output is set to 0 rather than
        // left untouched.
        double value = 99.0;
        EXPECT_EQ(CCharString(c.text).ToDouble(value), c.parsed);
        EXPECT_EQ(value, c.value);
    }
}

TEST(CharString, FormatWritesIntoTheReservedRoom) {
    CCharString text;
    text.Reserve(50, false);
    text.Format("%d", 123456);
    EXPECT_STREQ(text.GetText(), "123456");
    // Six digits and the nul.
    EXPECT_EQ(text.GetBuffer().size, 7);

    CCharString noRoom;
    // Without a buffer there is no room, and Format does not allocate, so the text stays empty.
    noRoom.Format("%d", 42);
    EXPECT_STREQ(noRoom.GetText(), "");

    CCharString small("ab"); // capacity 4: three characters fit
    small.Format("%s", "abcdef");
    EXPECT_STREQ(small.GetText(), "abc");
}

TEST(CharString, FormatMayReadItsOwnText) {
    CCharString text("value");
    text.Reserve(50, false);
    // The argument points into the buffer being written, so the old text has to be read before the
    // result replaces it.
    text.Format("[%s]", text.GetText());
    EXPECT_STREQ(text.GetText(), "[value]");
}

TEST(CharString, NumbersIgnoreACommaDecimalProcessLocale) {
    OrvikTest::CCommaDecimalLocale comma;
    // Without the comma locale the checks below would pass and prove nothing, so the test fails
    // here instead.
    ASSERT_TRUE(comma.IsActive()) << "no comma-decimal locale could be made";

    double value = 0.0;
    EXPECT_TRUE(CCharString("2.75").ToDouble(value));
    EXPECT_EQ(value, 2.75);

    CCharString text;
    // Needed because Format would otherwise leave this empty string empty.
    text.Reserve(50, false);
    text.Format("%.2f", 0.5);
    EXPECT_STREQ(text.GetText(), "0.50");
}
