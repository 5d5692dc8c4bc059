// What the curve and surface value params share: a read-only param computed from other objects
// (the function and the position params) when read, announcing every change of a source and
// captured while any of its sources is.
#pragma once

#include "Orvik/Core/Capture.h"
#include "Orvik/Core/Command.h"
#include "Orvik/Core/EventProvider.h"
#include "Orvik/Core/Value.h"
#include "Orvik/DataModel/CaptureObject.h"
#include "Orvik/DataModel/Objects/ParamInfo.h"

#include <array>

namespace Orvik::DataModel::Objects {

// The sources are borrowed, placed by index (the function first, then the position params); a
// source must outlive the param or be replaced first.
class CCaptureValueParam : public virtual TIConstCaptureObjectWrapper<float, IConstParamInfo> {
public:
    CCaptureValueParam(const CCaptureValueParam&) = delete;
    CCaptureValueParam& operator=(const CCaptureValueParam&) = delete;

    const IConstParamInfo& GetInfo() const override { return m_info; }
    IConstParamInfo& GetInfo() override { return m_info; }
    Core::IEventProvider& GetValueChangedEvent() override { return m_valueChangedEvent; }
    Core::IEventProvider& GetBeginCaptureEvent() override { return m_beginCaptureEvent; }
    Core::IEventProvider& GetEndCaptureEvent() override { return m_endCaptureEvent; }
    // From the first source's begin to the last source's end.
    bool IsCapturing() const override;

protected:
    static constexpr int kMaxSources = 3;

    explicit CCaptureValueParam(int sourceCount);
    ~CCaptureValueParam() override;

    // Puts `source` (null allowed) in place `index`: the previous source is let go, its capture
    // counting no more (the end-capture event fires when the param thereby stops capturing); the
    // new one's changes and gestures are followed from now on. No value-changed event.
    template <class Source> void PlaceSource(int index, Source* source) { ReplaceSource(index, source, source); }

    // The value that `compute` gives, unless this param is being computed already: a param among
    // its own sources (itself, or through other value params, as a model file may ask) then reads
    // its description's default there, so the loop ends instead of recursing without bound.
    template <class Compute> float ComputeOnce(Compute compute) const {
        if (m_computing)
            return m_info.GetDefault();
        m_computing = true;
        const float value = compute();
        m_computing = false;
        return value;
    }

    CParamInfo m_info; // continuous, range and default 0, empty texts, until a function is placed

private:
    class CCaptureListener : public virtual Core::ICommand {
    public:
        CCaptureListener(CCaptureValueParam* owner, int index, bool begin)
            : m_owner(owner), m_index(index), m_begin(begin) {}
        void Execute() override { m_owner->OnSourceCapture(m_index, m_begin); }

    private:
        CCaptureValueParam* m_owner;
        int m_index;
        bool m_begin;
    };

    struct SPlace {
        Core::IValueChangedEventProvider* values = nullptr;
        Core::IConstCapture* captures = nullptr;
        bool capturing = false;
        Core::ICommand* beginListener = nullptr; // owned while a source is placed
        Core::ICommand* endListener = nullptr;
    };

    void ReplaceSource(int index, Core::IValueChangedEventProvider* values, Core::IConstCapture* captures);
    void OnSourceCapture(int index, bool begin);
    void OnSourceChanged() { m_valueChangedEvent.Notify(); }

    Core::CEventProvider m_valueChangedEvent;
    Core::CEventProvider m_beginCaptureEvent;
    Core::CEventProvider m_endCaptureEvent;
    std::array<SPlace, kMaxSources> m_places;
    int m_sourceCount;
    Core::TCommand<CCaptureValueParam> m_changeCommand{this, &CCaptureValueParam::OnSourceChanged};
    mutable bool m_computing = false;
};

} // namespace Orvik::DataModel::Objects
