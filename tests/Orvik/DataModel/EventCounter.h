// Test helper: counts the notifications of one event while it lives and can run a check inside
// each of them.
#pragma once

#include "Orvik/Core/EventProvider.h"

#include <functional>
#include <string>
#include <utility>

namespace OrvikTest {

class CEventCounter : public Orvik::Core::ICommand {
public:
    explicit CEventCounter(Orvik::Core::IEventProvider& event, std::function<void()> check = {})
        : m_event(event), m_check(std::move(check)) {
        m_event.AddListener(this);
    }
    ~CEventCounter() override { m_event.RemoveListener(this); }
    CEventCounter(const CEventCounter&) = delete;
    CEventCounter& operator=(const CEventCounter&) = delete;

    void Execute() override {
        ++count;
        if (m_check)
            m_check();
    }

    int count = 0;

private:
    Orvik::Core::IEventProvider& m_event;
    std::function<void()> m_check;
};

// A listener that counts its calls and never takes itself off: for the events of an object that the
// test destroys before the counter.
struct SCallCounter : Orvik::Core::ICommand {
    void Execute() override { ++count; }
    int count = 0;
};

// The text a formatter gives for a value, as a std::string (the array is released).
template <class Formatter> std::string FormatWith(const Formatter& formatter, float value) {
    char* text = nullptr;
    formatter.ValueToText(value, &text);
    std::string result(text);
    delete[] text;
    return result;
}

} // namespace OrvikTest
