// LOAD_FONT: a font file that the skin brings, loaded for this process while the skin is loaded,
// so that "font_face" can name its family. Also the font and text colour every element pushes.
#include "Orvik/SkinEngine/UIElementsHandler.h"

#include "Orvik/SkinEngine/UIAttributeValues.h"

#include <memory>
#include <string>

namespace Orvik::SkinEngine {

bool CSkinUIElementsHandler::OnLoadFont(const Attributes& attributes) {
    const std::unique_ptr<char[]> path(m_parser->GetNamedFileAttribute(attributes, "file"));
    if (path == nullptr) {
        LogError("Cannot load font. \"file\" attribute missing.");
        return false;
    }
    // The skin data keeps the path whether or not it loads, and undoes only its own loads.
    if (m_skinData->AddFontFile(path.get()))
        return true;
    LogError((std::string("Could not load font ") + path.get()).c_str());
    return false;
}

void CSkinUIElementsHandler::ReadTextColor(const Attributes& attributes) {
    m_fontStack.emplace_back(GetCurrentFont());
    ReadFontAttributes(attributes, m_fontStack.back());
    m_textColorStack.push_back(ReadTextColorAttribute(attributes, GetCurrentTextColor()));
}

} // namespace Orvik::SkinEngine
