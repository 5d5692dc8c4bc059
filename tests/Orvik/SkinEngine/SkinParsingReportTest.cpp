// The parsing report: which box a log makes, its lines in logging order, and what it logs.
#include "Orvik/SkinEngine/SkinParsingReport.h"
#include "Platform/Desktop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Orvik::CoreUtilities::CMemMessageLog;
using Orvik::SkinEngine::ShowSkinParsingReport;

// Feeds prepared logs to ShowSkinParsingReport and compares the message boxes that
// Platform::Desktop recorded. Each row of the table fills a log, sets the two display flags and
// names the box it must lead to, while a second test checks the success message that the report
// adds to the log itself. The recorded requests are shared between tests, so they have to be
// cleared around each use.
struct CReportCase {
    const char* title;
    std::vector<std::pair<int, const char*>> messages;
    bool showWarnings;
    bool showInfo;
    // When false, no box may be requested at all, and caption, style and text are not compared.
    bool shown;
    const char* caption;
    unsigned int style;
    const char* text;
};

class SkinParsingReport : public ::testing::TestWithParam<CReportCase> {
protected:
    void SetUp() override {
        Platform::Desktop::SetModalResponder(nullptr);
        Platform::Desktop::ClearModalRequests();
    }
    void TearDown() override { Platform::Desktop::ClearModalRequests(); }
};

TEST_P(SkinParsingReport, ShowsOneBoxForTheLog) {
    const CReportCase& row = GetParam();
    CMemMessageLog log;
    for (const auto& [type, text] : row.messages)
        log.LogMessage(type, text, 0);
    const HWND owner = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x1234));
    ShowSkinParsingReport(log, owner, row.showWarnings, row.showInfo);
    const auto requests = Platform::Desktop::GetMessageBoxRequests();
    // Stops here on a wrong count, because requests[0] is read below and does not exist in an
    // empty list.
    ASSERT_EQ(requests.size(), row.shown ? 1u : 0u) << row.title;
    if (row.shown) {
        EXPECT_EQ(requests[0].caption, row.caption) << row.title;
        EXPECT_EQ(requests[0].type, row.style) << row.title;
        EXPECT_EQ(requests[0].text, row.text) << row.title;
        EXPECT_EQ(requests[0].owner, owner) << row.title;
    }
}

// The types are interleaved, so lines grouped by type instead of kept in logging order would not
// match the expected text.
const std::vector<std::pair<int, const char*>> kMixedLog = {{2, "i1"}, {1, "w1"}, {0, "e1"}, {1, "w2"}, {2, "i2"}};

// Errors decide the box before warnings, and warnings before information: kMixedLog gives the
// error box even with both flags off, with e1 as its one line. A warning under showWarnings false
// does not count, so {w1, i1} with showInfo gives the information box, whose lines carry no type
// prefix and end with the success message.
INSTANTIATE_TEST_SUITE_P(
    Table, SkinParsingReport,
    ::testing::Values(
        CReportCase{"errors, flags off", kMixedLog, false, false, true, "Skin Parsing Error", 0x10,
                    "There were errors while parsing the skin:\n- error: e1"},
        CReportCase{"errors in logging order with everything", kMixedLog, true, true, true, "Skin Parsing Error", 0x10,
                    "There were errors while parsing the skin:\n- info: i1\n- warning: w1\n- error: e1\n- warning: "
                    "w2\n- info: i2"},
        CReportCase{"warnings",
                    {{1, "w1"}, {2, "i1"}},
                    true,
                    false,
                    true,
                    "Skin Parsing Warning",
                    0x30,
                    "There were warnings while parsing the skin:\n- warning: w1"},
        CReportCase{"warnings with information",
                    {{2, "i1"}, {1, "w1"}},
                    true,
                    true,
                    true,
                    "Skin Parsing Warning",
                    0x30,
                    "There were warnings while parsing the skin:\n- info: i1\n- warning: w1"},
        CReportCase{"hidden warnings make the information box",
                    {{1, "w1"}, {2, "i1"}},
                    false,
                    true,
                    true,
                    "Skin Parsing Info",
                    0x40,
                    "Information logged during skin parsing:\n- i1\n- Skin parsing successful"},
        CReportCase{"nothing shown without information", {{1, "w1"}}, false, false, false, "", 0, ""},
        CReportCase{"an empty log without information", {}, true, false, false, "", 0, ""}));

TEST(SkinParsingReportLog, SuccessIsLoggedOnlyWithoutShownErrorsOrWarnings) {
    struct {
        std::vector<int> types;
        bool showWarnings;
        // Counts the information messages after the report, those logged before it included: {2,
        // 2} holds two and gains the success message, which makes 3.
        int informationAfter;
    } const cases[] = {{{}, false, 1}, {{1}, false, 1}, {{1}, true, 0}, {{0}, false, 0}, {{2, 2}, true, 3}};
    Platform::Desktop::SetModalResponder(nullptr);
    for (const auto& testCase : cases) {
        CMemMessageLog log;
        for (int type : testCase.types)
            log.LogMessage(type, "m", 0);
        ShowSkinParsingReport(log, nullptr, testCase.showWarnings, false);
        EXPECT_EQ(log.CountMessages(2), testCase.informationAfter);
        if (testCase.informationAfter > 0) {
            EXPECT_STREQ(log.GetMessages().back().text.GetText(), "Skin parsing successful");
            EXPECT_EQ(log.GetMessages().back().level, 0u);
        }
    }
    // This test has no fixture to clear the boxes that its error and shown warning rows request.
    Platform::Desktop::ClearModalRequests();
}

} // namespace
