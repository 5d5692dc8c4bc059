// Tests of the handler tables that dispatch window messages: the row found for a message, the call
// with its arguments, and the answer for a message the table does not list.
#include "Orvik/GUI/MessageHandlers.h"

#include "Orvik/GUI/Win32Events.h"

#include <gtest/gtest.h>

#include <string>

using namespace Orvik::GUI;

namespace {

class CHandlerTableRecorder {
public:
    void OnWmSize(INativeEvent& event) { calls += "size " + std::to_string(event.GetWParam()) + ";"; }
    void OnWmMove(INativeEvent&) { calls += "move;"; }
    void OnWmMoveAgain(INativeEvent&) { calls += "move again;"; }
    bool PreprocessWmTimer(INativeEvent&, int& seen) {
        ++seen;
        return false;
    }

    std::string calls;
};

using RecorderHandler = void (CHandlerTableRecorder::*)(INativeEvent&);

constexpr TMessageHandler<RecorderHandler> kRecorderHandlers[] = {
    {WM_SIZE, &CHandlerTableRecorder::OnWmSize},
    {WM_MOVE, &CHandlerTableRecorder::OnWmMove},
    {WM_MOVE, &CHandlerTableRecorder::OnWmMoveAgain},
};

// Found at compile time: a table can be checked where it is written.
static_assert(FindMessageHandler(kRecorderHandlers, WM_MOVE) == &kRecorderHandlers[1].handle);
static_assert(FindMessageHandler(kRecorderHandlers, WM_PAINT) == nullptr);

} // namespace

TEST(MessageHandlers, CallTheFirstRowOfTheMessageWithItsArguments) {
    struct SCase {
        UINT message;
        bool listed;
        const char* calls;
    };
    const SCase cases[] = {
        {WM_SIZE, true, "size 7;"},
        {WM_MOVE, true, "move;"}, // listed twice: the first row
        {WM_PAINT, false, ""},
    };
    for (const SCase& entry : cases) {
        SCOPED_TRACE(entry.message);
        CHandlerTableRecorder recorder;
        CWin32NativeEvent event(nullptr, entry.message, 7, 0);
        EXPECT_EQ(CallMessageHandler(kRecorderHandlers, event, recorder, event), entry.listed);
        EXPECT_EQ(recorder.calls, entry.calls);
    }
}

TEST(MessageHandlers, AnswerForAnUnlistedMessageWithoutACall) {
    using Preprocessor = bool (CHandlerTableRecorder::*)(INativeEvent&, int&);
    static constexpr TMessageHandler<Preprocessor> kPreprocessors[] = {
        {WM_TIMER, &CHandlerTableRecorder::PreprocessWmTimer},
    };
    CHandlerTableRecorder recorder;
    int seen = 0;
    CWin32NativeEvent timer(nullptr, WM_TIMER, 0, 0);
    EXPECT_FALSE(AskMessageHandler(kPreprocessors, timer, true, recorder, timer, seen));
    EXPECT_EQ(seen, 1);
    CWin32NativeEvent paint(nullptr, WM_PAINT, 0, 0);
    EXPECT_TRUE(AskMessageHandler(kPreprocessors, paint, true, recorder, paint, seen));
    EXPECT_EQ(seen, 1);
}
