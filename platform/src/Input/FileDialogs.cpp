// The open and save dialogs: the request read from OPENFILENAMEA within the lengths the caller
// gives, the responder's path checked as the dialog checks it, and the answer written back.
#include "ModalResponder.h"

#include <cstring>
#include <filesystem>

using namespace Platform::Internal;
namespace Desktop = Platform::Desktop;

namespace {

// Both dialog calls run through RunFileDialog, which copies the caller's structure into a request,
// lets the current responder answer it, checks the answer and writes it back. Once the structure
// size is accepted, each way out that returns a result records the request with its outcome. The
// error code is kept per thread, so CommDlgExtendedError reports on the last dialog of the calling
// thread. A cancelled or refused dialog leaves it at 0; a bad structure or buffer sets a code.
thread_local DWORD t_dialogError = 0;

// The most filter pairs read from lpstrFilter: far beyond any real list, a bound for a list that is
// missing its double NUL terminator in a long run of text.
constexpr std::size_t MaxFilters = 256;

// The list alternates descriptions and patterns, each ended by a NUL, with an empty string at the
// end: "Text\0*.txt\0\0" gives the one pair Text and *.txt. The limit counts pairs, not
// characters.
std::vector<std::pair<std::string, std::string>> ParseFilters(LPCSTR filter) {
    std::vector<std::pair<std::string, std::string>> filters;
    if (filter == nullptr)
        return filters;
    while (*filter != '\0' && filters.size() < MaxFilters) {
        std::string description = filter;
        filter += description.size() + 1;
        if (*filter == '\0')
            break; // a description without a pattern ends the list at its terminator
        std::string pattern = filter;
        filter += pattern.size() + 1;
        filters.emplace_back(std::move(description), std::move(pattern));
    }
    return filters;
}

// The offset of the file name within a path (after the last '/' or '\\').
std::size_t NameOffset(const std::string& path) {
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? 0 : separator + 1;
}

BOOL RunFileDialog(LPOPENFILENAMEA dialog, bool save) {
    // Checked before any other field is read, since the size tells whether the layout is one of
    // the two known here. This failure is not recorded.
    if (dialog == nullptr ||
        (dialog->lStructSize != sizeof(OPENFILENAMEA) && dialog->lStructSize != OPENFILENAME_SIZE_VERSION_400A)) {
        t_dialogError = CDERR_STRUCTSIZE;
        return FALSE;
    }
    Desktop::SFileDialogRequest request;
    request.save = save;
    request.owner = dialog->hwndOwner;
    request.title = dialog->lpstrTitle != nullptr ? dialog->lpstrTitle : "";
    request.filters = ParseFilters(dialog->lpstrFilter);
    request.filterIndex = dialog->nFilterIndex;
    request.maxFile = dialog->nMaxFile;
    // The buffer may lack a terminator, so the length is bounded by nMaxFile.
    if (dialog->lpstrFile != nullptr)
        request.initialFile.assign(dialog->lpstrFile, strnlen(dialog->lpstrFile, dialog->nMaxFile));
    request.initialDir = dialog->lpstrInitialDir != nullptr ? dialog->lpstrInitialDir : "";
    request.defaultExtension = dialog->lpstrDefExt != nullptr ? dialog->lpstrDefExt : "";
    request.flags = dialog->Flags;
    if (dialog->lpstrFile == nullptr || dialog->nMaxFile == 0) {
        t_dialogError = CDERR_INITIALIZATION;
        request.error = t_dialogError;
        RecordRequest(request);
        return FALSE;
    }
    EnterModal();
    const std::optional<Desktop::SFileAnswer> answer = CurrentResponder()->AnswerFileDialog(request);
    // Clearing after the answer also wipes a code left by any dialog that ran on this thread while
    // the responder was busy.
    t_dialogError = 0;
    // To the caller a refusal looks like a cancel, FALSE with error 0; the reason is kept only in
    // the recorded request.
    const auto refuse = [&](std::string why) {
        request.refused = true;
        request.refusal = std::move(why);
        RecordRequest(request);
        return FALSE;
    };
    if (!answer) {
        RecordRequest(request);
        return FALSE;
    }
    std::string path = answer->path;
    if (path.empty())
        return refuse("an empty path");
    const std::size_t nameOffset = NameOffset(path);
    if (nameOffset == path.size())
        return refuse("a folder, not a file");
    // The search starts at the name, so a dot in a folder does not count: C:\data.v2\level with
    // default extension sav becomes C:\data.v2\level.sav.
    if (path.find('.', nameOffset) == std::string::npos && !request.defaultExtension.empty())
        path += "." + request.defaultExtension;
    request.path = path;
    // Filter indices count from 1: with three filters, 1 to 3 are accepted. With no filters every
    // index is refused.
    if (answer->filterIndex && (*answer->filterIndex == 0 || *answer->filterIndex > request.filters.size()))
        return refuse("filter " + std::to_string(*answer->filterIndex) + " is none of the dialog's");
    std::error_code error;
    // The overload with an error code does not throw on a file system error; it returns false, so
    // such a path is refused too.
    if ((dialog->Flags & OFN_FILEMUSTEXIST) != 0 && !std::filesystem::exists(path, error))
        return refuse("OFN_FILEMUSTEXIST and the file does not exist");
    // The extra 1 is the terminating NUL: a path of 259 characters needs nMaxFile of at least 260.
    if (path.size() + 1 > dialog->nMaxFile) {
        t_dialogError = FNERR_BUFFERTOOSMALL;
        request.error = t_dialogError;
        RecordRequest(request);
        return FALSE;
    }
    // The first write to the caller's structure in this function; the failures above leave it as
    // it was.
    std::memcpy(dialog->lpstrFile, path.c_str(), path.size() + 1);
    if (dialog->lpstrFileTitle != nullptr && dialog->nMaxFileTitle > 0) {
        const std::string name = path.substr(nameOffset);
        // The title is cut to fit rather than failing the call: with nMaxFileTitle 8, level.sav
        // becomes level.s and a NUL.
        const std::size_t length = std::min<std::size_t>(name.size(), dialog->nMaxFileTitle - 1);
        std::memcpy(dialog->lpstrFileTitle, name.data(), length);
        dialog->lpstrFileTitle[length] = '\0';
    }
    const std::size_t dot = path.rfind('.');
    dialog->nFileOffset = static_cast<WORD>(std::min<std::size_t>(nameOffset, 0xFFFF));
    // The offset just past the last dot of the name, or that of the terminating NUL if the name
    // has no dot. For C:\a\b.txt the name is at 5 and the extension at 7. Both offsets are capped
    // at 0xFFFF to fit a WORD.
    dialog->nFileExtension = static_cast<WORD>(
        std::min<std::size_t>(dot != std::string::npos && dot >= nameOffset ? dot + 1 : path.size(), 0xFFFF));
    if (answer->filterIndex)
        dialog->nFilterIndex = *answer->filterIndex;
    request.result = TRUE;
    RecordRequest(request);
    return TRUE;
}

} // namespace

BOOL GetOpenFileNameA(LPOPENFILENAMEA dialog) { return RunFileDialog(dialog, false); }

BOOL GetSaveFileNameA(LPOPENFILENAMEA dialog) { return RunFileDialog(dialog, true); }

DWORD CommDlgExtendedError() { return t_dialogError; }
