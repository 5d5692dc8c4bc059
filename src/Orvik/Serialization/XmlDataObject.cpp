// The XML data object over TinyXML.
#include "Orvik/Serialization/XmlDataObject.h"

#include "Orvik/CoreUtilities/AtomicFile.h"
#include "Orvik/CoreUtilities/Base64.h"
#include "Orvik/CoreUtilities/FileContent.h"
#include "Orvik/CoreUtilities/Utf8Text.h"
#include "Orvik/Serialization/ValueText.h"
#include "Orvik/Serialization/XmlGuard.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

namespace Orvik::Serialization {

namespace {

// NULs kept after the text handed to the parser: the library steps over a multi-byte character
// by its lead byte's count even where the text ends, up to three bytes past its NUL.
constexpr std::size_t kParserPadding = 4;

// White space in texts is stored exactly as written, so the library must not condense it; the
// switch is process-wide and is thrown once, before the first document is built.
void KeepWhiteSpace() {
    // The initialiser of a local static runs once even when several threads get here together, so
    // later calls only check that it is done.
    static const bool switched = [] {
        TiXmlBase::SetCondenseWhiteSpace(false);
        return true;
    }();
    (void)switched;
}

// The length + 1 carries the closing NUL along. `text` must not be null, so callers put "" in its
// place; whoever receives the copy frees it with delete[].
char* DuplicateText(const char* text) {
    const std::size_t length = std::strlen(text);
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length + 1);
    return copy;
}

// CR LF and lone CR become LF, as the library's own file loading does.
std::string NormalizeLineEnds(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            result += '\n';
            // The LF of a CR LF pair is stepped over because its line end is already written:
            // "a\r\nb\rc" becomes "a\nb\nc".
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

// A name or text as the document holds it: UTF-8, any other byte read as Windows-1252. Text that
// already is UTF-8 (nearly all) is used in place.
class CUtf8Text {
public:
    // `m_text` points either at the caller's text, which must then outlive this object, or into
    // `m_converted`, so an instance is used where it is built and not copied. A null text stays
    // null.
    explicit CUtf8Text(const char* text) : m_text(text) {
        if (text != nullptr && !CoreUtilities::IsUtf8(text)) {
            m_converted = CoreUtilities::ToUtf8(text);
            m_text = m_converted.c_str();
        }
    }
    const char* Get() const { return m_text; }

private:
    const char* m_text;
    std::string m_converted;
};

} // namespace

// ---- CXmlBaseDataObject ------------------------------------------------------------------------

TiXmlElement* CXmlBaseDataObject::FindValue(const char* rawName) const {
    // Scans the direct children in order. The typed layout compares only the "name" attribute and
    // ignores the tag, so a value written as INTEGER is also found by ReadFloat. The attribute
    // layout compares tags as the element layout does, which is how its nested objects are found.
    if (m_element == nullptr || rawName == nullptr)
        return nullptr;
    const CUtf8Text utf8Name(rawName);
    const char* name = utf8Name.Get();
    for (TiXmlElement* child = m_element->FirstChildElement(); child != nullptr; child = child->NextSiblingElement()) {
        if (m_mode == kTypedLayout) {
            const char* childName = child->Attribute("name");
            if (childName != nullptr && std::strcmp(childName, name) == 0)
                return child;
        } else if (std::strcmp(child->Value(), name) == 0) {
            return child;
        }
    }
    return nullptr;
}

// The pointer returned belongs to the document and lasts only until that value is changed or
// removed. In the attribute layout only attributes are looked at, so a nested object's name gives
// null here although HasValue finds it.
const char* CXmlBaseDataObject::GetValueText(const char* name) const {
    if (m_element == nullptr || name == nullptr)
        return nullptr;
    if (m_mode == kAttributeLayout)
        return m_element->Attribute(CUtf8Text(name).Get());
    const TiXmlElement* found = FindValue(name);
    if (found == nullptr)
        return nullptr;
    // Only the first child counts: an element that starts with a comment or another element is
    // taken as having no text.
    const TiXmlNode* first = found->FirstChild();
    return first != nullptr && first->ToText() != nullptr ? first->Value() : nullptr;
}

bool CXmlBaseDataObject::HasValue(const char* name) const {
    if (m_element == nullptr || name == nullptr)
        return false;
    if (m_mode == kAttributeLayout && m_element->Attribute(CUtf8Text(name).Get()) != nullptr)
        return true;
    return FindValue(name) != nullptr;
}

// True means that the name can now be written, not that something was removed. Where several
// elements share the name, only the first goes.
bool CXmlBaseDataObject::RemoveValue(const char* name) {
    if (m_element == nullptr || name == nullptr)
        return false;
    if (m_mode == kAttributeLayout)
        m_element->RemoveAttribute(CUtf8Text(name).Get());
    // RemoveChild also deletes the element, so pointers to it or to its text end here.
    if (TiXmlElement* found = FindValue(name))
        m_element->RemoveChild(found);
    return true;
}

void CXmlBaseDataObject::RemoveAllValues() {
    if (m_element == nullptr)
        return;
    // Clear deletes the children but leaves the element's own attributes, hence the separate loop
    // for the attribute layout.
    m_element->Clear();
    if (m_mode == kAttributeLayout) {
        // The first attribute is fetched anew on each pass, since removing one destroys the object
        // that a running pointer would need.
        while (const TiXmlAttribute* attribute = m_element->FirstAttribute())
            m_element->RemoveAttribute(attribute->Name());
    }
}

// All scalar writes and WriteData end here. The old value is removed before the new text is read,
// so neither `rawName` nor `rawText` may point into the value being replaced. A null text is
// stored as the empty text.
bool CXmlBaseDataObject::WriteText(const char* rawName, const char* rawText, const char* typedTag) {
    if (m_element == nullptr || rawName == nullptr)
        return false;
    RemoveValue(rawName);
    // Stored as UTF-8 whatever bytes came, so that every document written reads back.
    const CUtf8Text utf8Name(rawName);
    const CUtf8Text utf8Text(rawText != nullptr ? rawText : "");
    const char* name = utf8Name.Get();
    const char* text = utf8Text.Get();
    if (m_mode == kAttributeLayout) {
        m_element->SetAttribute(name, text);
        return true;
    }
    // WriteInt("Gain", 5) gives <Gain>5</Gain> in the element layout, <INTEGER
    // name="Gain">5</INTEGER> in the typed one and, through the branch above, Gain="5" in the
    // attribute one.
    auto* child = new TiXmlElement(m_mode == kTypedLayout ? typedTag : name);
    if (m_mode == kTypedLayout)
        child->SetAttribute("name", name);
    // LinkEndChild hands the node over to its parent, so nothing made here is deleted here.
    child->LinkEndChild(new TiXmlText(text));
    m_element->LinkEndChild(child);
    return true;
}

bool CXmlBaseDataObject::WriteObject(const char* rawName, const ISerialize& object) {
    if (m_element == nullptr || rawName == nullptr)
        return false;
    // The former object goes before the new one is serialized. If Serialize then returns false,
    // the child stays in the document with whatever was written up to that point.
    RemoveValue(rawName);
    const CUtf8Text utf8Name(rawName);
    const char* name = utf8Name.Get();
    auto* child = new TiXmlElement(m_mode == kTypedLayout ? "OBJECT" : name);
    if (m_mode == kTypedLayout)
        child->SetAttribute("name", name);
    m_element->LinkEndChild(child);
    // The object writes its values through a temporary placed on the new child, in the same
    // layout, so objects inside objects repeat this step one level down.
    CXmlBaseDataObject nested(child, m_mode);
    return object.Serialize(nested);
}

bool CXmlBaseDataObject::WriteData(const char* name, const void* data, int size) {
    // Checked before WriteText is reached, so a refused call leaves the stored value as it was.
    // Null data with size 0 is accepted as an empty block.
    if (size < 0 || (data == nullptr && size > 0))
        return false;
    const std::unique_ptr<char[]> text(
        CoreUtilities::EncodeBase64(static_cast<const unsigned char*>(data), static_cast<unsigned>(size)));
    return WriteText(name, text.get(), "DATA");
}

bool CXmlBaseDataObject::WriteString(const char* name, const char* text) { return WriteText(name, text, "STRING"); }

bool CXmlBaseDataObject::WriteDouble(const char* name, double value) {
    // The temporary made by the formatter lives until the whole call ends, so its text stays valid
    // throughout WriteText.
    return WriteText(name, FormatDoubleText(value).GetText(), "DOUBLE");
}

bool CXmlBaseDataObject::WriteFloat(const char* name, float value) {
    return WriteText(name, FormatFloatText(value).GetText(), "FLOAT");
}

bool CXmlBaseDataObject::WriteInt(const char* name, int value) {
    return WriteText(name, FormatIntText(value).GetText(), "INTEGER");
}

bool CXmlBaseDataObject::WriteBool(const char* name, bool value) {
    return WriteText(name, FormatBoolText(value).GetText(), "BOOL");
}

bool CXmlBaseDataObject::ReadObject(const char* name, IDeSerialize& object) const {
    // Objects are elements in each layout, so the search goes straight to FindValue and an
    // attribute of that name is not considered.
    TiXmlElement* found = FindValue(name);
    if (found == nullptr)
        return false;
    CXmlBaseDataObject nested(found, m_mode);
    return object.DeSerialize(nested);
}

bool CXmlBaseDataObject::ReadData(const char* name, void*& data, int& size) const {
    // GetValueText gives null both for a missing value and for one without text; HasValue tells
    // them apart, so that only the missing one fails.
    return HasValue(name) && DecodeDataText(GetValueText(name), data, size);
}

bool CXmlBaseDataObject::ReadString(const char* name, char*& text) const {
    if (!HasValue(name))
        return false;
    // An element such as <Name></Name> has no text node after parsing, hence the null that becomes
    // "". `text` is assigned only on success and is then the caller's to delete[].
    const char* value = GetValueText(name);
    text = DuplicateText(value != nullptr ? value : "");
    return true;
}

bool CXmlBaseDataObject::ReadDouble(const char* name, double& value) const {
    // A missing value and one without text both reach ReadNumber as a null text.
    return ReadNumber(GetValueText(name), value, ParseDoubleText);
}

bool CXmlBaseDataObject::ReadFloat(const char* name, float& value) const {
    return ReadNumber(GetValueText(name), value, ParseFloatText);
}

bool CXmlBaseDataObject::ReadInt(const char* name, int& value) const {
    return ReadNumber(GetValueText(name), value, ParseIntText);
}

bool CXmlBaseDataObject::ReadBool(const char* name, bool& value) const {
    return ReadNumber(GetValueText(name), value, ParseBoolText);
}

// ---- CXmlDocHolder -----------------------------------------------------------------------------

CXmlDocHolder::CXmlDocHolder() {
    KeepWhiteSpace();
    m_document = std::make_unique<TiXmlDocument>();
}

// Defined here because the unique_ptr needs the complete TiXmlDocument to delete it, and the
// header only declares that class.
CXmlDocHolder::~CXmlDocHolder() = default;

// ---- CXmlDataObject ----------------------------------------------------------------------------

CXmlDataObject::CXmlDataObject(const char* rootName) : CXmlBaseDataObject(nullptr, kElementLayout) {
    // Linked before the root, since nodes are printed in the order they were linked. The document
    // owns both, and `m_element` merely points at the root.
    m_document->LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", ""));
    m_element = new TiXmlElement(rootName != nullptr ? rootName : "");
    m_document->LinkEndChild(m_element);
}

bool CXmlDataObject::ParseDocument(std::string_view text) {
    // Cleared first because replacing the document destroys the tree that `m_element` points into.
    m_element = nullptr;
    m_document = std::make_unique<TiXmlDocument>();
    // Legacy 8-bit text is read as Windows-1252; the library then sees UTF-8 only. Text that is
    // UTF-8 already is checked before it is copied, so a refused document costs one scan.
    std::string converted;
    std::string_view utf8 = text;
    // `converted` is declared outside this block because `utf8` may view it until the padded copy
    // is made.
    if (!CoreUtilities::IsUtf8(text)) {
        converted = CoreUtilities::ToUtf8(text);
        utf8 = converted;
    }
    if (!IsXmlTextSafeToParse(utf8.data(), utf8.size(), kMaximumXmlNesting, kMaximumXmlAttributes))
        return false;
    // The copy is needed because a string_view need not end in a NUL, while Parse reads up to one.
    std::string padded(utf8);
    padded.append(kParserPadding, '\0');
    m_document->Parse(padded.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    if (m_document->Error()) {
        // A failed parse can leave part of a tree behind; a fresh document drops it.
        m_document = std::make_unique<TiXmlDocument>();
        return false;
    }
    // Declarations and comments before the root are skipped; a text holding nothing but a comment
    // yields null and so false.
    m_element = m_document->FirstChildElement();
    return m_element != nullptr;
}

bool CXmlDataObject::LoadFile(const char* path, std::size_t maximumBytes) {
    // Emptied before reading, so that a file that cannot be read does not leave the former values
    // in place.
    m_element = nullptr;
    m_document = std::make_unique<TiXmlDocument>();
    std::string content;
    if (!CoreUtilities::ReadWholeFile(path, content, maximumBytes))
        return false;
    return ParseDocument(NormalizeLineEnds(content));
}

bool CXmlDataObject::LoadFromText(const char* data, int size) {
    m_element = nullptr;
    m_document = std::make_unique<TiXmlDocument>();
    if (data == nullptr || size <= 0)
        return false;
    // Line ends are passed on unconverted here, unlike in LoadFile.
    return ParseDocument(std::string_view(data, static_cast<std::size_t>(size)));
}

bool CXmlDataObject::SaveFile(const char* path) const {
    if (path == nullptr)
        return false;
    char* buffer = nullptr;
    std::size_t length = 0;
    std::FILE* memory = open_memstream(&buffer, &length);
    if (memory == nullptr)
        return false;
    // The library's file printer: the byte-order mark when the loaded file had one, then the
    // document with four blanks of indent per level.
    const bool printed = m_document->SaveFile(memory);
    // Closed even when printing failed, which releases the stream; `buffer` and `length` are final
    // only after this call.
    const bool closed = std::fclose(memory) == 0;
    // The memory stream allocates its buffer with malloc, so it is released with free and not
    // delete[].
    const std::unique_ptr<char, decltype(&std::free)> printedText(buffer, &std::free);
    if (!printed || !closed || buffer == nullptr)
        return false;
    return CoreUtilities::WriteTextFileAtomically(path, std::string_view(buffer, length));
}

bool CXmlDataObject::SaveToText(char*& text) const {
    std::ostringstream stream;
    // The stream operator prints without indentation or line breaks, unlike the file printer used
    // by SaveFile.
    stream << *m_document;
    if (!stream.good())
        return false;
    text = DuplicateText(stream.str().c_str());
    return true;
}

} // namespace Orvik::Serialization
