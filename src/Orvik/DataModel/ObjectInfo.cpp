// Object descriptions: a name, a comment and the info-changed event.
#include "Orvik/DataModel/ObjectInfo.h"

namespace Orvik::DataModel {

CObjectInfo::CObjectInfo(const char* name) : m_name(name) {}

CObjectInfo::CObjectInfo(const CObjectInfo& other)
    : IConstObjectInfo(), IObjectInfo(), m_name(other.m_name), m_comment(other.m_comment) {}

CObjectInfo& CObjectInfo::operator=(const CObjectInfo& other) {
    CopyFrom(other);
    return *this;
}

void CObjectInfo::SetName(const char* name) {
    m_name.SetText(name, true);
    NotifyInfoChanged();
}

void CObjectInfo::SetComment(const char* comment) {
    m_comment.SetText(comment, true);
    NotifyInfoChanged();
}

void CObjectInfo::CopyFrom(const IConstObjectInfo& source) {
    m_name.SetText(source.GetName(), true);
    m_comment.SetText(source.GetComment(), true);
    NotifyInfoChanged();
}

} // namespace Orvik::DataModel
