// The parsing report of a skin read, shown with the platform's message box.
#include "Orvik/SkinEngine/SkinParsingReport.h"

namespace Orvik::SkinEngine {

namespace {

// A type's line prefix in the report, or null when the report leaves that type out.
struct CReportKind {
    const char* caption;
    const char* heading;
    unsigned int style;
    // Indexed by the message type. An empty prefix, unlike null, keeps the message and shows it
    // bare.
    const char* prefixes[3]; // error, warning, information
};

void AppendReportLines(const CoreUtilities::CMemMessageLog& log, const CReportKind& kind, Core::CCharString& text) {
    for (const auto& message : log.GetMessages()) {
        // The range test has to come first, as the type is used as an array index right after it.
        if (message.type < 0 || message.type > 2 || kind.prefixes[message.type] == nullptr)
            continue;
        text.Append("\n- ", false);
        text.Append(kind.prefixes[message.type], false);
        text.AppendString(message.text);
    }
}

} // namespace

CSkinParsingReport BuildSkinParsingReport(CoreUtilities::CMemMessageLog& log, bool showWarnings, bool showInfo) {
    // A switched-off flag becomes a null prefix, which leaves the filtering to AppendReportLines.
    const char* warnings = showWarnings ? "warning: " : nullptr;
    const char* information = showInfo ? "info: " : nullptr;
    CReportKind kind{};
    if (log.CountMessages(Core::IMessageLog::kError) > 0) {
        kind = {"Skin Parsing Error",
                "There were errors while parsing the skin:",
                0x10,
                {"error: ", warnings, information}};
    } else if (log.CountMessages(Core::IMessageLog::kWarning) > 0 && showWarnings) {
        kind = {"Skin Parsing Warning",
                "There were warnings while parsing the skin:",
                0x30,
                {nullptr, warnings, information}};
    } else {
        // Also reached when the log holds warnings but showWarnings is off. The message is logged
        // before the lines are collected, so it closes the information report; building twice from
        // one log adds it twice.
        log.LogMessage(Core::IMessageLog::kInformation, "Skin parsing successful", 0);
        if (!showInfo)
            return CSkinParsingReport();
        kind = {"Skin Parsing Info", "Information logged during skin parsing:", 0x40, {nullptr, nullptr, ""}};
    }
    CSkinParsingReport report;
    report.caption.AssignText(kind.caption);
    report.text.AssignText(kind.heading);
    report.style = kind.style;
    // The text already holds the heading; each message kept is appended as a line break, a dash,
    // its prefix and its text, for example "- error: " and the message.
    AppendReportLines(log, kind, report.text);
    return report;
}

void ShowSkinParsingReport(CoreUtilities::CMemMessageLog& log, HWND owner, bool showWarnings, bool showInfo) {
    const CSkinParsingReport report = BuildSkinParsingReport(log, showWarnings, showInfo);
    if (report.caption.GetLength() > 0)
        MessageBoxA(owner, report.text.GetText(), report.caption.GetText(), report.style);
}

} // namespace Orvik::SkinEngine
