// Fuzz target of the model reader: any bytes become a model file, read in a folder of this process
// that also holds a library of definitions and templates and a self-including file. The model's
// timers are then run a few times by hand, so time objects, animators and links that the read
// built do their work once it is over. Every read must end; a read that reports success must not
// have logged the fatal message; no timer may ask for a period below one millisecond; the model
// must come apart without a report from the sanitizers.
#include "FuzzSupport.h"

#include "Orvik/CoreUtilities/MemMessageLog.h"
#include "Orvik/SkinEngine/ModelFiles.h"
#include "Orvik/SkinEngine/SkinModel.h"
#include "Orvik/System/TimerProvider.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

using namespace Orvik;

// The folder of this process's files, made once and removed at exit.
const std::string& ModelFuzzFolder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/orvik-model-file-fuzz-XXXXXX";
        OrvikFuzz::Check(mkdtemp(pattern) != nullptr, "a temporary folder is made");
        const std::string path = pattern;
        const auto write = [&path](const char* name, const char* content) {
            std::ofstream(path + "/" + name, std::ios::binary) << content;
        };
        write("lib.xml", "<LIB><TEMPLATE id=\"P\" n=\"p\"><PARAM id=\"$n$\" exposed=\"true\"/></TEMPLATE>"
                         "<DEFINE><GAIN base_type=\"PARAM\" max=\"10\"/></DEFINE></LIB>");
        write("self.xml", "<LIB><PARAM id=\"s\"/><INCLUDE file=\"self.xml\"/></LIB>");
        write("doc.txt", "a document beside the model");
        static const std::string removed = path;
        std::atexit([] { std::filesystem::remove_all(removed); });
        // Actions that open addresses or documents only record the request.
        setenv("ORVIK_SHELL_EXECUTE", "record", 1);
        return path;
    }();
    return folder;
}

// A timer provider run by hand; it checks the periods asked for.
class CFuzzTimerProvider : public virtual System::ITimerProvider {
public:
    void AddTimer(int periodMs, Core::ICommand* command) override {
        OrvikFuzz::Check(periodMs >= 1, "no timer period below one millisecond");
        m_timers[command] = periodMs;
    }
    void RemoveTimer(Core::ICommand*& command, bool deleteIt) override {
        m_timers.erase(command);
        if (deleteIt) {
            delete command;
            command = nullptr;
        }
    }
    // One tick of every registered command, from a copy: a tick may change the registrations.
    void TickAll() {
        const std::map<Core::ICommand*, int> registered = m_timers;
        for (const auto& entry : registered) {
            if (m_timers.count(entry.first) != 0)
                entry.first->Execute();
        }
    }

private:
    std::map<Core::ICommand*, int> m_timers;
};

bool LoggedTheFatalMessage(const CoreUtilities::CMemMessageLog& log) {
    for (const auto& message : log.GetMessages()) {
        if (std::strcmp(message.text.GetText(), "Fatal error: model parsing failed") == 0)
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = ModelFuzzFolder() + "/model.xml";
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    CFuzzTimerProvider timers;
    CoreUtilities::CMemMessageLog log;
    {
        SkinEngine::CSkinModel model(&timers, nullptr, &log);
        const bool read = SkinEngine::ReadModelFile(path.c_str(), model, &log);
        OrvikFuzz::Check(!read || !LoggedTheFatalMessage(log), "a successful read logs no fatal error");
        for (int tick = 0; tick < 4; ++tick)
            timers.TickAll();
    }
    return 0;
}
