// Test helpers of the skin reader: an element sink that logs what reaches it and can instantiate
// templates as the parser does, short forms for attribute sets and recorded elements, and round
// trips of serializable objects through the stores.
#pragma once

#include "Orvik/Containers/NamedAttributes.h"
#include "Orvik/Containers/NamedAttributesWalk.h"
#include "Orvik/Serialization/MemDataObject.h"
#include "Orvik/Serialization/XmlDataObject.h"
#include "Orvik/SkinEngine/ParsedTemplate.h"
#include "Orvik/SkinEngine/ParserElementHandler.h"
#include "Orvik/SkinEngine/TemplateParser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <utility>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace OrvikTest {

// "name=value" pairs sorted by name and joined by blanks.
inline std::string SortedAttributesText(const Orvik::Containers::IConstNamedAttributes& attributes) {
    std::map<std::string, std::string> sorted;
    Orvik::Containers::ForEachAttribute(attributes,
                                        [&sorted](const char* name, const char* value) { sorted[name] = value; });
    std::string text;
    for (const auto& [name, value] : sorted)
        text += (text.empty() ? "" : " ") + name + "=" + value;
    return text;
}

inline Orvik::Containers::CNamedAttributes
MakeAttributes(std::initializer_list<std::pair<const char*, const char*>> pairs) {
    Orvik::Containers::CNamedAttributes attributes;
    for (const auto& [name, value] : pairs)
        attributes.SetAttribute(name, value);
    return attributes;
}

// The same from a list kept in a table of cases.
inline Orvik::Containers::CNamedAttributes
MakeAttributeSet(const std::vector<std::pair<const char*, const char*>>& pairs) {
    Orvik::Containers::CNamedAttributes attributes;
    for (const auto& [name, value] : pairs)
        attributes.SetAttribute(name, value);
    return attributes;
}

// Records one element (and nothing inside it) into a recorder.
inline void RecordEmptyElement(Orvik::SkinEngine::CTemplateParser& recorder, const char* name,
                               std::initializer_list<std::pair<const char*, const char*>> attributes = {}) {
    recorder.RecordBeginElement(name, MakeAttributes(attributes));
    recorder.RecordEndElement(name);
}

// An object that writes what a function writes: hand-made stream content.
template <class Write> class TStreamWriter : public Orvik::Serialization::ISerialize {
public:
    explicit TStreamWriter(Write write) : m_write(write) {}
    bool Serialize(Orvik::Serialization::IWriteDataStream& stream) const override { return m_write(stream); }

private:
    Write m_write;
};

// Writes `written` into the typed layout of an XML document, saves the document as text, loads
// the text into a fresh document and reads `read` from it: what the XML store keeps of an object.
inline bool RoundTripThroughTypedXml(const Orvik::Serialization::ISerialize& written,
                                     Orvik::Serialization::IDeSerialize& read) {
    class CTypedDocument : public Orvik::Serialization::CXmlDataObject {
    public:
        CTypedDocument() : CXmlDataObject("Root") {}
        CXmlBaseDataObject Store() { return CXmlBaseDataObject(m_element, kTypedLayout); }
    };
    CTypedDocument document;
    CTypedDocument::CXmlBaseDataObject store = document.Store();
    EXPECT_TRUE(written.Serialize(store));
    char* text = nullptr;
    if (!document.SaveToText(text))
        return false;
    const std::unique_ptr<char[]> owned(text);
    CTypedDocument loaded;
    if (!loaded.LoadFromText(text, static_cast<int>(std::strlen(text))))
        return false;
    CTypedDocument::CXmlBaseDataObject loadedStore = loaded.Store();
    return read.DeSerialize(loadedStore);
}

// The same through a memory data object.
inline bool RoundTripThroughMemory(const Orvik::Serialization::ISerialize& written,
                                   Orvik::Serialization::IDeSerialize& read) {
    Orvik::Serialization::CMemDataObject store;
    EXPECT_TRUE(written.Serialize(store));
    return read.DeSerialize(store);
}

class CRecordingSink : public Orvik::SkinEngine::IParserElementHandler {
public:
    CRecordingSink() = default;
    // Instantiates the templates of `templates` (not owned) for elements of their names, refusing
    // (and logging "refused NAME") once a template's depth has reached `depthLimit`.
    CRecordingSink(Orvik::SkinEngine::IParsedTemplatesMap* templates, unsigned int depthLimit)
        : m_templates(templates), m_depthLimit(depthLimit) {}
    ~CRecordingSink() override {
        for (Orvik::SkinEngine::IParsedTemplateInstance* instance : m_instances)
            delete instance;
    }

    bool BeginElement(const char* name, const Orvik::Containers::IConstNamedAttributes& attributes) override {
        const std::string attributesText = SortedAttributesText(attributes);
        calls.push_back("begin " + std::string(name) + (attributesText.empty() ? "" : " " + attributesText));
        Orvik::SkinEngine::IParsedTemplate* found = m_templates != nullptr ? m_templates->FindTemplate(name) : nullptr;
        if (found != nullptr) {
            depths.push_back(found->GetInstantiationDepth());
            if (found->GetInstantiationDepth() >= m_depthLimit) {
                calls.push_back("refused " + std::string(name));
                m_instances.push_back(nullptr);
            } else {
                m_instances.push_back(found->Instantiate(attributes, this));
            }
        }
        return true;
    }

    bool EndElement(const char* name) override {
        calls.push_back("end " + std::string(name));
        if (m_templates != nullptr && m_templates->FindTemplate(name) != nullptr && !m_instances.empty()) {
            std::unique_ptr<Orvik::SkinEngine::IParsedTemplateInstance> instance(m_instances.back());
            m_instances.pop_back();
            if (instance != nullptr)
                instance->Finish();
        }
        return true;
    }

    std::vector<std::string> calls;
    std::vector<unsigned int> depths; // each template's depth when one of its elements began

private:
    Orvik::SkinEngine::IParsedTemplatesMap* m_templates = nullptr;
    unsigned int m_depthLimit = 0;
    std::vector<Orvik::SkinEngine::IParsedTemplateInstance*> m_instances;
};

} // namespace OrvikTest
