// Tests of the editor's thread rule: state calls, new connections and the destruction from another
// thread run on the thread that owns the editor's windows while it pumps, and none of them waits
// there holding the editor lock. Every wait is bounded by a count of pumping rounds.
#include "Orvik/Audio/Plugin/PluginEditor.h"

#include "Orvik/Serialization/XmlDataObject.h"

#include "Orvik/Audio/Plugin/Editor/PluginEditorTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace {

using namespace PluginEditorTest;

// Pumping rounds after which a test gives up waiting for the other thread.
constexpr int kRoundsLimit = 200000;

class EditorThreadTest : public CPluginEditorTest {
protected:
    // Runs `work` on a second thread while this one runs `step` and pumps, until the work is over.
    // False when the limit of rounds was reached first.
    bool RunBeside(const std::function<void()>& work, const std::function<void(int)>& step = {}) {
        std::atomic<bool> done{false};
        std::thread other([&] {
            work();
            done.store(true);
        });
        int round = 0;
        for (; !done.load() && round < kRoundsLimit; ++round) {
            if (step)
                step(round);
            Platform::Desktop::PumpUntilIdle();
        }
        // The other thread waits for this one only through the window's messages.
        while (!done.load())
            Platform::Desktop::PumpUntilIdle();
        other.join();
        return round < kRoundsLimit;
    }
};

TEST_F(EditorThreadTest, StateCallsFromAnotherThreadWhileTheWindowOpensAndCloses) {
    SetGlobalSkin(defaultSkin);
    Connect();
    std::atomic<int> failures{0};
    const bool finished = RunBeside(
        [&] {
            for (int i = 0; i < 15; ++i) {
                Orvik::Serialization::CXmlDataObject document("Preset");
                if (!editor->Serialize(document) || !editor->DeSerialize(document))
                    ++failures;
            }
        },
        [&](int round) {
            if (round % 3 == 0)
                Open();
            else if (round % 3 == 2)
                editor->Close();
        });
    EXPECT_TRUE(finished);
    EXPECT_EQ(failures.load(), 0);
    EXPECT_TRUE(editor->IsUsingGlobalSkin());
    EXPECT_EQ(std::string(editor->GetSkinFile()), defaultSkin);
}

// A preset load from another thread that changes the skin reloads it on the window's thread.
TEST_F(EditorThreadTest, AStateReadFromAnotherThreadReloadsOnTheWindowsThread) {
    const std::string other = Write("skins/other.xml", R"(<SKIN width="60" height="50"></SKIN>)");
    SetGlobalSkin(defaultSkin);
    Connect();
    ASSERT_TRUE(Open());
    EXPECT_TRUE(RunBeside([&] { ApplyPresetState(false, other); }));
    EXPECT_EQ(std::string(editor->GetSkinFile()), other);
    EXPECT_EQ(editor->GetSkinWindow().GetSize(), Orvik::Core::C2DSize(60, 50));
}

// The filter's thread disconnects and deletes the editor: its windows go on their own thread.
TEST_F(EditorThreadTest, DisconnectingAndDeletingFromTheFiltersThread) {
    SetGlobalSkin(defaultSkin);
    Connect();
    ASSERT_TRUE(Open());
    HWND window = editor->GetWindowHandle();
    EXPECT_TRUE(RunBeside([&] { editor->SetConnections(nullptr); }));
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(editor->GetUndoAction(), nullptr);

    Connect();
    ASSERT_TRUE(Open());
    window = editor->GetWindowHandle();
    EXPECT_TRUE(RunBeside([&] { editor.reset(); }));
    EXPECT_FALSE(IsWindow(window));
}

// Without a window the calls run on the calling thread at once, with no one pumping.
TEST_F(EditorThreadTest, WithoutAWindowOtherThreadsRunAtOnce) {
    SetGlobalSkin(defaultSkin);
    std::thread other([&] {
        Connect();
        Orvik::Serialization::CXmlDataObject document("Preset");
        EXPECT_TRUE(editor->Serialize(document));
        EXPECT_TRUE(editor->DeSerialize(document));
        editor->SetConnections(nullptr);
        editor.reset();
    });
    other.join();
}

} // namespace
