// The driver of a skin window's reading of skin files: the pre-parse pass that only collects the
// model ids a skin refers to, the parse pass that builds the skin, and the skin's root element,
// which sets up the window, its root cell and the params of the window itself.
#pragma once

#include "Orvik/Containers/NamedAttributes.h"
#include "Orvik/Core/MessageLog.h"
#include "Orvik/Graphics/GraphicResourcesManager.h"
#include "Orvik/SkinEngine/SkinParser.h"
#include "Orvik/SkinEngine/UIElementsHandler.h"

namespace Orvik::SkinEngine {

class ISkinWindow;

// One per skin window, for the window object's whole life. One thread: the window's.
class CSkinUIFactory {
public:
    using Attributes = Containers::IConstNamedAttributes;

    // None is owned. Builds the reader over the window's skin data and registers SKIN and the
    // parse table with the parser.
    CSkinUIFactory(Core::IMessageLog* log, CSkinParser* parser, ISkinWindow* window,
                   Graphics::CGraphicResourcesManager* graphicResources);
    ~CSkinUIFactory();
    CSkinUIFactory(const CSkinUIFactory&) = delete;
    CSkinUIFactory& operator=(const CSkinUIFactory&) = delete;

    // SKIN and the reader's parse table.
    void RegisterHandlers();
    // A fresh default root state; empty stacks and no queued commands.
    void ResetState();

    // Collects the ids the skin refers to; the next Parse (one only) uses that pass.
    bool PreParse(const char* file);
    // Pre-parses first unless a pre-parse is pending; builds the model and the widgets.
    bool Parse(const char* file);

    // The root element: report settings, names, refresh priority, background, size, light mode,
    // the root cell and widget, the window's opacity and the params of the window.
    bool OnSkin(const Attributes& attributes);
    // Closes the root's containers and states, then finishes the skin.
    bool OnSkinEnd();

    CSkinUIElementsHandler& GetReader() { return m_reader; }
    bool IsPreParsed() const { return m_preParsed; }
    bool IsLightRoot() const { return m_lightRoot; }

private:
    void PrepareParser();
    void LogMessage(int type, const char* text);
    // The background graphics; `size` the root's size it implies.
    Graphics::I2DGraphics* CreateBackground(const Attributes& attributes, bool& sizeFromContent, Core::C2DSize& size);
    bool ExposeWindowParams(float opacity);

    Core::IMessageLog* m_messageLog; // not owned
    CSkinParser* m_parser;           // not owned
    bool m_preParsed = false;
    ISkinWindow* m_window; // not owned
    bool m_lightRoot = false;
    CSkinUIElementsHandler m_reader;
};

// "window.opacity" of a skin: a fraction, or a percentage when the text holds '%'; no number
// gives full opacity; limited to 0 .. 1.
float ParseWindowOpacity(const char* text);
// "refresh_priority": "normal" 1, "high" 2, any other text 0.
int ParseRefreshPriority(const char* text);

} // namespace Orvik::SkinEngine
