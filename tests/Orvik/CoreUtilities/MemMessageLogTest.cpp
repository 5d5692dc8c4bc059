// Tests of the in-memory message log.
#include "Orvik/CoreUtilities/MemMessageLog.h"

#include <gtest/gtest.h>

#include <cstring>

using Orvik::CoreUtilities::CMemMessageLog;

// Checks how CMemMessageLog counts, keeps and clears messages, each logged with a type, a text and
// a level. The tests use types 0 to 2, log through LogMessage and look at the stored entries
// through GetMessages. Entries stand in logging order across all types.
TEST(MemMessageLog, NewLogCountsNothing) {
    CMemMessageLog log;
    for (int type = 0; type < 3; ++type)
        EXPECT_EQ(log.CountMessages(type), 0);
    EXPECT_EQ(log.CountAllMessages(), 0);
}

TEST(MemMessageLog, CountsPerTypeAndClearsOneTypeKeepingOrder) {
    CMemMessageLog log;
    log.LogMessage(0, "a", 0);
    log.LogMessage(1, "b", 0);
    log.LogMessage(0, "c", 0);
    log.LogMessage(2, "d", 0);
    log.LogMessage(1, "e", 0);
    EXPECT_EQ(log.CountMessages(0), 2);
    EXPECT_EQ(log.CountMessages(1), 2);
    EXPECT_EQ(log.CountMessages(2), 1);
    EXPECT_EQ(log.CountAllMessages(), 5);

    // Takes out "a" and "c" and closes the gaps, so indexes into GetMessages shift: "d", fourth
    // before, is now at index 1.
    log.ClearMessages(0);
    ASSERT_EQ(log.GetMessages().size(), 3u);
    EXPECT_STREQ(log.GetMessages()[0].text.GetText(), "b");
    EXPECT_STREQ(log.GetMessages()[1].text.GetText(), "d");
    EXPECT_STREQ(log.GetMessages()[2].text.GetText(), "e");
    EXPECT_EQ(log.GetMessages()[1].type, 2);

    log.ClearAllMessages();
    EXPECT_EQ(log.CountAllMessages(), 0);
}

TEST(MemMessageLog, KeepsMessagesOfTheHighestLevel) {
    CMemMessageLog log;
    // The largest 32-bit level must neither be filtered out nor changed.
    log.LogMessage(1, "highest", 0xFFFFFFFFu);
    ASSERT_EQ(log.CountMessages(1), 1);
    EXPECT_EQ(log.GetMessages()[0].level, 0xFFFFFFFFu);
}

TEST(MemMessageLog, NullTextIsKeptAsEmpty) {
    CMemMessageLog log;
    log.LogMessage(0, nullptr, 0);
    ASSERT_EQ(log.CountMessages(0), 1);
    EXPECT_STREQ(log.GetMessages()[0].text.GetText(), "");
}

TEST(MemMessageLog, CopiesTheText) {
    CMemMessageLog log;
    char buffer[] = "original";
    log.LogMessage(2, buffer, 0);
    // As long as "original", so it fits the buffer exactly. A log that kept the pointer would now
    // show the new text.
    std::strcpy(buffer, "changed!");
    EXPECT_STREQ(log.GetMessages()[0].text.GetText(), "original");
}

TEST(MemMessageLog, DeletesThroughTheInterface) {
    Orvik::Core::IMessageLog* log = new CMemMessageLog();
    log->LogMessage(0, "released with the log", 0);
    delete log; // must release the messages (checked by the leak sanitizer)
}
