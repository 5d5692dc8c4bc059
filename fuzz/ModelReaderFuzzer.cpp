// Fuzz target of the model reader: any bytes become the root file of a read, in a folder of this
// process beside a few fixed library files. The file is read as a model file and, when its root
// element is not "MODEL", by a stand-in for the skin reader whose SKIN element runs the model
// reader's MODEL handlers. Each model's state is then captured, written, read back and restored; every
// collection count param is set to 0, 3, 1, a huge value and -1; every action is fired (the shell
// stand-in only records what it would open); and the models are destroyed.
#include "FuzzFolder.h"
#include "FuzzOutput.h"
#include "FuzzReadBudgets.h"
#include "FuzzSupport.h"

#include "Orvik/CoreUtilities/MemMessageLog.h"
#include "Orvik/SkinEngine/ModelFiles.h"
#include "Orvik/SkinEngine/SkinDynamicObjectsDictionary.h"
#include "Orvik/SkinEngine/SkinModelFactory.h"
#include "Orvik/System/TimerProvider.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Orvik;

// The folder of this process's files, made once and removed at exit.
const std::string& ModelReaderFuzzFolder() {
    static const std::string folder = [] {
        setenv("ORVIK_SHELL_EXECUTE", "record", 1);
        const std::string path = OrvikFuzz::MakeFuzzFolder("orvik-model-reader-fuzz");
        OrvikFuzz::WriteFuzzFile(path + "/part.xml",
                                 "<PART><PARAM id=\"$item_id$.extra\" max=\"5\" persistent=\"true\"/></PART>");
        OrvikFuzz::WriteFuzzFile(
            path + "/lib.xml",
            "<LIB><TEMPLATE id=\"GAIN\" name=\"g\"><PARAM id=\"$name$\" max=\"10\"/></TEMPLATE></LIB>");
        OrvikFuzz::WriteFuzzFile(path + "/self.xml", "<LIB><PARAM id=\"s\"/><INCLUDE file=\"self.xml\"/></LIB>");
        return path;
    }();
    return folder;
}

// The root file every run writes anew.
const std::string& ModelReaderFuzzRoot() {
    static const std::string root = ModelReaderFuzzFolder() + "/root.xml";
    return root;
}

// Timers registered by time objects and timer proxies, ticked by hand.
class CModelReaderFuzzTimers : public virtual System::ITimerProvider {
public:
    void AddTimer(int periodMs, Core::ICommand* command) override {
        OrvikFuzz::Check(periodMs >= 1, "no timer period below one millisecond");
        m_commands.push_back(command);
    }
    void RemoveTimer(Core::ICommand*& command, bool deleteIt) override {
        m_commands.erase(std::remove(m_commands.begin(), m_commands.end(), command), m_commands.end());
        if (deleteIt) {
            delete command;
            command = nullptr;
        }
    }
    // One tick of each command registered now and still registered when its turn comes.
    void Tick() {
        const std::vector<Core::ICommand*> registered = m_commands;
        for (Core::ICommand* command : registered)
            if (std::find(m_commands.begin(), m_commands.end(), command) != m_commands.end())
                command->Execute();
    }

private:
    std::vector<Core::ICommand*> m_commands;
};

// The skin reader's part in reading a skin's model: both passes with the root SKIN.
class CModelReaderFuzzSkin {
public:
    CModelReaderFuzzSkin(SkinEngine::CSkinParser& parser, SkinEngine::CSkinModelFactory& factory)
        : m_parser(parser), m_factory(factory) {}

    bool Read(const char* file) {
        StartPass();
        m_factory.RegisterPreParseHandlers();
        m_factory.PushPredefinedVariables();
        if (!m_parser.Parse(file))
            return false;
        StartPass();
        m_factory.RegisterParseHandlers();
        m_parser.RegisterBeginElementHandler("SKIN", this, &CModelReaderFuzzSkin::OnSkin);
        m_parser.RegisterEndElementHandler("SKIN", this, &CModelReaderFuzzSkin::OnSkinEnd);
        m_factory.PushPredefinedVariables();
        return m_parser.Parse(file);
    }

private:
    void StartPass() {
        m_parser.ClearElementHandlers();
        m_parser.RegisterPreprocessorHandlers();
        m_parser.SetRootElementName("SKIN");
    }
    bool OnSkin(const Containers::IConstNamedAttributes& attributes) { return m_factory.OnModel(attributes); }
    bool OnSkinEnd() { return m_factory.OnModelEnd(); }

    SkinEngine::CSkinParser& m_parser;
    SkinEngine::CSkinModelFactory& m_factory;
};

// The model reader's refusal of any root but MODEL: the skin stand-in reads only the files it refuses.
constexpr const char* kModelReaderFuzzRootRefusal = "Invalid file: root element must be 'MODEL'";
// What the model reader logs when a read fails; a read that succeeds must not log it.
constexpr const char* kModelReaderFuzzFatal = "Fatal error: model parsing failed";

bool ModelReaderFuzzLogged(const CoreUtilities::CMemMessageLog& log, const char* text) {
    for (const auto& message : log.GetMessages())
        if (std::strcmp(message.text.GetText(), text) == 0)
            return true;
    return false;
}

std::vector<std::string> ModelReaderFuzzIds(SkinEngine::ISkinModel& model) {
    std::vector<std::string> ids;
    std::unique_ptr<Containers::IConstValueIterator<const char*>> names(model.GetObjects()->CreateIdsIterator());
    for (names->First(); !names->IsDone(); names->Next())
        ids.emplace_back(names->GetCurrent());
    return ids;
}

// State round trip, count changes and actions, each looked up by id again when used.
void ExerciseModel(SkinEngine::CSkinModel& model) {
    SkinEngine::CSkinModel::CState captured;
    model.CaptureState(captured);
    OrvikFuzz::CXmlDataObject written("ROOT");
    written.WriteObject("state", captured);
    const std::string text = OrvikFuzz::SavedXmlText(written);
    OrvikFuzz::CXmlDataObject read("ROOT");
    if (read.LoadFromText(text.c_str(), static_cast<int>(text.size())))
        model.DeSerialize(read);
    for (const std::string& id : ModelReaderFuzzIds(model)) {
        if (id.size() <= 6 || id.compare(id.size() - 6, 6, ".count") != 0)
            continue;
        for (const float count : {0.0f, 3.0f, 1.0f, 1e9f, -1.0f})
            if (SkinEngine::IParam* param = model.GetObjects()->FindParam(id.c_str()); param != nullptr)
                param->SetValue(count);
    }
    for (const std::string& id : ModelReaderFuzzIds(model))
        if (Runtime::IDynamicObject* object = model.GetObjects()->GetObject(id.c_str()); object != nullptr)
            if (auto* action = SkinEngine::GetInterfaceOf<DataModel::Objects::IConstAction>(*object); action != nullptr)
                action->Execute();
}

} // namespace

// Once per process: the lowered read budgets, the folder of fixed files, and the formula parser's
// error reports that libFuzzer throws away going out in blocks. A skin file must still draw the
// model reader's refusal as the target knows it, or no input would reach the skin stand-in.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    OrvikFuzz::BufferDiscardedOutput(*argc, *argv);
    OrvikFuzz::LowerSkinReadBudgets();
    const std::string& root = ModelReaderFuzzRoot();
    OrvikFuzz::WriteFuzzFile(root, "<SKIN/>");
    CModelReaderFuzzTimers timers;
    CoreUtilities::CMemMessageLog log;
    SkinEngine::CSkinModel model(&timers, nullptr, &log);
    SkinEngine::ReadModelFile(root.c_str(), model, &log);
    OrvikFuzz::Check(ModelReaderFuzzLogged(log, kModelReaderFuzzRootRefusal),
                     "the model reader refuses a SKIN root with the text the target looks for");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& root = ModelReaderFuzzRoot();
    OrvikFuzz::WriteFuzzFile(root, data, size);
    bool rootIsNotModel = false;
    {
        CModelReaderFuzzTimers timers;
        CoreUtilities::CMemMessageLog log;
        SkinEngine::CSkinModel model(&timers, nullptr, &log);
        const bool read = SkinEngine::ReadModelFile(root.c_str(), model, &log);
        OrvikFuzz::Check(!read || !ModelReaderFuzzLogged(log, kModelReaderFuzzFatal),
                         "a successful read logs no fatal error");
        rootIsNotModel = ModelReaderFuzzLogged(log, kModelReaderFuzzRootRefusal);
        timers.Tick();
        ExerciseModel(model);
        timers.Tick();
    }
    // The skin reader refuses every root but SKIN at the first element, as the model reader refuses
    // every root but MODEL: a file the model reader took, or failed before its first element, would
    // only be refused again (a third of the run's time, spent on no new path).
    if (!rootIsNotModel)
        return 0;
    {
        CModelReaderFuzzTimers timers;
        CoreUtilities::CMemMessageLog log;
        SkinEngine::CSkinModel model(&timers, nullptr, &log);
        SkinEngine::CSkinParser parser(&log);
        SkinEngine::CSkinModelFactory factory(&log, &parser, &model);
        CModelReaderFuzzSkin(parser, factory).Read(root.c_str());
        timers.Tick();
        ExerciseModel(model);
        timers.Tick();
    }
    return 0;
}
