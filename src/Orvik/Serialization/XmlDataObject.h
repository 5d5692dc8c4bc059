// The XML data object: the framework's persistent store, whose named values live in an XML
// document held in memory (presets, global settings, the host's saved state).
#pragma once

#include "Orvik/Serialization/DataStream.h"

#include <cstddef>
#include <memory>
#include <string_view>

class TiXmlDocument;
class TiXmlElement;

namespace Orvik::Serialization {

// The named values at one position of a document: a current element and a layout. It owns
// nothing; temporaries of it serve nested objects. Every operation needs a current element:
// without one, writes and reads return false and RemoveAllValues does nothing.
class CXmlBaseDataObject : public virtual IReadWriteDataStream {
public:
    // How values are laid out under the current element.
    enum ELayout {
        // A value N is a child element N holding the value's text; an object is a child element N.
        kElementLayout = 0,
        // A value N is a child element named after its kind ("BOOL", "INTEGER", "FLOAT", "DOUBLE",
        // "STRING", "DATA", "OBJECT") with the attribute name = N.
        kTypedLayout = 1,
        // A value N is the attribute N of the current element; an object is a child element N.
        kAttributeLayout = 2,
    };

    CXmlBaseDataObject(TiXmlElement* element, int mode) : m_element(element), m_mode(mode) {}

    virtual bool HasValue(const char* name) const;
    // Removes the value (in the attribute layout, the attribute and the element of that name).
    virtual bool RemoveValue(const char* name);
    virtual void RemoveAllValues();

    // Reads. A value found twice is read from its first occurrence. A number text that does not
    // parse still counts as found: true, and the variable keeps its value.
    bool ReadObject(const char* name, IDeSerialize& object) const override;
    // A value without text gives no bytes (data null, size 0) and true; text that is not Base64
    // gives false with data and size unchanged.
    bool ReadData(const char* name, void*& data, int& size) const override;
    // A value without text gives the empty text.
    bool ReadString(const char* name, char*& text) const override;
    bool ReadDouble(const char* name, double& value) const override;
    bool ReadFloat(const char* name, float& value) const override;
    bool ReadInt(const char* name, int& value) const override;
    bool ReadBool(const char* name, bool& value) const override;

    // Writes replace the value of that name and append the new one after the other values. Names
    // and texts are stored as UTF-8, any byte that does not form UTF-8 as the UTF-8 form of its
    // Windows-1252 character, so that every document saved loads back; reads and the other
    // operations look names up the same way.
    bool WriteObject(const char* name, const ISerialize& object) override;
    bool WriteData(const char* name, const void* data, int size) override;
    bool WriteString(const char* name, const char* text) override;
    bool WriteDouble(const char* name, double value) override;
    bool WriteFloat(const char* name, float value) override;
    bool WriteInt(const char* name, int value) override;
    bool WriteBool(const char* name, bool value) override;

protected:
    // The first child element holding the value `name`, or null.
    TiXmlElement* FindValue(const char* name) const;
    // The text of the value `name`, or null when it has none.
    const char* GetValueText(const char* name) const;
    // Appends the value in the layout; `typedTag` names its element in the typed layout.
    bool WriteText(const char* name, const char* text, const char* typedTag);

    TiXmlElement* m_element;
    int m_mode;
};

// The largest file LoadFile reads unless told otherwise: presets and settings hold kilobytes, and
// a parsed document takes many times its file's size in memory.
constexpr std::size_t kMaximumXmlFileBytes = 16u << 20;

// Owns the document.
class CXmlDocHolder {
public:
    CXmlDocHolder();
    ~CXmlDocHolder();
    CXmlDocHolder(const CXmlDocHolder&) = delete;
    CXmlDocHolder& operator=(const CXmlDocHolder&) = delete;

protected:
    std::unique_ptr<TiXmlDocument> m_document;
};

// A document of its own, positioned on its root element, in the element layout.
class CXmlDataObject : public CXmlDocHolder, public CXmlBaseDataObject {
public:
    // The declaration (version "1.0", encoding "utf-8") and an empty root element `rootName`.
    explicit CXmlDataObject(const char* rootName);

    // Replaces the document by the file's; the current element becomes its first element,
    // whatever its tag. False, with an empty document and no current element, when the file
    // cannot be read, holds more than `maximumBytes` (refused before it is read), is nested too
    // deeply or has too many attributes on an element (see XmlGuard.h), does not parse or holds no
    // element. Bytes that do not form UTF-8 are read as Windows-1252 (see Utf8Text.h).
    bool LoadFile(const char* path, std::size_t maximumBytes = kMaximumXmlFileBytes);
    // Writes the document, four blanks of indent per level and CR LF line ends, with a UTF-8
    // byte-order mark only when the loaded file had one. The file is replaced atomically: false,
    // with the old file untouched, when anything fails.
    bool SaveFile(const char* path) const;
    // The document on one line, as an array-new text that the caller deletes.
    bool SaveToText(char*& text) const;
    // Replaces the document by the one in the `size` bytes of `data`; as LoadFile.
    bool LoadFromText(const char* data, int size);

private:
    // Parses the text (newlines already as the library expects them) into a fresh document.
    bool ParseDocument(std::string_view text);
};

} // namespace Orvik::Serialization
