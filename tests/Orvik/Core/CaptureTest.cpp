// Tests of the capture state: begin and end fire only on a change of state, after the flag
// changed; gestures are not counted.
#include "Orvik/Core/Capture.h"

#include <gtest/gtest.h>

#include <string>

using namespace Orvik::Core;

namespace {

// Logs "b" or "e" with the state it reads, e.g. "b1" for a begin event that sees capturing.
class CCaptureLogger : public ICommand {
public:
    CCaptureLogger(char tag, ICapture& capture, std::string& log) : m_tag(tag), m_capture(capture), m_log(log) {}
    void Execute() override {
        m_log += m_tag;
        m_log += m_capture.IsCapturing() ? '1' : '0';
    }

private:
    char m_tag;
    ICapture& m_capture;
    std::string& m_log;
};

} // namespace

TEST(Capture, FiresOnlyWhenTheStateChanges) {
    struct SCase {
        const char* calls; // B: BeginCapture, E: EndCapture
        const char* events;
        bool capturingAfter;
    };
    const SCase cases[] = {
        {"", "", false},        {"E", "", false},
        {"B", "b1", true},      {"BB", "b1", true},
        {"BE", "b1e0", false},  {"BBE", "b1e0", false},
        {"BEE", "b1e0", false}, {"BEB", "b1e0b1", true},
        {"EBE", "b1e0", false}, {"BBEBE", "b1e0b1e0", false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.calls);
        CCapture capture;
        std::string log;
        CCaptureLogger begin('b', capture, log), end('e', capture, log);
        capture.GetBeginCaptureEvent().AddListener(&begin);
        capture.GetEndCaptureEvent().AddListener(&end);
        for (const char* call = c.calls; *call != '\0'; ++call)
            *call == 'B' ? capture.BeginCapture() : capture.EndCapture();
        EXPECT_EQ(log, c.events);
        EXPECT_EQ(capture.IsCapturing(), c.capturingAfter);
    }
}

TEST(Capture, StartsIdle) {
    CCapture capture;
    EXPECT_FALSE(static_cast<const IConstCapture&>(capture).IsCapturing());
}
