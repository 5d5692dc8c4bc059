// Fuzz target of the model state reader: any text loaded as an XML data object is read by a fixed
// model (ModelStateFuzzer.model beside this file: persistent params, a curve, a surface, writable
// and read-only strings, and a persistent collection whose items hold persistent params and a
// link into them) through the model's own DeSerialize. After every successful read, a capture
// written and read back must give the captured entries again.
#include "FuzzSupport.h"

#include "Orvik/CoreUtilities/MemMessageLog.h"
#include "Orvik/SkinEngine/ModelFiles.h"
#include "Orvik/SkinEngine/SkinModel.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using Orvik::SkinEngine::CSkinModel;

const std::string& ModelStateFuzzModelPath() {
    static const std::string path = std::string(ORVIK_FUZZ_SOURCE_DIR) + "/ModelStateFuzzer.model";
    return path;
}

bool SameStateValue(float first, float second) { return first == second || (std::isnan(first) && std::isnan(second)); }

// The captured entries come back by name, value and order from the written form.
void CheckStateRoundTrip(CSkinModel& model) {
    CSkinModel::CState captured;
    model.CaptureState(captured);
    OrvikFuzz::CXmlDataObject written("ROOT");
    OrvikFuzz::Check(written.WriteObject("s", captured), "a captured state writes");
    const std::string text = OrvikFuzz::SavedXmlText(written);
    OrvikFuzz::CXmlDataObject read("ROOT");
    OrvikFuzz::Check(read.LoadFromText(text.c_str(), static_cast<int>(text.size())), "a written state loads");
    CSkinModel::CState back;
    OrvikFuzz::Check(read.ReadObject("s", back), "a written state reads back");
    OrvikFuzz::Check(back.params.size() == captured.params.size() && back.curves.size() == captured.curves.size() &&
                         back.surfaces.size() == captured.surfaces.size() &&
                         back.strings.size() == captured.strings.size() && back.counts.size() == captured.counts.size(),
                     "every list comes back whole");
    for (std::size_t i = 0; i < captured.params.size(); ++i)
        OrvikFuzz::Check(back.params[i].name == captured.params[i].name &&
                             SameStateValue(back.params[i].value, captured.params[i].value),
                         "a param entry comes back");
    for (std::size_t i = 0; i < captured.strings.size(); ++i)
        OrvikFuzz::Check(back.strings[i].name == captured.strings[i].name &&
                             back.strings[i].value == captured.strings[i].value,
                         "a string entry comes back");
    for (std::size_t i = 0; i < captured.counts.size(); ++i)
        OrvikFuzz::Check(back.counts[i].name == captured.counts[i].name &&
                             back.counts[i].value == captured.counts[i].value,
                         "a count entry comes back");
    for (std::size_t i = 0; i < captured.curves.size(); ++i)
        OrvikFuzz::Check(back.curves[i].name == captured.curves[i].name && back.curves[i].object != nullptr,
                         "a curve entry comes back");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    OrvikFuzz::CXmlDataObject input("ROOT");
    if (!input.LoadFromText(reinterpret_cast<const char*>(data), static_cast<int>(size)))
        return 0;
    Orvik::CoreUtilities::CMemMessageLog log;
    CSkinModel model(nullptr, nullptr, &log);
    const bool modelRead = Orvik::SkinEngine::ReadModelFile(ModelStateFuzzModelPath().c_str(), model, &log);
    for (const auto& message : log.GetMessages())
        if (!modelRead && message.type != Orvik::Core::IMessageLog::kInformation)
            std::fprintf(stderr, "%s\n", message.text.GetText());
    OrvikFuzz::Check(modelRead, "the fixed model reads");
    if (model.DeSerialize(input))
        CheckStateRoundTrip(model);
    // A state read into the state alone as well, whatever its root holds.
    CSkinModel::CState state;
    if (input.ReadObject("state", state))
        model.RestoreState(state);
    return 0;
}
