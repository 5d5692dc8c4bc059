// Test helpers for the value wrappers: a target object whose members sit in an interface with a
// virtual base and whose events fire on request, and a record of what a wrapper's events fired.
#pragma once

#include "Orvik/Core/Capture.h"
#include "Orvik/Core/EventProvider.h"
#include "Orvik/Core/Value.h"

#include <string>
#include <vector>

namespace OrvikTest {

enum class EPropertyShade { kPale, kMid, kDark, kBlack };

// The part of the target that other interfaces inherit virtually.
class IPropertyCounted {
public:
    virtual int GetCount() const = 0;
    virtual void SetCount(int count) = 0;
    virtual ~IPropertyCounted() = default;
};

class IPropertyHolder : public virtual IPropertyCounted {
public:
    virtual bool IsOn() const = 0;
    virtual void SetOn(bool on) = 0;
    virtual float GetLevel() const = 0;
    // Fires the changed event only when the level really changes.
    virtual void SetLevel(float level) = 0;
    virtual double GetRatio() const = 0;
    virtual void SetRatio(double ratio) = 0;
    virtual EPropertyShade GetShade() const = 0;
    virtual void SetShade(int shade) = 0;
    virtual const char* GetLabel() const = 0;
    // A gesture: begin fires the begin event when idle, end fires the end event when gesturing.
    virtual void BeginGesture() = 0;
    virtual void EndGesture() = 0;
    virtual Orvik::Core::IEventProvider& GetChangedEvent() = 0;
    virtual Orvik::Core::IEventProvider& GetGestureBeginEvent() = 0;
    virtual Orvik::Core::IEventProvider& GetGestureEndEvent() = 0;
};

class CPropertyHolder : public virtual IPropertyHolder {
public:
    int GetCount() const override { return count; }
    void SetCount(int value) override { count = value; }
    bool IsOn() const override { return on; }
    void SetOn(bool value) override { on = value; }
    float GetLevel() const override { return level; }
    void SetLevel(float value) override {
        if (value == level)
            return;
        level = value;
        changed.Notify();
    }
    double GetRatio() const override { return ratio; }
    void SetRatio(double value) override { ratio = value; }
    EPropertyShade GetShade() const override { return shade; }
    void SetShade(int value) override { shadeWritten = value; }
    const char* GetLabel() const override { return label; }
    void BeginGesture() override {
        ++gestureBegins;
        if (!gesturing) {
            gesturing = true;
            gestureBegin.Notify();
        }
    }
    void EndGesture() override {
        ++gestureEnds;
        if (gesturing) {
            gesturing = false;
            gestureEnd.Notify();
        }
    }
    Orvik::Core::IEventProvider& GetChangedEvent() override { return changed; }
    Orvik::Core::IEventProvider& GetGestureBeginEvent() override { return gestureBegin; }
    Orvik::Core::IEventProvider& GetGestureEndEvent() override { return gestureEnd; }

    int count = 0;
    bool on = false;
    float level = 0.0f;
    double ratio = 0.0;
    EPropertyShade shade = EPropertyShade::kPale;
    int shadeWritten = -1;
    const char* label = "holder";
    bool gesturing = false;
    int gestureBegins = 0;
    int gestureEnds = 0;
    Orvik::Core::CEventProvider changed;
    Orvik::Core::CEventProvider gestureBegin;
    Orvik::Core::CEventProvider gestureEnd;
};

// A further override below the concrete class: calls made through members of the bases must land
// here.
class CDoublingPropertyHolder : public CPropertyHolder {
public:
    int GetCount() const override { return 2 * count; }
    void SetCount(int value) override { count = 2 * value; }
};

// What a wrapper's events fired, in order: "value", and "begin" or "end" followed by the capture
// state that a listener reads inside its handler ("begin:1", "end:0"). Listens while it lives.
class CWrapperEventRecord {
public:
    template <class Wrapper>
    explicit CWrapperEventRecord(Wrapper& wrapper)
        : m_value(wrapper.GetValueChangedEvent(), wrapper, "value", *this, false),
          m_begin(wrapper.GetBeginCaptureEvent(), wrapper, "begin", *this, true),
          m_end(wrapper.GetEndCaptureEvent(), wrapper, "end", *this, true) {}

    std::vector<std::string> fired;

private:
    class CEntry : public Orvik::Core::ICommand {
    public:
        CEntry(Orvik::Core::IEventProvider& event, Orvik::Core::IConstCapture& capture, const char* name,
               CWrapperEventRecord& record, bool withState)
            : m_event(event), m_capture(capture), m_name(name), m_record(record), m_withState(withState) {
            m_event.AddListener(this);
        }
        ~CEntry() override { m_event.RemoveListener(this); }
        CEntry(const CEntry&) = delete;
        CEntry& operator=(const CEntry&) = delete;
        void Execute() override {
            std::string entry = m_name;
            if (m_withState)
                entry += m_capture.IsCapturing() ? ":1" : ":0";
            m_record.fired.push_back(entry);
        }

    private:
        Orvik::Core::IEventProvider& m_event;
        Orvik::Core::IConstCapture& m_capture;
        const char* m_name;
        CWrapperEventRecord& m_record;
        bool m_withState;
    };

    CEntry m_value;
    CEntry m_begin;
    CEntry m_end;
};

using CFiredList = std::vector<std::string>;

} // namespace OrvikTest
