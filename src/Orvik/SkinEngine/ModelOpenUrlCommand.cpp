// The "OpenUrl" function of model actions and the rule of what it may open.
#include "Orvik/SkinEngine/ModelOpenUrlCommand.h"

#include "Orvik/CoreUtilities/TextUtilities.h"
#include "Platform/Win32.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/stat.h>

namespace Orvik::SkinEngine {

namespace {

constexpr unsigned char kFirstPrintableOpenUrlByte = 0x21; // addresses hold no blank
constexpr unsigned char kFirstPathOpenUrlByte = 0x20;      // paths may hold blanks
constexpr unsigned char kOpenUrlDeleteByte = 0x7F;

bool HasOnlyOpenUrlBytes(const std::string& text, unsigned char lowest) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // The unsigned byte matters here: bytes from 0x80 up, as in UTF-8 names, pass instead of
        // comparing as negative.
        if (byte < lowest || byte == kOpenUrlDeleteByte)
            return false;
    }
    return true;
}

// `text` begins with `prefix`, letters compared in any case.
bool StartsWithOpenUrlPrefix(const std::string& text, const char* prefix) {
    const std::size_t length = std::strlen(prefix);
    return text.size() >= length && strncasecmp(text.c_str(), prefix, length) == 0;
}

// The host of an "http://" or "https://" address: the authority after any user part, without a
// port (a bracketed address keeps its colons); the authority ends at the first '/', '?' or '#'.
bool HasOpenUrlHost(const std::string& text, std::size_t authorityStart) {
    const std::size_t authorityEnd = text.find_first_of("/?#", authorityStart);
    std::string authority = text.substr(
        authorityStart, authorityEnd == std::string::npos ? std::string::npos : authorityEnd - authorityStart);
    if (const std::size_t at = authority.rfind('@'); at != std::string::npos)
        authority.erase(0, at + 1);
    if (const std::size_t colon = authority.rfind(':');
        colon != std::string::npos && authority.find(']') == std::string::npos)
        authority.erase(colon);
    return !authority.empty();
}

bool IsOpenableWebAddress(const std::string& text) {
    if (!HasOnlyOpenUrlBytes(text, kFirstPrintableOpenUrlByte))
        return false;
    if (StartsWithOpenUrlPrefix(text, "http://"))
        return HasOpenUrlHost(text, std::strlen("http://"));
    if (StartsWithOpenUrlPrefix(text, "https://"))
        return HasOpenUrlHost(text, std::strlen("https://"));
    return StartsWithOpenUrlPrefix(text, "mailto:") && text.size() > std::strlen("mailto:");
}

// The path of a "file://" URL with an empty or "localhost" host, percent-decoded; false for a
// broken escape.
bool DecodeOpenUrlFilePath(const std::string& text, std::string& path) {
    std::size_t start = std::strlen("file://");
    if (StartsWithOpenUrlPrefix(text.substr(start), "localhost/"))
        start += std::strlen("localhost");
    path.clear();
    for (std::size_t i = start; i < text.size(); ++i) {
        if (text[i] != '%') {
            path.push_back(text[i]);
            continue;
        }
        // Both digits must lie within the text; a cut-off "%4" leaves -1 and fails. "%20" gives 2
        // * 16 + 0 = 32, a blank.
        const int high = i + 2 < text.size() ? CoreUtilities::HexDigitValue(text[i + 1]) : -1;
        const int low = high >= 0 ? CoreUtilities::HexDigitValue(text[i + 2]) : -1;
        if (low < 0)
            return false;
        path.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return true;
}

std::string RealOpenUrlPath(const char* path) {
    std::unique_ptr<char, decltype(&std::free)> real(realpath(path, nullptr), &std::free);
    return real != nullptr ? std::string(real.get()) : std::string();
}

// An existing regular file without execute permission inside the folder (both real paths).
bool IsOpenableDocument(const std::string& path, const char* documentFolder, std::string& realPath) {
    // The bytes are checked again here because decoding can bring in control characters, such as a
    // zero byte from "%00", that the escaped text did not show.
    if (documentFolder == nullptr || documentFolder[0] != '/' || path.empty() || path[0] != '/' ||
        !HasOnlyOpenUrlBytes(path, kFirstPathOpenUrlByte))
        return false;
    // Links and ".." are resolved before the folder comparison, so a path that merely starts with
    // the folder's name but leads elsewhere fails. A file that does not exist gives an empty path
    // and fails the size test.
    realPath = RealOpenUrlPath(path.c_str());
    std::string folder(documentFolder);
    // The closing slash makes the prefix end at a whole folder name: "/docs/" does not match
    // "/docs-old/a".
    if (folder.back() != '/')
        folder.push_back('/');
    if (realPath.size() <= folder.size() || realPath.compare(0, folder.size(), folder) != 0)
        return false;
    struct stat status {};
    if (stat(realPath.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    // One execute bit, whether for owner, group or others, is enough to refuse the file.
    return (status.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) == 0;
}

} // namespace

bool GetOpenUrlTarget(const char* text, const char* documentFolder, std::string& target) {
    target.clear();
    // The length is tested before the text is copied; a text of exactly the limit still passes.
    if (text == nullptr || std::strlen(text) > kMaxOpenUrlTextBytes)
        return false;
    const std::string candidate(text);
    if (IsOpenableWebAddress(candidate)) {
        target = candidate;
        return true;
    }
    if (!HasOnlyOpenUrlBytes(candidate, kFirstPathOpenUrlByte))
        return false;
    std::string path;
    if (StartsWithOpenUrlPrefix(candidate, "file://")) {
        if (!DecodeOpenUrlFilePath(candidate, path))
            return false;
    } else {
        path = candidate;
    }
    return IsOpenableDocument(path, documentFolder, target);
}

COpenUrlFunctionWrapperCommand::COpenUrlFunctionWrapperCommand(const char* documentFolder) {
    // A folder that cannot be resolved becomes an empty text, which IsOpenableDocument refuses, so
    // only web and mail addresses can then be opened.
    if (documentFolder != nullptr && documentFolder[0] != '\0')
        m_documentFolder.SetText(RealOpenUrlPath(documentFolder).c_str(), true);
}

void COpenUrlFunctionWrapperCommand::Execute() {
    if (m_text == nullptr)
        return;
    std::string target;
    // The shell gets the target, not the text as written: for a document, that is the resolved
    // path which was checked.
    if (GetOpenUrlTarget(m_text->GetValue(), m_documentFolder.GetText(), target))
        ShellExecuteA(nullptr, "open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

} // namespace Orvik::SkinEngine
