// The common open and save dialogs through which the editor loads and saves presets and chooses
// skins: the settings of one dialog, its filters, and the run that hands back the chosen path.
// A dialog object is built on the stack of the handler that needs a path, run once and destroyed.
#pragma once

#include "Orvik/Core/CharString.h"
#include "Platform/Win32.h"

#include <utility>
#include <vector>

namespace Orvik::GUI {
class IWidget;
}

namespace Orvik::GUI::Dialogs {

class CFileDialog {
public:
    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;
    virtual ~CFileDialog() = default;

    // Appends (description, "*." + extension); a null description gives an empty one, a null or
    // empty extension the pattern "*.". The dialog lists the filters in the order added.
    void AddFilter(const char* description, const char* extension);
    // Both paths are stored normalised; null empties the setting.
    void SetInitialFolder(const char* path);
    void SetFileName(const char* path);
    // Which filter the dialog starts on, counted from 0.
    void SetFilterIndex(int index) { m_filterIndex = index; }
    // Shown only with the use-title flag; with the flag an empty title gives the empty text.
    void SetTitle(const char* title) { m_title = title; }
    void SetUseTitle(bool useTitle) { m_useTitle = useTitle; }
    // Appended by the dialog to a chosen name without extension; none while empty.
    void SetDefaultExtension(const char* extension) { m_defaultExtension = extension; }
    void SetAddToRecent(bool addToRecent) { m_addToRecent = addToRecent; }
    void SetShowReadOnlyBox(bool show) { m_showReadOnlyBox = show; }
    void SetFileMustExist(bool mustExist) { m_fileMustExist = mustExist; }

    // Shows the dialog modally for the owner's window (none without owner). On success *outPath is
    // a new array (the caller deletes it with array delete) holding the chosen path and the answer is
    // true; on cancel or failure *outPath is null and the answer false, the reason not passed on.
    // A null outPath shows nothing and answers false.
    bool Run(IWidget* owner, char** outPath);

protected:
    // Every setting at its default: no filters, the first filter, added to the recent files, the
    // read-only box hidden, only existing files accepted.
    CFileDialog() = default;

    // Shows the platform's dialog for the filled record.
    virtual BOOL ShowDialog(OPENFILENAMEA* dialog) = 0;

private:
    int m_filterIndex = 0;
    Core::CCharString m_initialFolder;
    Core::CCharString m_fileName;
    Core::CCharString m_title;
    Core::CCharString m_defaultExtension;
    bool m_useTitle = false;
    bool m_addToRecent = true;
    bool m_showReadOnlyBox = false;
    bool m_fileMustExist = true;
    std::vector<std::pair<Core::CCharString, Core::CCharString>> m_filters; // (description, pattern)
};

// The open dialog.
class CFileOpenDialog : public CFileDialog {
public:
    CFileOpenDialog() = default;

protected:
    BOOL ShowDialog(OPENFILENAMEA* dialog) override;
};

// The save dialog. It starts without the file-must-exist check, which would refuse every new file.
class CFileSaveDialog : public CFileDialog {
public:
    CFileSaveDialog();

protected:
    BOOL ShowDialog(OPENFILENAMEA* dialog) override;
};

} // namespace Orvik::GUI::Dialogs
