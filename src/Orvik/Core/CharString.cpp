// The framework's byte string.
#include "Orvik/Core/CharString.h"

#include "Orvik/Core/ClassicNumbers.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <memory>

namespace Orvik::Core {

namespace {

// What every empty string reads as: reading never looks into an unwritten buffer.
const char kEmptyText[1] = {'\0'};

// Texts coming from the string's own buffer are copied out first, since resizing may free them.
std::unique_ptr<char[]> CopyOf(const char* text, int length) {
    // The extra byte holds a NUL, so the copy is terminated even when the source span is not.
    auto copy = std::make_unique<char[]>(static_cast<std::size_t>(length) + 1);
    std::memcpy(copy.get(), text, static_cast<std::size_t>(length));
    copy[static_cast<std::size_t>(length)] = '\0';
    return copy;
}

int TextLength(const char* text) { return static_cast<int>(std::strlen(text)); }

} // namespace

// A null text is accepted and gives the empty string.
CCharString::CCharString(const char* text) { SetText(text, true); }

// Copying goes through the text pointer, so the length is measured up to the first NUL. The copy
// of an empty string has size 1, not 0.
CCharString::CCharString(const CCharString& other) { SetText(other.GetText(), true); }

CCharString& CCharString::operator=(const CCharString& other) {
    if (this != &other)
        SetText(other.GetText(), true);
    return *this;
}

// The text may be part of this very string, as in s = s.GetText() + 2, because CopyIn copies such
// a source out first.
CCharString& CCharString::operator=(const char* text) {
    AssignText(text);
    return *this;
}

// The whole capacity is tested, not just the used size. std::less and std::less_equal give a
// defined order even for pointers into unrelated blocks, which the plain operators do not.
bool CCharString::PointsIntoBuffer(const char* text) const {
    const char* begin = m_buffer.data;
    return begin != nullptr && std::less_equal<const char*>()(begin, text) &&
           std::less<const char*>()(text, begin + m_buffer.capacity);
}

void CCharString::CopyIn(const char* text, int length, bool shrink) {
    std::unique_ptr<char[]> own;
    // Resizing may free or overwrite the bytes that text points to, so the overlap test has to
    // come before SetSize.
    if (PointsIntoBuffer(text)) {
        own = CopyOf(text, length);
        text = own.get();
    }
    m_buffer.SetSize(length + 1, shrink);
    std::memcpy(m_buffer.data, text, static_cast<std::size_t>(length));
    m_buffer.data[length] = '\0';
}

// Null and "" both read as empty but leave different sizes: null sets size 0 and ignores the
// shrink argument, "" sets size 1 for its NUL.
void CCharString::SetText(const char* text, bool shrink) {
    if (text == nullptr) {
        m_buffer.SetSize(0, true);
        return;
    }
    CopyIn(text, TextLength(text), shrink);
}

void CCharString::AssignText(const char* text) { SetText(text, true); }

void CCharString::SetString(const CCharString& other, bool shrink) { SetText(other.GetText(), shrink); }

void CCharString::Clear(bool shrink) { m_buffer.SetSize(0, shrink); }

void CCharString::Reserve(int length, bool shrink) {
    const int oldLength = GetLength();
    m_buffer.SetSize(length + 1, shrink);
    // Only the size goes back, without shrinking, so the room stays. An empty string ends with
    // size 1 and perhaps an unwritten first byte, which is why sizes below 2 are read from
    // kEmptyText.
    m_buffer.SetSize(oldLength + 1, false);
}

char* CCharString::Detach() {
    char* buffer = m_buffer.data;
    // All three fields are reset together, so the vector no longer refers to the block that the
    // caller now owns.
    m_buffer.data = nullptr;
    m_buffer.size = 0;
    m_buffer.capacity = 0;
    return buffer;
}

void CCharString::Attach(char* buffer) {
    // Attaching the buffer already held only measures its text again; going on would delete the
    // block being adopted. "abc" gives size and capacity 4.
    if (buffer == m_buffer.data && buffer != nullptr) {
        m_buffer.size = m_buffer.capacity = TextLength(buffer) + 1;
        return;
    }
    delete[] m_buffer.data;
    m_buffer.data = buffer;
    m_buffer.size = m_buffer.capacity = buffer != nullptr ? TextLength(buffer) + 1 : 0;
}

char* CCharString::Duplicate() const {
    const int length = GetLength();
    char* copy = new char[static_cast<std::size_t>(length) + 1];
    // The NUL is copied along with the text. For an empty string that byte comes from kEmptyText,
    // so the result is a one-byte block.
    std::memcpy(copy, GetText(), static_cast<std::size_t>(length) + 1);
    return copy;
}

const char* CCharString::GetText() const { return HasText() ? m_buffer.data : kEmptyText; }

const char* CCharString::GetCharPointer(int index) const {
    // An index equal to the length is valid and points at the NUL.
    if (index < 0 || index > GetLength())
        return nullptr;
    return GetText() + index;
}

bool CCharString::EqualsText(const char* other) const {
    return std::strcmp(GetText(), other != nullptr ? other : kEmptyText) == 0;
}

bool CCharString::ToDouble(double& value) const {
    const char* text = GetText();
    char* end = nullptr;
    value = ParseDoubleClassic(text, &end);
    // The end pointer stays at the start when nothing was parsed, and value is then 0. Trailing
    // characters are ignored: "12 dB" gives 12 and true.
    return end != text;
}

int CCharString::CountOccurrences(const char* pattern) const {
    if (pattern == nullptr || *pattern == '\0' || !HasText())
        return 0;
    const std::size_t patternLength = std::strlen(pattern);
    int count = 0;
    // The search resumes behind each match, so matches do not overlap: "aa" occurs twice in
    // "aaaa". ReplaceAll steps the same way and relies on this count for its buffer size.
    for (const char* found = std::strstr(GetText(), pattern); found != nullptr;
         found = std::strstr(found + patternLength, pattern))
        ++count;
    return count;
}

int CCharString::FindText(const char* pattern, int start) const {
    if (pattern == nullptr || start < 0 || start >= GetLength())
        return -1;
    const char* found = std::strstr(GetText() + start, pattern);
    // The index counts from the beginning of the string, not from start: "b" in "abcabc" from 2
    // gives 4. An empty pattern matches at start itself.
    return found != nullptr ? static_cast<int>(found - GetText()) : -1;
}

int CCharString::FindCharFrom(char c, int start) const {
    if (start < 0)
        return -1;
    const char* text = GetText();
    // The range includes the terminating NUL, so searching for '\0' returns the length instead of
    // -1. Callers that look for a variable character must tell that result from a real match.
    for (int i = start, length = GetLength(); i <= length; ++i)
        if (text[i] == c)
            return i;
    return -1;
}

int CCharString::ReverseFindChar(char c) const {
    const char* text = GetText();
    for (int i = GetLength(); i >= 0; --i)
        if (text[i] == c)
            return i;
    return -1;
}

void CCharString::Append(const char* text, bool shrink) {
    if (text == nullptr || *text == '\0')
        return;
    AppendChars(text, TextLength(text), shrink);
}

// Appending a string to itself doubles it, since AppendChars copies out a source in its own
// buffer.
void CCharString::AppendString(const CCharString& other) { Append(other.GetText(), true); }

void CCharString::AppendChars(const char* text, int count, bool shrink) {
    if (text == nullptr || count <= 0)
        return;
    std::unique_ptr<char[]> own;
    if (PointsIntoBuffer(text)) {
        own = CopyOf(text, count);
        text = own.get();
    }
    const int length = GetLength();
    // Appending 3 characters to "ab" gives size 6: the new text starts at index 2, over the old
    // NUL, and the new NUL goes to index 5.
    m_buffer.SetSize(length + count + 1, shrink);
    std::memcpy(m_buffer.data + length, text, static_cast<std::size_t>(count));
    m_buffer.data[length + count] = '\0';
}

void CCharString::Truncate(int length, bool shrink) {
    length = std::max(length, 0);
    if (length >= GetLength())
        return;
    // The early return ensures that this index lies inside existing text, so an empty string
    // without a buffer is never written to.
    m_buffer.data[length] = '\0';
    m_buffer.SetSize(length + 1, shrink);
}

// Both ends are inclusive: 1 to 3 of "abcdef" gives "bcd". A last index past the end is clipped,
// an empty range empties this string, and source may be this string.
void CCharString::SetSubString(const CCharString& source, int first, int last) {
    const int sourceLength = source.GetLength();
    first = std::max(first, 0);
    last = std::min(last, sourceLength - 1);
    if (first >= sourceLength || last < first) {
        m_buffer.SetSize(0, true);
        return;
    }
    CopyIn(source.GetText() + first, last - first + 1, true);
}

void CCharString::SetLeft(const CCharString& source, int count) {
    count = std::min(count, source.GetLength());
    if (count <= 0) {
        m_buffer.SetSize(0, true);
        return;
    }
    CopyIn(source.GetText(), count, true);
}

void CCharString::MakeLower() {
    if (!HasText())
        return;
    // Only ASCII letters change, whatever the locale, so the bytes of multi-byte UTF-8 characters
    // stay intact.
    for (char* c = m_buffer.data; *c != '\0'; ++c)
        if (*c >= 'A' && *c <= 'Z')
            *c = static_cast<char>(*c - 'A' + 'a');
}

void CCharString::Insert(const char* text, int position) {
    const int length = GetLength();
    if (text == nullptr || position < 0 || position > length)
        return;
    // The tail is saved before the inserted text overwrites it. Inserting "XY" at 1 in "abcd"
    // saves "bcd", grows the size to 7 and writes the tail back at index 3 with its NUL.
    const CCharString tail(GetText() + position);
    const CCharString inserted(text); // the text may lie in our own buffer
    const int insertedLength = inserted.GetLength();
    m_buffer.SetSize(length + insertedLength + 1, false);
    std::memcpy(m_buffer.data + position, inserted.GetText(), static_cast<std::size_t>(insertedLength));
    std::memcpy(m_buffer.data + position + insertedLength, tail.GetText(),
                static_cast<std::size_t>(tail.GetLength()) + 1);
}

int CCharString::ReplaceAll(const char* pattern, const char* replacement) {
    const int occurrences = CountOccurrences(pattern);
    if (occurrences == 0)
        return 0;
    if (replacement == nullptr)
        replacement = kEmptyText;
    const int patternLength = TextLength(pattern);
    const int replacementLength = TextLength(replacement);
    // The product is computed in 64 bits so that many occurrences cannot overflow an int.
    // Replacing "--" by "+" in "a--b--c" gives 7 + 2 * (1 - 2) = 5.
    const long long newLength =
        static_cast<long long>(GetLength()) + static_cast<long long>(occurrences) * (replacementLength - patternLength);
    if (newLength == 0) {
        m_buffer.SetSize(0, true);
        return occurrences;
    }
    char* result = new char[static_cast<std::size_t>(newLength) + 1];
    char* out = result;
    const char* in = GetText();
    // Only the old text is searched, never the output, so a replacement that contains the pattern
    // is not replaced again.
    for (const char* found = std::strstr(in, pattern); found != nullptr; found = std::strstr(in, pattern)) {
        std::memcpy(out, in, static_cast<std::size_t>(found - in));
        out += found - in;
        std::memcpy(out, replacement, static_cast<std::size_t>(replacementLength));
        out += replacementLength;
        in = found + patternLength;
    }
    std::strcpy(out, in);
    // Attach frees the old buffer, so it must follow the last read of in, pattern and replacement,
    // which may all point there.
    Attach(result);
    return occurrences;
}

void CCharString::Format(const char* format, ...) {
    // The capacity limits the result, and Format does not grow it, so callers reserve room first.
    // With a capacity of 4, the number 12345 becomes "123".
    const int capacity = m_buffer.capacity;
    if (capacity == 0)
        return; // no room: the string stays empty
    // Formatted into a scratch copy first: an argument may point into this very buffer.
    constexpr int kStackScratch = 256; // covers the usual number formatting without a heap block
    char stackScratch[kStackScratch];
    std::unique_ptr<char[]> heapScratch;
    char* scratch = stackScratch;
    if (capacity > kStackScratch) {
        heapScratch = std::make_unique<char[]>(static_cast<std::size_t>(capacity));
        scratch = heapScratch.get();
    }
    std::va_list arguments;
    va_start(arguments, format);
    const int written = FormatClassicV(scratch, static_cast<std::size_t>(capacity), format, arguments);
    va_end(arguments);
    if (written < 0)
        scratch[0] = '\0';
    // The length is measured from the scratch text because written holds the untruncated length,
    // which can exceed the capacity.
    const int length = TextLength(scratch);
    std::memcpy(m_buffer.data, scratch, static_cast<std::size_t>(length) + 1);
    m_buffer.SetSize(length + 1, false);
}

// Strings of size 0 and size 1 are equal here, as both read as the empty text.
bool EqualsString(const CCharString& first, const CCharString& second) {
    return std::strcmp(first.GetText(), second.GetText()) == 0;
}

bool DiffersFromString(const CCharString& first, const CCharString& second) { return !EqualsString(first, second); }

bool LessThan(const CCharString& first, const CCharString& second) {
    // strcmp compares bytes as unsigned char, so 0xE9 sorts after 'z'.
    return std::strcmp(first.GetText(), second.GetText()) < 0;
}

// Source and target may be the same object.
void SetSubString(const CCharString& source, int first, int last, CCharString& target) {
    target.SetSubString(source, first, last);
}

} // namespace Orvik::Core
