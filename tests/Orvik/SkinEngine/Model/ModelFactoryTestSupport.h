// Test helpers of the model reader: a model file read in a temporary folder by a factory on its own
// parser and model, and a stand-in for the skin reader's SKIN element, which drives a skin's model
// from its begin and end.
#pragma once

#include "Orvik/SkinEngine/SkinModelFactory.h"
#include "Orvik/SkinEngine/SkinParserTestSupport.h"
#include "Orvik/System/ThreadTestHelpers.h"

#include <string>
#include <vector>

namespace OrvikTest {

// The text a param's description gives for a value.
inline std::string ModelParamValueText(const Orvik::SkinEngine::IConstParam& param, float value) {
    char* text = nullptr;
    param.GetInfo().GetValueToText().ValueToText(value, &text);
    std::string result = text != nullptr ? text : "";
    delete[] text;
    return result;
}

// A model read by a factory; the parent model is given to the factory when `withParent` is set.
class CModelFactoryFixture : public CParserFixture {
public:
    explicit CModelFactoryFixture(bool withParent = false)
        : factory(&log, &parser, &model, withParent ? &parent : nullptr) {}

    // Writes "model.model" with `body` inside MODEL and returns its path.
    std::string WriteModel(const std::string& body, const std::string& modelAttributes = "") const {
        return Write("model.model", "<MODEL" + modelAttributes + ">" + body + "</MODEL>");
    }

    // The errors and warnings only.
    std::vector<std::string> Problems() const {
        std::vector<std::string> found;
        for (const std::string& text : Messages())
            if (text[0] != 'I')
                found.push_back(text);
        return found;
    }

    // Reads the body with everything exposed: a pre-parse of its own, then the parse.
    bool ReadExposingAll(const std::string& body, const std::string& modelAttributes = "") {
        const std::string file = WriteModel(body, modelAttributes);
        return factory.PreParse(file.c_str()) && factory.Parse(file.c_str());
    }

    // The object of that id seen through the interface, or null.
    template <class I> I* Object(const char* id) {
        Orvik::Runtime::IDynamicObject* object = model.GetObjects()->GetObject(id);
        return object != nullptr ? Orvik::SkinEngine::GetInterfaceOf<I>(*object) : nullptr;
    }

    bool Has(const char* id) { return model.GetObjects()->GetObject(id) != nullptr; }
    Orvik::SkinEngine::IParam* Param(const char* id) {
        Orvik::Runtime::IDynamicObject* object = model.GetObjects()->GetObject(id);
        return object != nullptr ? Orvik::SkinEngine::GetInterfaceOf<Orvik::SkinEngine::IParam>(*object) : nullptr;
    }
    Orvik::SkinEngine::IConstParam* ConstParam(const char* id) {
        Orvik::Runtime::IDynamicObject* object = model.GetObjects()->GetObject(id);
        return object != nullptr ? Orvik::SkinEngine::GetInterfaceOf<Orvik::SkinEngine::IConstParam>(*object) : nullptr;
    }

    CManualTimerProvider timers;
    Orvik::SkinEngine::CSkinModel model{&timers, nullptr, &log};
    // Goes first: a sub-model's objects join its dictionary without being owned there.
    Orvik::SkinEngine::CSkinModel parent{&timers, nullptr, &log};
    Orvik::SkinEngine::CSkinModelFactory factory;
};

// The skin reader's part in reading a skin's model, as far as the model is concerned: both passes
// with the root SKIN, whose begin and end run the factory's MODEL handlers.
class CTestSkinDriver {
public:
    explicit CTestSkinDriver(CModelFactoryFixture& fixture) : m_fixture(fixture) {}

    bool Read(const char* file) {
        Orvik::SkinEngine::CSkinParser& parser = m_fixture.parser;
        Orvik::SkinEngine::CSkinModelFactory& factory = m_fixture.factory;
        StartPass();
        factory.RegisterPreParseHandlers();
        factory.PushPredefinedVariables();
        if (!parser.Parse(file))
            return false;
        StartPass();
        factory.RegisterParseHandlers();
        parser.RegisterBeginElementHandler("SKIN", this, &CTestSkinDriver::OnSkin);
        parser.RegisterEndElementHandler("SKIN", this, &CTestSkinDriver::OnSkinEnd);
        factory.PushPredefinedVariables();
        return parser.Parse(file);
    }

private:
    void StartPass() {
        m_fixture.parser.ClearElementHandlers();
        m_fixture.parser.RegisterPreprocessorHandlers();
        m_fixture.parser.SetRootElementName("SKIN");
    }
    bool OnSkin(const Orvik::Containers::IConstNamedAttributes& attributes) {
        return m_fixture.factory.OnModel(attributes);
    }
    bool OnSkinEnd() { return m_fixture.factory.OnModelEnd(); }

    CModelFactoryFixture& m_fixture;
};

} // namespace OrvikTest
