// Fuzz target of the skin parser: any bytes become the root file of a read, in a folder of this
// process that also holds a template library, a self-including file and a file that includes the
// root. The first byte picks the root element name (none, "SKIN", "MODEL"). Handlers trace a few
// names, and COLLECTION records its content, which is replayed afterwards into a fresh parser as a
// collection item would be. PARAM also reads its attributes as numbers, colours and files
// through the attribute operations. Every read must end, every end must follow its begin, and no
// recording may stay open after a read.
#include "FuzzFolder.h"
#include "FuzzOutput.h"
#include "FuzzReadBudgets.h"
#include "FuzzSupport.h"

#include "Orvik/CoreUtilities/MemMessageLog.h"
#include "Orvik/Serialization/MemDataObject.h"
#include "Orvik/SkinEngine/SkinParser.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Orvik;

// The folder of this process's files, made once and removed at exit.
const std::string& FuzzFolder() {
    static const std::string folder = [] {
        const std::string path = OrvikFuzz::MakeFuzzFolder("orvik-skin-parser-fuzz");
        OrvikFuzz::WriteFuzzFile(path + "/lib.xml",
                                 "<LIB><TEMPLATE id=\"ROW\" h=\"1\"><A h=\"$h$\"><TEMPLATE_INNER_CONTENT/></A><B/>"
                                 "</TEMPLATE><DEFINE><KNOB base_type=\"A\" size=\"2\"/></DEFINE></LIB>");
        OrvikFuzz::WriteFuzzFile(path + "/self.xml", "<LIB><A/><INCLUDE file=\"self.xml\"/></LIB>");
        OrvikFuzz::WriteFuzzFile(path + "/back.xml", "<LIB><INCLUDE file=\"skin.xml\"/></LIB>");
        OrvikFuzz::WriteFuzzFile(path + "/knob_mouse.png", "");
        OrvikFuzz::WriteFuzzFile(path + "/knob_on_mask.png", "");
        return path;
    }();
    return folder;
}

// Traces begins and ends of a few names and records the content of COLLECTION elements.
class CFuzzHandlers {
public:
    explicit CFuzzHandlers(SkinEngine::CSkinParser& parser) : m_parser(parser) {
        for (const char* name : {"A", "B", "PARAM", "SKIN", "MODEL", "LIB"}) {
            parser.RegisterBeginElementHandler(name, new CBegin(this, name));
            parser.RegisterEndElementHandler(name, new CEnd(this, name));
        }
        parser.RegisterBeginElementHandler("COLLECTION", this, &CFuzzHandlers::OnCollection);
        parser.RegisterEndElementHandler("COLLECTION", this, &CFuzzHandlers::OnCollectionEnd);
    }

    bool OnCollection(const Containers::IConstNamedAttributes& /*attributes*/) {
        m_parser.GetPublicState().Serialize(m_state);
        m_parser.BeginContentRecording(this);
        return true;
    }
    bool OnCollectionEnd() {
        void* target = nullptr;
        std::unique_ptr<SkinEngine::IParsedTemplate> recorded(m_parser.EndContentRecording(&target));
        OrvikFuzz::Check(recorded == nullptr || target == this, "a recording hands back its target");
        if (recorded != nullptr)
            m_recorded.push_back(std::move(recorded));
        return true;
    }

    // What the model and widget readers make of their attributes; results are only checked for
    // staying in their ranges, the sanitizers check the rest.
    void ReadAttributes(const Containers::IConstNamedAttributes& attributes) {
        SkinEngine::GetIntAttribute(attributes, "count", 0);
        const float value = SkinEngine::ParseFloat(0.5f, attributes.GetAttribute("value"));
        OrvikFuzz::Check(std::isfinite(value), "a float read is a finite number");
        unsigned char rgb[3] = {0, 0, 0};
        SkinEngine::ParseColor(rgb, attributes.GetAttribute("color"));
        int number = 0;
        m_parser.GetIntOrFormulaAttribute(attributes, "size", number);
        SkinEngine::ParseParamTypeAttribute(attributes, "type");
        SkinEngine::ParseResponseCurveAttribute(attributes, "response_curve");
        const std::unique_ptr<char[]> named(m_parser.GetNamedFileAttribute(attributes, "image"));
        const std::unique_ptr<char[]> variant(m_parser.FindFileAttribute(attributes, {"image", "_mouse", "_mask"}));
        const std::unique_ptr<char[]> state(
            m_parser.FindStateFileAttribute(attributes, {"image", "_on"}, {"_mouse", "_mask"}));
    }

    std::vector<std::unique_ptr<SkinEngine::IParsedTemplate>>& Recorded() { return m_recorded; }
    Serialization::CMemDataObject& State() { return m_state; }

private:
    class CBegin : public SkinEngine::BeginElementCommand {
    public:
        CBegin(CFuzzHandlers* owner, const char* name) : m_owner(owner), m_name(name) {}
        bool Execute(const Containers::IConstNamedAttributes& attributes) override {
            ++m_owner->m_open[m_name];
            // Only PARAM reads: A and B also stand for the many plain elements of a huge replay.
            if (m_name == "PARAM")
                m_owner->ReadAttributes(attributes);
            return m_name != "B";
        }

    private:
        CFuzzHandlers* m_owner;
        std::string m_name;
    };
    class CEnd : public SkinEngine::EndElementCommand {
    public:
        CEnd(CFuzzHandlers* owner, const char* name) : m_owner(owner), m_name(name) {}
        bool Execute() override {
            OrvikFuzz::Check(m_owner->m_open[m_name]-- > 0, "an end handler runs only after its begin");
            return true;
        }

    private:
        CFuzzHandlers* m_owner;
        std::string m_name;
    };

    SkinEngine::CSkinParser& m_parser;
    std::map<std::string, int> m_open;
    std::vector<std::unique_ptr<SkinEngine::IParsedTemplate>> m_recorded;
    Serialization::CMemDataObject m_state;
};

} // namespace

// Once per process: the lowered read budgets, the folder of fixed files, and the formula parser's
// error reports that libFuzzer throws away going out in blocks.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    OrvikFuzz::BufferDiscardedOutput(*argc, *argv);
    OrvikFuzz::LowerSkinReadBudgets();
    FuzzFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& folder = FuzzFolder();
    const char* const roots[] = {"", "SKIN", "MODEL"};
    const char* root = size > 0 ? roots[data[0] % 3] : "";
    const std::string file = folder + "/skin.xml";
    OrvikFuzz::WriteFuzzFile(file, data + (size > 0 ? 1 : 0), size > 0 ? size - 1 : 0);

    CoreUtilities::CMemMessageLog log;
    SkinEngine::CSkinParser parser(&log);
    CFuzzHandlers handlers(parser);
    parser.SetRootElementName(root);
    parser.SetVariable("v", "value");
    parser.Parse(file.c_str());
    void* target = nullptr;
    OrvikFuzz::Check(parser.EndContentRecording(&target) == nullptr && target == nullptr,
                     "no recording stays open after a read");
    OrvikFuzz::Check(std::string(parser.GetRootFilePath()).empty() && std::string(parser.GetCurrentFile()).empty(),
                     "a read leaves no file behind");

    // Each recorded body replays into a fresh parser that carries the recording read's state.
    for (auto& recorded : handlers.Recorded()) {
        CoreUtilities::CMemMessageLog itemLog;
        SkinEngine::CSkinParser item(&itemLog);
        CFuzzHandlers itemHandlers(item);
        item.GetPublicState().DeSerialize(handlers.State());
        std::unique_ptr<SkinEngine::IParsedTemplateInstance> rest(
            recorded->Instantiate(Containers::CNamedAttributes(), &item));
        OrvikFuzz::Check(rest == nullptr, "recorded content has no placeholder");
    }
    return 0;
}
