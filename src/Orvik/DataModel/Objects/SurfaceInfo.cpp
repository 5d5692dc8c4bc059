// Surface descriptions.
#include "Orvik/DataModel/Objects/SurfaceInfo.h"

namespace Orvik::DataModel::Objects {

// Keeps three axis descriptions with a name and a comment, and turns an axis change into the
// surface's own event through one listener shared by the axes. The constructors attach that
// listener, the destructor detaches it, and CopyFrom takes it off while it copies.
CSurfaceInfo::CSurfaceInfo() : m_name(""), m_comment("") { StartListening(); }

CSurfaceInfo::CSurfaceInfo(const IConstSurfaceInfo& source)
    : m_x(source.GetXInfo()), m_y(source.GetYInfo()), m_z(source.GetZInfo()), m_name(source.GetName()),
      m_comment(source.GetComment()) {
    StartListening();
}

CSurfaceInfo::CSurfaceInfo(const CSurfaceInfo& other) : CSurfaceInfo(static_cast<const IConstSurfaceInfo&>(other)) {}

CSurfaceInfo& CSurfaceInfo::operator=(const CSurfaceInfo& other) {
    CopyFrom(other);
    return *this;
}

// Detaching comes before the members go: m_axisListener is declared last and so destroyed first,
// while the axes' events would still hold its address.
CSurfaceInfo::~CSurfaceInfo() { StopListening(); }

void CSurfaceInfo::CopyFrom(const IConstSurfaceInfo& source) {
    // With the listener off, the three axis copies raise no surface event of their own.
    StopListening();
    m_x.CopyFrom(source.GetXInfo());
    m_y.CopyFrom(source.GetYInfo());
    m_z.CopyFrom(source.GetZInfo());
    StoreComment(source.GetComment());
    StoreName(source.GetName());
    StartListening();
    m_infoChangedEvent.Notify();
}

void CSurfaceInfo::SetName(const char* name) {
    StoreName(name);
    m_infoChangedEvent.Notify();
}

void CSurfaceInfo::SetComment(const char* comment) {
    StoreComment(comment);
    m_infoChangedEvent.Notify();
}

void CSurfaceInfo::StartListening() {
    m_x.GetInfoChangedEvent().AddListener(&m_axisListener);
    m_y.GetInfoChangedEvent().AddListener(&m_axisListener);
    m_z.GetInfoChangedEvent().AddListener(&m_axisListener);
}

void CSurfaceInfo::StopListening() {
    m_x.GetInfoChangedEvent().RemoveListener(&m_axisListener);
    m_y.GetInfoChangedEvent().RemoveListener(&m_axisListener);
    m_z.GetInfoChangedEvent().RemoveListener(&m_axisListener);
}

} // namespace Orvik::DataModel::Objects
