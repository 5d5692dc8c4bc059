// Surface descriptions: the X, Y and Z axes of a surface z = f(x, y) as param descriptions, a
// name and a comment. A surface description has no default surface.
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/DataModel/Objects/HeapText.h"
#include "Orvik/DataModel/Objects/ParamInfo.h"

namespace Orvik::DataModel::Objects {

class IConstSurfaceInfo : public virtual IConstObjectInfo {
public:
    virtual const IConstParamInfo& GetXInfo() const = 0;
    virtual IConstParamInfo& GetXInfo() = 0;
    virtual const IConstParamInfo& GetYInfo() const = 0;
    virtual IConstParamInfo& GetYInfo() = 0;
    virtual const IConstParamInfo& GetZInfo() const = 0;
    virtual IConstParamInfo& GetZInfo() = 0;
};

// Texts may be null. An axis change raises this description's event.
class CSurfaceInfo : public virtual IConstSurfaceInfo {
public:
    // Blank axes, empty texts.
    CSurfaceInfo();
    // Axes copied, non-null texts copied.
    explicit CSurfaceInfo(const IConstSurfaceInfo& source);
    CSurfaceInfo(const CSurfaceInfo& other);
    // Assignment is CopyFrom: one event.
    CSurfaceInfo& operator=(const CSurfaceInfo& other);
    ~CSurfaceInfo() override;

    const char* GetName() const override { return m_name.Get(); }
    const char* GetComment() const override { return m_comment.Get(); }
    Core::IEventProvider& GetInfoChangedEvent() override { return m_infoChangedEvent; }
    const CParamInfo& GetXInfo() const override { return m_x; }
    CParamInfo& GetXInfo() override { return m_x; }
    const CParamInfo& GetYInfo() const override { return m_y; }
    CParamInfo& GetYInfo() override { return m_y; }
    const CParamInfo& GetZInfo() const override { return m_z; }
    CParamInfo& GetZInfo() override { return m_z; }

    // The three axes, comment and name, then one event.
    void CopyFrom(const IConstSurfaceInfo& source);

    void StoreName(const char* name) { m_name.Set(name); }
    void StoreComment(const char* comment) { m_comment.Set(comment); }
    void SetName(const char* name);
    void SetComment(const char* comment);

private:
    void StartListening();
    void StopListening();
    void OnAxisChanged() { m_infoChangedEvent.Notify(); }

    CParamInfo m_x;
    CParamInfo m_y;
    CParamInfo m_z;
    CHeapText m_name;
    CHeapText m_comment;
    Core::CEventProvider m_infoChangedEvent;
    Core::TCommand<CSurfaceInfo> m_axisListener{this, &CSurfaceInfo::OnAxisChanged};
};

} // namespace Orvik::DataModel::Objects
