// The parsing report: after a read, the skin message log shown to the user in at most one message
// box, of its errors, its warnings or its information messages.
#pragma once

#include "Orvik/Core/CharString.h"
#include "Orvik/CoreUtilities/MemMessageLog.h"
#include "Platform/Win32.h"

namespace Orvik::SkinEngine {

// The box a log makes: its caption, text and message-box style; an empty caption means no box.
struct CSkinParsingReport {
    Core::CCharString caption;
    Core::CCharString text;
    unsigned int style = 0;
};

// Errors make the error report (with warnings and information as the flags ask), else shown
// warnings make the warning report; otherwise "Skin parsing successful" is logged and, when
// information is shown, makes the information report. Lines follow the logging order.
CSkinParsingReport BuildSkinParsingReport(CoreUtilities::CMemMessageLog& log, bool showWarnings, bool showInfo);

// Builds the report and shows it, owned by `owner` (may be null); returns when the box is closed.
void ShowSkinParsingReport(CoreUtilities::CMemMessageLog& log, HWND owner, bool showWarnings, bool showInfo);

} // namespace Orvik::SkinEngine
