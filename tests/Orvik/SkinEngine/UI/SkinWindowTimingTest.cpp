// Tests of the skin window's timing: commands from the skin model's invoker run in one batch per
// tick of the window timer, an unload discards those still queued, the high priority ticks from a
// worker thread whose ticks still run on the window's thread, and a persistent change on another
// thread reaches the state-changed event on the window's thread.
#include "Orvik/SkinEngine/SkinWindow.h"

#include "Orvik/GUI/GUITestWindows.h"
#include "Orvik/GUI/WidgetAdapter.h"
#include "Orvik/System/ThreadTestHelpers.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Orvik;
using OrvikTest::CFunctionCommand;

class SkinWindowTimingTest : public GUITest::CGUIWindowTest {
protected:
    SkinWindowTimingTest()
        : parent(GUI::WidgetFromHandle(TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 300, 200}))) {
        window->SetShowReport(false);
    }
    bool Load(const std::string& attributes) {
        const std::string path = folder.File("skin.xml");
        std::ofstream(path) << "<SKIN " << attributes << "/>";
        window->DestroyHandle();
        return window->PreParseSkin(path.c_str()) != nullptr && window->LoadSkin(parent, path.c_str());
    }
    System::IThreadInvoker& ModelInvoker() { return *window->GetSkinData()->GetModel()->GetThreadInvoker(); }
    // Runs the window thread's messages, blocking for each, until the condition holds.
    template <class Condition> void PumpUntil(Condition condition) {
        MSG message;
        while (!condition() && GetMessageA(&message, nullptr, 0, 0) > 0)
            DispatchMessageA(&message);
    }

    OrvikTest::CTemporaryFolder folder;
    GUI::IWidget* parent;
    std::vector<int> runs;
    std::unique_ptr<SkinEngine::CGUISkinWindow> window = std::make_unique<SkinEngine::CGUISkinWindow>();
};

TEST_F(SkinWindowTimingTest, QueuedCommandsRunInOrderInOneBatchPerTick) {
    ASSERT_TRUE(Load(""));
    for (int i = 0; i < 3; ++i)
        ModelInvoker().InvokeAsync(new CFunctionCommand([this, i] { runs.push_back(i); }), true);
    Platform::Desktop::PumpUntilIdle();
    EXPECT_TRUE(runs.empty()); // nothing before the invoker's tick
    Platform::Desktop::AdvanceTime(50);
    EXPECT_EQ(runs, (std::vector<int>{0, 1, 2}));
}

TEST_F(SkinWindowTimingTest, AnUnloadDiscardsQueuedCommandsUnrun) {
    ASSERT_TRUE(Load(""));
    ModelInvoker().InvokeAsync(new CFunctionCommand([this] { runs.push_back(1); }), true);
    window->DestroyHandle();
    Platform::Desktop::AdvanceTime(200);
    EXPECT_TRUE(runs.empty());
}

TEST_F(SkinWindowTimingTest, TheSkinsRefreshTimeSetsTheInvokersPeriod) {
    ASSERT_TRUE(Load(R"(model_thread_refresh_time="200")"));
    EXPECT_EQ(window->GetCommandInvoker().GetRefreshTime(), 200);
    ModelInvoker().InvokeAsync(new CFunctionCommand([this] { runs.push_back(1); }), true);
    Platform::Desktop::AdvanceTime(100);
    EXPECT_TRUE(runs.empty());
    Platform::Desktop::AdvanceTime(100);
    EXPECT_EQ(runs.size(), 1u);
}

TEST_F(SkinWindowTimingTest, HighPriorityTicksFromTheWorkerRunOnTheWindowsThreadAcrossReloads) {
    ASSERT_TRUE(Load(R"(refresh_priority="high")"));
    // A later skin without the attribute keeps the worker's ticks.
    ASSERT_TRUE(Load(""));
    EXPECT_EQ(window->GetSkinData()->GetIntOption(), 2);
    const std::thread::id windowThread = std::this_thread::get_id();
    std::thread::id ranOn;
    bool ran = false;
    ModelInvoker().InvokeAsync(new CFunctionCommand([&] {
                                   ranOn = std::this_thread::get_id();
                                   ran = true;
                               }),
                               true);
    // The virtual clock stays still: only the worker's real-time ticks can run it.
    PumpUntil([&] { return ran; });
    EXPECT_EQ(ranOn, windowThread);
}

TEST_F(SkinWindowTimingTest, APersistentChangeOnAnotherThreadFiresTheStateEventOnTheWindowsThread) {
    ASSERT_TRUE(Load(""));
    const std::thread::id windowThread = std::this_thread::get_id();
    std::thread::id firedOn;
    bool fired = false;
    CFunctionCommand listener([&] {
        firedOn = std::this_thread::get_id();
        fired = true;
    });
    window->GetStateChangedEvent().AddListener(listener);
    std::thread([&] {
        dynamic_cast<Core::INotify&>(window->GetSkinData()->GetModel()->GetPersistentChangedEvent()).Notify();
    }).join();
    EXPECT_FALSE(fired);
    PumpUntil([&] { return fired; });
    EXPECT_EQ(firedOn, windowThread);
    window->GetStateChangedEvent().RemoveListener(&listener);
}

} // namespace
