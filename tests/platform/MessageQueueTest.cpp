// Tests of the message queues on one thread: posting and its failures, retrieval order and
// filters, WM_QUIT, dispatch, messages of destroyed windows and the key state.
#include "WindowTestSupport.h"

#include <algorithm>
#include <thread>

using namespace PlatformTest;
namespace Desktop = Platform::Desktop;

namespace {

// Adds nothing to its base. The name of its own keeps the queue tests in a suite apart from the
// key state tests, which share that base.
class MessageQueue : public CMessageTest {};

TEST_F(MessageQueue, PostedMessagesArriveFirstInFirstOutAndReachTheProcedure) {
    HWND first = TopLevel(WS_POPUP);
    HWND second = TopLevel(WS_POPUP);
    // Drops whatever was recorded while the windows were created, so that the comparison below
    // sees the posted messages alone.
    Received().clear();
    ASSERT_TRUE(PostMessageA(first, WM_USER, 1, 0));
    // A null window posts to the thread itself. The message keeps its place in the order but has
    // no procedure to go to, so four messages are dispatched and three are recorded.
    ASSERT_TRUE(PostMessageA(nullptr, WM_USER + 1, 2, 0));
    ASSERT_TRUE(PostMessageA(second, WM_USER + 2, 3, 0));
    ASSERT_TRUE(PostMessageA(first, WM_USER + 3, 4, 0));
    EXPECT_TRUE(Received().empty()) << "posting never calls a procedure";
    EXPECT_EQ(DispatchAll(), (std::vector<UINT>{WM_USER, WM_USER + 1, WM_USER + 2, WM_USER + 3}));
    EXPECT_EQ(Recorded(), (std::vector<SMessage>{{first, WM_USER}, {second, WM_USER + 2}, {first, WM_USER + 3}}))
        << "the thread message goes to no procedure";
}

// Items queued in different orders come out as posted, input, WM_QUIT, then the timer.
TEST_F(MessageQueue, RetrievalOrderIsPostedInputQuitTimer) {
    // Each order queues one item of each kind, and the expected result is the same for all three.
    // Arrival order therefore decides nothing between kinds.
    enum EItem { Posted, Input, Quit, Timer };
    const std::vector<std::vector<EItem>> cases = {
        {Posted, Input, Quit, Timer}, {Timer, Quit, Input, Posted}, {Input, Timer, Posted, Quit}};
    for (const auto& order : cases) {
        // Each order gets a window of its own, so that nothing left from the previous one can mix
        // in.
        HWND window = TopLevel(WS_POPUP);
        for (EItem item : order) {
            switch (item) {
            case Posted:
                PostMessageA(window, WM_USER, 0, 0);
                break;
            case Input:
                Desktop::PostInputMessage(window, WM_MOUSEMOVE, 0, 0);
                break;
            case Quit:
                PostQuitMessage(3);
                break;
            case Timer:
                // The period equals the advance made on the other thread, so one expiry is due.
                // The join completes that advance before the next item is queued.
                SetTimer(window, 7, 10, nullptr);
                std::thread([] { Desktop::AdvanceTime(10); }).join(); // due now, not yet retrieved
                break;
            }
        }
        std::vector<UINT> numbers;
        // Draining must go on past WM_QUIT, because the timer message is expected behind it.
        for (const MSG& message : Drain())
            numbers.push_back(message.message);
        EXPECT_EQ(numbers, (std::vector<UINT>{WM_USER, WM_MOUSEMOVE, WM_QUIT, WM_TIMER}));
        // The timer repeats until it is killed or its window goes. Destroying the window keeps it
        // from coming due in the next order.
        DestroyWindow(window);
    }
}

TEST_F(MessageQueue, FiltersSelectWindowsRangesAndThreadMessages) {
    HWND first = TopLevel(WS_POPUP);
    HWND second = TopLevel(WS_POPUP);
    // As a filter, -1 selects messages that were posted to the thread with no window, while a null
    // filter takes window and thread messages alike.
    const HWND threadOnly = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1));
    struct SCase {
        HWND window;
        UINT first;
        UINT last;
        std::vector<UINT> expected;
    };
    // A range of 0 to 0 means no limit on the number. The other ranges include both ends, so
    // WM_USER + 1 to WM_USER + 2 takes two messages and WM_APP to WM_APP takes one.
    const SCase cases[] = {
        {nullptr, 0, 0, {WM_USER, WM_USER + 1, WM_USER + 2, WM_APP}},
        {first, 0, 0, {WM_USER, WM_APP}},
        {second, 0, 0, {WM_USER + 1}},
        {threadOnly, 0, 0, {WM_USER + 2}},
        {nullptr, WM_USER + 1, WM_USER + 2, {WM_USER + 1, WM_USER + 2}},
        {first, WM_APP, WM_APP, {WM_APP}},
    };
    for (const SCase& c : cases) {
        PostMessageA(first, WM_USER, 0, 0);
        PostMessageA(second, WM_USER + 1, 0, 0);
        PostMessageA(nullptr, WM_USER + 2, 0, 0);
        PostMessageA(first, WM_APP, 0, 0);
        MSG peeked;
        // The peek leaves the message queued, so the loop below must find the same one again as
        // its first.
        ASSERT_TRUE(PeekMessageA(&peeked, c.window, c.first, c.last, PM_NOREMOVE));
        EXPECT_EQ(peeked.message, c.expected.front()) << "PM_NOREMOVE shows the first";
        std::vector<UINT> taken;
        // NextMessage answers 0 when nothing matches, which ends the loop. The numbers posted here
        // are all above zero, so none of them can end it early.
        for (UINT number; (number = NextMessage(c.window, c.first, c.last)) != 0;)
            taken.push_back(number);
        EXPECT_EQ(taken, c.expected);
        // For the filter on the first window alone, two are taken and 4 - 2 = 2 remain. Draining
        // also empties the queue for the next case.
        EXPECT_EQ(Drain().size(), 4 - c.expected.size()) << "the others stay queued";
    }
}

TEST_F(MessageQueue, PostingFailsForDeadWindowsTheFailureKnobAndAFullQueue) {
    HWND window = TopLevel(WS_POPUP);
    HWND dead = TopLevel(WS_POPUP);
    DestroyWindow(dead);
    // Clears the error, so that a value left by an earlier call cannot satisfy the check below.
    SetLastError(0);
    EXPECT_FALSE(PostMessageA(dead, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_FALSE(PostMessageA(reinterpret_cast<HWND>(0x7777), WM_USER, 0, 0));

    // The count is shared by posts to windows and posts to the thread: one of each uses up the two
    // failures, and the third post succeeds.
    Desktop::FailNextPosts(2);
    EXPECT_FALSE(PostMessageA(window, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_QUOTA));
    EXPECT_FALSE(PostMessageA(nullptr, WM_USER, 0, 0));
    EXPECT_TRUE(PostMessageA(window, WM_USER, 0, 0)) << "only the next two fail";
    // Removes the one post that succeeded, so that filling the queue below starts from empty.
    Drain();

    // wParam carries the index of the post, which later shows which message left the queue first
    // and where the last one stands. A failure before the limit stops the test at once.
    for (unsigned i = 0; i < PostedMessageLimit; ++i)
        ASSERT_TRUE(PostMessageA(window, WM_USER, i, 0)) << i;
    EXPECT_FALSE(PostMessageA(window, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_QUOTA));
    EXPECT_FALSE(PostMessageA(nullptr, WM_USER, 0, 0)) << "thread messages share the queue";
    // The queue is full of posts at this point, yet the key must still get in.
    Desktop::PostInputMessage(window, WM_KEYDOWN, 'A', 0);
    MSG message;
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.wParam, 0U) << "the oldest comes first";
    EXPECT_TRUE(PostMessageA(window, WM_USER, 0, 0)) << "room again";
    // Posts 1 to limit - 1 remain, which is limit - 1 messages. The post made after room was freed
    // and the key bring the count to limit + 1.
    const std::vector<MSG> rest = Drain();
    ASSERT_EQ(rest.size(), PostedMessageLimit + 1);
    // Post 0 is gone, so post n now stands at index n - 1. The key comes last although it was
    // queued before the final post, because posts are retrieved ahead of input.
    EXPECT_EQ(rest[PostedMessageLimit - 2].wParam, PostedMessageLimit - 1);
    EXPECT_EQ(rest.back().message, static_cast<UINT>(WM_KEYDOWN)) << "input is not limited by the posts";
}

// GetMessageA has three answers. A loop that only tests for nonzero would take -1 for a message
// and go on with a record that was not filled, so callers need to test for greater than zero.
TEST_F(MessageQueue, GetMessageAnswersZeroForQuitAndMinusOneForABadFilter) {
    HWND window = TopLevel(WS_POPUP);
    PostMessageA(window, WM_USER, 0, 0);
    // The quit waits behind the message already posted, and its exit code arrives in wParam.
    PostQuitMessage(42);
    MSG message;
    EXPECT_EQ(GetMessageA(&message, nullptr, 0, 0), TRUE);
    EXPECT_EQ(message.message, static_cast<UINT>(WM_USER));
    EXPECT_EQ(message.hwnd, window);
    EXPECT_EQ(GetMessageA(&message, nullptr, 0, 0), FALSE);
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(message.wParam, 42U);
    EXPECT_EQ(GetMessageA(&message, reinterpret_cast<HWND>(0x7777), 0, 0), -1);
    EXPECT_EQ(GetMessageA(nullptr, nullptr, 0, 0), -1);
    // PeekMessageA has no -1 answer: the bad pointer gives the same FALSE as an empty queue.
    EXPECT_FALSE(PeekMessageA(nullptr, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueue, MessagesPostedBeforeDestructionAreNeverDelivered) {
    HWND parent = TopLevel(WS_POPUP);
    HWND child = Child(parent);
    HWND other = TopLevel(WS_POPUP);
    PostMessageA(child, WM_USER, 0, 0);
    Desktop::PostInputMessage(parent, WM_LBUTTONDOWN, 0, 0);
    PostMessageA(other, WM_USER + 1, 0, 0);
    PostMessageA(parent, WM_USER + 2, 0, 0);
    // The child goes down with its parent. Of the four queued messages, the three for these two
    // windows are dropped, input as well as posts, and the one for the other window survives.
    DestroyWindow(parent);
    // Destruction itself may reach the procedures, so the record is cleared before the dispatch
    // that is being checked.
    Received().clear();
    EXPECT_EQ(DispatchAll(), (std::vector<UINT>{WM_USER + 1}));
    EXPECT_EQ(Recorded(), (std::vector<SMessage>{{other, WM_USER + 1}}));
    // Built by hand, this is like a message retrieved just before its window died. Dispatching it
    // must answer 0 and not reach a procedure.
    const MSG stale{parent, WM_USER, 0, 0, 0, {}};
    EXPECT_EQ(DispatchMessageA(&stale), 0);
}

TEST_F(MessageQueue, ProcedureThatPostsDuringDispatchKeepsTheOrder) {
    HWND edit = TopLevel(WS_POPUP);
    HWND parent = TopLevel(WS_POPUP);
    // As an edit box re-posts Return to its parent: its own character comes first.
    hook = [&](HWND window, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (window == edit && message == WM_KEYDOWN) {
            // Both posts join the end of the queue while the key message is still being
            // dispatched. DispatchAll must go on until nothing is left, or these two would be
            // missed.
            PostMessageA(edit, WM_CHAR, wParam, 0);
            PostMessageA(parent, WM_KEYDOWN, wParam, 0);
        }
        return std::nullopt;
    };
    PostMessageA(edit, WM_KEYDOWN, 13, 0);
    Received().clear();
    DispatchAll();
    EXPECT_EQ(Recorded(), (std::vector<SMessage>{{edit, WM_KEYDOWN}, {edit, WM_CHAR}, {parent, WM_KEYDOWN}}));
}

TEST_F(MessageQueue, WaitMessageReturnsForAMessageAnIdleHookPosts) {
    HWND window = TopLevel(WS_POPUP);
    // The first wait finds this message already queued, and no idle hook has been set by the test
    // yet.
    PostMessageA(window, WM_USER, 0, 0);
    EXPECT_TRUE(WaitMessage()) << "something new since the last look";
    // With the queue empty, the next wait has nothing to return for until the hook posts.
    Drain();
    int hookRuns = 0;
    Desktop::SetIdleHook([&] {
        ++hookRuns;
        PostMessageA(window, WM_USER + 1, 0, 0);
    });
    EXPECT_TRUE(WaitMessage());
    // A single run shows that the wait looks at the queue again after the hook and ends on the new
    // message, instead of running the hook once more.
    EXPECT_EQ(hookRuns, 1);
    EXPECT_EQ(NextMessage(), static_cast<UINT>(WM_USER + 1));
}

// --- Key state --------------------------------------------------------------------------------------

class KeyState : public CMessageTest {};

// The top bit of the state tells whether the key is down and the lowest bit is its toggle. The
// mask keeps the toggle out: 0x8001 counts as down, 0x0001 does not.
bool Down(int key) { return (static_cast<USHORT>(GetKeyState(key)) & 0x8000) != 0; }

TEST_F(KeyState, FollowsTheKeyMessagesAsTheyAreRetrieved) {
    HWND window = TopLevel(WS_POPUP);
    // The toggle may carry over from earlier keys on this thread, so the test compares with its
    // starting value and does not assume zero.
    const int toggleBefore = GetKeyState('Q') & 1;
    PostMessageA(window, WM_KEYDOWN, 'Q', 0);
    PostMessageA(window, WM_KEYUP, 'Q', 0);
    EXPECT_FALSE(Down('Q')) << "posted is not yet retrieved";
    ASSERT_EQ(NextMessage(), static_cast<UINT>(WM_KEYDOWN));
    EXPECT_TRUE(Down('Q'));
    // A key that is down reads as at least 0x8000. As a signed short that would be negative and
    // fail the comparison, hence the cast.
    EXPECT_GT(static_cast<USHORT>(GetKeyState('Q')), 127) << "as the toolkit reads a modifier";
    MSG peeked;
    // The message waiting here is the key up, so a peek that applied it would already show the key
    // as released.
    PeekMessageA(&peeked, nullptr, 0, 0, PM_NOREMOVE);
    EXPECT_TRUE(Down('Q')) << "a peek without removal changes nothing";
    ASSERT_EQ(NextMessage(), static_cast<UINT>(WM_KEYUP));
    EXPECT_FALSE(Down('Q'));
    // The press flips the toggle and the release leaves it alone: 0 before gives 1 after.
    EXPECT_EQ(GetKeyState('Q') & 1, toggleBefore ^ 1) << "toggled by the press";
}

TEST_F(KeyState, IsReadAtProcessingTimeAlsoForARepostedKey) {
    HWND window = TopLevel(WS_POPUP);
    std::vector<bool> shiftSeen;
    hook = [&](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_USER) {
            shiftSeen.push_back(Down(VK_SHIFT));
            // The copy goes behind the key up, which is already queued. The order is down, first
            // handling, up, second handling, so the first sees Shift held and the second does not.
            PostMessageA(window, WM_USER + 1, wParam, lParam); // handled again, later
        } else if (message == WM_USER + 1) {
            shiftSeen.push_back(Down(VK_SHIFT));
        }
        return std::nullopt;
    };
    // Bits 16 to 23 of lParam hold the scan code, here 0x2A for the left Shift. The top two bits
    // set in the key up mark a key that was down and is now released.
    PostMessageA(window, WM_KEYDOWN, VK_SHIFT, 0x002A0001);
    PostMessageA(window, WM_USER, 0, 0);
    PostMessageA(window, WM_KEYUP, VK_SHIFT, 0xC02A0001);
    DispatchAll();
    EXPECT_EQ(shiftSeen, (std::vector<bool>{true, false})) << "the copy runs after the key up was taken";
}

TEST_F(KeyState, SharedKeysSetTheirSideAndButtonsTheirKey) {
    HWND window = TopLevel(WS_POPUP);
    // One press and its release, with the keys that must read as down in between. A double click
    // counts as a press, as the WM_RBUTTONDBLCLK case shows.
    struct SCase {
        UINT down;
        UINT up;
        WPARAM wParam;
        LPARAM lParam;
        std::vector<int> keys;
    };
    // The side comes from lParam: the two Shift keys differ in scan code, 0x2A and 0x36, while the
    // two Control keys share 0x1D and differ in the extended bit, 0x01000000. For the X buttons,
    // the high word of wParam gives the number, so 2 is VK_XBUTTON2.
    const SCase cases[] = {
        {WM_KEYDOWN, WM_KEYUP, VK_SHIFT, 0x002A0001, {VK_SHIFT, VK_LSHIFT}},
        {WM_KEYDOWN, WM_KEYUP, VK_SHIFT, 0x00360001, {VK_SHIFT, VK_RSHIFT}},
        {WM_KEYDOWN, WM_KEYUP, VK_CONTROL, 0x001D0001, {VK_CONTROL, VK_LCONTROL}},
        {WM_KEYDOWN, WM_KEYUP, VK_CONTROL, 0x011D0001, {VK_CONTROL, VK_RCONTROL}},
        {WM_SYSKEYDOWN, WM_SYSKEYUP, VK_MENU, 0x20380001, {VK_MENU, VK_LMENU}},
        {WM_LBUTTONDOWN, WM_LBUTTONUP, 0, 0, {VK_LBUTTON}},
        {WM_RBUTTONDBLCLK, WM_RBUTTONUP, 0, 0, {VK_RBUTTON}},
        {WM_MBUTTONDOWN, WM_MBUTTONUP, 0, 0, {VK_MBUTTON}},
        {WM_XBUTTONDOWN, WM_XBUTTONUP, MAKEWPARAM(0, 2), 0, {VK_XBUTTON2}},
    };
    // Holds keys that no case presses, such as VK_RMENU and VK_XBUTTON1, so that setting the wrong
    // side or button shows up.
    const int watched[] = {VK_SHIFT, VK_LSHIFT, VK_RSHIFT,  VK_CONTROL, VK_LCONTROL, VK_RCONTROL, VK_MENU,
                           VK_LMENU, VK_RMENU,  VK_LBUTTON, VK_RBUTTON, VK_MBUTTON,  VK_XBUTTON1, VK_XBUTTON2};
    for (const SCase& c : cases) {
        Desktop::PostInputMessage(window, c.down, c.wParam, c.lParam);
        // Retrieval is what changes the key state; merely queuing the input would leave it as it
        // was.
        NextMessage();
        for (int key : watched)
            EXPECT_EQ(Down(key), std::find(c.keys.begin(), c.keys.end(), key) != c.keys.end())
                << "key 0x" << std::hex << key << " after message 0x" << c.down;
        // The release reuses the lParam of the press, without the release bits, so the message
        // number alone has to mark the key as up.
        Desktop::PostInputMessage(window, c.up, c.wParam, c.lParam);
        NextMessage();
        for (int key : watched)
            EXPECT_FALSE(Down(key)) << "key 0x" << std::hex << key << " after message 0x" << c.up;
    }
}

// The shared key is down while either side is. Releasing the left Shift clears VK_LSHIFT but
// leaves VK_SHIFT set, until the right one is released too.
TEST_F(KeyState, SharedKeyStaysDownWhileTheOtherSideIsHeld) {
    HWND window = TopLevel(WS_POPUP);
    PostMessageA(window, WM_KEYDOWN, VK_SHIFT, 0x002A0001);
    PostMessageA(window, WM_KEYDOWN, VK_SHIFT, 0x00360001);
    PostMessageA(window, WM_KEYUP, VK_SHIFT, 0xC02A0001);
    Drain();
    EXPECT_TRUE(Down(VK_SHIFT));
    EXPECT_FALSE(Down(VK_LSHIFT));
    EXPECT_TRUE(Down(VK_RSHIFT));
    PostMessageA(window, WM_KEYUP, VK_SHIFT, 0xC0360001);
    Drain();
    EXPECT_FALSE(Down(VK_SHIFT));
}

TEST_F(KeyState, EachThreadHasItsOwn) {
    HWND window = TopLevel(WS_POPUP);
    PostMessageA(window, WM_KEYDOWN, 'K', 0);
    Drain();
    // Starts as true, so the check fails if the other thread does not store its answer.
    bool downElsewhere = true;
    std::thread([&] { downElsewhere = Down('K'); }).join();
    EXPECT_FALSE(downElsewhere);
    EXPECT_TRUE(Down('K'));
    // Releases the key, so that it does not stay down for later tests on this thread.
    PostMessageA(window, WM_KEYUP, 'K', 0);
    Drain();
}

} // namespace
