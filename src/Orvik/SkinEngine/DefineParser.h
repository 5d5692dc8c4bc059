// Element definitions of the skin reader: DEFINE gives an existing element a new name with default
// attributes, UNDEFINE removes such a name. The parser dispatches an element of a defined name as
// an element of its base type, carrying the defaults it does not set itself.
#pragma once

#include "Orvik/Containers/NamedAttributes.h"
#include "Orvik/Core/MessageLog.h"
#include "Orvik/Serialization/DataStream.h"
#include "Orvik/SkinEngine/NamedItemsStream.h"

namespace Orvik::SkinEngine {

// Definitions by name (byte-wise, case-sensitive), each an owned attribute set holding
// "base_type" and the defaults. Texts and sets it returns belong to the definition and stay valid
// until that is replaced or removed. Definitions that build on one another form chains through
// their base types; Define refuses any definition whose chain would lead back to its own name, so
// the parser's dispatch along a chain always ends (a map read from a stream is not checked).
class CDefineParser : public virtual Serialization::ISerializable {
public:
    // The log is not owned and may be null: the checks then still apply, silently.
    explicit CDefineParser(Core::IMessageLog* log);
    CDefineParser(const CDefineParser&) = delete;
    CDefineParser& operator=(const CDefineParser&) = delete;
    ~CDefineParser() override;

    // A name already defined has its whole set replaced by the element's attributes, with a
    // warning; a new name goes through AddDefinition. Either is refused, with an error and
    // nothing changed, when the base-type chain comes back to the name.
    virtual void Define(const char* name, const Containers::IConstNamedAttributes& attributes);
    // Records a new definition: an error and nothing stored without "base_type", with a
    // "base_type" equal to the name, or with a chain that comes back to the name.
    virtual void AddDefinition(const char* name, const Containers::IConstNamedAttributes& attributes);

    // Completes an element of a defined name: every attribute of the definition that the element
    // lacks is set on it (the element's own values win, empty ones included; "base_type" too).
    // Returns the definition's base type, or null when the name has no definition (the element is
    // then unchanged) or the definition has no "base_type".
    const char* ApplyDefinition(const char* name, Containers::INamedAttributes& attributes) const;
    const Containers::IConstNamedAttributes* GetDefinition(const char* name) const;
    // The definition's "base_type", or null without definition or without that attribute.
    const char* GetDefinitionBaseType(const char* name) const;
    // Removes a definition; an unknown name does nothing, silently.
    void Undefine(const char* name);
    void ClearDefinitions();

    // "itemsCount", then each definition as the pair {"name", "value"} named "item" + index, the
    // value being the set ("count" and {name, value} pairs). False when an item write fails,
    // where writing stops.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Adds the stored definitions unchecked, without emptying the map; a name already defined
    // keeps its definition. Reading stops at the first item that fails, with the result false.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

private:
    // True when following base types from `baseType` reaches `name`. The walk stops at a name
    // without definition and takes at most as many steps as there are definitions, so a cycle
    // that does not pass through `name` (read from a stream) cannot hold it.
    bool LeadsBackTo(const char* name, const char* baseType) const;
    // Logs the error for a chain that comes back to `name`; true when it does.
    bool RefuseCycle(const char* name, const Containers::IConstNamedAttributes& attributes) const;
    void Log(int type, const char* name, const char* text) const;

    Core::IMessageLog* m_log;
    TNamedItems<Containers::CNamedAttributes> m_definitions;
};

} // namespace Orvik::SkinEngine
