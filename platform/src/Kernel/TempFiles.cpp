// The temporary folder, exclusively created temporary files and file deletion.
#include "Platform/Desktop.h"
#include "Platform/Win32.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Finds the temporary folder, makes up file names in a folder the caller gives, and deletes files,
// on top of POSIX calls whose errors become Win32 codes. GetTempFileNameA creates its file
// exclusively, so two callers cannot be given the same new name. The mutex guards the folder
// override, which SetTemporaryFolder writes and TemporaryFolder reads.
std::mutex folderMutex;
std::optional<std::string> folderOverride; // set by tests through the Desktop knob

std::string TemporaryFolder() {
    {
        std::lock_guard<std::mutex> lock(folderMutex);
        // The override is returned as it was set, without the checks that TMPDIR gets.
        if (folderOverride.has_value())
            return *folderOverride;
    }
    // TMPDIR counts only when it is an absolute path to an existing folder; otherwise /tmp is
    // used.
    const char* variable = std::getenv("TMPDIR");
    struct stat status {};
    if (variable != nullptr && variable[0] == '/' && ::stat(variable, &status) == 0 && S_ISDIR(status.st_mode))
        return variable;
    return "/tmp";
}

DWORD ErrorOfErrno(int error) {
    switch (error) {
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
        return ERROR_ACCESS_DENIED;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    default:
        return ERROR_WRITE_FAULT;
    }
}

// The first `count` characters of UTF-8 text (fewer when it is shorter).
std::string FirstCharacters(const char* text, int count) {
    std::string result;
    for (const char* c = text; *c != '\0'; ++c) {
        // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so a character is
        // never split: two characters of "aéb" give "aé", which is three bytes.
        const bool startsCharacter = (static_cast<unsigned char>(*c) & 0xC0) != 0x80;
        if (startsCharacter && count-- == 0)
            break;
        result += *c;
    }
    return result;
}

// A start number that others cannot predict, from the platform's own source (rand belongs to the
// host).
UINT RandomStart() {
    std::random_device source;
    return static_cast<UINT>(source() & 0xFFFF);
}

} // namespace

DWORD GetTempPathA(DWORD bufferSize, LPSTR buffer) {
    std::string folder = TemporaryFolder();
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    // For "/tmp/" a buffer of 5 is too small: it stays untouched and the result is 6, the size
    // needed with the terminator. A buffer of 6 is filled and the result is 5, the length without
    // it.
    if (buffer == nullptr || bufferSize <= folder.size())
        return static_cast<DWORD>(folder.size() + 1);
    std::memcpy(buffer, folder.c_str(), folder.size() + 1);
    return static_cast<DWORD>(folder.size());
}

UINT GetTempFileNameA(LPCSTR folder, LPCSTR prefix, UINT unique, LPSTR name) {
    if (folder == nullptr || name == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string start = folder;
    if (!start.empty() && start.back() != '/' && start.back() != '\\')
        start += '/';
    const std::string head = FirstCharacters(prefix == nullptr ? "" : prefix, 3);
    // A separator in the prefix would put the file outside the folder.
    if (head.find_first_of("/\\") != std::string::npos) {
        SetLastError(ERROR_INVALID_NAME);
        return 0;
    }
    start += head;
    const auto nameOf = [&](UINT number) {
        char digits[16];
        // Only the low 16 bits count: 0x12345 gives "2345.tmp".
        std::snprintf(digits, sizeof digits, "%04X.tmp", number & 0xFFFF);
        return start + digits;
    };
    // Each number gives four digits, so the length for 0 is the length for them all, and the
    // strcpy calls below stay within MAX_PATH characters.
    if (nameOf(0).size() >= static_cast<std::size_t>(MAX_PATH)) {
        SetLastError(ERROR_BUFFER_OVERFLOW);
        return 0;
    }
    // With a number from the caller the name is only put together; no file is created or looked
    // for.
    if (unique != 0) {
        std::strcpy(name, nameOf(unique).c_str());
        return unique & 0xFFFF;
    }
    UINT number = RandomStart();
    // The number wraps from 0xFFFF past 0 to 1, so 0xFFFF attempts try each number from 1 to
    // 0xFFFF once, wherever they start.
    for (int attempt = 0; attempt < 0xFFFF; ++attempt, number = (number + 1) & 0xFFFF) {
        if (number == 0) // 0 means "make a number"; never a file's number
            number = 1;
        const std::string path = nameOf(number);
        // Create-new without following a link: an existing file or link of the name is left alone.
        const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
        // The empty file stays behind and keeps the name taken for the caller.
        if (file >= 0) {
            ::close(file);
            std::strcpy(name, path.c_str());
            return number;
        }
        // A taken name leads to the next number, while other errors would come back for each name
        // and end the search. "Not found" while creating a file means that the folder is missing,
        // hence ERROR_DIRECTORY.
        if (errno != EEXIST) {
            SetLastError(ErrorOfErrno(errno) == ERROR_FILE_NOT_FOUND ? ERROR_DIRECTORY : ErrorOfErrno(errno));
            return 0;
        }
    }
    SetLastError(ERROR_FILE_EXISTS);
    return 0;
}

BOOL DeleteFileA(LPCSTR path) {
    if (path == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    struct stat status {};
    // lstat looks at a link itself, so a link to a folder can be deleted, and unlink then removes
    // the link, not its target. If lstat fails, unlink reports the error.
    if (::lstat(path, &status) == 0 && S_ISDIR(status.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (::unlink(path) != 0) {
        SetLastError(ErrorOfErrno(errno));
        return FALSE;
    }
    return TRUE;
}

namespace Platform::Desktop {

// Null brings back the choice by TMPDIR. The text is copied, so the caller may release its own.
void SetTemporaryFolder(const char* folder) {
    std::lock_guard<std::mutex> lock(folderMutex);
    if (folder == nullptr)
        folderOverride.reset();
    else
        folderOverride = folder;
}

} // namespace Platform::Desktop
