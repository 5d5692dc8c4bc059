// Tests of actions and their descriptions: enabled state, execution, command and picture ownership.
#include "Orvik/DataModel/Objects/Action.h"

#include "Orvik/DataModel/EventCounter.h"

#include <gtest/gtest.h>

#include <memory>

using Orvik::Core::C2DPoint;
using Orvik::Core::C2DRectangle;
using Orvik::Core::C2DSize;
using Orvik::DataModel::Objects::CAction;
using Orvik::DataModel::Objects::CActionInfo;
using Orvik::DataModel::Objects::IAction;
using Orvik::DataModel::Objects::IConstAction;
using OrvikTest::CEventCounter;

namespace {

// Reports its runs and its own deletion through counters that belong to the test, so both can
// still be read once the command is gone.
class CCountingCommand : public Orvik::Core::ICommand {
public:
    CCountingCommand(int& runs, int& deletions) : m_runs(runs), m_deletions(deletions) {}
    ~CCountingCommand() override { ++m_deletions; }
    void Execute() override { ++m_runs; }

private:
    int& m_runs;
    int& m_deletions;
};

// A picture that only counts its deletions; the data model never draws it.
class CTestPicture : public Orvik::Graphics::I2DGraphics {
public:
    explicit CTestPicture(int& deletions) : m_deletions(deletions) {}
    ~CTestPicture() override { ++m_deletions; }
    void Draw(Orvik::Graphics::IDrawSurface&, const Orvik::Graphics::ISimple2DRegion*) override {}
    bool HitTest(const C2DPoint&) override { return false; }
    C2DSize GetSize() const override { return {}; }
    Orvik::Core::IEventProvider& GetSizeChangedEvent() override { return m_sizeChanged; }
    void SetSize(const C2DSize&) override {}
    Orvik::Core::TIArgEventProvider<const C2DRectangle&>& GetRedrawEvent() override { return m_redraw; }
    bool IsTransparent() override { return true; }

private:
    int& m_deletions;
    Orvik::Core::CEventProvider m_sizeChanged;
    Orvik::Core::TArgEventProvider<const C2DRectangle&> m_redraw;
};

} // namespace

TEST(Action, ExecutesOnlyWhileEnabled) {
    int runs = 0;
    int deletions = 0;
    // The second argument hands over ownership: with true the action deletes the command, so `new`
    // here needs no matching delete.
    CAction action(new CCountingCommand(runs, deletions), true);
    IAction& writable = action;
    EXPECT_TRUE(writable.IsEnabled());
    writable.SetEnabled(false);
    writable.Execute();
    EXPECT_EQ(runs, 0);
    writable.SetEnabled(true);
    writable.Execute();
    writable.Execute();
    // The call made while disabled is dropped, not queued for later: the two calls after enabling
    // count, so 2 and not 3.
    EXPECT_EQ(runs, 2);
}

TEST(Action, AnnouncesOnlyChangesOfTheEnabledState) {
    CAction action(nullptr, false);
    // The lambda runs inside the event, so it also checks that the new state is stored before
    // listeners are told.
    CEventCounter counter(action.GetEnabledChangedEvent(), [&] { EXPECT_FALSE(action.IsEnabled()); });
    action.SetEnabled(true);
    // An action starts out enabled, so setting true changes nothing and stays silent.
    EXPECT_EQ(counter.count, 0);
    action.SetEnabled(false);
    action.SetEnabled(false);
    EXPECT_EQ(counter.count, 1);
}

TEST(Action, WithoutACommandExecutesToNothing) {
    CAction action(nullptr, true);
    EXPECT_TRUE(action.IsEnabled());
    action.Execute();
    EXPECT_STREQ(action.GetInfo().GetName(), "");
    EXPECT_EQ(action.GetInfo().GetGraphics(), nullptr);
}

TEST(Action, DeletesItsCommandOnlyWhenItOwnsIt) {
    int runs = 0;
    int deletions = 0;
    // Lives on the stack, so an action must not delete it: that memory never came from new.
    CCountingCommand borrowed(runs, deletions);
    { const CAction action(&borrowed, false); }
    EXPECT_EQ(deletions, 0);
    { std::unique_ptr<IConstAction> owner(new CAction(new CCountingCommand(runs, deletions), true)); }
    // The owner holds the action through the read-only interface, so deleting it there must still
    // reach the action's own destructor and from there the command. `borrowed` is alive until the
    // test ends, so the 1 is the owned command alone.
    EXPECT_EQ(deletions, 1);
}

TEST(Action, TheCreatorNamesTheActionThroughItsWritableDescription) {
    CAction action(nullptr, false);
    action.GetWritableInfo().SetName("Undo");
    action.GetWritableInfo().SetComment("Undo the last change");
    EXPECT_STREQ(action.GetInfo().GetName(), "Undo");
    EXPECT_STREQ(action.GetInfo().GetComment(), "Undo the last change");
    EXPECT_STREQ(IConstAction::InterfaceId, "{4C631B07-8FDD-4987-9124-736B79C0F3E0}");
}

TEST(ActionInfo, ReplacesPicturesSilentlyAndDeletesOnlyOwnedOnes) {
    int deletions = 0;
    // Declared outside the inner scope so that it outlives the description that points at it.
    CTestPicture borrowed(deletions);
    {
        CActionInfo info;
        CEventCounter counter(info.GetInfoChangedEvent());
        info.SetGraphics(new CTestPicture(deletions), true);
        info.SetGraphics(&borrowed, false);
        // Putting the borrowed picture in place deletes the owned one it replaces, which makes 1.
        EXPECT_EQ(deletions, 1);
        EXPECT_EQ(info.GetGraphics(), &borrowed);
        info.SetGraphics(new CTestPicture(deletions), true);
        // This time the replaced picture was the borrowed one, so the count stays at 1.
        EXPECT_EQ(deletions, 1);
        EXPECT_EQ(counter.count, 0);
    }
    EXPECT_EQ(deletions, 2); // the owned one went with the description, the borrowed one stays
}
