// Tests of the skin window's undo steps and change commands: one stored step at the end of each
// edit gesture that changed persistent state, none for a gesture that changed nothing, overlapping
// gestures as one, marks from other threads, an unload in the middle of a gesture, and the
// persistent-change forwarder attached to an event outside the skin.
#include "Orvik/SkinEngine/SkinWindow.h"

#include "Orvik/Core/Capture.h"
#include "Orvik/DataModel/EventCounter.h"
#include "Orvik/GUI/WidgetAdapter.h"
#include "Orvik/SkinEngine/SkinDynamicObjectsDictionary.h"

#include "Orvik/GUI/GUITestWindows.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <thread>

namespace {

using namespace Orvik;
using SkinEngine::CGUISkinWindow;

// A history that writes "S" into the test's log at each StoreState and counts the rest.
class CLoggingHistory : public Serialization::IHistoryManager {
public:
    explicit CLoggingHistory(std::string& log) : m_log(log) {}
    bool CanRedo() const override { return false; }
    bool CanUndo() const override { return false; }
    void Redo() override {}
    void Undo() override {}
    void StoreState() override { m_log += " S"; }
    void UpdateState() override { ++updates; }
    void ClearHistory() override {}
    Core::IEventProvider& GetCanRedoChangedEvent() override { return m_event; }
    Core::IEventProvider& GetCanUndoChangedEvent() override { return m_event; }

    int updates = 0;

private:
    std::string& m_log;
    Core::CEventProvider m_event;
};

class SkinWindowUndoStepsTest : public GUITest::CGUIWindowTest {
protected:
    SkinWindowUndoStepsTest() : parent(GUI::WidgetFromHandle(TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE))) {
        window->SetShowReport(false);
        window->SetHistoryManager(&history);
        std::ofstream(path)
            << R"(<SKIN><PARAM id="p" max="10" persistent="true"/><PARAM id="q" max="10" exposed="true"/></SKIN>)";
    }

    bool Load() {
        window->DestroyHandle();
        if (window->PreParseSkin(path.c_str()) == nullptr || !window->LoadSkin(parent, path.c_str()))
            return false;
        // Two controls of the skin, as widgets register their captures.
        window->GetSkinData()->AddCaptureObject(&first);
        window->GetSkinData()->AddCaptureObject(&second);
        return true;
    }
    SkinEngine::IParam* Param(const char* id) {
        Runtime::IDynamicObject* object = window->GetSkinData()->GetModel()->GetObjects()->GetObject(id);
        return object != nullptr ? SkinEngine::GetInterfaceOf<SkinEngine::IParam>(*object) : nullptr;
    }
    // Runs one step of a script and logs it: "A+"/"A-" and "B+"/"B-" begin and end the gestures of
    // the two controls, "p" changes the persistent param, "q" the other one, "m" runs the
    // changed-mark on another thread (as the plug-in model's events do), "u" unloads and loads again.
    void Run(const std::string& step) {
        log += " " + step;
        if (step == "A+")
            first.BeginCapture();
        else if (step == "A-")
            first.EndCapture();
        else if (step == "B+")
            second.BeginCapture();
        else if (step == "B-")
            second.EndCapture();
        else if (step == "p")
            Param("p")->SetValue(Param("p")->GetValue() + 1.0f);
        else if (step == "q")
            Param("q")->SetValue(Param("q")->GetValue() + 1.0f);
        else if (step == "m")
            std::thread([this] { window->GetChangedMarkCommand().Execute(); }).join();
        else if (step == "u")
            ASSERT_TRUE(Load());
        else
            FAIL() << "unknown step " << step;
    }

    OrvikTest::CTemporaryFolder folder;
    const std::string path = folder.File("skin.xml");
    GUI::IWidget* parent;
    std::string log;
    CLoggingHistory history{log};
    Core::CCapture first;
    Core::CCapture second;
    std::unique_ptr<CGUISkinWindow> window = std::make_unique<CGUISkinWindow>();
};

TEST_F(SkinWindowUndoStepsTest, AGestureThatChangedPersistentStateStoresOneStepAtItsEnd) {
    struct SCase {
        const char* name;
        std::vector<std::string> steps;
        const char* expectedLog; // with " S" where a step was stored
    };
    const SCase cases[] = {
        {"a persistent change", {"A+", "p", "p", "A-"}, " A+ p p A- S"},
        {"nothing changed", {"A+", "A-"}, " A+ A-"},
        {"only a value that is not persistent", {"A+", "q", "A-"}, " A+ q A-"},
        {"overlapping gestures store once, at the last end", {"A+", "B+", "p", "A-", "p", "B-"}, " A+ B+ p A- p B- S"},
        {"a change outside any gesture", {"p", "A+", "A-", "p"}, " p A+ A- p"},
        {"a mark from another thread", {"A+", "m", "A-"}, " A+ m A- S"},
        {"a mark outside a gesture", {"m", "A+", "A-"}, " m A+ A-"},
        {"each gesture stores its own step",
         {"A+", "p", "A-", "B+", "p", "B-", "A+", "A-"},
         " A+ p A- S B+ p B- S A+ A-"},
        // The unload drops the capture without an end; nothing is left marked for later gestures.
        {"an unload in the middle of a gesture", {"A+", "p", "u", "B+", "B-"}, " A+ p u B+ B-"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Load());
        log.clear();
        for (const std::string& step : c.steps)
            Run(step);
        EXPECT_EQ(log, c.expectedLog);
        first.EndCapture();
        second.EndCapture();
    }
}

TEST_F(SkinWindowUndoStepsTest, WithoutAHistoryAGestureEndsQuietlyAndANewOneIsUsedAtOnce) {
    ASSERT_TRUE(Load());
    window->SetHistoryManager(nullptr);
    for (const char* step : {"A+", "p", "A-"})
        Run(step);
    EXPECT_EQ(log, " A+ p A-");
    CLoggingHistory other(log);
    window->SetHistoryManager(&other);
    EXPECT_EQ(window->GetHistoryManager(), &other);
    for (const char* step : {"A+", "p", "A-"})
        Run(step);
    EXPECT_EQ(log, " A+ p A- A+ p A- S");
    window->SetHistoryManager(&history);
}

TEST_F(SkinWindowUndoStepsTest, TheForwarderPostsTheStateChangedEventToTheWindowsThread) {
    ASSERT_TRUE(Load());
    OrvikTest::CEventCounter changed(window->GetStateChangedEvent());
    // An event outside the skin, as the plug-in model's persistent-changed event.
    Core::CEventProvider modelEvent;
    modelEvent.AddListener(window->GetPersistentChangeForwarder());
    std::thread([&] { modelEvent.Notify(); }).join();
    EXPECT_EQ(changed.count, 0); // nothing fires on the changing thread
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(changed.count, 1);

    // Without a native window there is nobody to tell.
    window->DestroyHandle();
    modelEvent.Notify();
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(changed.count, 1);
    modelEvent.RemoveListener(&window->GetPersistentChangeForwarder());
}

} // namespace
