// The two passes over a skin file and the end of a skin's build. A pre-parse serves exactly one
// parse: the host exposes its objects between the two, and any later parse pre-parses again.
#include "Orvik/SkinEngine/UILoadDriver.h"

#include "Orvik/SkinEngine/SkinWindow.h"

namespace Orvik::SkinEngine {

CSkinUIFactory::CSkinUIFactory(Core::IMessageLog* log, CSkinParser* parser, ISkinWindow* window,
                               Graphics::CGraphicResourcesManager* graphicResources)
    : m_messageLog(log), m_parser(parser), m_window(window),
      m_reader(log, parser, window->GetSkinData(), graphicResources) {
    m_reader.SetWindowInvoker(&window->GetThreadInvoker());
    ResetState();
    RegisterHandlers();
}

CSkinUIFactory::~CSkinUIFactory() { ResetState(); }

void CSkinUIFactory::RegisterHandlers() {
    m_parser->RegisterBeginElementHandler("SKIN", this, &CSkinUIFactory::OnSkin);
    m_parser->RegisterEndElementHandler("SKIN", this, &CSkinUIFactory::OnSkinEnd);
    m_reader.RegisterParseHandlers();
}

void CSkinUIFactory::ResetState() {
    m_reader.SetRootState(CSkinUIElementsHandler::CHandlerState());
    m_reader.Clear();
}

void CSkinUIFactory::PrepareParser() {
    m_parser->ClearElementHandlers();
    m_parser->RegisterPreprocessorHandlers();
    m_parser->SetRootElementName("SKIN");
}

void CSkinUIFactory::LogMessage(int type, const char* text) {
    if (m_messageLog != nullptr)
        m_messageLog->LogMessage(type, text, 0);
}

bool CSkinUIFactory::PreParse(const char* file) {
    m_preParsed = true;
    PrepareParser();
    LogMessage(Core::IMessageLog::kInformation, "Pre-Parsing the model...");
    m_reader.RegisterPreParseHandlers();
    m_reader.GetModelFactory().PushPredefinedVariables();
    m_preParsed = m_parser->Parse(file);
    return m_preParsed;
}

bool CSkinUIFactory::Parse(const char* file) {
    if (m_preParsed || PreParse(file)) {
        LogMessage(Core::IMessageLog::kInformation, "Parsing the skin...");
        PrepareParser();
        RegisterHandlers();
        m_reader.GetModelFactory().PushPredefinedVariables();
        if (m_parser->Parse(file)) {
            m_preParsed = false;
            return true;
        }
    }
    LogMessage(Core::IMessageLog::kError, "Fatal error: skin parsing failed");
    m_preParsed = false;
    return false;
}

bool CSkinUIFactory::OnSkinEnd() {
    m_reader.PopContainer();
    if (m_lightRoot) {
        m_reader.PopContainer();
        m_reader.PopState();
    }
    m_reader.PopState();
    return m_reader.FinishSkin();
}

bool CSkinUIElementsHandler::FinishSkin() {
    const bool linked = m_modelFactory.OnModelEnd();
    // A collection item's reader leaves the cell alone: its factory switched it off for the whole
    // update, and switching it off again would walk the cells of every earlier item once per item.
    if (m_rootState.parentCell != nullptr && m_enableLayoutAtEnd)
        m_rootState.parentCell->SetLayoutEnabled(true);
    if (m_messageLog != nullptr)
        m_messageLog->LogMessage(Core::IMessageLog::kInformation, "Building widgets...", 0);
    OpenQueuedWidgets();
    ReleasePendingItemFactories();
    return linked;
}

} // namespace Orvik::SkinEngine
