// Tests of a loaded skin's data: capture counting over its controls, the orders of disconnect and
// clear (seen by a recorder of calls), the refresh priority that outlives clears, and the private
// fonts that each skin data undoes exactly as far as it loaded them itself.
#include "Orvik/SkinEngine/UISkinData.h"

#include "Orvik/GUI/ContainerWidgets.h"
#include "Orvik/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Orvik/Layout/GroupLayoutCell.h"
#include "Platform/Win32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace Orvik;
using namespace Orvik::SkinEngine;

// Installed with the build's packages (fonts-dejavu-core).
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

using CCallLog = std::vector<std::string>;

// Checks a skin data object from outside, through what it does to the objects registered with it.
// The recording classes append a line to a shared call log when they are called or deleted;
// UISkinDataOrderTest registers them, calls Disconnect or Clear, and compares the whole log with
// the expected order. UISkinDataTest drives real capture objects and counts the begin and end
// events that the skin data passes on. The font tests compare the number of privately loaded fonts
// before and after. A log has to outlive its recorders, because their destructors still write to
// it.
class CRecordingCell : public Layout::CGroupLayoutCell {
public:
    CRecordingCell(CCallLog& calls, const char* name)
        : Layout::CGroupLayoutCell(Core::C2DSize(0, 0)), m_calls(&calls), m_name(name) {}
    ~CRecordingCell() override { m_calls->push_back("delete " + m_name); }
    void SetLayoutEnabled(bool enabled) override {
        m_calls->push_back(m_name + (enabled ? " layout on" : " layout off"));
        Layout::CGroupLayoutCell::SetLayoutEnabled(enabled);
    }
    void RemoveFromParent() override {
        m_calls->push_back(m_name + " leaves parent");
        Layout::CGroupLayoutCell::RemoveFromParent();
    }

private:
    CCallLog* m_calls;
    std::string m_name;
};

// The test owns the row, so it is only told to go: it logs Remove and has no entry for a deletion.
class CRecordingRow : public Layout::ITableLayoutRow {
public:
    explicit CRecordingRow(CCallLog& calls) : m_calls(&calls) {}
    void Remove() override { m_calls->push_back("row removed"); }

private:
    CCallLog* m_calls;
};

class CRecordingLightWidget : public GUI::LightWidgets::CTextLightWidget {
public:
    explicit CRecordingLightWidget(CCallLog& calls) : CTextLightWidget(true), m_calls(&calls) {}
    ~CRecordingLightWidget() override { m_calls->push_back("delete light widget"); }
    // The toolkit calls back into it while it leaves its parent: only the outer call is the skin's.
    void SetParent(GUI::ILightWidget* parent, bool owned) override {
        // The flag has to be up before the base class runs, because the base class may enter this
        // method again. A nested call is not logged but is still passed on, so the widget behaves
        // as it would without the recorder.
        if (!m_inSetParent)
            m_calls->push_back(std::string("light widget parent ") + (parent ? "set" : "null") +
                               (owned ? " owned" : " not owned"));
        m_inSetParent = true;
        CTextLightWidget::SetParent(parent, owned);
        m_inSetParent = false;
    }

private:
    CCallLog* m_calls;
    bool m_inSetParent = false;
};

class CRecordingNativeWidget : public GUI::CCustomWidget {
public:
    explicit CRecordingNativeWidget(CCallLog& calls) : m_calls(&calls) {}
    ~CRecordingNativeWidget() override { m_calls->push_back("delete native widget"); }

private:
    CCallLog* m_calls;
};

// Running and deletion are logged separately, so the order tests can tell that a command is
// deleted straight after its run and before the next one starts.
class CRecordingCommand : public Core::ICommand {
public:
    CRecordingCommand(CCallLog& calls, const char* name) : m_calls(&calls), m_name(name) {}
    ~CRecordingCommand() override { m_calls->push_back("delete " + m_name); }
    void Execute() override { m_calls->push_back("run " + m_name); }

private:
    CCallLog* m_calls;
    std::string m_name;
};

// Tells when the model disconnects what it holds (Close) and when it destroys it (Clear).
class CRecordingModelObject : public Core::IDisconnect, public Core::IDestroy {
public:
    explicit CRecordingModelObject(CCallLog& calls) : m_calls(&calls) {}
    ~CRecordingModelObject() override { m_calls->push_back("model object destroyed"); }
    void Disconnect() override { m_calls->push_back("model closed"); }

private:
    CCallLog* m_calls;
};

// Stands in as listener for both events; the fixture holds one instance for each, so the two
// counts stay apart.
class CEventCount : public Core::ICommand {
public:
    void Execute() override { ++count; }
    int count = 0;
};

// Counts entries, not distinct files, so a font loaded by two skin data objects counts twice. The
// list is shared between skin data objects and may already hold this font, which is why the tests
// compare with a count taken at their start.
int CountPrivateFonts() {
    const std::vector<std::string> files = Platform::GetPrivateFontFiles();
    return static_cast<int>(std::count_if(files.begin(), files.end(), [](const std::string& file) {
        return file.find("DejaVuSans.ttf") != std::string::npos;
    }));
}

class UISkinDataTest : public testing::Test {
protected:
    UISkinDataTest() {
        data.GetBeginCaptureEvent().AddListener(&begins);
        data.GetEndCaptureEvent().AddListener(&ends);
    }
    // This body runs before the members are destroyed, so the skin data still exists when the
    // counters are taken off its events.
    ~UISkinDataTest() override {
        data.GetBeginCaptureEvent().RemoveListener(&begins);
        data.GetEndCaptureEvent().RemoveListener(&ends);
    }

    // The controls outlive the skin data, which listens to them until it is cleared.
    Core::CCapture knob;
    // Members are destroyed in reverse order, so the capture objects and counters must stay
    // declared above the skin data.
    Core::CCapture slider;
    CEventCount begins;
    CEventCount ends;
    CGUISkinData data{nullptr, nullptr, nullptr};
};

// Traced by the number of open gestures: knob begins (1), slider begins (2), knob ends (1, still
// capturing), slider ends (0). Only the steps from 0 to 1 and from 1 to 0 raise an event, hence
// one of each.
TEST_F(UISkinDataTest, OverlappingGesturesOnTwoControlsAreOneCaptureOfTheSkin) {
    data.AddCaptureObject(&knob);
    data.AddCaptureObject(&slider);

    slider.EndCapture(); // nothing began: no effect
    EXPECT_FALSE(data.IsCapturing());
    knob.BeginCapture();
    slider.BeginCapture();
    EXPECT_TRUE(data.IsCapturing());
    knob.EndCapture();
    EXPECT_TRUE(data.IsCapturing());
    EXPECT_EQ(ends.count, 0);
    slider.EndCapture();

    EXPECT_FALSE(data.IsCapturing());
    EXPECT_EQ(begins.count, 1);
    EXPECT_EQ(ends.count, 1);
}

TEST_F(UISkinDataTest, EndWithoutBeginIsIgnoredAndTheNextGestureStillCounts) {
    knob.BeginCapture(); // began before the skin data listened
    data.AddCaptureObject(&knob);
    // The skin data never heard this gesture begin. If the end were counted, the count would drop
    // to -1, and the next begin would bring it to 0 and go unnoticed.
    knob.EndCapture();
    EXPECT_EQ(ends.count, 0);
    knob.BeginCapture();
    knob.EndCapture();
    EXPECT_EQ(begins.count, 1);
    EXPECT_EQ(ends.count, 1);
}

TEST_F(UISkinDataTest, RemovedCaptureObjectIsNoLongerHeardEvenWhenAddedTwice) {
    data.AddCaptureObject(&knob);
    data.AddCaptureObject(&knob);
    // One removal has to undo both additions. A listener left over from the second would still
    // report the gesture below.
    data.RemoveCaptureObject(&knob);
    knob.BeginCapture();
    EXPECT_FALSE(data.IsCapturing());
    EXPECT_EQ(begins.count, 0);
}

TEST_F(UISkinDataTest, ClearStopsListeningAndResetsTheCount) {
    data.AddCaptureObject(&knob);
    knob.BeginCapture();
    ASSERT_TRUE(data.IsCapturing());
    // Clearing in the middle of a gesture drops the count without raising the end event, so
    // listeners see one begin and no end.
    data.Clear();
    EXPECT_FALSE(data.IsCapturing());
    knob.EndCapture();
    knob.BeginCapture();
    EXPECT_FALSE(data.IsCapturing());
    EXPECT_EQ(begins.count, 1);
    EXPECT_EQ(ends.count, 0);
}

// What the reader built for a skin, registered with a skin data; the parents outlive the skin
// data, as the enclosing skin's cells and widgets do.
class UISkinDataOrderTest : public testing::Test {
protected:
    // Registers recorders in several roles, each under its own name in the log. Heap objects are
    // handed over to the skin data, whose Clear deletes them; the row is a member of the fixture
    // and is passed by address only.
    void Build() {
        auto* modelObject = new CRecordingModelObject(calls);
        // The same object is registered twice, so its two log lines show closing and destruction
        // as separate steps of the model.
        data.GetModel()->AddDisconnectable(modelObject, 0);
        data.GetModel()->AddOwnedObject(modelObject);

        for (const char* name : {"cell A", "cell B"}) {
            auto* cell = new CRecordingCell(calls, name);
            parentCell.AddCell(cell, Layout::CLayoutOptions(), false);
            data.AddRootCell(cell);
        }
        data.AddRootRow(&row);
        data.AddNativeWidget(new CRecordingNativeWidget(calls));
        light = new CRecordingLightWidget(calls);
        lightParent.AddChild(light, false);
        data.AddLightWidget(light);
        data.AddDisconnectCommand(new CRecordingCommand(calls, "reset 1"));
        data.AddDisconnectCommand(new CRecordingCommand(calls, "reset 2"));
        // Attaching the recorders may already have logged something, such as the light widget
        // getting its parent. Starting from an empty log lets the tests compare it as a whole.
        calls.clear();
    }

    // Declared first and so destroyed last: recorders that are deleted with the skin data still
    // write here.
    CCallLog calls;
    Layout::CGroupLayoutCell parentCell{Core::C2DSize(0, 0)};
    GUI::LightWidgets::CTextLightWidget lightParent{true};
    CRecordingRow row{calls};
    CRecordingLightWidget* light = nullptr;
    // Declared last and so destroyed first, while the parents, the row and the log still exist for
    // its destructor to use.
    CGUISkinData data{nullptr, nullptr, nullptr};
};

TEST_F(UISkinDataOrderTest, DisconnectClosesTheModelDetachesTheSkinThenRunsTheResets) {
    Build();
    data.Disconnect();
    // The layout of both cells goes off before either one leaves its parent. The commands run in
    // the order they were added, after the skin is detached.
    const CCallLog expected = {"model closed",         "cell A layout off",    "cell B layout off",
                               "cell A leaves parent", "cell B leaves parent", "light widget parent null owned",
                               "run reset 1",          "delete reset 1",       "run reset 2",
                               "delete reset 2"};
    EXPECT_EQ(calls, expected);
    // Disconnect only detaches. The light widget is not deleted before Clear, so the pointer may
    // still be used here.
    EXPECT_EQ(light->GetParent(), nullptr);
    data.Clear(); // nothing of the disconnect runs twice
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "run reset 1"), 1);
}

TEST_F(UISkinDataOrderTest, ClearDisconnectsClearsTheModelAndThenTakesTheSkinApart) {
    Build();
    data.Clear();
    // The first ten entries are those of Disconnect. Only then is the model's object destroyed,
    // followed by the cells, the row, the native widget and the light widget, so nothing is
    // deleted while still attached to a parent.
    const CCallLog expected = {"model closed",
                               "cell A layout off",
                               "cell B layout off",
                               "cell A leaves parent",
                               "cell B leaves parent",
                               "light widget parent null owned",
                               "run reset 1",
                               "delete reset 1",
                               "run reset 2",
                               "delete reset 2",
                               "model object destroyed",
                               "delete cell A",
                               "delete cell B",
                               "row removed",
                               "delete native widget",
                               "delete light widget"};
    EXPECT_EQ(calls, expected);
    calls.clear();
    // A second Clear must find nothing left; an object still registered would be run or deleted
    // again and show up in the log.
    data.Clear();
    EXPECT_TRUE(calls.empty());
}

// The log lives outside the inner block, so it can be read after the skin data is gone. The
// command runs before the native widget is deleted, as it does with an explicit Clear.
TEST_F(UISkinDataOrderTest, DestructorClears) {
    CCallLog destroyed;
    {
        CGUISkinData own(nullptr, nullptr, nullptr);
        own.AddNativeWidget(new CRecordingNativeWidget(destroyed));
        own.AddDisconnectCommand(new CRecordingCommand(destroyed, "reset"));
    }
    EXPECT_EQ(destroyed, (CCallLog{"run reset", "delete reset", "delete native widget"}));
}

TEST(UISkinDataOption, RefreshPriorityStartsAtZeroAndSurvivesClear) {
    CGUISkinData data(nullptr, nullptr, nullptr);
    EXPECT_EQ(data.GetIntOption(), 0);
    // Any value other than the initial 0 will do; a Clear that reset the option would otherwise go
    // unseen.
    data.SetIntOption(2);
    data.Clear();
    EXPECT_EQ(data.GetIntOption(), 2);
}

TEST(UISkinDataFonts, EachSkinDataUndoesOnlyItsOwnLoads) {
    const int before = CountPrivateFonts();
    CGUISkinData first(nullptr, nullptr, nullptr);
    CGUISkinData second(nullptr, nullptr, nullptr);
    ASSERT_TRUE(first.AddFontFile(kFontFile));
    ASSERT_TRUE(second.AddFontFile(kFontFile));
    EXPECT_EQ(CountPrivateFonts(), before + 2);

    first.Clear();
    EXPECT_EQ(CountPrivateFonts(), before + 1); // the second skin still has its font
    // The first skin data has nothing left to undo. Removing the file by name once more would take
    // the second one's font away.
    first.Clear();
    EXPECT_EQ(CountPrivateFonts(), before + 1);
    second.Clear();
    EXPECT_EQ(CountPrivateFonts(), before);
}

// Three successful loads give only before + 2: one for the other skin data and one for this one,
// whose second load replaces its first.
TEST(UISkinDataFonts, LoadingAFileAgainReplacesOwnLoadAndOneClearRemovesIt) {
    const int before = CountPrivateFonts();
    CGUISkinData other(nullptr, nullptr, nullptr);
    ASSERT_TRUE(other.AddFontFile(kFontFile));
    {
        CGUISkinData data(nullptr, nullptr, nullptr);
        EXPECT_TRUE(data.AddFontFile(kFontFile));
        EXPECT_TRUE(data.AddFontFile(kFontFile));
        EXPECT_EQ(CountPrivateFonts(), before + 2); // other's load and one of ours
        // A file that cannot be loaded returns false and must not disturb the font already held;
        // the destructor still has exactly one load to undo.
        EXPECT_FALSE(data.AddFontFile("/nonexistent/folder/font.ttf"));
    } // the destructor clears
    EXPECT_EQ(CountPrivateFonts(), before + 1);
    other.Clear();
    EXPECT_EQ(CountPrivateFonts(), before);
}

} // namespace
