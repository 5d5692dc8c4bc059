// The INI data object: named values in an INI document held in memory by SimpleIni. Every object
// is one section; a nested object is the section named by its parent's section, "/" and its name.
// Section and key names are compared without regard to the case of ASCII letters.
#pragma once

#include "Orvik/Core/CharString.h"
#include "Orvik/Serialization/DataStream.h"
#include "Orvik/Serialization/Holder.h"

#include <SimpleIni.h>

#include <cstdio>

namespace Orvik::Serialization {

// The INI document: 8-bit texts, names ordered and compared case-insensitively (ASCII).
using CIniDocument = CSimpleIniTempl<char, SI_GenericNoCase<char>, SI_ConvertA<char>>;

// The values of one object (one section) in a document that it does not own.
class CIniBaseDataObject : public virtual IReadWriteDataStream {
public:
    // The section is parentSection + "/" + key, or key alone when parentSection is empty.
    CIniBaseDataObject(const char* parentSection, const char* key, CIniDocument* ini);

    // True when the section of the nested object `name` exists or the section has the key `name`.
    virtual bool HasValue(const char* name) const;
    // Deletes the key `name`; when there is none, the section of the nested object `name` (the
    // sections nested in it stay).
    virtual bool RemoveValue(const char* name);
    // Deletes this object: its key in the parent's section if it is a plain value there; else its
    // section and every section nested in it.
    virtual void RemoveAllValues();

    // A missing key gives false and leaves the output unchanged. A number text that does not parse
    // still counts as found: true, and the variable keeps its value.
    bool ReadObject(const char* name, IDeSerialize& object) const override;
    // An empty value gives no bytes (data null, size 0) and true; a value that is not Base64 gives
    // false with data and size unchanged.
    bool ReadData(const char* name, void*& data, int& size) const override;
    bool ReadString(const char* name, char*& text) const override;
    bool ReadDouble(const char* name, double& value) const override;
    bool ReadFloat(const char* name, float& value) const override;
    bool ReadInt(const char* name, int& value) const override;
    bool ReadBool(const char* name, bool& value) const override;

    // Deletes whatever the object `name` held before (its key, its section and every section
    // nested in it), so nothing stale of an earlier write is read back as current.
    bool WriteObject(const char* name, const ISerialize& object) override;
    bool WriteData(const char* name, const void* data, int size) override;
    // Stored XML-escaped, so line breaks and other control characters stay on one line; leading
    // and trailing blanks are escaped too, since the library trims them from values it reads.
    bool WriteString(const char* name, const char* text) override;
    bool WriteDouble(const char* name, double value) override;
    bool WriteFloat(const char* name, float value) override;
    bool WriteInt(const char* name, int value) override;
    bool WriteBool(const char* name, bool value) override;

    const char* GetSection() const { return m_section.GetText(); }

protected:
    // The nested store of the value `name`, one level deeper.
    CIniBaseDataObject Nested(const char* name) const;
    Core::CCharString NestedSection(const char* name) const;
    bool HasKey(const char* name) const;
    // The key's value as stored (no character references decoded), or null.
    const char* GetStoredText(const char* name) const;
    // Sets the key to the already stored form of a value.
    bool SetKey(const char* name, const char* storedText);
    // Deletes the section `section` and every section whose name begins with `section` + "/".
    void DeleteSectionTree(const char* section);

    Core::CCharString m_key;
    Core::CCharString m_parentSection;
    Core::CCharString m_section;
    CIniDocument* m_ini;
    // How far below the top object this one lies: reads refuse to go deeper than a fixed limit,
    // so section names crafted into a long chain cannot drive the recursion of object readers.
    int m_depth = 0;
};

// A document of its own and the store of its top object.
class CIniDataObject : public THolder<CIniDocument>, public CIniBaseDataObject {
public:
    // The top object's values live in the section `sectionName`.
    explicit CIniDataObject(const char* sectionName);

    // Removes the top object's values, then adds what the file holds to the document. False when
    // the file cannot be opened or read, or the library reports an error.
    bool LoadFile(const char* path);
    // Writes the whole document into the open file with CR LF line ends, then closes the file.
    // False when a write, the flush or the close failed.
    bool SaveFile(std::FILE* file) const;
    // Replaces the file atomically: false, with the old file untouched, when anything fails.
    bool SaveFile(const char* path) const;

private:
    // The document's text with CR LF line ends; false when the library reported an error.
    bool Format(std::string& text) const;
};

} // namespace Orvik::Serialization
