// Recorded template trees of the skin reader: one node per recorded element, the node that stands
// for a template's content placeholder, and the root node, which is the template itself and
// replays its tree into an element sink.
//
// A tree is as deep as the recorded elements nested (the parser bounds that at
// kMaximumElementNesting). Its destruction and its replay walk it with explicit stacks, never by
// recursion, so a deep body costs heap, not call stack. Only the stream format nests, as the data
// streams themselves do.
#pragma once

#include "Orvik/Containers/NamedAttributes.h"
#include "Orvik/Core/CharString.h"
#include "Orvik/Serialization/DataStream.h"
#include "Orvik/SkinEngine/ParsedTemplate.h"

#include <memory>
#include <vector>

namespace Orvik::SkinEngine {

// A recorded element: its name, a copy of its attributes and its recorded children in document
// order, which it owns. Stored as string "name", object "attributes" ("count" and {name, value}
// pairs), int "childrenCount" and one object "child" + index per child; the node's kind is not
// stored, so a placeholder reads back as an ordinary node.
class CTemplateNode : public virtual Serialization::ISerializable {
public:
    CTemplateNode() = default;
    CTemplateNode(const char* name, const Containers::IConstNamedAttributes& attributes);
    CTemplateNode(const CTemplateNode&) = delete;
    CTemplateNode& operator=(const CTemplateNode&) = delete;
    ~CTemplateNode() override;

    const char* GetName() const { return m_name.GetText(); }
    const Containers::CNamedAttributes& GetAttributes() const { return m_attributes; }
    int GetChildrenCount() const { return static_cast<int>(m_children.size()); }
    // Null outside 0 .. count - 1.
    const CTemplateNode* GetChild(int index) const;
    // Takes ownership; appended behind the other children.
    void AppendChild(CTemplateNode* child);

    // True for a content placeholder: a replay pauses where it stands and never replays it, its
    // attributes or anything recorded inside it.
    virtual bool IsContentPlaceholder() const { return false; }

    // The result is the AND of the name, attributes and count writes; child writes are not used.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Reads the name, the attributes (replacing the node's) and the children, appended as
    // ordinary nodes. Reading stops at the first child that fails, keeping the children read
    // before it; the result is then false, as it is when the name, the attributes or the count is
    // missing or the count is negative.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

protected:
    Core::CCharString m_name;
    Containers::CNamedAttributes m_attributes;

private:
    std::vector<std::unique_ptr<CTemplateNode>> m_children;
};

// The content placeholder of a TEMPLATE body: where the instance element's own children go.
class CTemplateContentNode : public CTemplateNode {
public:
    using CTemplateNode::CTemplateNode;
    bool IsContentPlaceholder() const override { return true; }
};

class CParsedTemplateRootNodeInstance;

// A recorded definition: named after the definition's id, its attributes (without "id") are the
// defaults of the template's parameters. The root itself is never replayed as an element: the
// instance element stands in its place.
class CTemplateRootNode : public CTemplateNode, public virtual IParsedTemplate {
public:
    CTemplateRootNode() = default;
    // The attributes are copied without "id".
    CTemplateRootNode(const char* id, const Containers::IConstNamedAttributes& attributes);

    // The replay's parameters are the defaults, then every given parameter in the given set's
    // order, replacing a default of the same name. Each replayed attribute value has its "$"
    // references replaced from them (ReplaceVariables); names they do not hold stay in the text,
    // and a value whose substitution would be too long stays as recorded. The results of the
    // sink's calls are not used: a failing element does not stop the replay. A null sink gets
    // nothing.
    IParsedTemplateInstance* Instantiate(const Containers::IConstNamedAttributes& parameters,
                                         IParserElementHandler* sink) override;
    unsigned int GetInstantiationDepth() const override { return m_openInstances; }

private:
    friend class CParsedTemplateRootNodeInstance;

    unsigned int m_openInstances = 0;
};

} // namespace Orvik::SkinEngine
