// The template recorder of the skin reader.
#include "Orvik/SkinEngine/TemplateParser.h"

#include <memory>

namespace Orvik::SkinEngine {

namespace {

// Records the elements inside a template definition as a tree that can later be instantiated.
// StartDefinition puts a new root in the map and on the stack of open nodes, RecordBeginElement
// and RecordEndElement grow and shrink that stack as elements open and close, and EndDefinition
// takes the root off again. The stack holds plain pointers into trees that the map owns, so begins
// and ends must come in pairs while the tree stays in the map.
constexpr const char* kDefinitionIdName = "id";

// True when the name is set and equals `name` byte by byte.
bool IsNamed(const Core::CCharString& set, const char* name) { return set.GetLength() > 0 && set.EqualsText(name); }

} // namespace

IParsedTemplate* CTemplateParser::CTemplatesMap::FindTemplate(const char* name) {
    const auto found = m_templates.find(Containers::KeyText(name));
    return found != m_templates.end() ? found->second.get() : nullptr;
}

IParsedTemplate* CTemplateParser::CTemplatesMap::DetachTemplate(const char* name) {
    const auto found = m_templates.find(Containers::KeyText(name));
    if (found == m_templates.end())
        return nullptr;
    // Released before the erase, which would otherwise delete the whole tree; the caller owns it
    // from here.
    CTemplateRootNode* root = found->second.release();
    m_templates.erase(found);
    return root;
}

bool CTemplateParser::CTemplatesMap::Serialize(Serialization::IWriteDataStream& stream) const {
    return SerializeNamedItems<TSerializableReference<CTemplateRootNode>>(stream, m_templates);
}

bool CTemplateParser::CTemplatesMap::DeSerialize(const Serialization::IReadDataStream& stream) {
    return DeSerializeNamedItems<TSerializableReference<CTemplateRootNode>>(stream, m_templates);
}

bool CTemplateParser::CTemplatesMap::Contains(const char* name) const {
    return m_templates.find(Containers::KeyText(name)) != m_templates.end();
}

bool CTemplateParser::CTemplatesMap::Insert(const char* name, CTemplateRootNode* root) {
    // Takes ownership at once: when the name is already present, try_emplace leaves the pointer
    // unmoved and the root is deleted on return.
    std::unique_ptr<CTemplateRootNode> owned(root);
    return m_templates.try_emplace(Core::CCharString(name), std::move(owned)).second;
}

CTemplateParser::CTemplateParser(const char* elementName, const char* placeholderName, Core::IMessageLog* log)
    : m_log(log), m_elementName(elementName), m_placeholderName(placeholderName) {}

CTemplateParser::~CTemplateParser() { ClearTemplates(); }

bool CTemplateParser::StartDefinition(const Containers::IConstNamedAttributes& attributes) {
    const char* id = attributes.GetAttribute(kDefinitionIdName);
    if (id == nullptr) {
        Log(Core::IMessageLog::kError, "id attribute missing in template definition.");
        return m_log == nullptr;
    }
    if (m_templates.Contains(id)) {
        Core::CCharString message("'");
        message.Append(id, false);
        message.Append("': template already defined.", false);
        Log(Core::IMessageLog::kError, message);
        return m_log == nullptr;
    }
    CreateDefinition(id, attributes);
    return true;
}

bool CTemplateParser::EndDefinition() {
    // The stack is empty here when the start was refused, for example for a duplicate id.
    if (!m_openNodes.empty())
        m_openNodes.pop_back();
    m_placeholderRecorded = false;
    return true;
}

void CTemplateParser::RecordBeginElement(const char* name, const Containers::IConstNamedAttributes& attributes) {
    // Counted even when nothing is being recorded, so that the decrement in RecordEndElement
    // always has its match.
    if (IsElementName(name))
        ++m_nestingCount;
    if (m_openNodes.empty())
        return;
    CTemplateNode* node = nullptr;
    // Only a placeholder outside nested definitions belongs to this template. With one nested
    // definition open the count is 1, and its placeholder is recorded as an ordinary node.
    if (IsPlaceholderName(name) && m_nestingCount == 0) {
        if (!m_placeholderRecorded) {
            node = new CTemplateContentNode(name, attributes);
            m_placeholderRecorded = true;
        } else {
            Core::CCharString message(m_placeholderName);
            message.Append(": cannot be used multiple times within a TEMPLATE", false);
            Log(Core::IMessageLog::kWarning, message);
        }
    }
    // A repeated placeholder also ends up here, so a replay passes it to the sink as an element
    // instead of pausing.
    if (node == nullptr)
        node = new CTemplateNode(name, attributes);
    m_openNodes.back()->AppendChild(node);
    // Pushed for placeholders too, as RecordEndElement pops one node for each element.
    m_openNodes.push_back(node);
}

void CTemplateParser::RecordEndElement(const char* name) {
    if (!m_openNodes.empty())
        m_openNodes.pop_back();
    if (IsElementName(name))
        --m_nestingCount;
}

void CTemplateParser::CreateDefinition(const char* id, const Containers::IConstNamedAttributes& attributes) {
    auto* root = new CTemplateRootNode(id, attributes);
    // After a failed insert the root is already deleted, so it must not reach the stack.
    if (m_templates.Insert(id, root))
        m_openNodes.push_back(root);
}

void CTemplateParser::ClearTemplates() {
    // Emptied along with the map, whose trees these pointers refer to.
    m_openNodes.clear();
    m_templates.Clear();
    m_nestingCount = 0;
    m_placeholderRecorded = false;
}

bool CTemplateParser::IsElementName(const char* name) const { return IsNamed(m_elementName, name); }

bool CTemplateParser::IsPlaceholderName(const char* name) const { return IsNamed(m_placeholderName, name); }

void CTemplateParser::Log(int type, const Core::CCharString& text) const {
    if (m_log != nullptr)
        m_log->LogMessage(type, text.GetText(), 0);
}

} // namespace Orvik::SkinEngine
