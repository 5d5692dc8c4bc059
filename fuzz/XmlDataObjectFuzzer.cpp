// Fuzz target of the XML data object: any text loaded as a document (the host's saved state and
// every preset arrive this way), read in all three layouts by every reader, and saved again.
#include "FuzzSupport.h"

#include "Orvik/Serialization/XmlDataObject.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

using namespace Orvik::Serialization;

// Reaches the loaded document's current element in the other layouts.
class CFuzzXml : public CXmlDataObject {
public:
    CFuzzXml() : CXmlDataObject("Root") {}
    CXmlBaseDataObject Layout(int mode) const { return CXmlBaseDataObject(m_element, mode); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kMaximumInput = 1 << 20;
    if (size > kMaximumInput)
        return 0;
    CFuzzXml store;
    const bool loaded = store.LoadFromText(reinterpret_cast<const char*>(data), static_cast<int>(size));
    OrvikFuzz::ReadEverything(store);
    for (int mode = CXmlBaseDataObject::kTypedLayout; mode <= CXmlBaseDataObject::kAttributeLayout; ++mode) {
        const CXmlBaseDataObject layout = store.Layout(mode);
        OrvikFuzz::ReadEverything(layout);
    }
    const std::string saved = OrvikFuzz::SavedXmlText(store);
    if (loaded) {
        // What was loaded saves again (its text can differ: the library decodes references).
        OrvikFuzz::Check(!saved.empty(), "a loaded document saves");
        // Writing into a loaded document and removing everything again must keep it whole.
        store.WriteString("fuzz", "value");
        store.WriteObject("fuzzObject", OrvikFuzz::CFuzzShape());
        store.RemoveValue("fuzz");
        store.RemoveAllValues();
        OrvikFuzz::Check(!OrvikFuzz::SavedXmlText(store).empty(), "an emptied document still saves");
    }
    return 0;
}
