// The path operations of the framework string. On Linux '/' is the separator; '\' is read as one
// too, so that paths written on Windows (in presets, skins, stored state) keep working.
#include "Orvik/Core/CharString.h"

#include <cstring>

namespace Orvik::Core {

namespace {

constexpr char kSeparator = '/';
constexpr char kWindowsSeparator = '\\';

bool IsSeparator(char c) { return c == kSeparator || c == kWindowsSeparator; }

int FindLastSeparator(const char* text, int length) {
    for (int i = length - 1; i >= 0; --i)
        if (IsSeparator(text[i]))
            return i;
    return -1;
}

int FindLastDot(const char* text, int length) {
    for (int i = length - 1; i >= 0; --i)
        if (text[i] == '.')
            return i;
    return -1;
}

// A new array-new copy of `count` characters of `text` with a NUL.
char* NewText(const char* text, int count) {
    char* copy = new char[static_cast<std::size_t>(count) + 1];
    std::memcpy(copy, text, static_cast<std::size_t>(count));
    copy[count] = '\0';
    return copy;
}

// The text with every '\' turned into '/'.
CCharString WithLinuxSeparators(const char* text) {
    CCharString converted(text);
    converted.ReplaceAll("\\", "/");
    return converted;
}

} // namespace

bool CCharString::IsAbsolutePath() const {
    // A leading pair is the network form of Windows, which names no place on Linux.
    const char* text = GetText();
    return IsSeparator(text[0]) && !IsSeparator(text[1]);
}

void CCharString::AppendPathElement(const char* name) {
    CCharString own;
    if (PointsIntoBuffer(name)) { // appending the separator may move our buffer
        own.SetText(name, true);
        name = own.GetText();
    }
    const int length = GetLength();
    if (length > 0 && !IsSeparator(GetText()[length - 1]))
        AppendChars(&kSeparator, 1, true);
    Append(name, true);
}

char* CCharString::GetFolder() const {
    const char* text = GetText();
    return NewText(text, FindLastSeparator(text, GetLength()) + 1);
}

char* CCharString::GetFileName() const {
    const char* text = GetText();
    const int start = FindLastSeparator(text, GetLength()) + 1;
    return NewText(text + start, GetLength() - start);
}

char* CCharString::GetExtension() const {
    // The whole text is searched, folders included, so a name without '.' in a folder with one
    // gives the folder's dot onwards.
    const char* text = GetText();
    const int dot = FindLastDot(text, GetLength());
    return dot >= 0 ? NewText(text + dot, GetLength() - dot) : NewText(text, 0);
}

char* CCharString::GetFileTitle() const {
    const char* text = GetText();
    const int start = FindLastSeparator(text, GetLength()) + 1;
    const int nameLength = GetLength() - start;
    const int dot = FindLastDot(text + start, nameLength);
    return NewText(text + start, dot >= 0 ? dot : nameLength);
}

void CCharString::InsertBeforeExtension(const char* text) {
    const int dot = FindLastDot(GetText(), GetLength());
    if (dot >= 0)
        Insert(text, dot);
}

void CCharString::NormalizePath() {
    const CCharString converted = WithLinuxSeparators(GetText());
    const char* text = converted.GetText();
    const int length = converted.GetLength();

    CCharString result;
    result.Reserve(length, true);
    int walk; // the separator that ends the leading part
    if (text[0] == kSeparator && text[1] == kSeparator) {
        result.AppendChars(text, 2, false);
        walk = 1;
    } else if (text[0] == kSeparator) {
        result.AppendChars(text, 1, false);
        walk = 0;
    } else {
        walk = converted.FindCharFrom(kSeparator, 0);
        if (walk < 0 || walk == length) { // no separator: the text is its own last element
            SetText(text, true);
            return;
        }
        result.AppendChars(text, walk + 1, false); // e.g. a drive letter and colon with their separator
    }
    for (;;) {
        const int next = converted.FindCharFrom(kSeparator, walk + 1);
        if (next < 0 || next == length) {
            result.AppendChars(text + walk + 1, length - walk - 1, false); // the last element
            break;
        }
        if (next > walk + 1) { // empty elements (repeated separators) are dropped
            result.AppendChars(text + walk + 1, next - walk - 1, false);
            result.AppendChars(&kSeparator, 1, false);
        }
        walk = next;
    }
    SetText(result.GetText(), true);
}

bool CCharString::MakeRelativePath(const char* baseFolder) {
    NormalizePath();
    CCharString base(baseFolder);
    base.AppendChars(&kSeparator, 1, true);
    base.NormalizePath();
    // Linux file names are case-sensitive: "/Data" and "/data" are different folders.
    const int baseLength = base.GetLength();
    if (GetLength() == 0 || std::strncmp(GetText(), base.GetText(), static_cast<std::size_t>(baseLength)) != 0)
        return false;
    SetText(GetText() + baseLength, true);
    return true;
}

bool CCharString::MakeAbsolutePath(const char* baseFolder) {
    if (IsAbsolutePath())
        return false;
    // The relative part is kept as written except for its separators: Linux does not read '\'
    // as one when the file is opened.
    const CCharString relative = WithLinuxSeparators(GetText());
    SetText(baseFolder, true);
    NormalizePath();
    AppendPathElement(relative.GetText());
    return true;
}

} // namespace Orvik::Core
