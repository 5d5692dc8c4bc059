// The preprocessor elements of the skin parser, which every reader gets: INCLUDE, INCLUDE_ONCE,
// DEFINE, UNDEFINE, TEMPLATE, VARIABLE, LOCAL_VARIABLE, REPEAT and SCRIPT; their row table and handlers.
#include "Orvik/SkinEngine/SkinParser.h"

#include "Orvik/Containers/NamedAttributesWalk.h"
#include "Orvik/Core/CharStringTokenizer.h"
#include "Orvik/Core/FloatToInt.h"
#include "Orvik/CoreUtilities/TextUtilities.h"
#include "Orvik/Math/FormulaBuilder.h"
#include "Orvik/SkinEngine/ParserLimits.h"
#include "Orvik/SkinEngine/SkinParserText.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace Orvik::SkinEngine {

using namespace ParserText;

namespace {

// A null value counts as nothing, name included, so the lookup of a variable that is not set can
// be passed straight in. Terminators are not counted.
long long VariableBytes(const char* name, const char* value) {
    return value != nullptr ? static_cast<long long>(std::strlen(name) + std::strlen(value)) : 0;
}

// The value of a constant formula, or false when the text does not build one.
bool EvaluateConstantFormula(const char* text, float& value) {
    const std::unique_ptr<Math::IConstant> constant(Math::CreateConstantFromFormula(text));
    if (constant == nullptr)
        return false;
    value = constant->GetValue();
    return true;
}

// Registered before every reader's own rows, and again whenever a reader clears the handlers.
constexpr TElementHandlerRow<CSkinParser> kPreprocessorRows[] = {
    {"INCLUDE", &CSkinParser::OnInclude, nullptr},
    {"INCLUDE_ONCE", &CSkinParser::OnIncludeOnce, nullptr},
    {"DEFINE", &CSkinParser::OnDefine, &CSkinParser::OnDefineEnd},
    {"UNDEFINE", &CSkinParser::OnUndefine, &CSkinParser::OnUndefineEnd},
    {kTemplateElementName, &CSkinParser::OnTemplate, &CSkinParser::OnTemplateEnd},
    {"VARIABLE", &CSkinParser::OnVariable, nullptr},
    {"LOCAL_VARIABLE", &CSkinParser::OnLocalVariable, nullptr},
    {kRepeatElementName, &CSkinParser::OnRepeat, &CSkinParser::OnRepeatEnd},
    {"SCRIPT", &CSkinParser::OnScript, nullptr},
};

} // namespace

void CSkinParser::RegisterPreprocessorHandlers() { RegisterElementRows(this, kPreprocessorRows); }

// ---- INCLUDE, INCLUDE_ONCE: the file, below the root file's folder, is read in place.

Core::CCharString CSkinParser::ResolveRootFile(const Containers::IConstNamedAttributes& attributes) const {
    const char* value = attributes.GetAttribute("file");
    if (value == nullptr)
        return Core::CCharString();
    Core::CCharString path(m_rootFilePath);
    path.AppendPathElement(value);
    path.NormalizePath();
    return path;
}

bool CSkinParser::OnInclude(const Containers::IConstNamedAttributes& attributes) {
    return ReadFile(ResolveRootFile(attributes).GetText());
}

// The path enters the set before the file is read, so a file that includes itself this way is
// skipped with success, and a failed read leaves its entry behind. Plain INCLUDE neither looks in
// the set nor adds to it: INCLUDE followed by INCLUDE_ONCE of one file calls ReadFile for both.
bool CSkinParser::OnIncludeOnce(const Containers::IConstNamedAttributes& attributes) {
    Core::CCharString path = ResolveRootFile(attributes);
    if (!m_includedOnce.insert(path).second)
        return true;
    return ReadFile(path.GetText());
}

// ---- DEFINE, UNDEFINE, TEMPLATE: modes of the dispatch for the children, which it applies.

bool CSkinParser::OnDefine(const Containers::IConstNamedAttributes& /*attributes*/) {
    m_inDefine = true;
    return true;
}

bool CSkinParser::OnDefineEnd() {
    m_inDefine = false;
    return true;
}

bool CSkinParser::OnUndefine(const Containers::IConstNamedAttributes& /*attributes*/) {
    m_inUndefine = true;
    return true;
}

bool CSkinParser::OnUndefineEnd() {
    m_inUndefine = false;
    return true;
}

bool CSkinParser::OnTemplate(const Containers::IConstNamedAttributes& attributes) {
    m_inTemplate = true;
    return m_templateRecorder.StartDefinition(attributes);
}

// The recorder finishes while the template mode is still on. Its result is kept aside so that the
// mode is cleared on failure too.
bool CSkinParser::OnTemplateEnd() {
    const bool result = m_templateRecorder.EndDefinition();
    m_inTemplate = false;
    return result;
}

// ---- VARIABLE, LOCAL_VARIABLE: texts substituted into the attributes of later elements.

bool CSkinParser::StoreVariable(const char* name, const char* value) {
    // The old entry leaves the sum before the new one joins it: replacing w = 100 by w = 20 turns
    // its 4 bytes into 3. A sum equal to the limit is accepted; above it neither the variable nor
    // the count changes, so the old value stays in force.
    const long long total =
        m_variableTextBytes - VariableBytes(name, m_variables.GetAttribute(name)) + VariableBytes(name, value);
    if (total > kMaximumVariableTextBytes)
        return false;
    m_variables.SetAttribute(name, value);
    m_variableTextBytes = total;
    return true;
}

void CSkinParser::RemoveVariable(const char* name) {
    // Must come before the removal, while the old value can still be looked up; otherwise the
    // count would keep the bytes of a variable that is gone.
    m_variableTextBytes -= VariableBytes(name, m_variables.GetAttribute(name));
    m_variables.RemoveAttribute(name);
}

bool CSkinParser::OnVariable(const Containers::IConstNamedAttributes& attributes) {
    const char* attributeId = attributes.GetAttribute("id");
    if (attributeId == nullptr || attributeId[0] == '\0') {
        Log(Core::IMessageLog::kError, "mandatory id for VARIABLE attribute empty or missing");
        return false;
    }
    const Core::CCharString id(attributeId);
    // The override attribute only silences the warning; the new value replaces the old one either
    // way, provided it evaluates and fits.
    if (m_variables.GetAttribute(id.GetText()) != nullptr && !IsAttributeEqual(attributes, "override", "true"))
        Log(Core::IMessageLog::kWarning,
            Concatenate({id.GetText(), " variable already in use. New definition will overwrite previous one."}));

    Core::CCharString value;
    // A formula wins over a value attribute, and a bad formula fails the element without falling
    // back to value. With neither attribute the variable is still stored, with empty text.
    if (const char* formula = attributes.GetAttribute("formula"); formula != nullptr) {
        float computed = 0.0f;
        if (!EvaluateConstantFormula(formula, computed)) {
            Log(Core::IMessageLog::kError, Concatenate({id.GetText(), ":'", formula, "' is an invalid formula."}));
            return false;
        }
        FormatNumber(computed, value);
    } else if (const char* text = attributes.GetAttribute("value"); text != nullptr) {
        value.AssignText(text);
    }
    if (!StoreVariable(id.GetText(), value.GetText())) {
        static_assert(kMaximumVariableTextBytes == 16LL * 1024 * 1024, "the message names the limit");
        LogOnce(
            kVariableTextLimit, Core::IMessageLog::kError,
            Concatenate({id.GetText(), ": too much variable text in this read (more than 16 MiB), variable not set."}));
        return false;
    }
    return true;
}

bool CSkinParser::OnLocalVariable(const Containers::IConstNamedAttributes& attributes) {
    const char* id = attributes.GetAttribute("id");
    // Asked before OnVariable runs, since afterwards a new variable could not be told from an old
    // one.
    const bool existed = id != nullptr && m_variables.GetAttribute(id) != nullptr;
    const Core::CCharString name(id != nullptr ? id : "");
    const bool result = OnVariable(attributes);
    // A variable that existed outlives the scope with its new value; one the element could not set
    // has nothing to remove.
    if (!existed && name.GetLength() > 0 && m_variables.GetAttribute(name.GetText()) != nullptr)
        m_localVariables.push_back(CLocalVariable{m_elementDepth - 1, name});
    return result;
}

// ---- REPEAT: the body is recorded, then replayed once per index.

bool CSkinParser::GetIntOrFormulaAttribute(const Containers::IConstNamedAttributes& attributes, const char* name,
                                           int& value) {
    const char* attribute = attributes.GetAttribute(name);
    const char* text = attribute != nullptr ? attribute : "";
    int parsed = 0;
    // ParseInt's result is used as the index of the first character it did not take, so a plain
    // number is accepted only when the whole text was used: 12 passes here, while 12+1 stops at
    // the plus sign and goes on to the formula.
    if (text[CoreUtilities::ParseInt(text, parsed)] == '\0') {
        value = parsed;
        return true;
    }
    // NaN, the infinities and values beyond int are no count or index: the formula is refused.
    float computed = 0.0f;
    // The upper bound itself is refused; the largest float below it is 2147483520, which fits an
    // int.
    if (EvaluateConstantFormula(text, computed) && computed > -2147483649.0f && computed < 2147483648.0f) {
        value = Core::SaturatingTruncateToInt(computed);
        return true;
    }
    char line[16];
    std::snprintf(line, sizeof line, "%d", GetLineNumber());
    Log(Core::IMessageLog::kError, Concatenate({"Line ", line, ":'", text, "' is an invalid formula."}));
    return false;
}

bool CSkinParser::OnRepeat(const Containers::IConstNamedAttributes& attributes) {
    int count = 0;
    int start = 0;
    // Both are read before either result is looked at, so each bad attribute gets its own message.
    // A failed one leaves 0 and the recording starts all the same; only the return value tells of
    // the failure. A count that is present must be readable even when index_list replaces it.
    const bool countRead = GetIntOrFormulaAttribute(attributes, "count", count);
    const bool startRead = GetIntOrFormulaAttribute(attributes, "start", start);
    const char* indexList = attributes.GetAttribute("index_list");
    if (indexList != nullptr && attributes.GetAttribute("count") != nullptr)
        Log(Core::IMessageLog::kWarning, "REPEAT: index_list attribute overrides count attribute");

    m_repeatState.count = count;
    m_repeatState.start = start;
    m_repeatState.indexList.AssignText(indexList != nullptr ? indexList : "");
    m_repeatState.recording = true;
    Containers::CNamedAttributes definition;
    definition.SetAttribute("id", kRepeatTemplateId);
    m_repeatRecorder.StartDefinition(definition);
    const char* indexName = attributes.GetAttribute("index_name");
    m_repeatState.indexName.AssignText(indexName != nullptr ? indexName : "index");
    return countRead && startRead;
}

bool CSkinParser::OnRepeatEnd() {
    m_repeatRecorder.EndDefinition();
    m_repeatState.recording = false;
    // Detaching moves the body out of the recorder into this function's ownership, so it has to
    // happen before ClearTemplates.
    const std::unique_ptr<IParsedTemplate> body(m_repeatRecorder.GetTemplates().DetachTemplate(kRepeatTemplateId));
    // The recorder and the state are free again for the REPEAT elements of the body.
    const CRepeatState state = m_repeatState;
    m_repeatRecorder.ClearTemplates();
    ResetRepeatState();
    if (body == nullptr)
        return true;

    // A count of zero or less replays nothing. With start 5 and count 3 the index values are 5, 6
    // and 7.
    if (state.indexList.GetLength() == 0) {
        // Wider than int: start + i of the last instance may lie beyond it.
        for (long long index = 0; index < state.count; ++index) {
            char value[24];
            std::snprintf(value, sizeof value, "%lld", static_cast<long long>(state.start) + index);
            ReplayRepeatInstance(*body, state.indexName.GetText(), value);
        }
        return true;
    }
    // Each token is passed on as text, in list order, and need not be a number; start and count
    // play no part. The list read here is the local copy, as the member was reset above.
    Core::CCharStringTokenizer tokens(&state.indexList);
    for (tokens.First(); !tokens.IsAtEnd(); tokens.Next())
        ReplayRepeatInstance(*body, state.indexName.GetText(), tokens.GetToken().GetText());
    return true;
}

// Runs the body once with the index as its single parameter. Nothing is returned, so an instance
// that could not be made does not keep the next ones from running.
void CSkinParser::ReplayRepeatInstance(IParsedTemplate& body, const char* indexName, const char* indexValue) {
    // Each instance counts towards the read's budget, also when the body is empty: that bounds a
    // huge count or index list.
    const Containers::CNamedAttributes noAttributes;
    CountDispatch(kRepeatElementName, noAttributes);
    Containers::CNamedAttributes parameters;
    parameters.SetAttribute(indexName, indexValue);
    {
        // The extra level ends with this block, after the instance is deleted, so
        // ReleaseLocalVariables runs with the depth back at the caller's level, once per instance
        // and before the next index starts.
        const CDepthRaise depth(m_elementDepth);
        const std::unique_ptr<IParsedTemplateInstance> instance(body.Instantiate(parameters, this));
        if (instance != nullptr)
            instance->Finish();
    }
    ReleaseLocalVariables();
}

// Makes each named parameter a variable for the length of the replay, then puts the earlier
// variables back. The same parameters also go to Instantiate.
void CSkinParser::ReplayWithParameters(IParsedTemplate& body, const Containers::IConstNamedAttributes& parameters) {
    struct SShadowedVariable {
        Core::CCharString name;
        // Keeps a variable that held empty text apart from one that was not set, which the restore
        // must remove and not set again.
        bool existed;
        Core::CCharString value;
    };
    std::vector<SShadowedVariable> shadowed;
    Containers::ForEachAttribute(parameters, [&](const char* name, const char* value) {
        if (name == nullptr)
            return;
        const char* previous = m_variables.GetAttribute(name);
        shadowed.push_back({Core::CCharString(name), previous != nullptr, Core::CCharString(previous)});
        StoreVariable(name, value != nullptr ? value : "");
    });
    {
        const std::unique_ptr<IParsedTemplateInstance> instance(body.Instantiate(parameters, this));
        if (instance != nullptr)
            instance->Finish();
    }
    // Undone from last to first because a name may come twice: with an outer value 1 and
    // parameters 2 and 3, the saved values are 1 and 2, and the reverse order ends on 1 where the
    // forward order would end on 2.
    for (auto variable = shadowed.rbegin(); variable != shadowed.rend(); ++variable) {
        RemoveVariable(variable->name.GetText());
        if (variable->existed)
            StoreVariable(variable->name.GetText(), variable->value.GetText());
    }
}

// ---- SCRIPT: no script host; the element is checked and skipped.

bool CSkinParser::OnScript(const Containers::IConstNamedAttributes& attributes) {
    if (attributes.GetAttribute("src") == nullptr) {
        Log(Core::IMessageLog::kError, "SCRIPT: missing mandatory src attribute.");
        return false;
    }
    // Still a success: only a missing src fails the element, and the value of src is not used.
    Log(Core::IMessageLog::kWarning, "SCRIPT: current engine does not supports scripts.");
    return true;
}

} // namespace Orvik::SkinEngine
