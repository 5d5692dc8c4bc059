// The "$" substitution of the skin language.
#include "Orvik/SkinEngine/VariableSubstitution.h"

#include "Orvik/Containers/NamedAttributesWalk.h"
#include "Orvik/SkinEngine/ParserLimits.h"

#include <cstring>
#include <utility>

namespace Orvik::SkinEngine {

namespace {

constexpr char kReferenceMark = '$';

// True when `length` more bytes still fit into a text that already holds `used` bytes; the bound
// is taken once per substitution, when the first reference is replaced (most texts have none).
bool FitsInSubstitution(int& bound, int used, std::size_t length) {
    if (bound < 0)
        bound = GetReadBudgets().substitutedTextBytes;
    return used <= bound && length <= static_cast<std::size_t>(bound - used);
}

} // namespace

ESubstitution SubstituteVariables(const Containers::IConstNamedAttributes& variables, Core::CCharString& text) {
    const char* source = text.GetText();
    Core::CCharString output;
    Core::CCharString name;
    int copyPosition = 0;
    bool replaced = false;
    int bound = -1;
    int opener = text.FindCharFrom(kReferenceMark, 0);
    while (opener >= 0) {
        const int closer = text.FindCharFrom(kReferenceMark, opener + 1);
        if (closer < 0)
            break;
        name.Clear(false);
        name.AppendChars(source + opener + 1, closer - opener - 1, false);
        const char* value = variables.GetAttribute(name.GetText());
        if (value == nullptr) {
            opener = closer;
            continue;
        }
        const std::size_t valueLength = std::strlen(value);
        if (!FitsInSubstitution(bound, output.GetLength(),
                                static_cast<std::size_t>(opener - copyPosition) + valueLength))
            return ESubstitution::kTooLong;
        output.AppendChars(source + copyPosition, opener - copyPosition, false);
        output.AppendChars(value, static_cast<int>(valueLength), false);
        replaced = true;
        copyPosition = closer + 1;
        opener = text.FindCharFrom(kReferenceMark, copyPosition);
    }
    if (!replaced)
        return ESubstitution::kUnchanged;
    const int tailLength = text.GetLength() - copyPosition;
    if (!FitsInSubstitution(bound, output.GetLength(), static_cast<std::size_t>(tailLength)))
        return ESubstitution::kTooLong;
    output.AppendChars(source + copyPosition, tailLength, false);
    text = std::move(output);
    return ESubstitution::kReplaced;
}

bool ReplaceVariables(const Containers::IConstNamedAttributes& variables, Core::CCharString& text) {
    return SubstituteVariables(variables, text) == ESubstitution::kReplaced;
}

bool ReplaceAttributeVariables(const Containers::IConstNamedAttributes& variables,
                               Containers::INamedAttributes& attributes,
                               std::vector<Core::CCharString>* oversizedNames) {
    // The changes are collected first: the set must not change while it is walked, and the
    // variables may be the very set being substituted.
    std::vector<std::pair<Core::CCharString, Core::CCharString>> changes;
    Containers::ForEachAttribute(attributes, [&](const char* name, const char* value) {
        if (value == nullptr || std::strchr(value, kReferenceMark) == nullptr)
            return; // no reference: most values, which need no copy
        Core::CCharString text(value);
        switch (SubstituteVariables(variables, text)) {
        case ESubstitution::kReplaced:
            changes.emplace_back(name, std::move(text));
            break;
        case ESubstitution::kTooLong:
            if (oversizedNames != nullptr)
                oversizedNames->emplace_back(name);
            break;
        case ESubstitution::kUnchanged:
            break;
        }
    });
    for (const auto& [name, value] : changes)
        attributes.SetAttribute(name.GetText(), value.GetText());
    return !changes.empty();
}

} // namespace Orvik::SkinEngine
