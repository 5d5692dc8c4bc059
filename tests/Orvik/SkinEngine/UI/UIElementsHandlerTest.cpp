// Tests of the skin UI reader's frame: the root state's defaults and copies, the insertion points
// of collection items, the current values and what each close handler pops, the tag tables, the
// open list with real native windows, and Clear after a read that stopped in the middle of a skin.
#include "Orvik/SkinEngine/UIElementsHandler.h"

#include "Orvik/GUI/ContainerWidgets.h"
#include "Orvik/GUI/LightWidgetAdapter.h"
#include "Orvik/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Orvik/GUI/WidgetAdapter.h"
#include "Orvik/SkinEngine/UI/UIReaderTestSupport.h"
#include "Orvik/SkinEngine/UIOpenCommands.h"

#include "Orvik/GUI/GUITestWindows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace Orvik;
using namespace Orvik::SkinEngine;
using Reader = CSkinUIElementsHandler;
using OrvikTest::MakeAttributes;

TEST(UIHandlerState, RootDefaultsAreEmptyWithTheDefaultGUIFontAtNormalWeight) {
    const Reader::CHandlerState state;
    EXPECT_EQ(state.parentCell, nullptr);
    EXPECT_EQ(state.insertAfterCell, nullptr);
    EXPECT_EQ(state.table, nullptr);
    EXPECT_EQ(state.tableRow, nullptr);
    EXPECT_EQ(state.nativeParent, nullptr);
    EXPECT_EQ(state.lightParent, nullptr);
    EXPECT_EQ(state.lastClosedNative, nullptr);
    EXPECT_EQ(state.lastClosedLight, nullptr);
    EXPECT_EQ(state.object3D, nullptr);
    const Graphics::IFontDescription& system = *Graphics::GetDefaultFontDescription();
    EXPECT_STREQ(state.font.GetName(), system.GetName());
    EXPECT_EQ(state.font.GetHeight(), system.GetHeight());
    // Name and height are compared with the system font, but the weight with a fixed 400, so a
    // system font of another weight must not pass its weight on.
    EXPECT_EQ(state.font.GetWeight(), 400);
    EXPECT_FALSE(state.font.IsUnderline());
    EXPECT_EQ(state.textColor, 0u);
    EXPECT_TRUE(state.lightMode);
}

// Pointers are copied as they are and the font by value: both copies must still read 21 after the
// source's font goes to 5.
TEST(UIHandlerState, CopiesAndAssignmentsHoldTheirOwnFont) {
    Layout::CGroupLayoutCell cell(Core::C2DSize(0, 0));
    Reader::CHandlerState state;
    state.parentCell = &cell;
    state.textColor = 0x123456;
    state.lightMode = false;
    state.font.SetHeight(21);

    Reader::CHandlerState copy(state);
    // Built first and assigned afterwards, so that the assignment operator runs; initializing from
    // state would test the copy constructor a second time.
    Reader::CHandlerState assigned;
    assigned = state;
    state.font.SetHeight(5);
    for (const Reader::CHandlerState* other : {&copy, &assigned}) {
        EXPECT_EQ(other->parentCell, &cell);
        EXPECT_EQ(other->textColor, 0x123456u);
        EXPECT_FALSE(other->lightMode);
        EXPECT_EQ(other->font.GetHeight(), 21);
    }
}

// Saving copies the cursors of the cell and the table into the state, and restoring writes them
// back. The test saves with both cursors at the first entry, moves them away, and expects the
// restore to return them.
TEST(UIHandlerState, InsertionPointsFollowTheCellAndTableCursors) {
    Layout::CGroupLayoutCell group(Core::C2DSize(0, 0));
    auto* first = new Layout::CGroupLayoutCell(Core::C2DSize(0, 0));
    auto* second = new Layout::CGroupLayoutCell(Core::C2DSize(0, 0));
    group.AddCell(first, Layout::CLayoutOptions(), true);
    group.AddCell(second, Layout::CLayoutOptions(), true);
    Layout::CTableLayoutCell table(0, 0, 0, 0);
    Layout::ITableLayoutRow* firstRow = table.AddRow({});
    table.AddRow({});

    Reader::CHandlerState state;
    state.SaveInsertionPoints(); // nothing to read from: nothing changes
    EXPECT_EQ(state.insertAfterCell, nullptr);
    state.parentCell = &group;
    state.table = &table;
    // The second cell was added last, so the cursors are set explicitly to entries that are not
    // the last of their container.
    group.SetInsertPosition(first);
    table.SetInsertRow(firstRow);
    state.SaveInsertionPoints();
    EXPECT_EQ(state.insertAfterCell, first);
    EXPECT_EQ(state.tableRow, firstRow);

    group.SetInsertPosition(second);
    // A null row is a cursor value too, and the restore must replace it just as it replaces
    // another cell.
    table.SetInsertRow(nullptr);
    state.RestoreInsertionPoints();
    EXPECT_EQ(group.GetInsertPosition(), first);
    EXPECT_EQ(table.GetInsertRow(), firstRow);
}

class UIElementsHandlerTest : public testing::Test, public OrvikTest::CUIReaderFixture {};

// Stand-ins for the cells, tables, containers and 3D objects the builders push: the frame only
// keeps and compares the pointers.
template <class T> T* Fake(int n) { return reinterpret_cast<T*>(static_cast<std::uintptr_t>(0x1000 * n)); }

// A snapshot of what the reader reports as current. Pointers are compared by identity, which suits
// fakes that must never be dereferenced, and the font is represented by its height alone.
struct SCurrent {
    Layout::IGroupLayoutCell* cell;
    Layout::CTableLayoutCell* table;
    GUI::OpenGL::I3DObject* object3D;
    GUI::IWidget* native;
    GUI::ILightWidget* light;
    int fontHeight;
    unsigned color;
    bool operator==(const SCurrent&) const = default;
};

// The values fill SCurrent by position, so their order here must follow the order of its members.
SCurrent Current(const Reader& reader) {
    return {reader.GetCurrentParentCell(),   reader.GetCurrentTable(),       reader.GetCurrent3DObject(),
            reader.GetCurrentNativeParent(), reader.GetCurrentLightParent(), reader.GetCurrentFont().GetHeight(),
            reader.GetCurrentTextColor()};
}

// What one element pushes of each kind: level n pushes the fakes numbered n and font height 10 n.
void PushLevel(Reader& reader, int n) {
    // Level 1 pushes pointers at 0x1000, font height 10 and colour "#000011"; level 2 pushes
    // 0x2000, 20 and "#000012". Each value differs between levels, so a comparison shows which
    // level is current.
    reader.PushCell(Fake<Layout::IGroupLayoutCell>(n));
    reader.PushTable(Fake<Layout::CTableLayoutCell>(n));
    reader.Push3DObject(Fake<GUI::OpenGL::I3DObject>(n));
    reader.PushContainer(Fake<GUI::IWidget>(n), Fake<GUI::ILightWidget>(n));
    // Named strings, because the attributes are given their c_str() pointers, which must stay
    // valid until the read is done.
    const std::string height = std::to_string(10 * n);
    // Adding 10 keeps the number at two digits for the levels used, so the colour has its full six
    // digits.
    const std::string color = "#0000" + std::to_string(10 + n);
    // One call pushes both the font and the text colour, which is why the table below has a single
    // flag for the two.
    reader.ReadTextColor(MakeAttributes({{"font_height", height.c_str()}, {"text_color", color.c_str()}}));
}

// With two levels pushed and one handler called, a popped kind shows level 1 again and an
// untouched kind still shows level 2. After OnTableEnd the cell, table, font and colour are back
// at level 1, while the 3D object and the containers stay at level 2.
TEST_F(UIElementsHandlerTest, EachCloseHandlerPopsExactlyWhatItsElementsPush) {
    struct SRow {
        const char* name;
        bool (Reader::*close)();
        bool popsCell, popsTable, pops3D, popsContainer, popsFontAndColor;
    };
    const SRow rows[] = {
        {"OnWidgetEnd", &Reader::OnWidgetEnd, true, false, false, true, true},
        {"OnView3DEnd", &Reader::OnView3DEnd, true, false, true, true, true},
        {"On3DObjectEnd", &Reader::On3DObjectEnd, false, false, true, false, false},
        {"OnTableEnd", &Reader::OnTableEnd, true, true, false, false, true},
        {"OnColumnEnd", &Reader::OnColumnEnd, true, false, false, false, true},
        {"OnRowEnd", &Reader::OnRowEnd, true, false, false, false, true},
        {"OnCellEnd", &Reader::OnCellEnd, true, false, false, false, true},
        {"OnLayerStackEnd", &Reader::OnLayerStackEnd, true, false, false, false, true},
        {"OnTableRowEnd", &Reader::OnTableRowEnd, false, false, false, false, true},
        {"OnParamTooltipEnd", &Reader::OnParamTooltipEnd, false, false, false, false, false},
        {"OnTooltipEnd", &Reader::OnTooltipEnd, false, false, false, false, false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Handlers that pop little leave levels behind; without this the next row would start on
        // top of them.
        reader->Clear();
        PushLevel(*reader, 1);
        const SCurrent outer = Current(*reader);
        PushLevel(*reader, 2);
        const SCurrent inner = Current(*reader);

        // Closing must also report success, since a handler that returns false fails the parse.
        EXPECT_TRUE(((*reader).*row.close)());
        const SCurrent now = Current(*reader);
        EXPECT_EQ(now.cell, row.popsCell ? outer.cell : inner.cell);
        EXPECT_EQ(now.table, row.popsTable ? outer.table : inner.table);
        EXPECT_EQ(now.object3D, row.pops3D ? outer.object3D : inner.object3D);
        EXPECT_EQ(now.native, row.popsContainer ? outer.native : inner.native);
        EXPECT_EQ(now.light, row.popsContainer ? outer.light : inner.light);
        EXPECT_EQ(now.fontHeight, row.popsFontAndColor ? outer.fontHeight : inner.fontHeight);
        EXPECT_EQ(now.color, row.popsFontAndColor ? outer.color : inner.color);
    }
}

// With nothing pushed, the getters fall back to the root state. A close handler that finds its
// stacks empty must leave that state alone and still return true.
TEST_F(UIElementsHandlerTest, EmptyStacksGiveTheRootStateAndPopsOnThemChangeNothing) {
    Reader::CHandlerState& root = reader->GetWritableRootState();
    root.parentCell = &rootCell;
    root.nativeParent = Fake<GUI::IWidget>(7);
    root.textColor = 0x0000FF;
    root.font.SetHeight(33);
    const SCurrent before = Current(*reader);
    EXPECT_EQ(before.cell, &rootCell);
    EXPECT_EQ(before.native, Fake<GUI::IWidget>(7));
    // Between them these five pop every kind of value in the previous table: cell, table, 3D
    // object, container, and font with colour.
    for (bool (Reader::*close)() : {&Reader::OnWidgetEnd, &Reader::OnView3DEnd, &Reader::OnTableEnd,
                                    &Reader::OnTableRowEnd, &Reader::On3DObjectEnd})
        EXPECT_TRUE(((*reader).*close)());
    EXPECT_EQ(Current(*reader), before);
}

// The root's pair starts as the fakes numbered 9, so the test can tell a remembered pop from a
// fallback to the root.
TEST_F(UIElementsHandlerTest, PopContainerRemembersThePoppedPairElseTheRootStatesPair) {
    reader->GetWritableRootState().lastClosedNative = Fake<GUI::IWidget>(9);
    reader->GetWritableRootState().lastClosedLight = Fake<GUI::ILightWidget>(9);
    reader->PushContainer(Fake<GUI::IWidget>(1), nullptr);
    reader->PopContainer();
    EXPECT_EQ(reader->CaptureState().lastClosedNative, Fake<GUI::IWidget>(1));
    // The pair is remembered as a whole: the null light half of the popped container replaces the
    // root's 9 and does not fall back to it.
    EXPECT_EQ(reader->CaptureState().lastClosedLight, nullptr);
    // Nothing is left to pop, so the remembered pair returns to the root's 9 and does not stay at
    // the container popped before.
    reader->PopContainer();
    EXPECT_EQ(reader->CaptureState().lastClosedNative, Fake<GUI::IWidget>(9));
    EXPECT_EQ(reader->CaptureState().lastClosedLight, Fake<GUI::ILightWidget>(9));
}

// The captured state joins the tops of the stacks with the insertion point of the current cell.
// The root state ignores the stacks, but it too must come with an insertion point.
TEST_F(UIElementsHandlerTest, CaptureStateTakesTheCurrentValuesAndRootStateTheRoot) {
    reader->GetWritableRootState().lightMode = false;
    reader->GetWritableRootState().parentCell = &rootCell;
    auto* cell = new Layout::CGroupLayoutCell(Core::C2DSize(0, 0));
    rootCell.AddCell(cell, Layout::CLayoutOptions(), true);
    reader->Push3DObject(Fake<GUI::OpenGL::I3DObject>(3));
    reader->PushContainer(nullptr, Fake<GUI::ILightWidget>(3));
    reader->ReadTextColor(MakeAttributes({{"font_height", "30"}}));
    reader->PushCell(&rootCell);

    const Reader::CHandlerState captured = reader->CaptureState();
    EXPECT_EQ(captured.parentCell, &rootCell);
    // Adding the cell left the root cell's insertion position on it, and the capture reads that
    // position from the current parent cell.
    EXPECT_EQ(captured.insertAfterCell, cell);
    EXPECT_EQ(captured.object3D, Fake<GUI::OpenGL::I3DObject>(3));
    EXPECT_EQ(captured.lightParent, Fake<GUI::ILightWidget>(3));
    EXPECT_EQ(captured.font.GetHeight(), 30);
    // This value was set on the root state and nothing pushed above changes it, so the capture has
    // to carry it over.
    EXPECT_FALSE(captured.lightMode);

    const Reader::CHandlerState root = reader->GetRootState();
    EXPECT_EQ(root.parentCell, &rootCell);
    EXPECT_EQ(root.object3D, nullptr);
    // The root's parent cell is the same rootCell, so the root state reports the same insertion
    // point even though the 3D object pushed above does not appear in it.
    EXPECT_EQ(root.insertAfterCell, cell);

    // An item reader that starts from the captured state inserts where the collection stood.
    rootCell.SetInsertPosition(nullptr);
    Reader::CHandlerState start = captured;
    start.lastClosedNative = Fake<GUI::IWidget>(4);
    // Setting the root state also moves the cell's cursor back: it was cleared to null above and
    // must stand on the captured cell again.
    reader->SetRootState(start);
    EXPECT_EQ(rootCell.GetInsertPosition(), cell);
    EXPECT_EQ(reader->GetRootState().lastClosedNative, Fake<GUI::IWidget>(4));
    reader->Clear();
}

// The option is set to 2 on the parent because an item left at 0 could not show that anything was
// taken over.
TEST_F(UIElementsHandlerTest, AnItemModelTakesTheRefreshPriorityOfItsParentSkin) {
    CGUISkinData parentData(nullptr, nullptr, nullptr);
    parentData.SetIntOption(2);
    CGUISkinData item(nullptr, nullptr, nullptr);
    CSkinParser itemParser(&log);
    {
        Reader itemReader(&log, &itemParser, &item, nullptr, &parentData);
        // The attributes are empty, so the 2 can come only from the parent data given to the item
        // reader. The parent's model must be linked as well.
        EXPECT_TRUE(itemReader.BeginItemModel(MakeAttributes({})));
        EXPECT_EQ(item.GetIntOption(), 2);
        EXPECT_EQ(itemReader.GetModelFactory().GetParentModel(), parentData.GetModel());
    }
    EXPECT_TRUE(reader->BeginItemModel(MakeAttributes({})));
    // The fixture's reader makes the same call on its own data, which must end at 0 and not pick
    // up the 2 from the other reader's parent.
    EXPECT_EQ(data.GetIntOption(), 0);
}

// ---- Tag tables

TEST_F(UIElementsHandlerTest, ElementsWithoutABuilderAreSkippedAsUnknownTags) {
    reader->RegisterParseHandlers(); // twice: still one handler per name
    EXPECT_TRUE(ParseSkin("<NO_SUCH_WIDGET font_size=\"20\"><NO_SUCH_CHILD string_id=\"x\"/></NO_SUCH_WIDGET>"));
    // Unknown tags are reported, not treated as errors. The reader still goes into the skipped
    // element, so its child gets a message of its own, and registering twice does not double
    // either of them.
    EXPECT_EQ(MessagesWith("unknown tag"), (std::vector<std::string>{"I Skipping 'NO_SUCH_WIDGET': unknown tag",
                                                                     "I Skipping 'NO_SUCH_CHILD': unknown tag"}));
    EXPECT_TRUE(linked);
}

TEST_F(UIElementsHandlerTest, ParseTableReadsTheModelAndLoadFontOnce) {
    reader->RegisterParseHandlers();
    // The file exists but is not a font, so each attempt to load it leaves a message that can be
    // counted.
    Write("fonts/a.ttf", "not a font");
    const std::string body = "<MODEL><PARAM id=\"gain\" exposed=\"true\"/></MODEL><LOAD_FONT file=\"fonts/a.ttf\"/>";
    // Both passes get the same body. The first succeeds and the second fails on the font, and the
    // single message shows that just one of them tried to load it.
    EXPECT_TRUE(PreParseSkin(body));
    EXPECT_FALSE(ParseSkin(body));
    EXPECT_EQ(MessagesWith("Could not load font").size(), 1u);
    // The param is there although the parse as a whole reported failure.
    EXPECT_NE(Model().GetObjects()->GetObject("gain"), nullptr);
}

// ---- Open list

class CTraceCommand : public Core::ICommand {
public:
    // Keeps a pointer to the caller's trace, so that vector must outlive the command, including
    // its destruction, which writes to the trace as well.
    CTraceCommand(std::vector<std::string>& trace, const char* name) : m_trace(&trace), m_name(name) {}
    ~CTraceCommand() override { m_trace->push_back("delete " + m_name); }
    void Execute() override { m_trace->push_back("run " + m_name); }

private:
    std::vector<std::string>* m_trace;
    std::string m_name;
};

// Removing a deletes its first command at once and leaves a2 in place behind b. When the list
// opens, each command is deleted right after it has run and before the next one starts.
TEST_F(UIElementsHandlerTest, OpenListRunsInOrderAndRemovesOnlyTheFirstEntryOfAKey) {
    // The pointers serve only as keys here, so fakes are enough; the work is done by the commands.
    auto* a = Fake<GUI::IChildCreate>(1);
    auto* b = Fake<GUI::IChildCreate>(2);
    reader->AddWidget(a, new CTraceCommand(trace, "a1"));
    reader->AddWidget(b, new CTraceCommand(trace, "b"));
    reader->AddWidget(a, new CTraceCommand(trace, "a2"));
    reader->RemoveWidget(a);
    reader->RemoveWidget(Fake<GUI::IChildCreate>(3)); // no entry: nothing
    EXPECT_EQ(trace, (std::vector<std::string>{"delete a1"}));
    reader->OpenQueuedWidgets();
    EXPECT_EQ(trace, (std::vector<std::string>{"delete a1", "run b", "delete b", "run a2", "delete a2"}));
}

// The list owns its commands. Dropping them, by Clear or with the reader itself, must delete them
// without running them, so no "run" entry may appear.
TEST_F(UIElementsHandlerTest, ClearAndDestructionDeleteCommandsThatNeverRan) {
    reader->AddWidget(Fake<GUI::IChildCreate>(1), new CTraceCommand(trace, "cleared"));
    reader->Clear();
    reader->AddWidget(Fake<GUI::IChildCreate>(1), new CTraceCommand(trace, "destroyed"));
    // Destroyed here and not at teardown, so that the trace can be checked afterwards. The
    // fixture's reader is null from this point on.
    reader.reset();
    EXPECT_EQ(trace, (std::vector<std::string>{"delete cleared", "delete destroyed"}));
}

class UIOpenListWindowsTest : public GUITest::CGUIWindowTest, public OrvikTest::CUIReaderFixture {
protected:
    UIOpenListWindowsTest()
        : window(TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 400, 300})), parent(*GUI::WidgetFromHandle(window)) {
    }

    // What a native widget element does with the frame between its open and its close.
    void ReadNativeWidget(GUI::CCustomWidget& widget) {
        // Queued before its own container is pushed, since the widget has to open inside the
        // enclosing container and not inside itself.
        reader->QueueOpenWidget(&widget);
        reader->PushContainer(&widget, nullptr);
        // Pops the container again and thereby makes this widget the last closed one, which the
        // next sibling uses to find its place.
        reader->OnWidgetEnd();
    }

    // Must stay declared before parent, which is looked up from this handle in the constructor's
    // initializer list.
    HWND window;
    GUI::IWidget& parent;
};

// Order of creation alone would not put the second widget directly above the first, because the
// unrelated window comes between them.
TEST_F(UIOpenListWindowsTest, ASiblingOpensJustAboveTheWidgetClosedBeforeIt) {
    reader->GetWritableRootState().nativeParent = &parent;
    GUI::CCustomWidget first;
    GUI::CCustomWidget unrelated; // created between them, on top of the first
    GUI::CCustomWidget second;
    ReadNativeWidget(first);
    // Goes straight to the open list and not through ReadNativeWidget, so the frame never sees it
    // as a closed sibling.
    reader->AddWidget(&unrelated, new TOpenWindowCommand<GUI::IWidget>(&unrelated, &parent));
    ReadNativeWidget(second);
    reader->OpenQueuedWidgets();

    ASSERT_TRUE(first.HasHandle() && second.HasHandle() && unrelated.HasHandle());
    EXPECT_EQ(GetParent(second.GetHandle()), window);
    // GW_HWNDNEXT gives the window just below in the Z order, so the first widget must lie
    // directly under the second with nothing in between.
    EXPECT_EQ(GetWindow(second.GetHandle(), GW_HWNDNEXT), first.GetHandle());
}

TEST_F(UIOpenListWindowsTest, TheLightContainerWinsAndWithoutAContainerNothingIsQueued) {
    GUI::CCustomWidget orphan;
    // Nothing is pushed and the root state has no parent, so neither call may queue anything, and
    // opening the list then creates no window.
    reader->QueueOpenWidget(&orphan);
    reader->QueueOpenWindow(&orphan);
    reader->OpenQueuedWidgets();
    EXPECT_FALSE(orphan.HasHandle());

    auto* root = new GUI::LightWidgets::CTextLightWidget(true);
    GUI::CLightWidgetAdapter host(root, true);
    ASSERT_TRUE(host.Create(parent));
    GUI::CCustomWidget widget;
    // Both halves are set and lead to different windows: the native one to the top-level window,
    // the light one to the adapter that hosts root. The widget's actual parent shows which of them
    // was used.
    reader->PushContainer(&parent, root);
    reader->QueueOpenWidget(&widget);
    reader->OpenQueuedWidgets();
    ASSERT_TRUE(widget.HasHandle());
    EXPECT_EQ(GetParent(widget.GetHandle()), host.GetHandle());
    // The host is a local and goes away before the fixture's reader, so the reader has to let go
    // of the container first.
    reader->Clear();
}

// ---- Clear after a read that stopped inside elements

class CRecordingOpenListUser : public ISkinWidgetOpenListUser {
public:
    // Keeps the last list it was given, so a test can see both that it got one and that it was
    // later told null.
    void SetOpenList(ISkinWidgetOpenList* openList) override { list = openList; }
    ISkinWidgetOpenList* list = nullptr;
};

// Stands for a 3D view and a collection whose ends the truncated skin never reaches.
class COpenElements {
public:
    explicit COpenElements(Reader& reader) : m_reader(&reader) {}
    bool OnView(const Containers::IConstNamedAttributes&) {
        // Pushed with no matching pop, as happens when a view's closing tag is never reached.
        m_reader->Push3DObject(Fake<GUI::OpenGL::I3DObject>(5));
        return true;
    }
    bool OnCollection(const Containers::IConstNamedAttributes&) {
        // The factory gets the list and is then registered as pending, which makes the reader
        // responsible for taking the list away from it again.
        factory.SetOpenList(m_reader->GetOpenList());
        m_reader->AddPendingItemFactory(&factory);
        return true;
    }
    CRecordingOpenListUser factory;

private:
    Reader* m_reader;
};

TEST_F(UIElementsHandlerTest, ClearAfterATruncatedSkinLeavesNo3DRootAndNoFactoryHoldingTheList) {
    COpenElements open(*reader);
    parser.RegisterBeginElementHandler("TEST_VIEW", &open, &COpenElements::OnView);
    parser.RegisterBeginElementHandler("TEST_COLLECTION", &open, &COpenElements::OnCollection);
    // The text stops with every element still open, so no close handler can undo what the begin
    // handlers pushed.
    Write("truncated.xml", "<SKIN><TEST_COLLECTION><TEST_VIEW><COLUMN>");
    EXPECT_FALSE(Parse("truncated.xml"));
    // Confirms that the broken parse really left state behind; otherwise the checks after Clear
    // would pass without Clear doing anything.
    ASSERT_EQ(reader->GetCurrent3DObject(), Fake<GUI::OpenGL::I3DObject>(5));
    // The reader is itself the open list, so a factory that kept this pointer would depend on the
    // reader's lifetime.
    ASSERT_EQ(open.factory.list, reader.get());

    // Clear has to do both: drop the leftover 3D object and tell the pending factory to forget the
    // list. It must also forget the factory, which is part of a local that is destroyed before the
    // reader.
    reader->Clear();
    EXPECT_EQ(reader->GetCurrent3DObject(), nullptr);
    EXPECT_EQ(open.factory.list, nullptr);
    reader->ReleasePendingItemFactories(); // forgotten: not told again
}

} // namespace
