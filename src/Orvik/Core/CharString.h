// The framework's byte string: a NUL-terminated char vector used for every name, path, message
// and text value. Its size counts the NUL; a size below 2 reads as the empty text.
#pragma once

#include "Orvik/Core/DynamicVector.h"

namespace Orvik::Core {

class CCharString {
public:
    using Buffer = TDynamicVector<char, CExpGrowthStrategy, TMemoryCopier>;

    CCharString() = default;
    CCharString(const char* text); // NOLINT: implicit on purpose, texts convert freely
    CCharString(const CCharString& other);
    CCharString(CCharString&& other) noexcept = default;
    ~CCharString() = default;

    CCharString& operator=(const CCharString& other);
    CCharString& operator=(CCharString&& other) noexcept = default;
    CCharString& operator=(const char* text);

    // Construction, assignment and buffer ownership.
    void SetText(const char* text, bool shrink); // null empties the string and frees the buffer
    void AssignText(const char* text);           // SetText(text, true)
    void SetString(const CCharString& other, bool shrink);
    void Clear(bool shrink);
    void Reserve(int length, bool shrink); // room for at least `length` characters, text unchanged
    char* Detach();                        // the caller owns the buffer (array delete); may be null
    void Attach(char* buffer);             // adopts an array-new NUL-terminated buffer
    char* Duplicate() const;               // array-new copy with its NUL, never null

    // Reading.
    const char* GetText() const; // never null
    const char* GetTextConst() const { return GetText(); }
    int GetLength() const { return m_buffer.size > 0 ? m_buffer.size - 1 : 0; }
    const char* GetCharPointer(int index) const; // 0 <= index <= length, else null
    bool EqualsText(const char* other) const;    // null counts as the empty text
    bool DiffersFromText(const char* other) const { return !EqualsText(other); }
    bool ToDouble(double& value) const; // classic locale; true when a number was read
    int CountOccurrences(const char* pattern) const;
    int FindText(const char* pattern, int start) const;
    int FindCharFrom(char c, int start) const;
    int ReverseFindChar(char c) const;

    // Editing.
    void Append(const char* text, bool shrink);
    void AppendString(const CCharString& other);
    void AppendChars(const char* text, int count, bool shrink); // count <= 0 appends nothing
    void Truncate(int length, bool shrink);
    void SetSubString(const CCharString& source, int first, int last); // a negative first is 0
    void SetLeft(const CCharString& source, int count);
    void MakeLower();
    void Insert(const char* text, int position);
    int ReplaceAll(const char* pattern, const char* replacement);
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Path operations. '/' is the separator and what they write; '\' is read as a separator too,
    // so paths stored on Windows keep working (docs/porting.md, "Paths"). Those returning char*
    // return a new array-new buffer that the caller deletes.
    bool IsAbsolutePath() const;                   // starts with one separator, not two
    void AppendPathElement(const char* name);      // adds '/' first unless empty or ending in a separator
    char* GetFolder() const;                       // up to and including the last separator, else empty
    char* GetFileName() const;                     // after the last separator, else the whole text
    char* GetExtension() const;                    // from the last '.' of the whole text on, else empty
    char* GetFileTitle() const;                    // the file name up to its last '.'
    void InsertBeforeExtension(const char* text);  // before the last '.', nothing without one
    void NormalizePath();                          // '/' only, no repeated separator but a leading pair
    bool MakeRelativePath(const char* baseFolder); // false when not under the folder (case-sensitive)
    bool MakeAbsolutePath(const char* baseFolder); // false, and no change, for an absolute path

    // The underlying vector: its size counts the NUL.
    const Buffer& GetBuffer() const { return m_buffer; }

private:
    bool HasText() const { return m_buffer.size >= 2; }
    bool PointsIntoBuffer(const char* text) const;
    void CopyIn(const char* text, int length, bool shrink); // text need not be NUL-terminated

    Buffer m_buffer;
};

// The free forms of the comparisons: byte equality, and the unsigned byte order in which a proper
// prefix sorts first (the order of string-keyed sets and maps).
bool EqualsString(const CCharString& first, const CCharString& second);
bool DiffersFromString(const CCharString& first, const CCharString& second);
bool LessThan(const CCharString& first, const CCharString& second);
inline bool operator==(const CCharString& first, const CCharString& second) { return EqualsString(first, second); }
inline bool operator!=(const CCharString& first, const CCharString& second) { return DiffersFromString(first, second); }
inline bool operator<(const CCharString& first, const CCharString& second) { return LessThan(first, second); }

// Free form of CCharString::SetSubString, target last.
void SetSubString(const CCharString& source, int first, int last, CCharString& target);

} // namespace Orvik::Core
