// Curve descriptions: the X and Y axes of a curve y = f(x) as param descriptions, a name, a
// comment and the curve a new curve object starts with.
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/DataModel/Objects/HeapText.h"
#include "Orvik/DataModel/Objects/ParamInfo.h"
#include "Orvik/Math/Function.h"

#include <memory>

namespace Orvik::DataModel::Objects {

class IConstCurveInfo : public virtual IConstObjectInfo {
public:
    virtual const IConstParamInfo& GetXInfo() const = 0;
    virtual IConstParamInfo& GetXInfo() = 0;
    virtual const IConstParamInfo& GetYInfo() const = 0;
    virtual IConstParamInfo& GetYInfo() = 0;
    virtual const Math::IFunction& GetDefaultCurve() const = 0;
};

// Texts may be null. Without an explicit default curve the default is a constant of the Y axis's
// current default, rebuilt whenever an axis changes; an axis change also raises this
// description's event.
class CCurveInfo : public virtual IConstCurveInfo {
public:
    // Blank axes (float, range 0 to 0), empty texts, no explicit default.
    CCurveInfo();
    // Axes copied, name copied (null stays null), comment "", no explicit default.
    CCurveInfo(const char* name, const IConstParamInfo& x, const IConstParamInfo& y);
    // Axes, non-null texts, and an explicit default cloned from the source's default curve.
    explicit CCurveInfo(const IConstCurveInfo& source);
    // Axes and texts; the explicit default only when the source has one, so a copy of a curve
    // that follows its Y axis follows its own.
    CCurveInfo(const CCurveInfo& other);
    // Assignment is CopyFrom: one event.
    CCurveInfo& operator=(const CCurveInfo& other);
    ~CCurveInfo() override;

    const char* GetName() const override { return m_name.Get(); }
    const char* GetComment() const override { return m_comment.Get(); }
    Core::IEventProvider& GetInfoChangedEvent() override { return m_infoChangedEvent; }
    const CParamInfo& GetXInfo() const override { return m_x; }
    CParamInfo& GetXInfo() override { return m_x; }
    const CParamInfo& GetYInfo() const override { return m_y; }
    CParamInfo& GetYInfo() override { return m_y; }
    const Math::IFunction& GetDefaultCurve() const override;

    // Axes, comment, name and an explicit default cloned from the source's default curve, then
    // one event (the axes' own events are not passed on meanwhile).
    void CopyFrom(const IConstCurveInfo& source);

    void StoreName(const char* name) { m_name.Set(name); }
    void StoreComment(const char* comment) { m_comment.Set(comment); }
    void SetName(const char* name);
    void SetComment(const char* comment);

private:
    void StartListening();
    void StopListening();
    void OnAxisChanged();

    CParamInfo m_x;
    CParamInfo m_y;
    CHeapText m_name;
    CHeapText m_comment;
    Core::CEventProvider m_infoChangedEvent;
    Core::TCommand<CCurveInfo> m_axisListener{this, &CCurveInfo::OnAxisChanged};
    std::unique_ptr<Math::IFunction> m_explicitDefault;
    mutable std::unique_ptr<Math::IFunction> m_builtDefault; // made on first request
};

} // namespace Orvik::DataModel::Objects
