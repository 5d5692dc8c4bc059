// Element definitions of the skin reader.
#include "Orvik/SkinEngine/DefineParser.h"

#include "Orvik/Containers/NamedAttributesWalk.h"
#include "Orvik/Serialization/SerializableNamedAttributes.h"

#include <cstddef>
#include <cstring>
#include <memory>

namespace Orvik::SkinEngine {

namespace {

// The key every walk along a chain follows; the set stored for a name keeps it beside the
// defaults.
constexpr const char* kBaseTypeName = "base_type";

} // namespace

CDefineParser::CDefineParser(Core::IMessageLog* log) : m_log(log) {}

CDefineParser::~CDefineParser() { ClearDefinitions(); }

// Dispatches on whether the name is known: a new one goes through AddDefinition with its stricter
// checks, a known one only through the cycle check. A redefinition without "base_type" is
// therefore stored, and ApplyDefinition then returns null for it.
void CDefineParser::Define(const char* name, const Containers::IConstNamedAttributes& attributes) {
    const auto found = m_definitions.find(Containers::KeyText(name));
    if (found == m_definitions.end()) {
        AddDefinition(name, attributes);
        return;
    }
    if (RefuseCycle(name, attributes))
        return;
    // Copied before the old set goes, since the attributes may be that very set.
    auto replacement = std::make_unique<Containers::CNamedAttributes>(attributes);
    // Destroys the old set, so texts and sets handed out for this name earlier are invalid from
    // here on.
    found->second = std::move(replacement);
    Log(Core::IMessageLog::kWarning, name,
        ": this element has already been defined. The new definition overrides the previous one.");
}

void CDefineParser::AddDefinition(const char* name, const Containers::IConstNamedAttributes& attributes) {
    const char* baseType = attributes.GetAttribute(kBaseTypeName);
    if (baseType == nullptr) {
        Log(Core::IMessageLog::kError, name,
            ": invalid definition, the mandatory 'base_type' attribute is not defined");
        return;
    }
    // RefuseCycle would also catch this at its first comparison; testing it here gives the direct
    // self-reference its own message.
    if (std::strcmp(baseType, Containers::KeyText(name)) == 0) {
        Log(Core::IMessageLog::kError, name, ": base_type cannot be the same as the defined element name.");
        return;
    }
    if (RefuseCycle(name, attributes))
        return;
    // try_emplace keeps an existing entry, so a direct call for a name already defined leaves the
    // old set in place, unlike Define.
    m_definitions.try_emplace(Core::CCharString(name), std::make_unique<Containers::CNamedAttributes>(attributes));
}

const char* CDefineParser::ApplyDefinition(const char* name, Containers::INamedAttributes& attributes) const {
    const Containers::IConstNamedAttributes* definition = GetDefinition(name);
    if (definition == nullptr)
        return nullptr;
    Containers::ForEachAttribute(*definition, [&attributes](const char* attribute, const char* value) {
        // Tests for presence, not content: with a default width of "10", an element that sets
        // width to "" keeps "".
        if (attributes.GetAttribute(attribute) == nullptr)
            attributes.SetAttribute(attribute, value);
    });
    // Taken from the definition, not from the completed element, whose own "base_type" may differ.
    return definition->GetAttribute(kBaseTypeName);
}

const Containers::IConstNamedAttributes* CDefineParser::GetDefinition(const char* name) const {
    const auto found = m_definitions.find(Containers::KeyText(name));
    return found != m_definitions.end() ? found->second.get() : nullptr;
}

const char* CDefineParser::GetDefinitionBaseType(const char* name) const {
    const Containers::IConstNamedAttributes* definition = GetDefinition(name);
    return definition != nullptr ? definition->GetAttribute(kBaseTypeName) : nullptr;
}

// Definitions built on the removed name stay; their chains now end at that name.
void CDefineParser::Undefine(const char* name) {
    const auto found = m_definitions.find(Containers::KeyText(name));
    if (found != m_definitions.end())
        m_definitions.erase(found);
}

void CDefineParser::ClearDefinitions() { m_definitions.clear(); }

bool CDefineParser::Serialize(Serialization::IWriteDataStream& stream) const {
    return SerializeNamedItems<Serialization::CSerializableNamedAttributes>(stream, m_definitions);
}

bool CDefineParser::DeSerialize(const Serialization::IReadDataStream& stream) {
    return DeSerializeNamedItems<Serialization::CSerializableNamedAttributes>(stream, m_definitions);
}

bool CDefineParser::LeadsBackTo(const char* name, const char* baseType) const {
    const char* current = baseType;
    for (std::size_t steps = 0; current != nullptr; ++steps) {
        // Compared before the lookup, so when a name is redefined the walk ends on reaching it and
        // its old definition plays no part.
        if (std::strcmp(current, Containers::KeyText(name)) == 0)
            return true;
        // A chain without a cycle visits each definition at most once and then one undefined name.
        // With a on b and b on button, defining button on a compares a, b and button at steps 0, 1
        // and 2, so the match at step 2 is found before this limit of 2 applies.
        if (steps == m_definitions.size())
            return false;
        current = GetDefinitionBaseType(current);
    }
    return false;
}

bool CDefineParser::RefuseCycle(const char* name, const Containers::IConstNamedAttributes& attributes) const {
    if (!LeadsBackTo(name, attributes.GetAttribute(kBaseTypeName)))
        return false;
    Log(Core::IMessageLog::kError, name, ": base_type makes a cycle of definitions; the definition is ignored.");
    return true;
}

// The text is joined directly to the name, which is why each message passed in starts with its own
// ": ".
void CDefineParser::Log(int type, const char* name, const char* text) const {
    if (m_log == nullptr)
        return;
    Core::CCharString message(name);
    message.Append(text, false);
    m_log->LogMessage(type, message.GetText(), 0);
}

} // namespace Orvik::SkinEngine
