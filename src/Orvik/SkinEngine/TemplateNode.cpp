// Recorded template trees and their replay.
#include "Orvik/SkinEngine/TemplateNode.h"

#include "Orvik/Containers/NamedAttributesWalk.h"
#include "Orvik/Serialization/NamedAttributesSerializer.h"
#include "Orvik/Serialization/SerializableNamedValue.h"
#include "Orvik/Serialization/ValueText.h"
#include "Orvik/SkinEngine/VariableSubstitution.h"

#include <cstddef>
#include <utility>

namespace Orvik::SkinEngine {

namespace {

constexpr const char* kTemplateIdName = "id";
constexpr const char* kChildPrefix = "child";

} // namespace

// The replay state of one instance: the path of open recorded elements from the root down, each
// with the index of its next child to start. It counts as an open instance of its template from
// construction until it has been replayed to its end or is deleted.
class CParsedTemplateRootNodeInstance : public IParsedTemplateInstance {
public:
    CParsedTemplateRootNodeInstance(CTemplateRootNode& root, const Containers::IConstNamedAttributes& parameters,
                                    IParserElementHandler* sink)
        : m_root(root), m_sink(sink), m_parameters(root.GetAttributes()) {
        Containers::ForEachAttribute(
            parameters, [this](const char* name, const char* value) { m_parameters.SetAttribute(name, value); });
        m_openNodes.push_back({&root, 0});
        ++m_root.m_openInstances;
    }
    CParsedTemplateRootNodeInstance(const CParsedTemplateRootNodeInstance&) = delete;
    CParsedTemplateRootNodeInstance& operator=(const CParsedTemplateRootNodeInstance&) = delete;
    ~CParsedTemplateRootNodeInstance() override { Close(); }

    // Goes on from where the replay stopped: a paused placeholder is passed over, and the walk
    // runs until the next placeholder or the end of the tree.
    bool Finish() override {
        while (!m_openNodes.empty()) {
            COpenNode& top = m_openNodes.back();
            if (top.nextChild == top.node->GetChildrenCount()) {
                const CTemplateNode* ended = top.node;
                m_openNodes.pop_back();
                if (!m_openNodes.empty()) // the root is never replayed as an element
                    EndNode(*ended);
                continue;
            }
            const CTemplateNode* child = top.node->GetChild(top.nextChild++);
            if (child->IsContentPlaceholder())
                return false;
            BeginNode(*child);
            m_openNodes.push_back({child, 0});
        }
        Close();
        return true;
    }

private:
    struct COpenNode {
        const CTemplateNode* node;
        int nextChild;
    };

    void BeginNode(const CTemplateNode& node) {
        Containers::CNamedAttributes attributes;
        Containers::ForEachAttribute(node.GetAttributes(), [&](const char* name, const char* value) {
            Core::CCharString text(value);
            ReplaceVariables(m_parameters, text);
            attributes.SetAttribute(name, text.GetText());
        });
        if (m_sink != nullptr)
            m_sink->BeginElement(node.GetName(), attributes);
    }

    void EndNode(const CTemplateNode& node) {
        if (m_sink != nullptr)
            m_sink->EndElement(node.GetName());
    }

    // Stops counting as an open instance; once.
    void Close() {
        if (m_counted) {
            m_counted = false;
            --m_root.m_openInstances;
        }
    }

    CTemplateRootNode& m_root;
    IParserElementHandler* m_sink;
    Containers::CNamedAttributes m_parameters;
    std::vector<COpenNode> m_openNodes;
    bool m_counted = true;
};

CTemplateNode::CTemplateNode(const char* name, const Containers::IConstNamedAttributes& attributes)
    : m_name(name), m_attributes(attributes) {}

CTemplateNode::~CTemplateNode() {
    // Each node is deleted only once its children have been taken from it, so no destructor
    // recurses into a deep tree.
    std::vector<std::unique_ptr<CTemplateNode>> pending = std::move(m_children);
    while (!pending.empty()) {
        std::unique_ptr<CTemplateNode> node = std::move(pending.back());
        pending.pop_back();
        for (auto& child : node->m_children)
            pending.push_back(std::move(child));
        node->m_children.clear();
    }
}

const CTemplateNode* CTemplateNode::GetChild(int index) const {
    if (index < 0 || index >= GetChildrenCount())
        return nullptr;
    return m_children[static_cast<std::size_t>(index)].get();
}

void CTemplateNode::AppendChild(CTemplateNode* child) {
    if (child != nullptr)
        m_children.emplace_back(child);
}

bool CTemplateNode::Serialize(Serialization::IWriteDataStream& stream) const {
    const bool nameWritten = stream.WriteString("name", m_name.GetText());
    const bool attributesWritten =
        stream.WriteObject("attributes", Serialization::CNamedAttributesSerializer(&m_attributes));
    const bool countWritten = stream.WriteInt("childrenCount", GetChildrenCount());
    int index = 0;
    for (const auto& child : m_children)
        stream.WriteObject(Serialization::MakeIndexedName(kChildPrefix, index++).GetText(), *child);
    return nameWritten && attributesWritten && countWritten;
}

bool CTemplateNode::DeSerialize(const Serialization::IReadDataStream& stream) {
    const bool nameRead = Serialization::ReadValue(stream, "name", m_name);
    Serialization::CNamedAttributesDeSerializer attributes(&m_attributes);
    const bool attributesRead = stream.ReadObject("attributes", attributes);
    int count = 0;
    const bool countRead = stream.ReadInt("childrenCount", count);
    if (!nameRead || !attributesRead || !countRead || count < 0)
        return false;
    for (int index = 0; index < count; ++index) {
        auto child = std::make_unique<CTemplateNode>();
        if (!stream.ReadObject(Serialization::MakeIndexedName(kChildPrefix, index).GetText(), *child))
            return false;
        m_children.push_back(std::move(child));
    }
    return true;
}

CTemplateRootNode::CTemplateRootNode(const char* id, const Containers::IConstNamedAttributes& attributes)
    : CTemplateNode(id, attributes) {
    m_attributes.RemoveAttribute(kTemplateIdName);
}

IParsedTemplateInstance* CTemplateRootNode::Instantiate(const Containers::IConstNamedAttributes& parameters,
                                                        IParserElementHandler* sink) {
    auto instance = std::make_unique<CParsedTemplateRootNodeInstance>(*this, parameters, sink);
    if (instance->Finish())
        return nullptr;
    return instance.release();
}

} // namespace Orvik::SkinEngine
