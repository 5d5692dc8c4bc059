// Test helpers of the skin UI reader: a reader over a real skin parser and skin data, in a fresh
// folder for skin files, with a root element that does for the frame what SKIN does (a root group
// cell, the embedded model opened at its start and linked at its end, the queued windows opened).
#pragma once

#include "Orvik/GUI/ResourcesManager.h"
#include "Orvik/Layout/GroupLayoutCell.h"
#include "Orvik/SkinEngine/SkinParserTestSupport.h"
#include "Orvik/SkinEngine/UIElementsHandler.h"
#include "Orvik/SkinEngine/UISkinData.h"

#include <memory>
#include <string>

namespace OrvikTest {

class CUIReaderFixture : public CParserFixture {
public:
    CUIReaderFixture() {
        parser.SetRootElementName("SKIN");
        RegisterRoot();
    }
    ~CUIReaderFixture() {
        // The skin data deletes the registered cells and widgets; the reader goes before it.
        reader.reset();
    }

    // Writes a skin of that body and reads it in the parse pass.
    bool ParseSkin(const std::string& body, const std::string& name = "skin.xml") {
        Write(name, "<SKIN>" + body + "</SKIN>");
        return Parse(name);
    }
    // The same in the pre-parse pass.
    // The same in the pre-parse pass, with only the tables of that pass installed as the load
    // driver does; the parse tables are back afterwards.
    bool PreParseSkin(const std::string& body, const std::string& name = "skin.xml") {
        parser.ClearElementHandlers();
        parser.RegisterPreprocessorHandlers();
        reader->RegisterPreParseHandlers();
        Write(name, "<SKIN>" + body + "</SKIN>");
        const bool result = Parse(name);
        parser.ClearElementHandlers();
        parser.RegisterPreprocessorHandlers();
        reader->RegisterParseHandlers();
        RegisterRoot();
        return result;
    }

    Orvik::SkinEngine::ISkinModel& Model() { return *data.GetModel(); }

    Orvik::Layout::CGroupLayoutCell rootCell{Orvik::Core::C2DSize(0, 0)};
    Orvik::SkinEngine::CGUISkinData data{nullptr, nullptr, &log};
    std::unique_ptr<Orvik::SkinEngine::CSkinUIElementsHandler> reader =
        std::make_unique<Orvik::SkinEngine::CSkinUIElementsHandler>(
            &log, &parser, &data, &Orvik::GUI::CResourcesManager::GetInstance()->GetGraphicResourcesManager());
    bool linked = false;

private:
    void RegisterRoot() {
        parser.RegisterBeginElementHandler("SKIN", this, &CUIReaderFixture::OnSkin);
        parser.RegisterEndElementHandler("SKIN", this, &CUIReaderFixture::OnSkinEnd);
    }
    bool OnSkin(const Orvik::Containers::IConstNamedAttributes& attributes) {
        reader->GetWritableRootState().parentCell = &rootCell;
        return reader->GetModelFactory().OnModel(attributes);
    }
    bool OnSkinEnd() {
        linked = reader->GetModelFactory().OnModelEnd();
        reader->OpenQueuedWidgets();
        return linked;
    }
};

} // namespace OrvikTest
