// Param descriptions and the default formatter of each param type.
#include "Orvik/DataModel/Objects/ParamInfo.h"

#include "Orvik/Core/Value.h"

namespace Orvik::DataModel::Objects {

namespace {
// Holds a param's description and announces edits through one event. A new description starts with
// a formatter it owns: the one passed in, a default chosen by type, or a clone of the source's.
// Single setters store and then notify, while CopyFrom, which assignment also uses, fills the
// fields directly and notifies once at the end.
constexpr int kOwned = Core::TOwnership<IParamValueToText>::kOwned;
constexpr int kNotOwned = Core::TOwnership<IParamValueToText>::kNotOwned;
} // namespace

IParamValueToText* CreateDefaultValueToText(int type) {
    // Types 0, 1 and 3 show no decimals, and so does any negative type; 2 and anything above 3 get
    // two decimals.
    const bool whole = type <= kParamTypeInteger || type == kParamTypeTrigger;
    return new CParamValueToText(whole ? "%.0f" : "%.2f", "{value}");
}

CParamInfo::CParamInfo(int type, float min, float max, float defaultValue, const char* name, const char* unit,
                       const char* comment, IParamValueToText* formatter)
    : m_type(type), m_name(name), m_unit(unit), m_comment(comment), m_min(min), m_max(max), m_default(defaultValue),
      m_formatter(formatter != nullptr ? formatter : CreateDefaultValueToText(type), kOwned) {}

CParamInfo::CParamInfo(const IConstParamInfo& source)
    : m_type(source.GetType()), m_name(source.GetName()), m_unit(source.GetUnit()), m_comment(source.GetComment()),
      m_min(source.GetMin()), m_max(source.GetMax()), m_default(source.GetDefault()),
      m_formatter(source.GetValueToText().Clone(), kOwned) {}

// The cast selects the constructor for the interface; without it this constructor would delegate
// to itself. The new description has its own event, so listeners of the other are not carried
// over.
CParamInfo::CParamInfo(const CParamInfo& other) : CParamInfo(static_cast<const IConstParamInfo&>(other)) {}

CParamInfo& CParamInfo::operator=(const CParamInfo& other) {
    CopyFrom(other);
    return *this;
}

void CParamInfo::SetName(const char* name) {
    StoreName(name);
    m_infoChangedEvent.Notify();
}

void CParamInfo::SetComment(const char* comment) {
    StoreComment(comment);
    m_infoChangedEvent.Notify();
}

void CParamInfo::SetUnit(const char* unit) {
    StoreUnit(unit);
    m_infoChangedEvent.Notify();
}

void CParamInfo::SetType(int type) {
    if (type == m_type)
        return;
    // The formatter stays as it is: a float param turned into an integer one keeps showing "%.2f"
    // until SetValueToText or CopyFrom replaces it.
    m_type = type;
    m_infoChangedEvent.Notify();
}

void CParamInfo::SetBound(float& stored, float value) {
    // IsValueChange decides before the store, so setting the same bound again raises no event.
    if (!Core::IsValueChange(stored, value))
        return;
    stored = value;
    m_infoChangedEvent.Notify();
}

void CParamInfo::SetMin(float min) { SetBound(m_min, min); }
void CParamInfo::SetDefault(float defaultValue) { SetBound(m_default, defaultValue); }
void CParamInfo::SetMax(float max) { SetBound(m_max, max); }

void CParamInfo::SetValueToText(IParamValueToText* formatter, bool takeOwnership) {
    // A formatter that is not taken over must outlive its use here, because GetValueToText returns
    // a reference to it.
    m_formatter.SetObject(formatter, takeOwnership ? kOwned : kNotOwned);
    m_infoChangedEvent.Notify();
}

void CParamInfo::CopyFrom(const IConstParamInfo& source) {
    // The clone is made first: the source may be this description, whose formatter goes below.
    IParamValueToText* formatter = source.GetValueToText().Clone();
    StoreComment(source.GetComment());
    // The numbers bypass SetBound, so a NaN in the source is copied too, and no event is raised
    // while the description is half filled.
    m_default = source.GetDefault();
    m_max = source.GetMax();
    m_min = source.GetMin();
    StoreName(source.GetName());
    m_type = source.GetType();
    StoreUnit(source.GetUnit());
    // The clone is owned whatever the source's arrangement, so the copy does not depend on the
    // lifetime of the source's formatter.
    m_formatter.SetObject(formatter, kOwned);
    m_infoChangedEvent.Notify();
}

} // namespace Orvik::DataModel::Objects
