// Tests of the host's progress bar.
#include "ProgressBar.h"

#include "HostProgramRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using SondrelHost::CProgressBar;

using HostTest::ReadBack;

TEST(ProgressBarTest, FormatsTheFractionDone) {
    EXPECT_EQ(CProgressBar::Format(0, 200), "[                                        ]   0%");
    EXPECT_EQ(CProgressBar::Format(100, 200), "[####################                    ]  50%");
    EXPECT_EQ(CProgressBar::Format(200, 200), "[########################################] 100%");
    EXPECT_EQ(CProgressBar::Format(500, 200), CProgressBar::Format(200, 200));
    EXPECT_EQ(CProgressBar::Format(-5, 200), CProgressBar::Format(0, 200));
    EXPECT_EQ(CProgressBar::Format(0, 0), CProgressBar::Format(1, 1));
}

TEST(ProgressBarTest, RedrawsOnlyWhenThePercentageChangesAndEndsItsLine) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    {
        CProgressBar bar(file, 1000, true);
        bar.Update(1);
        bar.Update(5);
        bar.Update(10);
        bar.Update(1000);
    }
    std::string expected;
    for (const int done : {0, 10, 1000}) {
        expected += '\r';
        expected += CProgressBar::Format(done, 1000);
    }
    expected += '\n';
    EXPECT_EQ(ReadBack(file), expected);
    std::fclose(file);
}

TEST(ProgressBarTest, DisabledBarDrawsNothing) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    {
        CProgressBar bar(file, 1000, false);
        bar.Update(500);
    }
    EXPECT_EQ(ReadBack(file), "");
    std::fclose(file);
}

TEST(ProgressBarTest, ShowsOnlyOnATerminalForLongInputs) {
    EXPECT_TRUE(SondrelHost::ShouldShowProgress(true, true, 60.0));
    EXPECT_FALSE(SondrelHost::ShouldShowProgress(false, true, 60.0));
    EXPECT_FALSE(SondrelHost::ShouldShowProgress(true, false, 60.0));
    EXPECT_FALSE(SondrelHost::ShouldShowProgress(true, true, 2.0));
}

} // namespace
