// String descriptions.
#include "Orvik/DataModel/Objects/StringInfo.h"

namespace Orvik::DataModel::Objects {

// Fills and updates string descriptions from any source of the same interface. Only SetDefault and
// CopyFrom call NotifyInfoChanged, after the last store, so a listener reads the finished
// description.
CStringInfo::CStringInfo(const IConstStringInfo& source)
    : CObjectInfo(source.GetName()), m_default(source.GetDefault()) {
    StoreComment(source.GetComment());
}

// The cast selects the interface constructor; without it this copy constructor would delegate to
// itself.
CStringInfo::CStringInfo(const CStringInfo& other) : CStringInfo(static_cast<const IConstStringInfo&>(other)) {}

CStringInfo& CStringInfo::operator=(const CStringInfo& other) {
    CopyFrom(other);
    return *this;
}

void CStringInfo::SetDefault(const char* defaultText) {
    m_default.SetText(defaultText, true);
    NotifyInfoChanged();
}

void CStringInfo::CopyFrom(const IConstStringInfo& source) {
    StoreName(source.GetName());
    StoreComment(source.GetComment());
    m_default.SetText(source.GetDefault(), true);
    NotifyInfoChanged();
}

} // namespace Orvik::DataModel::Objects
