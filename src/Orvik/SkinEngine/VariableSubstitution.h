// The "$" substitution of the skin language: references "$name$" in attribute values replaced by
// the values of preprocessor variables, or of a template instance's parameters during a replay.
#pragma once

#include "Orvik/Containers/NamedAttributes.h"
#include "Orvik/Core/CharString.h"

#include <vector>

namespace Orvik::SkinEngine {

// What one substitution did to its text.
enum class ESubstitution {
    kUnchanged, // no reference named a variable; the text is as it was
    kReplaced,  // at least one reference was replaced
    kTooLong,   // the result would exceed the substitution budget (GetReadBudgets); the text is as it was
};

// A reference is a '$', a name of any characters (possibly none, which names the variable ""), and
// the next '$'. A reference whose name is a variable is replaced by the value, inserted as it is
// (never expanded again); the scan goes on behind its closing '$', which never opens another
// reference. When the name is not a variable nothing is copied and its closing '$' becomes the
// next opener, so a lone '$' does not hide a later reference. Names compare case-sensitively.
ESubstitution SubstituteVariables(const Containers::IConstNamedAttributes& variables, Core::CCharString& text);

// SubstituteVariables, true only when something was replaced.
bool ReplaceVariables(const Containers::IConstNamedAttributes& variables, Core::CCharString& text);

// Substitutes every attribute value and stores each changed value back under its name; names are
// never changed. True when any value changed. The names of values left unsubstituted because the
// result would be too long are appended to `oversizedNames` when it is given, so the caller can
// report them.
bool ReplaceAttributeVariables(const Containers::IConstNamedAttributes& variables,
                               Containers::INamedAttributes& attributes,
                               std::vector<Core::CCharString>* oversizedNames = nullptr);

} // namespace Orvik::SkinEngine
