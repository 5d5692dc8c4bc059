// Product descriptions.
#include "Orvik/DataModel/Objects/ProductInfo.h"

namespace Orvik::DataModel::Objects {

CProductInfo::CProductInfo(const char* name, const char* version, const char* copyright, const char* comment)
    : m_name(name), m_version(version), m_copyright(copyright), m_comment(comment) {}

CProductInfo::CProductInfo(const IConstProductInfo& source)
    : CProductInfo(source.GetName(), source.GetVersion(), source.GetCopyright(), source.GetComment()) {}

CProductInfo::CProductInfo(const CProductInfo& other) : CProductInfo(nullptr, nullptr, nullptr, nullptr) {
    CopyFrom(other);
}

CProductInfo& CProductInfo::operator=(const CProductInfo& other) {
    // Listeners of this object stay registered and hear the events of the copy.
    CopyFrom(other);
    return *this;
}

// The text is in place before the event, so a listener that reads it back gets the new one.
// Nothing is compared: setting an equal text raises the event too.
void CProductInfo::Replace(CHeapText& text, const char* value) {
    text.Set(value);
    m_infoChangedEvent.Notify();
}

void CProductInfo::SetName(const char* name) { Replace(m_name, name); }
void CProductInfo::SetVersion(const char* version) { Replace(m_version, version); }
void CProductInfo::SetCopyright(const char* copyright) { Replace(m_copyright, copyright); }
void CProductInfo::SetComment(const char* comment) { Replace(m_comment, comment); }

// Each setter notifies at once, so a listener called after one of the first three can see texts of
// both products mixed, such as the new comment beside the old name.
void CProductInfo::CopyFrom(const CProductInfo& source) {
    SetComment(source.GetComment());
    SetCopyright(source.GetCopyright());
    SetName(source.GetName());
    SetVersion(source.GetVersion());
    m_infoChangedEvent.Notify();
}

} // namespace Orvik::DataModel::Objects
