// Param descriptions: type, range, default, unit and text formatter of a param, of a filter's
// input or output, and of the axes of curves and surfaces, with one info-changed event.
#pragma once

#include "Orvik/Core/Ownership.h"
#include "Orvik/DataModel/ObjectInfo.h"
#include "Orvik/DataModel/Objects/HeapText.h"
#include "Orvik/DataModel/Objects/ParamValueToText.h"

namespace Orvik::DataModel::Objects {

// The param types of GetType.
enum EParamType : int {
    kParamTypeBoolean = 0, // two states, min and max
    kParamTypeInteger = 1, // also enumerations
    kParamTypeFloat = 2,   // continuous, the default
    kParamTypeTrigger = 3, // a momentary two-state param of filters ("Reset Peak")
};

// Texts may be null here (a null text counts as empty).
class IConstParamInfo : public virtual IConstObjectInfo {
public:
    // The identifier under which dynamic objects answer this interface.
    static constexpr const char* InterfaceId = "{DFBF1DCC-A091-49ea-A2A0-6A347FDEB201}";

    virtual int GetType() const = 0;
    virtual const char* GetUnit() const = 0;
    // Never absent.
    virtual const IParamValueToText& GetValueToText() const = 0;
    virtual float GetMin() const = 0;
    virtual float GetDefault() const = 0;
    virtual float GetMax() const = 0;
};

class IParamInfo : public virtual IConstParamInfo, public virtual IObjectInfo {
public:
    virtual void SetType(int type) = 0;
    virtual void SetUnit(const char* unit) = 0;
    virtual void SetMin(float min) = 0;
    virtual void SetDefault(float defaultValue) = 0;
    virtual void SetMax(float max) = 0;
    // `formatter` must not be null.
    virtual void SetValueToText(IParamValueToText* formatter, bool takeOwnership) = 0;
    virtual void CopyFrom(const IConstParamInfo& source) = 0;
};

// `value` clamped to [min, max]: NaN gives min, and when min exceeds max the max wins. Params
// clamp every write this way, and filters the values they receive.
inline float ClampToRange(float value, float min, float max) {
    // Written so that a NaN fails each comparison.
    const float atLeastMin = value >= min ? value : min;
    return atLeastMin <= max ? atLeastMin : max;
}

// `value` clamped to the range of `info`, as ClampToRange does.
inline float ClampToRange(float value, const IConstParamInfo& info) {
    return ClampToRange(value, info.GetMin(), info.GetMax());
}

// The default formatter of a type: "{value}" with "%.0f" for boolean, integer and trigger
// params, "%.2f" for every other type.
IParamValueToText* CreateDefaultValueToText(int type);

// Keeps its texts as raw heap copies, null when unset. It enforces no relation between min, max
// and default.
class CParamInfo : public virtual IParamInfo {
public:
    // Non-null texts copied; the formatter is taken over as owned, a null one replaced by the
    // type's default formatter.
    explicit CParamInfo(int type = kParamTypeFloat, float min = 0.0f, float max = 0.0f, float defaultValue = 0.0f,
                        const char* name = "", const char* unit = "", const char* comment = "",
                        IParamValueToText* formatter = nullptr);
    // Type, range, default, texts and an owned Clone of the source's formatter.
    explicit CParamInfo(const IConstParamInfo& source);
    CParamInfo(const CParamInfo& other);
    // Assignment is CopyFrom: one event.
    CParamInfo& operator=(const CParamInfo& other);
    ~CParamInfo() override = default; // the event's listeners are not deleted

    const char* GetName() const override { return m_name.Get(); }
    const char* GetComment() const override { return m_comment.Get(); }
    Core::IEventProvider& GetInfoChangedEvent() override { return m_infoChangedEvent; }
    int GetType() const override { return m_type; }
    const char* GetUnit() const override { return m_unit.Get(); }
    const IParamValueToText& GetValueToText() const override { return *m_formatter.GetObject(); }
    float GetMin() const override { return m_min; }
    float GetDefault() const override { return m_default; }
    float GetMax() const override { return m_max; }

    // The text setters always raise the event; null clears the text.
    void SetName(const char* name) override;
    void SetComment(const char* comment) override;
    void SetUnit(const char* unit) override;
    // Raises the event only on a change.
    void SetType(int type) override;
    // Store and raise the event only on a change. A NaN argument is neither stored nor announced;
    // a stored NaN gives way to any number.
    void SetMin(float min) override;
    void SetDefault(float defaultValue) override;
    void SetMax(float max) override;
    void SetValueToText(IParamValueToText* formatter, bool takeOwnership) override;
    // Comment, default, max, min, name, type, unit and a clone of the formatter, then one event.
    void CopyFrom(const IConstParamInfo& source) override;

    // Replace a text without the event (null clears it), for builders that fill a description.
    void StoreName(const char* name) { m_name.Set(name); }
    void StoreUnit(const char* unit) { m_unit.Set(unit); }
    void StoreComment(const char* comment) { m_comment.Set(comment); }

private:
    void SetBound(float& stored, float value);

    int m_type;
    CHeapText m_name;
    CHeapText m_unit;
    CHeapText m_comment;
    float m_min;
    float m_max;
    float m_default;
    Core::TOwnership<IParamValueToText> m_formatter; // never null
    Core::CEventProvider m_infoChangedEvent;
};

} // namespace Orvik::DataModel::Objects
