// Curve descriptions and their default curve.
#include "Orvik/DataModel/Objects/CurveInfo.h"

#include "Orvik/Math/ConstantFunction.h"

namespace Orvik::DataModel::Objects {

// Holds a curve's axes, texts and default curve and reports their changes through one event. A
// listener on both axes drops the built default and passes the change on; each constructor
// attaches it last, and bulk copying detaches it meanwhile.
CCurveInfo::CCurveInfo() : m_name(""), m_comment("") { StartListening(); }

CCurveInfo::CCurveInfo(const char* name, const IConstParamInfo& x, const IConstParamInfo& y)
    : m_x(x), m_y(y), m_name(name), m_comment("") {
    StartListening();
}

// The clone fixes the default even if the source's followed its Y axis: copied at a Y default of
// 0.5, it stays 0.5 when the axis later changes to 0.8.
CCurveInfo::CCurveInfo(const IConstCurveInfo& source)
    : m_name(source.GetName()), m_comment(source.GetComment()), m_explicitDefault(source.GetDefaultCurve().Clone()) {
    m_x.CopyFrom(source.GetXInfo());
    m_y.CopyFrom(source.GetYInfo());
    StartListening();
}

// The copy gets its own event and listener, without the source's subscribers, and builds its own
// default on request.
CCurveInfo::CCurveInfo(const CCurveInfo& other)
    : IConstObjectInfo(), IConstCurveInfo(), m_x(other.m_x), m_y(other.m_y), m_name(other.m_name),
      m_comment(other.m_comment),
      m_explicitDefault(other.m_explicitDefault != nullptr ? other.m_explicitDefault->Clone() : nullptr) {
    StartListening();
}

CCurveInfo& CCurveInfo::operator=(const CCurveInfo& other) {
    // Unlike the copy constructor, this always leaves an explicit default, which no longer follows
    // the Y axis.
    CopyFrom(other);
    return *this;
}

CCurveInfo::~CCurveInfo() { StopListening(); }

const Math::IFunction& CCurveInfo::GetDefaultCurve() const {
    if (m_explicitDefault != nullptr)
        return *m_explicitDefault;
    // With a Y default of 0.25 this builds a constant 0.25. A reference to it is valid only until
    // an axis change or a copy into this description.
    if (m_builtDefault == nullptr)
        m_builtDefault = std::make_unique<Math::CConstantFunction>(m_y.GetDefault());
    return *m_builtDefault;
}

void CCurveInfo::CopyFrom(const IConstCurveInfo& source) {
    // Cloned first: the source may be this description.
    std::unique_ptr<Math::IFunction> defaultCurve(source.GetDefaultCurve().Clone());
    // Detached so that the axes' own events do not reach subscribers while the description is half
    // copied.
    StopListening();
    m_x.CopyFrom(source.GetXInfo());
    m_y.CopyFrom(source.GetYInfo());
    StoreComment(source.GetComment());
    StoreName(source.GetName());
    m_builtDefault.reset();
    m_explicitDefault = std::move(defaultCurve);
    StartListening();
    m_infoChangedEvent.Notify();
}

void CCurveInfo::SetName(const char* name) {
    StoreName(name);
    m_infoChangedEvent.Notify();
}

void CCurveInfo::SetComment(const char* comment) {
    StoreComment(comment);
    m_infoChangedEvent.Notify();
}

void CCurveInfo::StartListening() {
    m_x.GetInfoChangedEvent().AddListener(&m_axisListener);
    m_y.GetInfoChangedEvent().AddListener(&m_axisListener);
}

void CCurveInfo::StopListening() {
    m_x.GetInfoChangedEvent().RemoveListener(&m_axisListener);
    m_y.GetInfoChangedEvent().RemoveListener(&m_axisListener);
}

void CCurveInfo::OnAxisChanged() {
    // Dropped before the event, so a listener that asks for the default curve gets one built from
    // the new Y default.
    m_builtDefault.reset();
    m_infoChangedEvent.Notify();
}

} // namespace Orvik::DataModel::Objects
