// The INI data object over SimpleIni.

// The library's header holds its template's member definitions behind this switch: this file
// compiles them once, for the one document type the framework uses (instantiated below).
#define SI_IMPLEMENTATION
#include "Orvik/Serialization/IniDataObject.h"

#include "Orvik/CoreUtilities/AtomicFile.h"
#include "Orvik/CoreUtilities/Base64.h"
#include "Orvik/CoreUtilities/FileContent.h"
#include "Orvik/CoreUtilities/XMLText.h"
#include "Orvik/Serialization/ValueText.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace Orvik::Serialization {

namespace {

// The deepest object nesting that reads follow; stored objects stay far below.
constexpr int kMaximumIniNesting = 256;
// How a blank at either end of a text is stored: the library trims blanks around values.
constexpr const char* kEscapedBlank = "&#x20;";

// Folds only A to Z and leaves other bytes alone, the same rule as SI_GenericNoCase, with which
// the document compares section names.
bool IsLetterNoCaseEqual(char first, char second) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(first) == lower(second);
}

// True when `name` equals `section` or begins with `section` + "/", ASCII letters in either case.
bool IsSectionOrNestedIn(const char* name, const char* section) {
    // With section "Root/A", the names "root/a" and "Root/A/B" match. "Root/AB" does not, because
    // the character after the prefix must be the end or a slash, and "Root" ends too early.
    std::size_t i = 0;
    for (; section[i] != '\0'; ++i) {
        if (name[i] == '\0' || !IsLetterNoCaseEqual(name[i], section[i]))
            return false;
    }
    return name[i] == '\0' || name[i] == '/';
}

// The stored form of a text: XML-escaped, with the blanks at either end escaped as well.
std::string EscapeText(const char* text) {
    const std::unique_ptr<char[]> escaped(CoreUtilities::EncodeXMLText(text));
    const std::string body = escaped != nullptr ? escaped.get() : "";
    // Only the outer blanks are replaced: two blanks, "a b" and one blank become "&#x20;&#x20;a
    // b&#x20;", with the inner blank kept.
    std::size_t first = 0;
    while (first < body.size() && body[first] == ' ')
        ++first;
    // A text of blanks alone, or an empty one, has to leave here: the backward scan below relies
    // on a non-blank character to stop it. The empty text yields an empty result.
    if (first == body.size()) {
        std::string blanks;
        for (std::size_t i = 0; i < body.size(); ++i)
            blanks += kEscapedBlank;
        return blanks;
    }
    std::size_t last = body.size();
    while (body[last - 1] == ' ')
        --last;
    std::string stored;
    for (std::size_t i = 0; i < first; ++i)
        stored += kEscapedBlank;
    stored.append(body, first, last - first);
    for (std::size_t i = last; i < body.size(); ++i)
        stored += kEscapedBlank;
    return stored;
}

// A new array-new copy of the stored text with its character references decoded.
char* UnescapeText(const char* stored) {
    char* decoded = CoreUtilities::DecodeXMLText(stored);
    // A failed decode becomes an empty text, so callers get a buffer they can free with delete[]
    // in either case.
    if (decoded == nullptr) {
        decoded = new char[1];
        decoded[0] = '\0';
    }
    return decoded;
}

} // namespace

// ---- CIniBaseDataObject ------------------------------------------------------------------------

CIniBaseDataObject::CIniBaseDataObject(const char* parentSection, const char* key, CIniDocument* ini)
    : m_key(key), m_parentSection(parentSection), m_ini(ini) {
    // A parent "Root" with key "Child" gives "Root/Child"; an empty parent gives just the key,
    // without a leading slash.
    m_section = m_parentSection;
    if (m_section.GetLength() > 0)
        m_section.Append("/", false);
    m_section.AppendString(m_key);
}

Core::CCharString CIniBaseDataObject::NestedSection(const char* name) const {
    Core::CCharString section(m_section);
    section.Append("/", false);
    section.Append(name, false);
    return section;
}

// The nested object is only a view: it shares the document pointer, so its writes land in the
// document at once, and the document must outlive it. The depth it carries is what ReadObject
// checks.
CIniBaseDataObject CIniBaseDataObject::Nested(const char* name) const {
    CIniBaseDataObject nested(m_section.GetText(), name, m_ini);
    nested.m_depth = m_depth + 1;
    return nested;
}

bool CIniBaseDataObject::HasKey(const char* name) const { return m_ini->KeyExists(m_section.GetText(), name); }

bool CIniBaseDataObject::HasValue(const char* name) const {
    if (name == nullptr)
        return false;
    return m_ini->SectionExists(NestedSection(name).GetText()) || HasKey(name);
}

bool CIniBaseDataObject::RemoveValue(const char* name) {
    if (name == nullptr)
        return false;
    if (HasKey(name)) {
        m_ini->Delete(m_section.GetText(), name);
        return true;
    }
    // A null key makes SimpleIni delete the section with all its keys. The result is true whether
    // or not there was such a section.
    m_ini->Delete(NestedSection(name).GetText(), nullptr);
    return true;
}

// To SimpleIni section names are flat and the slash is an ordinary character, so deleting one
// section leaves those nested under it. The tree has to be found by scanning all the names.
void CIniBaseDataObject::DeleteSectionTree(const char* section) {
    CIniDocument::TNamesDepend sections;
    m_ini->GetAllSections(sections);
    // The names belong to the document: copy them before deleting anything.
    std::vector<std::string> doomed;
    for (const auto& entry : sections) {
        if (IsSectionOrNestedIn(entry.pItem, section))
            doomed.emplace_back(entry.pItem);
    }
    for (const std::string& name : doomed)
        m_ini->Delete(name.c_str(), nullptr);
}

void CIniBaseDataObject::RemoveAllValues() {
    // This object's name may stand for a plain value in the parent section; then that key is all
    // that is deleted.
    if (m_ini->KeyExists(m_parentSection.GetText(), m_key.GetText())) {
        m_ini->Delete(m_parentSection.GetText(), m_key.GetText());
        return;
    }
    DeleteSectionTree(m_section.GetText());
}

bool CIniBaseDataObject::SetKey(const char* name, const char* storedText) {
    if (name == nullptr)
        return false;
    // SetValue replaces a key but would not touch an object stored under the same name, which
    // lives in a section of its own.
    RemoveValue(name);
    // SimpleIni reports an updated or inserted value with positive codes and errors with negative
    // ones.
    return m_ini->SetValue(m_section.GetText(), name, storedText) >= 0;
}

bool CIniBaseDataObject::WriteObject(const char* name, const ISerialize& object) {
    if (name == nullptr)
        return false;
    if (HasKey(name))
        m_ini->Delete(m_section.GetText(), name);
    // Clears the old object with its nested ones first; otherwise a value the new object does not
    // write would survive and be read back as part of it. If Serialize then fails, the old content
    // is gone and whatever was written so far stays in the document.
    DeleteSectionTree(NestedSection(name).GetText());
    CIniBaseDataObject nested = Nested(name);
    return object.Serialize(nested);
}

bool CIniBaseDataObject::WriteData(const char* name, const void* data, int size) {
    // Null data is accepted only with size 0. The sign is checked before the cast below, which
    // would turn -1 into a huge unsigned length.
    if (size < 0 || (data == nullptr && size > 0))
        return false;
    const std::unique_ptr<char[]> text(
        CoreUtilities::EncodeBase64(static_cast<const unsigned char*>(data), static_cast<unsigned>(size)));
    return SetKey(name, text.get());
}

bool CIniBaseDataObject::WriteString(const char* name, const char* text) {
    return SetKey(name, EscapeText(text).c_str());
}

// Numbers are stored through EscapeText, but the numeric reads parse the stored text without
// decoding it. That works only as long as the formatted text holds nothing EscapeText changes.
bool CIniBaseDataObject::WriteDouble(const char* name, double value) {
    return WriteString(name, FormatDoubleText(value).GetText());
}

bool CIniBaseDataObject::WriteFloat(const char* name, float value) {
    return WriteString(name, FormatFloatText(value).GetText());
}

bool CIniBaseDataObject::WriteInt(const char* name, int value) {
    return WriteString(name, FormatIntText(value).GetText());
}

bool CIniBaseDataObject::WriteBool(const char* name, bool value) {
    return WriteString(name, FormatBoolText(value).GetText());
}

bool CIniBaseDataObject::ReadObject(const char* name, IDeSerialize& object) const {
    // Each nested view is one level deeper than its parent. At the limit the object reads as
    // missing, which ends the recursion of an object type that contains itself.
    if (!HasValue(name) || m_depth >= kMaximumIniNesting)
        return false;
    const CIniBaseDataObject nested = Nested(name);
    return object.DeSerialize(nested);
}

// On success the caller owns `text` and frees it with delete[]; on false it is left untouched.
bool CIniBaseDataObject::ReadString(const char* name, char*& text) const {
    const char* stored = GetStoredText(name);
    if (stored == nullptr)
        return false;
    text = UnescapeText(stored);
    return true;
}

bool CIniBaseDataObject::ReadData(const char* name, void*& data, int& size) const {
    char* text = nullptr;
    if (!ReadString(name, text))
        return false;
    // Owns the intermediate text, so it is freed whether or not the decoding succeeds.
    const std::unique_ptr<char[]> owned(text);
    return DecodeDataText(text, data, size);
}

const char* CIniBaseDataObject::GetStoredText(const char* name) const {
    // The null default tells a missing key from one with an empty text. The pointer returned
    // belongs to the document: do not free it, or keep it across a change to the document.
    return name != nullptr ? m_ini->GetValue(m_section.GetText(), name, nullptr) : nullptr;
}

bool CIniBaseDataObject::ReadDouble(const char* name, double& value) const {
    return ReadNumber(GetStoredText(name), value, ParseDoubleText);
}

bool CIniBaseDataObject::ReadFloat(const char* name, float& value) const {
    return ReadNumber(GetStoredText(name), value, ParseFloatText);
}

bool CIniBaseDataObject::ReadInt(const char* name, int& value) const {
    return ReadNumber(GetStoredText(name), value, ParseIntText);
}

bool CIniBaseDataObject::ReadBool(const char* name, bool& value) const {
    return ReadNumber(GetStoredText(name), value, ParseBoolText);
}

// ---- CIniDataObject ----------------------------------------------------------------------------

CIniDataObject::CIniDataObject(const char* sectionName) : CIniBaseDataObject("", sectionName, &m_held) {
    // key=value with no blanks around the '='.
    m_held.SetSpaces(false);
}

bool CIniDataObject::LoadFile(const char* path) {
    // Runs before the file is read, so a failed read leaves this object empty rather than with its
    // old values. Only its own section tree is cleared; LoadData merges the new text into whatever
    // else the document holds.
    RemoveAllValues();
    std::string content;
    if (!CoreUtilities::ReadWholeFile(path, content))
        return false;
    // An empty file counts as a successful load of an object without values.
    if (content.empty())
        return true;
    return m_held.LoadData(content.data(), content.size()) >= 0;
}

bool CIniDataObject::Format(std::string& text) const {
    std::string plain;
    // The false leaves out the UTF-8 signature at the start of the text.
    if (m_held.Save(plain, false) < 0)
        return false;
    // The library puts two empty lines before each section after the first; the files of the
    // system have one.
    for (std::size_t at = plain.find("\n\n\n["); at != std::string::npos; at = plain.find("\n\n\n[", at + 2))
        plain.erase(at, 1);
    // Converted last, because the search above looks for bare "\n" line ends: "\n\n\n[" first
    // becomes "\n\n[" and only now "\r\n\r\n[".
    text = CoreUtilities::ToCrLfLineEnds(plain);
    return true;
}

// Takes over `file`: any non-null stream is closed here, also on failure, so the caller must not
// use it again. The text already has CRLF line ends, so on Windows the stream has to be open in
// binary mode, or each "\n" would gain a second "\r".
bool CIniDataObject::SaveFile(std::FILE* file) const {
    if (file == nullptr)
        return false;
    std::string text;
    bool ok = Format(text);
    ok = ok && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // The call stands before `&& ok` so that flushing and closing happen even after a failed
    // write. Their results count, since buffered output may fail only at this point.
    ok = std::fflush(file) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    return ok;
}

bool CIniDataObject::SaveFile(const char* path) const {
    std::string text;
    // Formatting comes first, so if it fails the file at `path` is not touched.
    return Format(text) && CoreUtilities::WriteFileAtomically(path, text.data(), text.size());
}

} // namespace Orvik::Serialization

// Stands outside the namespace because the template belongs to the global one, and an explicit
// instantiation must appear in a namespace that encloses its template.
template class CSimpleIniTempl<char, SI_GenericNoCase<char>, SI_ConvertA<char>>;
