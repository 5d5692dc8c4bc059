// Object descriptions: a name, a comment and the info-changed event.
#include "Orvik/DataModel/ObjectInfo.h"

namespace Orvik::DataModel {

// Stores a name and a comment; setters and copying replace the texts first and then notify
// listeners.
CObjectInfo::CObjectInfo(const char* name) : m_name(name) {}

CObjectInfo::CObjectInfo(const CObjectInfo& other)
    : IConstObjectInfo(), IObjectInfo(), m_name(other.m_name), m_comment(other.m_comment) {}

CObjectInfo& CObjectInfo::operator=(const CObjectInfo& other) {
    // CopyFrom is virtual, so assigning through this base also runs a derived class's extension.
    CopyFrom(other);
    return *this;
}

void CObjectInfo::SetName(const char* name) {
    StoreName(name);
    NotifyInfoChanged();
}

void CObjectInfo::SetComment(const char* comment) {
    StoreComment(comment);
    NotifyInfoChanged();
}

void CObjectInfo::CopyFrom(const IConstObjectInfo& source) {
    // Both texts are stored before the event, so no listener sees a new name with the old comment.
    StoreName(source.GetName());
    StoreComment(source.GetComment());
    NotifyInfoChanged();
}

} // namespace Orvik::DataModel
