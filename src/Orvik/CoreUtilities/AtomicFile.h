// Atomic replacement of a file: the new content goes into a temporary file beside the target,
// which is renamed over it only when every write, flush and close succeeded. Every store that
// saves a file (XML and INI data objects, presets, settings) and the host's outputs write through
// here, so a full disk or a crash never leaves a half-written file in place of the old one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Orvik::CoreUtilities {

// One file being saved. Open decides how:
// - a target that exists and is not a regular file (a device, a FIFO, a terminal or pipe reached
//   through /dev/stdout) is opened and written directly, since it cannot be replaced;
// - otherwise a symbolic link is followed to the file it names, and the content goes into a new
//   temporary file created exclusively (never an existing file) in that file's folder; Commit
//   makes it durable and renames it over the target, which keeps its permission bits.
// Abandon, and the destructor of an uncommitted save, remove the temporary file. While it exists
// its name is registered for RemovePendingTemporaryFiles.
class CFileSave {
public:
    CFileSave() = default;
    ~CFileSave();
    CFileSave(const CFileSave&) = delete;
    CFileSave& operator=(const CFileSave&) = delete;

    // False (errno set) when the target cannot be opened or no temporary file can be made.
    bool Open(const char* path);
    // The descriptor to write to, -1 when nothing is open.
    int GetDescriptor() const { return m_descriptor; }
    // The file written: the temporary file, or the target itself when it is written directly.
    const std::string& GetWrittenPath() const { return m_writtenPath; }
    // Closes, and renames the temporary file over the target. False, with the temporary file
    // removed and the target untouched, when a flush, close or the rename fails.
    bool Commit();
    void Abandon();

private:
    int m_descriptor = -1;
    bool m_direct = false;
    int m_slot = -1;
    std::string m_targetPath;
    std::string m_writtenPath;
};

// Removes every temporary file that an uncommitted save has open in this process. Only unlinks
// names registered beforehand, so a signal handler may call it (async-signal-safe).
void RemovePendingTemporaryFiles();

// Writes `size` bytes to the descriptor, carrying on after interruptions; false on an error.
bool WriteAllBytes(int descriptor, const void* data, std::size_t size);

// Replaces the file at `path` by the `size` bytes of `data` through a CFileSave. False, with the
// old file (if any) untouched and no temporary file left behind, when anything fails.
bool WriteFileAtomically(const char* path, const void* data, std::size_t size);

// `text` with every line end written as CR LF, as the system's text files are: each LF that does
// not follow a CR gets one.
std::string ToCrLfLineEnds(std::string_view text);

// WriteFileAtomically of ToCrLfLineEnds(text).
bool WriteTextFileAtomically(const char* path, std::string_view text);

} // namespace Orvik::CoreUtilities
