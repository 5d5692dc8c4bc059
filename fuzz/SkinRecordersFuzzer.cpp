// Fuzz target of the skin reader's stored recordings: any text loaded as an XML document and read,
// in the layout its first byte picks, as a map of recorded templates and as a set of element
// definitions; what was read is replayed, written and read again. The same text is substituted
// with variables that double it, which must never build a text beyond the bound.
#include "FuzzReadBudgets.h"
#include "FuzzSupport.h"

#include "Orvik/CoreUtilities/MemMessageLog.h"
#include "Orvik/Serialization/MemDataObject.h"
#include "Orvik/Serialization/XmlDataObject.h"
#include "Orvik/SkinEngine/DefineParser.h"
#include "Orvik/SkinEngine/ParserLimits.h"
#include "Orvik/SkinEngine/TemplateParser.h"
#include "Orvik/SkinEngine/VariableSubstitution.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

using namespace Orvik;

class CFuzzRecordingsXml : public Serialization::CXmlDataObject {
public:
    CFuzzRecordingsXml() : CXmlDataObject("Root") {}
    CXmlBaseDataObject Layout(int mode) const { return CXmlBaseDataObject(m_element, mode); }
};

// Counts the elements replayed into it and checks that they nest.
class CCountingSink : public SkinEngine::IParserElementHandler {
public:
    bool BeginElement(const char*, const Containers::IConstNamedAttributes&) override {
        ++m_open;
        return true;
    }
    bool EndElement(const char*) override {
        OrvikFuzz::Check(--m_open >= 0, "a replay ends only what it began");
        return true;
    }
    int Open() const { return m_open; }

private:
    int m_open = 0;
};

// The names the stored items are most likely to have, from the seeds.
constexpr const char* kFuzzNames[] = {"T", "U", "A", "B", "", "G"};

void ReplayTemplates(SkinEngine::CTemplateParser& recorder) {
    Containers::CNamedAttributes parameters;
    parameters.SetAttribute("v", "$v$$v$");
    for (const char* name : kFuzzNames) {
        SkinEngine::IParsedTemplate* found = recorder.GetTemplates().FindTemplate(name);
        if (found == nullptr)
            continue;
        CCountingSink sink;
        std::unique_ptr<SkinEngine::IParsedTemplateInstance> instance(found->Instantiate(parameters, &sink));
        OrvikFuzz::Check(instance == nullptr && sink.Open() == 0, "a stored template has no placeholder");
    }
}

void ApplyDefinitions(const SkinEngine::CDefineParser& definitions) {
    for (const char* name : kFuzzNames) {
        Containers::CNamedAttributes element;
        // A stored set is not checked for cycles: follow a chain a bounded number of steps.
        const char* next = name;
        for (int step = 0; step < 16 && next != nullptr; ++step)
            next = definitions.ApplyDefinition(next, element);
    }
}

} // namespace

// Once per process: the lowered read budgets.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    OrvikFuzz::LowerSkinReadBudgets();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kMaximumInput = 1 << 16;
    if (size < 1 || size > kMaximumInput)
        return 0;
    const int mode = data[0] % 3;
    const char* text = reinterpret_cast<const char*>(data + 1);
    CFuzzRecordingsXml store;
    store.LoadFromText(text, static_cast<int>(size - 1));
    const Serialization::CXmlBaseDataObject layout = store.Layout(mode);

    CoreUtilities::CMemMessageLog log;
    SkinEngine::CTemplateParser recorder("TEMPLATE", "TEMPLATE_INNER_CONTENT", &log);
    recorder.GetTemplates().DeSerialize(layout);
    ReplayTemplates(recorder);
    Serialization::CMemDataObject copy;
    recorder.GetTemplates().Serialize(copy);
    SkinEngine::CTemplateParser again("TEMPLATE", "TEMPLATE_INNER_CONTENT", &log);
    OrvikFuzz::Check(again.GetTemplates().DeSerialize(copy), "written templates read back");

    SkinEngine::CDefineParser definitions(&log);
    definitions.DeSerialize(layout);
    ApplyDefinitions(definitions);
    // A new definition's cycle check must end even when the stored chains loop.
    Containers::CNamedAttributes ontoStored;
    ontoStored.SetAttribute("base_type", "B");
    definitions.Define("A", ontoStored);
    definitions.Define("Z", ontoStored);
    Serialization::CMemDataObject definitionsCopy;
    definitions.Serialize(definitionsCopy);
    SkinEngine::CDefineParser definitionsAgain(&log);
    OrvikFuzz::Check(definitionsAgain.DeSerialize(definitionsCopy), "written definitions read back");

    Containers::CNamedAttributes variables;
    variables.SetAttribute("v", std::string(text, size - 1).c_str());
    variables.SetAttribute("", "$$");
    Core::CCharString substituted(std::string(text, size - 1).c_str());
    for (int round = 0; round < 24; ++round) {
        const Core::CCharString before = substituted;
        const SkinEngine::ESubstitution result = SkinEngine::SubstituteVariables(variables, substituted);
        OrvikFuzz::Check(substituted.GetLength() <= SkinEngine::GetReadBudgets().substitutedTextBytes ||
                             result != SkinEngine::ESubstitution::kReplaced,
                         "a substitution stays within the bound");
        if (result != SkinEngine::ESubstitution::kReplaced) {
            OrvikFuzz::Check(substituted == before, "a refused substitution leaves the text");
            break;
        }
        variables.SetAttribute("v", substituted.GetText());
    }
    return 0;
}
