// The template recorder of the skin reader: it records the body of a TEMPLATE or REPEAT element,
// or the content of a collection, as a tree that later replays itself (see TemplateNode.h).
//
// The recorder does not see the end tag of its definition; the parser does. While a definition is
// open the parser forwards every begin element to RecordBeginElement and every end element to
// RecordEndElement, except the end element that arrives while the node stack holds exactly the
// root, or whose name is the element name while the nesting count is 0: that one goes to the
// client's end handler, which calls EndDefinition.
#pragma once

#include "Orvik/Containers/NamedAttributes.h"
#include "Orvik/Core/CharString.h"
#include "Orvik/Core/MessageLog.h"
#include "Orvik/SkinEngine/NamedItemsStream.h"
#include "Orvik/SkinEngine/ParsedTemplate.h"
#include "Orvik/SkinEngine/TemplateNode.h"

#include <deque>

namespace Orvik::SkinEngine {

// Held by value or deleted as itself. Idle (empty node stack) or recording one definition.
class CTemplateParser {
public:
    // The recorded templates by name (byte-wise, case-sensitive), which it owns.
    class CTemplatesMap : public virtual IParsedTemplatesMap {
    public:
        CTemplatesMap() = default;
        CTemplatesMap(const CTemplatesMap&) = delete;
        CTemplatesMap& operator=(const CTemplatesMap&) = delete;
        ~CTemplatesMap() override = default;

        IParsedTemplate* FindTemplate(const char* name) override;
        IParsedTemplate* DetachTemplate(const char* name) override;

        // "itemsCount", then each template as the pair {"name", "value"} named "item" + index.
        // The result is false when an item write fails, where writing stops.
        bool Serialize(Serialization::IWriteDataStream& stream) const override;
        // Adds the stored templates without emptying the map first; a name already present keeps
        // its template and the one read is deleted. Reading stops at the first item that fails,
        // with the result false. Placeholders read back as ordinary elements.
        bool DeSerialize(const Serialization::IReadDataStream& stream) override;

        bool Contains(const char* name) const;
        // Takes ownership; false, and the root deleted, when the name is taken.
        bool Insert(const char* name, CTemplateRootNode* root);
        void Clear() { m_templates.clear(); }

    private:
        TNamedItems<CTemplateRootNode> m_templates;
    };

    // `elementName` is the name that opens a definition for the recorder's clients ("TEMPLATE",
    // "REPEAT"), `placeholderName` the content placeholder ("TEMPLATE_INNER_CONTENT"); null or
    // empty means none. The log is not owned and may be null: refusals are then silent.
    CTemplateParser(const char* elementName, const char* placeholderName, Core::IMessageLog* log);
    CTemplateParser(const CTemplateParser&) = delete;
    CTemplateParser& operator=(const CTemplateParser&) = delete;
    virtual ~CTemplateParser();

    // Opens the definition named by the attribute "id". A missing id or an id already recorded
    // logs an error and gives false (true without a log); nothing is recorded then, so the body
    // is dropped and the first definition stays.
    virtual bool StartDefinition(const Containers::IConstNamedAttributes& attributes);
    // Closes the definition (pops the root); the nesting count is left as it is. Always true.
    virtual bool EndDefinition();
    // Raises the nesting count for an element of the element name, even when nothing is recorded,
    // then records the element below the innermost open one (nothing while idle). The first
    // placeholder at nesting count 0 becomes the definition's placeholder; a second one is logged
    // as a warning and recorded as an ordinary element.
    virtual void RecordBeginElement(const char* name, const Containers::IConstNamedAttributes& attributes);
    // Closes the innermost open element and lowers the nesting count for the element name.
    virtual void RecordEndElement(const char* name);
    // Opens a definition of that id without checks: a root whose attributes are the given ones
    // without "id". An id already recorded keeps its template; the body is then dropped.
    virtual void CreateDefinition(const char* id, const Containers::IConstNamedAttributes& attributes);

    // Deletes every template and returns to idle: empty node stack, nesting count 0.
    void ClearTemplates();

    IParsedTemplatesMap& GetTemplates() { return m_templates; }
    const IParsedTemplatesMap& GetTemplates() const { return m_templates; }
    // The open recorded elements, the root included (1 while only the definition is open).
    int GetNodeStackDepth() const { return static_cast<int>(m_openNodes.size()); }
    // The open recorded elements named like the element name.
    int GetNestingCount() const { return m_nestingCount; }

private:
    bool IsElementName(const char* name) const;
    bool IsPlaceholderName(const char* name) const;
    void Log(int type, const Core::CCharString& text) const;

    CTemplatesMap m_templates;
    Core::IMessageLog* m_log;
    std::deque<CTemplateNode*> m_openNodes; // not owned; innermost last
    Core::CCharString m_elementName;
    Core::CCharString m_placeholderName;
    bool m_placeholderRecorded = false;
    int m_nestingCount = 0;
};

} // namespace Orvik::SkinEngine
