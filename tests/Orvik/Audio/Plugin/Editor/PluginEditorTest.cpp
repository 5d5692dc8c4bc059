// Tests of the editor object: its actions and their names, the connections with and without a
// history manager or a model, the editor's window in the host's window (open, re-open, close,
// show, place, size) and the size and state events.
#include "Orvik/Audio/Plugin/PluginEditor.h"

#include "Orvik/Audio/Plugin/AudioPluginDllFilePaths.h"
#include "Orvik/Audio/Plugin/AudioPluginModel.h"
#include "Orvik/Core/Capture.h"
#include "Orvik/Core/Command.h"
#include "Orvik/Core/Value.h"

#include "Orvik/Audio/Plugin/Editor/PluginEditorTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace PluginEditorTest;
using Orvik::Audio::Plugin::CAudioPluginSkinGUI;

// Counts the executions of a command or the notifications of an event.
struct SCounter {
    void Count() { ++count; }
    int count = 0;
    // Bound to this object, so a counter has to be removed from an event before it goes out of
    // scope.
    Orvik::Core::TCommand<SCounter> command{this, &SCounter::Count};
};

// The editor with its menu and load-preset commands counted, to see when the actions run them.
class CCountingEditor : public CAudioPluginSkinGUI {
public:
    using CAudioPluginSkinGUI::CAudioPluginSkinGUI;
    int menus = 0;
    int presetLoads = 0;

protected:
    // Neither override calls the base class, so a run is only counted and nothing opens that would
    // wait for the user.
    void ShowMenu() override { ++menus; }
    void LoadPresetFile() override { ++presetLoads; }
};

// An event that tells whether anyone listens.
class CObservedEvent : public Orvik::Core::CEventProvider {
public:
    using Orvik::Core::CEventProvider::HasListeners;
};

// A plug-in model without models, for its two events.
class CEventsOnlyModel : public Orvik::Audio::Plugin::IAudioPluginModel {
public:
    // The getters give null in both the const and the non-const form, so connecting this model
    // also shows that the editor copes with a model that has nothing in it.
    const Orvik::SkinEngine::ISkinModel* GetModel() const override { return nullptr; }
    Orvik::SkinEngine::ISkinModel* GetModel() override { return nullptr; }
    const Orvik::SkinEngine::ISkinModel* GetSharedModel() const override { return nullptr; }
    Orvik::SkinEngine::ISkinModel* GetSharedModel() override { return nullptr; }
    // Returns the member itself, so a test can ask that same event afterwards whether the editor
    // is still listening.
    Orvik::Core::IEventProvider& GetPersistentChangedEvent() override { return persistentChanged; }
    Orvik::Core::IEventProvider& GetNotifyingPersistentChangedEvent() override { return notifyingChanged; }
    CObservedEvent persistentChanged;
    CObservedEvent notifyingChanged;
};

// Building a std::string from null is undefined, so null becomes empty text. An unnamed action
// therefore compares equal to "" whether its name is null or empty.
std::string Text(const char* text) { return text != nullptr ? text : ""; }

class EditorTest : public CPluginEditorTest {};

TEST_F(EditorTest, ANewEditorHasItsActionsNoWindowAndNoTitle) {
    struct SCase {
        CAudioPluginSkinGUI::EAction action;
        const char* name;
    };
    // The menu and MIDI reset actions are expected to have no name, yet they must be enabled like
    // the others.
    const SCase cases[] = {{CAudioPluginSkinGUI::kMenuAction, ""},
                           {CAudioPluginSkinGUI::kLoadPresetAction, "Load Preset..."},
                           {CAudioPluginSkinGUI::kSavePresetAction, "Save Preset..."},
                           {CAudioPluginSkinGUI::kAboutAction, "About"},
                           {CAudioPluginSkinGUI::kManualAction, "User Manual"},
                           {CAudioPluginSkinGUI::kWebsiteAction, "Check for Updates"},
                           {CAudioPluginSkinGUI::kMIDIResetAction, ""},
                           {CAudioPluginSkinGUI::kLegalAction, "Legal Information"}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text(editor->GetAction(c.action).GetInfo().GetName()), c.name);
        EXPECT_TRUE(editor->GetAction(c.action).IsEnabled());
    }
    // Nothing has been connected yet, so there is no history manager and both getters give null
    // rather than a disabled action.
    EXPECT_EQ(editor->GetUndoAction(), nullptr);
    EXPECT_EQ(editor->GetRedoAction(), nullptr);
    EXPECT_STREQ(editor->GetTitle(), "");
    EXPECT_EQ(editor->GetWindowHandle(), nullptr);
    EXPECT_TRUE(editor->IsUsingGlobalSkin());
    EXPECT_STREQ(editor->GetSkinFile(), "");
    EXPECT_EQ(Text(editor->GetInstallDataFolder()), dataFolder);
}

// A plain TEST without the fixture, because the editor here has to be built without a folder
// argument. The expected text is an array owned by the caller, hence the delete[] at the end.
TEST(EditorDataFolder, WithoutAFolderItIsTheOneBesideTheModule) {
    char* expected = nullptr;
    Orvik::Audio::Plugin::GetPluginDataFolder(expected);
    const CAudioPluginSkinGUI editor;
    EXPECT_STREQ(editor.GetInstallDataFolder(), expected);
    delete[] expected;
}

TEST_F(EditorTest, UndoAndRedoExistOnlyWithAHistoryManagerAndFollowIt) {
    Connect();
    ASSERT_NE(editor->GetUndoAction(), nullptr);
    ASSERT_NE(editor->GetRedoAction(), nullptr);
    EXPECT_EQ(Text(editor->GetUndoAction()->GetInfo().GetName()), "Undo");
    EXPECT_EQ(Text(editor->GetRedoAction()->GetInfo().GetName()), "Redo");
    EXPECT_FALSE(editor->GetUndoAction()->IsEnabled());
    SCounter announced;
    // The getter gives a pointer to const, while reaching the event for adding a listener needs a
    // non-const action.
    const_cast<Orvik::DataModel::Objects::IConstAction*>(editor->GetUndoAction())
        ->GetEnabledChangedEvent()
        .AddListener(announced.command);
    // The value is set before the notification, so whoever asks for it on being notified already
    // sees true. The action passes the change on once, which gives the count of 1.
    history.canUndo = true;
    history.canUndoChanged.Notify();
    EXPECT_TRUE(editor->GetUndoAction()->IsEnabled());
    EXPECT_EQ(announced.count, 1);
    // Removed while the action still exists: after the next SetConnections call GetUndoAction
    // gives null and the event could no longer be reached this way.
    const_cast<Orvik::DataModel::Objects::IConstAction*>(editor->GetUndoAction())
        ->GetEnabledChangedEvent()
        .RemoveListener(&announced.command);

    editor->SetConnections(nullptr);
    EXPECT_EQ(editor->GetUndoAction(), nullptr);
    EXPECT_EQ(editor->GetRedoAction(), nullptr);
    // Null again is harmless.
    editor->SetConnections(nullptr);

    // A record with no history manager must give the same result as no record at all. Putting the
    // manager back and connecting again brings the actions back, so their absence is not lasting.
    connections.historyManager = nullptr;
    Connect();
    EXPECT_EQ(editor->GetUndoAction(), nullptr);
    connections.historyManager = &history;
    Connect();
    EXPECT_NE(editor->GetUndoAction(), nullptr);
}

// The undo action runs the history's Undo on the window's thread, after the handler that ran it.
TEST_F(EditorTest, UndoRunsWhenTheWindowsThreadPumps) {
    SetGlobalSkin(defaultSkin);
    Connect();
    ASSERT_TRUE(Open());
    const_cast<Orvik::DataModel::Objects::IConstAction*>(editor->GetUndoAction())->Execute();
    // Execute has only queued the call at this point. The count changes when the thread's messages
    // are pumped, so an expectation of 1 placed here would fail.
    EXPECT_EQ(history.undos, 0);
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(history.undos, 1);
}

TEST_F(EditorTest, ARecordOfNullGettersIsToleratedEverywhere) {
    // The record keeps its default values, so every use of a connection below meets null.
    const Orvik::Audio::Plugin::CGUIConnections empty;
    editor->SetConnections(&empty);
    EXPECT_EQ(editor->GetUndoAction(), nullptr);
    EXPECT_STREQ(editor->GetSkinFile(), "");
    // Nothing to load: the boxes come, then nothing is on screen.
    EXPECT_TRUE(Open());
    EXPECT_FALSE(editor->GetSkinWindow().IsSkinLoaded());
    Orvik::Serialization::CXmlDataObject document("Preset");
    EXPECT_TRUE(editor->Serialize(document));
    EXPECT_TRUE(editor->DeSerialize(document));
    // These calls have no result to check; the test is that they return with nothing behind the
    // connections.
    editor->ClearUseGlobalInputCCs();
    editor->ClearUseGlobalOutputCCs();
    editor->UseGlobalSkin();
    editor->Close();
    // The record is a local and goes before the fixture's editor does, so the editor is
    // disconnected first.
    editor->SetConnections(nullptr);
}

TEST_F(EditorTest, TheSkinWindowsListenersFollowTheModelOfTheConnections) {
    CEventsOnlyModel first;
    CEventsOnlyModel second;
    // Connecting with the second model must also take the listeners off the first, or the first
    // would go on notifying a skin window that no longer belongs to it.
    connections.pluginModel = &first;
    Connect();
    EXPECT_TRUE(first.persistentChanged.HasListeners());
    EXPECT_TRUE(first.notifyingChanged.HasListeners());
    connections.pluginModel = &second;
    Connect();
    EXPECT_FALSE(first.persistentChanged.HasListeners());
    EXPECT_FALSE(first.notifyingChanged.HasListeners());
    EXPECT_TRUE(second.persistentChanged.HasListeners());
    // Takes the listeners off the second model while it still exists; both models are locals that
    // go before the fixture's editor.
    editor->SetConnections(nullptr);
    EXPECT_FALSE(second.persistentChanged.HasListeners());
    EXPECT_FALSE(second.notifyingChanged.HasListeners());
}

TEST_F(EditorTest, SetConnectionsTakesTheGlobalSkinFile) {
    // The path need not exist, because without a window nothing is loaded and only the stored text
    // is compared.
    SetGlobalSkin("/somewhere/skin.xml");
    Connect();
    EXPECT_STREQ(editor->GetSkinFile(), "/somewhere/skin.xml");
}

TEST_F(EditorTest, OpenMakesAHiddenChildOfTheSkinsSizeAndMakesTheStateTheBaseOfUndo) {
    // Without a parent window Open gives false and leaves no window behind, and the editor can
    // still be opened normally afterwards.
    EXPECT_FALSE(editor->Open(nullptr));
    EXPECT_EQ(editor->GetWindowHandle(), nullptr);
    SetGlobalSkin(defaultSkin);
    Connect();
    ASSERT_TRUE(Open());
    HWND window = editor->GetWindowHandle();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(GetParent(window), host);
    EXPECT_FALSE(IsWindowVisible(window));
    RECT rectangle{};
    GetWindowRect(window, &rectangle);
    EXPECT_EQ(rectangle.right - rectangle.left, 40);
    EXPECT_EQ(rectangle.bottom - rectangle.top, 30);
    Orvik::Core::C2DSize size;
    EXPECT_EQ(editor->GetSize(size), Orvik::Core::C2DSize(40, 30));
    // Opening makes exactly one history update, so the state just loaded is where undo starts and
    // cannot itself be undone.
    EXPECT_EQ(history.updates, 1);
    // The windows are nested: the host's window holds the editor's, which holds the skin window.
    EXPECT_EQ(GetParent(editor->GetSkinWindow().GetHandle()), window);

    // The toolkit shows and hides through the window's thread.
    editor->Show(true);
    Platform::Desktop::PumpUntilIdle();
    EXPECT_TRUE(IsWindowVisible(window));
    // The values are left, top, right and bottom in the host's client area, so the size is 105 - 5
    // = 100 by 86 - 6 = 80.
    editor->SetRectangle({5, 6, 105, 86});
    GetWindowRect(window, &rectangle);
    // GetWindowRect gives screen coordinates, so the corner is converted to the host's client area
    // before it is compared with 5 and 6.
    POINT topLeft{rectangle.left, rectangle.top};
    ScreenToClient(host, &topLeft);
    EXPECT_EQ(topLeft.x, 5);
    EXPECT_EQ(topLeft.y, 6);
    EXPECT_EQ(editor->GetSize(size), Orvik::Core::C2DSize(100, 80));
    editor->Redraw();
    editor->Show(false);
    Platform::Desktop::PumpUntilIdle();
    EXPECT_FALSE(IsWindowVisible(window));
}

TEST_F(EditorTest, ASecondOpenMovesTheWindowWithoutReloading) {
    SetGlobalSkin(defaultSkin);
    Connect();
    ASSERT_TRUE(Open());
    // Registered after the first open, so the count of 0 further down speaks for the second open
    // alone.
    SCounter loads;
    editor->GetSkinWindowEvent().AddListener(loads.command);
    HWND window = editor->GetWindowHandle();
    // Set before the move, so that the second host can show that it takes over an opacity chosen
    // earlier.
    editor->GetSkinWindow().SetOpacity(0.5f);
    HWND otherHost = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {50, 50, 300, 300});
    ASSERT_TRUE(editor->Open(otherHost));
    EXPECT_EQ(editor->GetWindowHandle(), window);
    EXPECT_EQ(GetParent(window), otherHost);
    EXPECT_EQ(loads.count, 0);
    // The new top-level window takes the skin's opacity.
    EXPECT_EQ(Platform::Desktop::GetLayeredAlpha(otherHost), std::optional<BYTE>(145));
    EXPECT_FLOAT_EQ(editor->GetOpacity(), 0.5f);
    EXPECT_TRUE(editor->GetSkinWindow().IsSkinLoaded());

    // Closed, the editor keeps its state; the next open loads again.
    editor->Close();
    EXPECT_EQ(editor->GetWindowHandle(), nullptr);
    EXPECT_FALSE(editor->GetSkinWindow().IsSkinLoaded());
    ASSERT_TRUE(Open());
    EXPECT_TRUE(editor->GetSkinWindow().IsSkinLoaded());
    // Closing and opening again give at least an unload and a load. The check is a lower bound, so
    // further notifications do not break it.
    EXPECT_GE(loads.count, 2);
    editor->GetSkinWindowEvent().RemoveListener(&loads.command);
}

// The editor's window follows the skin window's size at once; the host hears of it only once the
// window's thread runs what was queued.
TEST_F(EditorTest, TheSizeChangeIsAnnouncedAfterTheSkinWindowsHandling) {
    SetGlobalSkin(defaultSkin);
    Connect();
    ASSERT_TRUE(Open());
    // Empties the queue left by opening, so that only the size change below can reach the counter.
    Platform::Desktop::PumpUntilIdle();
    SCounter sizeChanges;
    editor->GetSizeChangedEvent().AddListener(sizeChanges.command);
    editor->GetSkinWindow().SetSize(Orvik::Core::C2DSize(70, 45));
    RECT rectangle{};
    GetWindowRect(editor->GetWindowHandle(), &rectangle);
    EXPECT_EQ(rectangle.right - rectangle.left, 70);
    // The window is already 70 wide while the count is still 0, which shows the order: resize at
    // once, announce later.
    EXPECT_EQ(sizeChanges.count, 0);
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(sizeChanges.count, 1);
    // Closed, the editor no longer follows the skin window.
    editor->Close();
    // A new size with no window: the pump that follows finds nothing to announce, and the count
    // stays at 1.
    editor->GetSkinWindow().SetSize(Orvik::Core::C2DSize(10, 10));
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(sizeChanges.count, 1);
    editor->GetSizeChangedEvent().RemoveListener(&sizeChanges.command);
}

// A right click on the skin runs the menu action, which runs the menu only once the handler is
// over; two executions before the thread pumps show it twice.
TEST_F(EditorTest, TheMenuAndLoadPresetRunLaterOnTheWindowsThread) {
    // Replaces the fixture's editor before Connect, since the connections are made on whichever
    // editor is current. The cast below is valid because the object was created as a
    // CCountingEditor on this line.
    editor = std::make_unique<CCountingEditor>(dataFolder.c_str());
    auto& counting = static_cast<CCountingEditor&>(*editor);
    editor->GetSkinWindow().SetShowReport(false);
    SetGlobalSkin(defaultSkin);
    Connect();
    ASSERT_TRUE(Open());
    editor->Show(true);
    // Drains the queue after showing, so the click meets a visible window and the counts start
    // with nothing pending.
    Platform::Desktop::PumpUntilIdle();
    Platform::Desktop::Click(editor->GetSkinWindow().GetHandle(), POINT{5, 5}, Platform::Desktop::EButton::Right);
    EXPECT_EQ(counting.menus, 0);
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(counting.menus, 1);

    auto& loadPreset =
        const_cast<Orvik::DataModel::Objects::IConstAction&>(editor->GetAction(CAudioPluginSkinGUI::kLoadPresetAction));
    // Each execution is queued on its own and the two are not merged, so one pump runs the command
    // twice.
    loadPreset.Execute();
    loadPreset.Execute();
    EXPECT_EQ(counting.presetLoads, 0);
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(counting.presetLoads, 2);
}

TEST_F(EditorTest, TheSkinWindowsStateChangeBecomesTheEditorsOnTheWindowsThread) {
    SetGlobalSkin(Write("skins/persistent.xml",
                        R"(<SKIN width="40" height="30"><PARAM id="p" max="10" persistent="true"/></SKIN>)"));
    Connect();
    ASSERT_TRUE(Open());
    // Whatever opening queued is run before the counter is added, so the count of 1 belongs to
    // SetValue alone.
    Platform::Desktop::PumpUntilIdle();
    SCounter stateChanges;
    editor->GetStateChangedEvent().AddListener(stateChanges.command);
    // The object is looked up in the model of the loaded skin, so this works only while the editor
    // is open. The id has to match the PARAM in the skin text above.
    auto* object = editor->GetSkinWindow().GetSkinData()->GetModel()->GetObjects()->GetObject("p");
    ASSERT_NE(object, nullptr);
    auto* param = Orvik::SkinEngine::GetInterfaceOf<Orvik::SkinEngine::IParam>(*object);
    ASSERT_NE(param, nullptr);
    param->SetValue(7.0f);
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(stateChanges.count, 1);
    editor->GetStateChangedEvent().RemoveListener(&stateChanges.command);
}

// Automation and presets change the MIDI settings too; only a change the user makes in the skin
// makes the preset leave the global settings.
TEST_F(EditorTest, TheMIDIFlagsAreClearedOnlyByAGestureInTheSkin) {
    // Both start as true so that clearing can be seen, and there are two so that clearing one can
    // be shown to leave the other alone.
    Orvik::Core::TValue<bool> useGlobalInput{true};
    Orvik::Core::TValue<bool> useGlobalOutput{true};
    connections.useGlobalInputCCs = &useGlobalInput;
    connections.useGlobalOutputCCs = &useGlobalOutput;
    SetGlobalSkin(defaultSkin);
    Connect();
    ASSERT_TRUE(Open());
    // No capture is active yet, so both calls must leave the flags as they are.
    editor->ClearUseGlobalInputCCs();
    editor->ClearUseGlobalOutputCCs();
    EXPECT_TRUE(useGlobalInput.GetValue());
    EXPECT_TRUE(useGlobalOutput.GetValue());

    Orvik::Core::CCapture gesture;
    Orvik::SkinEngine::ISkinUI* skinData = editor->GetSkinWindow().GetSkinData();
    // The capture counts as a gesture only once the skin data knows it and it has begun. From then
    // on the same call that did nothing above clears its flag.
    skinData->AddCaptureObject(&gesture);
    gesture.BeginCapture();
    editor->ClearUseGlobalInputCCs();
    EXPECT_FALSE(useGlobalInput.GetValue());
    EXPECT_TRUE(useGlobalOutput.GetValue());
    editor->ClearUseGlobalOutputCCs();
    EXPECT_FALSE(useGlobalOutput.GetValue());
    // Ended and then removed while the skin data still exists, so that it keeps no pointer to this
    // local object.
    gesture.EndCapture();
    skinData->RemoveCaptureObject(&gesture);
}

TEST_F(EditorTest, DestroyingAnOpenEditorTakesItsWindowsWithIt) {
    SetGlobalSkin(defaultSkin);
    Connect();
    ASSERT_TRUE(Open());
    // The handle is kept because the editor that could give it is gone when the check is made.
    HWND window = editor->GetWindowHandle();
    editor.reset();
    EXPECT_FALSE(IsWindow(window));
}

// The host destroys its window under the editor: the editor is then without a window, and state
// calls from any thread run at once.
TEST_F(EditorTest, TheHostsWindowGoingTakesTheEditorsWindow) {
    SetGlobalSkin(defaultSkin);
    Connect();
    // An extra window between the host and the editor, so it can be destroyed while the fixture's
    // host stays usable for the open at the end.
    HWND child = Child(host, WS_CHILD | WS_VISIBLE, {0, 0, 200, 200});
    ASSERT_TRUE(editor->Open(child));
    // Windows destroys child windows along with their parent, so the editor loses its window
    // without Close being called and has to forget the handle itself.
    DestroyWindow(child);
    EXPECT_EQ(editor->GetWindowHandle(), nullptr);
    Orvik::Serialization::CXmlDataObject document("Preset");
    // No pump is made here: with no window there is no thread to hand the work to, so the call has
    // to finish by itself.
    EXPECT_TRUE(editor->Serialize(document));
    // Losing the window this way does not use up the editor: it opens again in another host and
    // loads its skin.
    ASSERT_TRUE(Open());
    EXPECT_TRUE(editor->GetSkinWindow().IsSkinLoaded());
}

} // namespace
