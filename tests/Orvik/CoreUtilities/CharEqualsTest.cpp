// Tests of the text equality of the framework's text-keyed maps.
#include "Orvik/CoreUtilities/CharEquals.h"

#include <gtest/gtest.h>

#include <string>

using namespace Orvik::CoreUtilities;

// Checks that CCharEquals compares two C texts by their bytes up to the NUL: case matters, a text
// does not equal its own beginning in either order, and bytes above 127 are compared as well.
TEST(CharEquals, ComparesWholeTextsByteForByteWithCase) {
    struct Case {
        const char* first;
        const char* second;
        bool equal;
    };
    const Case cases[] = {
        {"", "", true},         {"abc", "abc", true}, {"abc", "ABC", false},
        {"abc", "abcd", false}, {"ab", "abc", false}, {"\xE9", "\xE9", true},
    };
    const CCharEquals equals;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " / " + c.second);
        EXPECT_EQ(equals(c.first, c.second), c.equal);
    }
}
