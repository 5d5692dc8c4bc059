// Tests of the text hash of the framework's text-keyed maps.
#include "Orvik/CoreUtilities/CharHash.h"

#include <gtest/gtest.h>

using namespace Orvik::CoreUtilities;

TEST(CharHash, IsFiveTimesTheHashPlusEachSignedByte) {
    struct Case {
        const char* text;
        std::uint32_t hash;
    };
    const Case cases[] = {
        {nullptr, 0u},
        {"", 0u},
        {"a", 97u},
        {"ab", 5u * 97u + 98u},
        {"\xFF", 0xFFFFFFFFu}, // bytes from 128 up count as negative
        {"a\xE9", 5u * 97u - 23u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text != nullptr ? c.text : "(null)");
        EXPECT_EQ(HashText(c.text), c.hash);
        EXPECT_EQ(CCharHash()(c.text), c.hash);
    }
}
