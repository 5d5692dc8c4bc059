// Test helper: a param that is safe to read, write and subscribe to across threads, as the host's
// parameter adapters are: an atomic value and capture flag, thread-safe events.
#pragma once

#include "Orvik/DataModel/CaptureObject.h"
#include "Orvik/DataModel/Objects/ParamInfo.h"
#include "Orvik/System/MTEventProvider.h"

#include <atomic>

namespace OrvikTest {

class CAtomicParam
    : public virtual Orvik::DataModel::TICaptureObject<float, Orvik::DataModel::Objects::IConstParamInfo> {
public:
    // With keepGreatest a write below the held value is ignored: readers then never see it fall.
    explicit CAtomicParam(bool keepGreatest = false) : m_keepGreatest(keepGreatest) {}

    float GetValue() const override { return m_value.load(); }
    // Notifies on every write, or, keeping the greatest, on every raise.
    void SetValue(float value) override {
        if (!m_keepGreatest) {
            m_value.store(value);
            m_valueChangedEvent.Notify();
            return;
        }
        float held = m_value.load();
        while (value > held && !m_value.compare_exchange_weak(held, value)) {
        }
        if (value > held)
            m_valueChangedEvent.Notify();
    }
    const Orvik::DataModel::Objects::IConstParamInfo& GetInfo() const override { return m_info; }
    Orvik::DataModel::Objects::IConstParamInfo& GetInfo() override { return m_info; }
    Orvik::Core::IEventProvider& GetValueChangedEvent() override { return m_valueChangedEvent; }
    Orvik::Core::IEventProvider& GetBeginCaptureEvent() override { return m_beginCaptureEvent; }
    Orvik::Core::IEventProvider& GetEndCaptureEvent() override { return m_endCaptureEvent; }
    bool IsCapturing() const override { return m_capturing.load(); }
    void BeginCapture() override {
        if (!m_capturing.exchange(true))
            m_beginCaptureEvent.Notify();
    }
    void EndCapture() override {
        if (m_capturing.exchange(false))
            m_endCaptureEvent.Notify();
    }

private:
    const bool m_keepGreatest;
    std::atomic<float> m_value{0.0f};
    std::atomic<bool> m_capturing{false};
    Orvik::DataModel::Objects::CParamInfo m_info;
    Orvik::System::CMTEventProvider m_valueChangedEvent;
    Orvik::System::CMTEventProvider m_beginCaptureEvent;
    Orvik::System::CMTEventProvider m_endCaptureEvent;
};

} // namespace OrvikTest
