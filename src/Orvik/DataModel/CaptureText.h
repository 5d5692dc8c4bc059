// A captured text: a text value with a capture state and no description, which text widgets,
// tooltips and edit boxes keep their text in. Every write fires.
#pragma once

#include "Orvik/Core/CharString.h"
#include "Orvik/DataModel/CaptureObject.h"
#include "Orvik/DataModel/CaptureState.h"

namespace Orvik::DataModel {

class CCaptureText : public TCaptureStateOf<TICaptureValue<const char*>> {
public:
    // A copy of the text; null gives the empty text.
    explicit CCaptureText(const char* text = nullptr) : m_text(text) {}
    CCaptureText(const CCaptureText&) = delete;
    CCaptureText& operator=(const CCaptureText&) = delete;

    // Never null.
    const char* GetValue() const override { return m_text.GetText(); }
    // Stores a copy (null stores the empty text) and fires, also for the text already held.
    void SetValue(const char* text) override;
    Core::IEventProvider& GetValueChangedEvent() override { return m_valueChangedEvent; }

    void BeginCapture() override { m_capture.BeginCapture(); }
    void EndCapture() override { m_capture.EndCapture(); }

private:
    Core::CCharString m_text;
    Core::CEventProvider m_valueChangedEvent;
};

} // namespace Orvik::DataModel
