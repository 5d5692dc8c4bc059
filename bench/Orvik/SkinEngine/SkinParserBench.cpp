// One read of a generated skin of about 10 000 elements through the whole preprocessor: two
// includes, a template with a placeholder, a definition, variables, a REPEAT with a local variable
// and plain elements, into handlers that do nothing. Reports the time per read and the elements
// the handlers received per second.
#include "Orvik/CoreUtilities/MemMessageLog.h"
#include "Orvik/SkinEngine/SkinParser.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace Orvik;

// Writes a skin and its two include files to a new temporary folder, then parses the skin
// repeatedly with one parser. Handlers for three element names add to one shared counter, from
// which the rates are computed after the loop. The log is emptied before each read, while the
// success flag gathers the results of all reads.
constexpr int kRepeatCount = 1000;
constexpr int kPlainElements = 2000;

// Counts the begins it receives.
class CCountingBegin : public SkinEngine::BeginElementCommand {
public:
    explicit CCountingBegin(long* count) : m_count(count) {}
    bool Execute(const Containers::IConstNamedAttributes& /*attributes*/) override {
        ++*m_count;
        return true;
    }

private:
    long* m_count;
};

std::string WriteSkin() {
    // A writable array, since mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/orvik-skin-parser-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        std::abort();
    const std::string folder = pattern;
    std::ofstream(folder + "/templates.xml")
        << "<LIB><TEMPLATE id=\"ROW\" x=\"0\"><CELL x=\"$x$\" w=\"$w$\"/><CELL y=\"$x$\"/><TEMPLATE_INNER_CONTENT/>"
           "<CELL z=\"$x$\"/></TEMPLATE><DEFINE><KNOB base_type=\"CELL\" size=\"2\" "
           "image=\"knob.png\"/></DEFINE></LIB>";
    std::string variables = "<LIB>";
    for (int index = 0; index < 20; ++index)
        variables += "<VARIABLE id=\"v" + std::to_string(index) + "\" value=\"value " + std::to_string(index) + "\"/>";
    std::ofstream(folder + "/variables.xml") << variables << "<VARIABLE id=\"w\" formula=\"2*8+1\"/></LIB>";
    std::string skin = "<SKIN><INCLUDE file=\"templates.xml\"/><INCLUDE file=\"variables.xml\"/>";
    // Each pass yields three CELLs from the ROW template, a KNOB based on CELL and the CELL after
    // the row: 5000 over 1000 passes, beside the 2000 plain ones. In the first pass l is "1-value
    // 3".
    skin += "<REPEAT count=\"" + std::to_string(kRepeatCount) +
            "\" start=\"1\"><ROW x=\"$index$\">"
            "<LOCAL_VARIABLE id=\"l\" value=\"$index$-$v3$\"/><KNOB w=\"$w$\" l=\"$l$\"/></ROW><CELL i=\"$index$\"/>"
            "</REPEAT>";
    for (int index = 0; index < kPlainElements; ++index)
        skin += "<CELL n=\"" + std::to_string(index) + "\" text=\"$v7$ and $v12$\"/>";
    std::ofstream(folder + "/skin.xml") << skin << "</SKIN>";
    return folder;
}

void BM_ReadGeneratedSkin(benchmark::State& state) {
    const std::string folder = WriteSkin();
    const std::string file = folder + "/skin.xml";
    CoreUtilities::CMemMessageLog log;
    SkinEngine::CSkinParser parser(&log);
    long elements = 0;
    // Each name gets its own handler object, but all of them point to the same counter.
    for (const char* name : {"SKIN", "LIB", "CELL"})
        parser.RegisterBeginElementHandler(name, new CCountingBegin(&elements));
    parser.SetRootElementName("SKIN");
    bool success = true;
    for (auto _ : state) {
        log.ClearAllMessages();
        // Parse stands left of the && so that it still runs after a failed read; the other way
        // round, later iterations would time nothing.
        success = parser.Parse(file.c_str()) && success;
    }
    // Comes before the error check, so the folder goes whether or not the reads succeeded.
    std::filesystem::remove_all(folder);
    // The log holds only the last read's messages by now; earlier failures show through the
    // success flag.
    if (!success || log.CountMessages(Core::IMessageLog::kError) > 0)
        state.SkipWithError("the generated skin did not read");
    // The counter runs over all iterations, hence the division.
    const long perRead = elements / static_cast<long>(state.iterations());
    state.counters["handled_per_read"] = static_cast<double>(perRead);
    state.counters["elements_per_second"] =
        benchmark::Counter(static_cast<double>(elements), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadGeneratedSkin)->Unit(benchmark::kMillisecond);

} // namespace
