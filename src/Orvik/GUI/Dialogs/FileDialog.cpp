// The common file dialogs: the record filled from a dialog's settings, the filter block, and the
// open and save functions taken from the common dialog library at run time.
#include "Orvik/GUI/Dialogs/FileDialog.h"

#include "Orvik/GUI/ObjectInterfaces.h"

#include <cstring>
#include <string>

namespace Orvik::GUI::Dialogs {

namespace {

// The record's size without its three trailing reserved members, which every dialog accepts.
constexpr DWORD kOpenFileNameSize = 136;
// The path and file-name buffers: the dialog is told it may write this many characters, its NUL
// included, into buffers a little larger.
constexpr DWORD kMaxPathCharacters = 520;
constexpr std::size_t kPathBufferBytes = 528;

constexpr const char* kCommonDialogLibrary = "comdlg32.dll";

// The library's function of that name (loaded by name: the toolkit does not link the library).
// The module has no manifest of its own, so there is no activation context to enter around it.
template <class Function> class CCommonDialogFunction {
public:
    explicit CCommonDialogFunction(const char* name) : m_library(LoadLibraryA(kCommonDialogLibrary)) {
        if (m_library != nullptr)
            // Through the generic function type, which converts to and from any other one.
            m_function = reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(m_library, name)));
    }
    CCommonDialogFunction(const CCommonDialogFunction&) = delete;
    CCommonDialogFunction& operator=(const CCommonDialogFunction&) = delete;
    ~CCommonDialogFunction() {
        if (m_library != nullptr)
            FreeLibrary(m_library);
    }

    Function Get() const { return m_function; }

private:
    HMODULE m_library;
    Function m_function = nullptr;
};

typedef BOOL (*FileDialogFunction)(LPOPENFILENAMEA);
typedef DWORD (*ExtendedErrorFunction)();

BOOL ShowCommonFileDialog(const char* functionName, OPENFILENAMEA* dialog) {
    const CCommonDialogFunction<FileDialogFunction> function(functionName);
    return function.Get() != nullptr ? function.Get()(dialog) : FALSE;
}

// Cancel and failure are one answer for the callers; the error is read so that it does not linger.
void DropExtendedError() {
    const CCommonDialogFunction<ExtendedErrorFunction> function("CommDlgExtendedError");
    if (function.Get() != nullptr)
        function.Get()();
}

// "description\0pattern\0" per filter and one more NUL, so the block ends in two.
std::string MakeFilterBlock(const std::vector<std::pair<Core::CCharString, Core::CCharString>>& filters) {
    std::string block;
    for (const auto& [description, pattern] : filters) {
        block.append(description.GetText()).push_back('\0');
        block.append(pattern.GetText()).push_back('\0');
    }
    block.push_back('\0');
    return block;
}

void SetNormalizedPath(Core::CCharString& setting, const char* path) {
    setting.AssignText(path);
    setting.NormalizePath();
}

} // namespace

void CFileDialog::AddFilter(const char* description, const char* extension) {
    Core::CCharString pattern("*.");
    pattern.Append(extension, true);
    m_filters.emplace_back(Core::CCharString(description), std::move(pattern));
}

void CFileDialog::SetInitialFolder(const char* path) { SetNormalizedPath(m_initialFolder, path); }

void CFileDialog::SetFileName(const char* path) { SetNormalizedPath(m_fileName, path); }

bool CFileDialog::Run(IWidget* owner, char** outPath) {
    if (outPath == nullptr)
        return false;
    *outPath = nullptr;
    char file[kPathBufferBytes] = {};
    char fileTitle[kPathBufferBytes] = {};
    std::strncpy(file, m_fileName.GetText(), kMaxPathCharacters - 1); // the rest of the buffer stays NUL

    OPENFILENAMEA dialog{};
    dialog.lStructSize = kOpenFileNameSize;
    dialog.hwndOwner = owner != nullptr ? owner->GetHandle() : nullptr;
    dialog.lpstrFile = file;
    dialog.nMaxFile = kMaxPathCharacters;
    dialog.lpstrFileTitle = fileTitle;
    dialog.nMaxFileTitle = kMaxPathCharacters;
    dialog.nFilterIndex = static_cast<DWORD>(m_filterIndex + 1);
    if (m_defaultExtension.GetLength() > 0)
        dialog.lpstrDefExt = m_defaultExtension.GetText();
    if (m_initialFolder.GetLength() > 0)
        dialog.lpstrInitialDir = m_initialFolder.GetText();
    if (m_useTitle)
        dialog.lpstrTitle = m_title.GetText();
    dialog.Flags = (m_showReadOnlyBox ? 0 : OFN_HIDEREADONLY) | (m_addToRecent ? 0 : OFN_DONTADDTORECENT) |
                   (m_fileMustExist ? OFN_FILEMUSTEXIST : 0);
    const std::string filterBlock = m_filters.empty() ? std::string() : MakeFilterBlock(m_filters);
    if (!m_filters.empty())
        dialog.lpstrFilter = filterBlock.c_str();

    if (ShowDialog(&dialog) == FALSE) {
        DropExtendedError();
        return false;
    }
    file[kMaxPathCharacters - 1] = '\0'; // a dialog that filled the buffer still hands back a text
    *outPath = Core::CCharString(file).Duplicate();
    return true;
}

BOOL CFileOpenDialog::ShowDialog(OPENFILENAMEA* dialog) { return ShowCommonFileDialog("GetOpenFileNameA", dialog); }

CFileSaveDialog::CFileSaveDialog() { SetFileMustExist(false); }

BOOL CFileSaveDialog::ShowDialog(OPENFILENAMEA* dialog) { return ShowCommonFileDialog("GetSaveFileNameA", dialog); }

} // namespace Orvik::GUI::Dialogs
