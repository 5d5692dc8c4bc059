// The frame of the skin UI reader: its tag tables, its nesting state and the pops of the close
// handlers, and the deferred creation of the skin's native windows.
#include "Orvik/SkinEngine/UIElementsHandler.h"

#include "Orvik/SkinEngine/ParserElementHandler.h"
#include "Orvik/SkinEngine/UIOpenCommands.h"

#include <algorithm>

namespace Orvik::SkinEngine {

namespace {

using Reader = CSkinUIElementsHandler;

// The UI elements in the order they are installed.
constexpr TElementHandlerRow<Reader> kUIParseHandlerRows[] = {
    {"LOAD_FONT", &Reader::OnLoadFont, nullptr},
    {"COLUMN", &Reader::OnColumn, &Reader::OnColumnEnd},
    {"ROW", &Reader::OnRow, &Reader::OnRowEnd},
    {"CELL", &Reader::OnCell, &Reader::OnCellEnd},
    {"LAYER_STACK", &Reader::OnLayerStack, &Reader::OnLayerStackEnd},
    {"TABLE", &Reader::OnTable, &Reader::OnTableEnd},
    {"TABLE_ROW", &Reader::OnTableRow, &Reader::OnTableRowEnd},
    {"IMAGE_GROUP_BOX", &Reader::OnImageGroupBox, &Reader::OnWidgetEnd},
    {"TEXT", &Reader::OnText, &Reader::OnWidgetEnd},
    {"TEXT_FIELD", &Reader::OnTextField, &Reader::OnWidgetEnd},
    {"TEXT_EDIT_BOX", &Reader::OnTextEditBox, &Reader::OnWidgetEnd},
    {"IMAGE", &Reader::OnImage, &Reader::OnWidgetEnd},
    {"IMAGE_PARAM_BUTTON", &Reader::OnImageParamButton, &Reader::OnWidgetEnd},
    {"IMAGE_PARAM_TOGGLE_SWITCH", &Reader::OnImageParamToggleSwitch, &Reader::OnWidgetEnd},
    {"INVISIBLE_PARAM_TOGGLE_SWITCH", &Reader::OnInvisibleParamToggleSwitch, &Reader::OnWidgetEnd},
    {"IMAGE_PARAM_SLIDER", &Reader::OnImageParamSlider, &Reader::OnWidgetEnd},
    {"IMAGE_PARAM_METER", &Reader::OnImageParamMeter, &Reader::OnWidgetEnd},
    {"IMAGE_PARAM_LINEAR_METER", &Reader::OnImageParamLinearMeter, &Reader::OnWidgetEnd},
    {"IMAGE_PARAM_KNOB", &Reader::OnImageParamKnob, &Reader::OnWidgetEnd},
    {"IMAGE_PARAM_MENU_BUTTON", &Reader::OnImageParamMenuButton, &Reader::OnWidgetEnd},
    {"INVISIBLE_PARAM_MENU_BUTTON", &Reader::OnInvisibleParamMenuButton, &Reader::OnWidgetEnd},
    {"XYZ_PARAM_SCRATCH_PAD", &Reader::OnXYZParamScratchPad, &Reader::OnWidgetEnd},
    {"XYZ_IMAGE_PARAM_JOYSTICK", &Reader::OnXYZImageParamJoystick, &Reader::OnWidgetEnd},
    {"XY_PARAM_PAD", &Reader::OnXYParamPad, &Reader::OnWidgetEnd},
    {"XY_ZOOM_SELECT_PAD", &Reader::OnXYZoomSelectPad, &Reader::OnWidgetEnd},
    {"PARAM_TEXT", &Reader::OnParamText, &Reader::OnWidgetEnd},
    {"PARAM_TEXT_EDIT_BOX", &Reader::OnParamTextEditBox, &Reader::OnWidgetEnd},
    {"INVISIBLE_PARAM_BUTTON", &Reader::OnInvisibleParamButton, &Reader::OnWidgetEnd},
    {"PARAM_TEXT_CONTROL", &Reader::OnParamTextControl, &Reader::OnWidgetEnd},
    {"PARAM_TOOLTIP", &Reader::OnParamTooltip, &Reader::OnParamTooltipEnd},
    {"TOOLTIP", &Reader::OnTooltip, &Reader::OnTooltipEnd},
    {"RULER", &Reader::OnRuler, &Reader::OnWidgetEnd},
    {"COLOR_SCALE", &Reader::OnColorScale, &Reader::OnWidgetEnd},
    {"GRID", &Reader::OnGrid, &Reader::OnWidgetEnd},
    {"CURVE_GRAPH", &Reader::OnCurveGraph, &Reader::OnWidgetEnd},
    {"XY_CURVES_GRAPH", &Reader::OnXYCurvesGraph, &Reader::OnWidgetEnd},
    {"CURVE_GRID", &Reader::OnCurveGrid, &Reader::OnWidgetEnd},
    {"CURVE_XSCALE", &Reader::OnCurveXScale, &Reader::OnWidgetEnd},
    {"CURVE_YSCALE", &Reader::OnCurveYScale, &Reader::OnWidgetEnd},
    {"SURFACE_COLORMAP_2DPLOT", &Reader::OnSurfaceColormap2DPlot, &Reader::OnWidgetEnd},
    {"IMAGE_ACTION_BUTTON", &Reader::OnImageActionButton, &Reader::OnWidgetEnd},
    {"INVISIBLE_ACTION_BUTTON", &Reader::OnInvisibleActionButton, &Reader::OnWidgetEnd},
    {"VIEW_3D", &Reader::OnView3D, &Reader::OnView3DEnd},
    {"XY_CURVES_3D", &Reader::OnXYCurves3D, &Reader::On3DObjectEnd},
    {"COLOR_SURFACE_3D", &Reader::OnColorSurface3D, &Reader::On3DObjectEnd},
    {"GRID_3D", &Reader::OnGrid3D, &Reader::On3DObjectEnd},
    // The collections: the model reader's open handlers record the body, the reader's own close
    // handlers build the items.
    {"COLLECTION", &Reader::OnCollection, &Reader::OnCollectionEnd},
    {"FOREACH", &Reader::OnForEach, &Reader::OnForEachEnd},
};

// The widget elements that name model objects, in the order they are installed for the pre-parse.
constexpr TElementHandlerRow<Reader> kUIPreParseHandlerRows[] = {
    {"TEXT", &Reader::PreParseStringWidget, nullptr},
    {"TEXT_FIELD", &Reader::PreParseStringWidget, nullptr},
    {"TEXT_EDIT_BOX", &Reader::PreParseStringWidget, nullptr},
    {"TOOLTIP", &Reader::PreParseStringWidget, nullptr},
    {"IMAGE_PARAM_BUTTON", &Reader::PreParseParamWidget, nullptr},
    {"IMAGE_PARAM_TOGGLE_SWITCH", &Reader::PreParseParamWidget, nullptr},
    {"INVISIBLE_PARAM_TOGGLE_SWITCH", &Reader::PreParseParamWidget, nullptr},
    {"IMAGE_PARAM_SLIDER", &Reader::PreParseParamWidget, nullptr},
    {"IMAGE_PARAM_METER", &Reader::PreParseParamWidget, nullptr},
    {"IMAGE_PARAM_LINEAR_METER", &Reader::PreParseParamWidget, nullptr},
    {"IMAGE_PARAM_KNOB", &Reader::PreParseParamWidget, nullptr},
    {"IMAGE_PARAM_MENU_BUTTON", &Reader::PreParseParamWidget, nullptr},
    {"INVISIBLE_PARAM_MENU_BUTTON", &Reader::PreParseParamWidget, nullptr},
    {"PARAM_TEXT", &Reader::PreParseParamWidget, nullptr},
    {"PARAM_TEXT_EDIT_BOX", &Reader::PreParseParamWidget, nullptr},
    {"INVISIBLE_PARAM_BUTTON", &Reader::PreParseParamWidget, nullptr},
    {"PARAM_TEXT_CONTROL", &Reader::PreParseParamWidget, nullptr},
    {"PARAM_TOOLTIP", &Reader::PreParseParamWidget, nullptr},
    {"XYZ_PARAM_SCRATCH_PAD", &Reader::PreParseXYZParamWidget, nullptr},
    {"XYZ_IMAGE_PARAM_JOYSTICK", &Reader::PreParseXYZParamWidget, nullptr},
    {"XY_PARAM_PAD", &Reader::PreParseXYZParamWidget, nullptr},
    {"XY_ZOOM_SELECT_PAD", &Reader::PreParseXYZoomSelectPad, nullptr},
    {"COLOR_SCALE", &Reader::PreParseParamInfoWidget, nullptr},
    {"RULER", &Reader::PreParseParamInfoWidget, nullptr},
    {"GRID", &Reader::PreParseGrid, nullptr},
    {"GRID_3D", &Reader::PreParseGrid, nullptr},
    {"CURVE_GRAPH", &Reader::PreParseCurveWidget, nullptr},
    {"CURVE_GRID", &Reader::PreParseCurveWidget, nullptr},
    {"CURVE_XSCALE", &Reader::PreParseCurveWidget, nullptr},
    {"CURVE_YSCALE", &Reader::PreParseCurveWidget, nullptr},
    {"SURFACE_COLORMAP_2DPLOT", &Reader::PreParseSurfaceWidget, nullptr},
    {"COLOR_SURFACE_3D", &Reader::PreParseSurfaceWidget, nullptr},
    {"IMAGE_ACTION_BUTTON", &Reader::PreParseActionWidget, nullptr},
    {"INVISIBLE_ACTION_BUTTON", &Reader::PreParseActionWidget, nullptr},
    {"XY_CURVES_GRAPH", &Reader::PreParseXYCurves3D, nullptr},
    {"XY_CURVES_3D", &Reader::PreParseXYCurves3D, nullptr},
    {"VIEW_3D", &Reader::PreParseView3D, nullptr},
};

// The weight of the root font, whatever the system's default GUI font has.
constexpr int kRootFontWeight = 400;

} // namespace

// ---- Handler state

CSkinUIElementsHandler::CHandlerState::CHandlerState()
    : font(&Graphics::CFontManager::GetInstance(), *Graphics::GetDefaultFontDescription()) {
    font.SetWeight(kRootFontWeight);
    // Only weight and underline are fixed here; the other properties of the root font stay as the
    // default description gives them.
    font.SetUnderline(false);
}

// Copies the cell, widget and 3D object pointers as they are: the copy refers to the same objects
// and owns none of them.
CSkinUIElementsHandler::CHandlerState::CHandlerState(const CHandlerState& other) = default;

// Written out by hand because the font goes through Assign. The defaulted copy constructor picks
// up a new field by itself, but this operator does not: a field added to the class must be added
// here too, or SetRootState loses it.
CSkinUIElementsHandler::CHandlerState& CSkinUIElementsHandler::CHandlerState::operator=(const CHandlerState& other) {
    // Keeps font.Assign from ever being given the font it is called on.
    if (this == &other)
        return *this;
    parentCell = other.parentCell;
    insertAfterCell = other.insertAfterCell;
    table = other.table;
    tableRow = other.tableRow;
    nativeParent = other.nativeParent;
    lightParent = other.lightParent;
    lastClosedNative = other.lastClosedNative;
    lastClosedLight = other.lastClosedLight;
    object3D = other.object3D;
    font.Assign(other.font);
    textColor = other.textColor;
    lightMode = other.lightMode;
    return *this;
}

// Reads the live layout objects into the state. Without a cell or a table the matching field keeps
// its earlier value, which RestoreInsertionPoints then ignores under the same test.
void CSkinUIElementsHandler::CHandlerState::SaveInsertionPoints() {
    if (parentCell != nullptr)
        insertAfterCell = parentCell->GetInsertPosition();
    if (table != nullptr)
        tableRow = table->GetInsertRow();
}

// Writes to the live cell and table, not to this state: whatever is added to them next, by any
// holder of the same pointers, goes in at the restored place.
void CSkinUIElementsHandler::CHandlerState::RestoreInsertionPoints() {
    // A null insertAfterCell is passed on as well, since it stands for the front of the cell and
    // not for a position that was never saved.
    if (parentCell != nullptr)
        parentCell->SetInsertPosition(insertAfterCell);
    if (table != nullptr)
        table->SetInsertRow(tableRow);
}

// ---- Construction and tables

CSkinUIElementsHandler::CSkinUIElementsHandler(Core::IMessageLog* log, CSkinParser* parser, ISkinUI* skinData,
                                               Graphics::CGraphicResourcesManager* graphicResources,
                                               ISkinUI* parentSkinData)
    : m_parser(parser), m_messageLog(log), m_graphicResources(graphicResources),
      m_modelFactory(log, parser, skinData->GetModel()), m_skinData(skinData), m_parentSkinData(parentSkinData),
      m_openList(this) {
    // Set before any element is handled, since the ids of a collection item are resolved in the
    // parent's model.
    if (parentSkinData != nullptr)
        m_modelFactory.SetParentModel(parentSkinData->GetModel());
    Clear();
    RegisterParseHandlers();
}

// The pending item factories must be told to forget the open list while the reader still exists,
// or they would keep a pointer to a destroyed list.
CSkinUIElementsHandler::~CSkinUIElementsHandler() { Clear(); }

void CSkinUIElementsHandler::RegisterParseHandlers() {
    m_modelFactory.RegisterParseHandlers();
    // Installed second so that these rows win for a tag that both tables have. COLLECTION, for
    // one, forwards its opening to the model reader but closes with OnCollectionEnd of this class.
    m_parser->RegisterElementRows(this, kUIParseHandlerRows);
}

// The span refers to a constant table of static storage, so it stays valid without any reader.
std::span<const TElementHandlerRow<CSkinUIElementsHandler>> CSkinUIElementsHandler::GetParseHandlerRows() {
    return kUIParseHandlerRows;
}

// The two passes share tags: TEXT is PreParseStringWidget here and OnText in the parse table, and
// the later installation replaces the earlier. The constructor installs the parse table, so after
// a pre-parse RegisterParseHandlers has to run again before the real pass.
void CSkinUIElementsHandler::RegisterPreParseHandlers() {
    m_modelFactory.RegisterPreParseHandlers();
    m_parser->RegisterElementRows(this, kUIPreParseHandlerRows);
}

// The stacks hold plain pointers, so emptying them deletes no cell, widget or 3D object; only the
// open commands are owned and die here. The root state is kept, and the getters below fall back to
// it from now on.
void CSkinUIElementsHandler::Clear() {
    m_openCommands.clear();
    m_cellStack.clear();
    m_tableStack.clear();
    m_object3DStack.clear();
    m_containerStack.clear();
    m_textColorStack.clear();
    m_fontStack.clear();
    // The factories outlive this call: the collections that own them are still in the model.
    ReleasePendingItemFactories();
    m_modelFactory.Reset();
}

// ---- Current state

Layout::IGroupLayoutCell* CSkinUIElementsHandler::GetCurrentParentCell() const {
    // The root state is the bottom of every stack. In a collection item's reader it holds the
    // place where the collection stood, so the first elements of the item attach there without
    // anything having been pushed.
    return m_cellStack.empty() ? m_rootState.parentCell : m_cellStack.back();
}

Layout::CTableLayoutCell* CSkinUIElementsHandler::GetCurrentTable() const {
    return m_tableStack.empty() ? m_rootState.table : m_tableStack.back();
}

GUI::OpenGL::I3DObject* CSkinUIElementsHandler::GetCurrent3DObject() const {
    return m_object3DStack.empty() ? m_rootState.object3D : m_object3DStack.back();
}

// The two halves of a container are pushed and popped together, so this getter and
// GetCurrentLightParent describe the same open element.
GUI::IWidget* CSkinUIElementsHandler::GetCurrentNativeParent() const {
    return m_containerStack.empty() ? m_rootState.nativeParent : m_containerStack.back().first;
}

GUI::ILightWidget* CSkinUIElementsHandler::GetCurrentLightParent() const {
    // The top pair decides even when its light half is null; the search does not go on to outer
    // containers. With the pairs (A, L) and then (W, null) open, the result is null and not L, so
    // a child of the native widget W is queued under W.
    return m_containerStack.empty() ? m_rootState.lightParent : m_containerStack.back().second;
}

// The reference points into the stack entry or the root state. A push on the deque leaves it
// valid, but the pop of that entry ends it.
const Graphics::CSharedFont& CSkinUIElementsHandler::GetCurrentFont() const {
    return m_fontStack.empty() ? m_rootState.font : m_fontStack.back();
}

unsigned CSkinUIElementsHandler::GetCurrentTextColor() const {
    return m_textColorStack.empty() ? m_rootState.textColor : m_textColorStack.back();
}

// ---- Pushes and pops

void CSkinUIElementsHandler::PushContainer(GUI::IWidget* nativeContainer, GUI::ILightWidget* lightContainer) {
    // Either half may be null, yet the pair is pushed all the same: the close handler pops one
    // pair per element, and a pair left out would cost the enclosing element its own.
    m_containerStack.emplace_back(nativeContainer, lightContainer);
}

// An open handler whose close ends here has to leave one font, one colour and one cell on the
// stacks. For a TEXT inside a ROW the font stack goes from row, text back to row, and the next
// sibling starts from the row's font again.
void CSkinUIElementsHandler::PopState() {
    if (!m_fontStack.empty())
        m_fontStack.pop_back();
    if (!m_textColorStack.empty())
        m_textColorStack.pop_back();
    if (!m_cellStack.empty())
        m_cellStack.pop_back();
}

// What closes here is what the next native widget is placed above. Of two sibling edit boxes A and
// B, closing A makes it the last closed one, and the command queued for B then carries A.
void CSkinUIElementsHandler::PopContainer() {
    if (m_containerStack.empty()) {
        m_lastClosedNative = m_rootState.lastClosedNative;
        m_lastClosedLight = m_rootState.lastClosedLight;
        return;
    }
    // Both halves are read before the pop, which destroys the pair that back() refers to.
    m_lastClosedNative = m_containerStack.back().first;
    m_lastClosedLight = m_containerStack.back().second;
    m_containerStack.pop_back();
}

// Only leaves the nesting level; the object itself is not deleted.
void CSkinUIElementsHandler::Pop3DObject() {
    if (!m_object3DStack.empty())
        m_object3DStack.pop_back();
}

// The close handlers do not know whether their open handler refused the element: each pops what
// its element pushes when built, every pop skipped on an empty stack.

bool CSkinUIElementsHandler::OnWidgetEnd() {
    PopContainer();
    PopState();
    return true;
}

bool CSkinUIElementsHandler::OnView3DEnd() {
    // A view has an entry in the 3D stack besides its widget container. With it gone, an object
    // that follows the view no longer finds the view's scene as its parent.
    Pop3DObject();
    PopContainer();
    PopState();
    return true;
}

bool CSkinUIElementsHandler::On3DObjectEnd() {
    // A 3D object has no font, colour, cell or container of its own, so those stacks still belong
    // to the enclosing view and must not be touched.
    Pop3DObject();
    return true;
}

bool CSkinUIElementsHandler::OnTableEnd() {
    // A table stands in two stacks, as the table that receives rows and as a parent cell. This
    // takes off the first entry, PopState the second together with the font and colour.
    if (!m_tableStack.empty())
        m_tableStack.pop_back();
    PopState();
    return true;
}

bool CSkinUIElementsHandler::OnColumnEnd() {
    // No container is popped for a layout element: it makes no widget, so the widgets inside it
    // belong to the container around it, and the last closed widget stays the same past its end.
    PopState();
    return true;
}

bool CSkinUIElementsHandler::OnRowEnd() {
    PopState();
    return true;
}

bool CSkinUIElementsHandler::OnCellEnd() {
    PopState();
    return true;
}

bool CSkinUIElementsHandler::OnLayerStackEnd() {
    PopState();
    return true;
}

// A table row pushes no cell.
bool CSkinUIElementsHandler::OnTableRowEnd() {
    // PopState would also take off the top cell, which here is the enclosing table's, and the rows
    // that follow would no longer find it as their parent.
    if (!m_fontStack.empty())
        m_fontStack.pop_back();
    if (!m_textColorStack.empty())
        m_textColorStack.pop_back();
    return true;
}

// Nothing is popped, so the open handlers of both tooltips must leave every stack as they found
// it.
bool CSkinUIElementsHandler::OnParamTooltipEnd() { return true; }

bool CSkinUIElementsHandler::OnTooltipEnd() { return true; }

// ---- Open list

void CSkinUIElementsHandler::QueueOpenWidget(GUI::ICreatableWidget* widget) {
    // RemoveWidget finds a command by comparing IChildCreate pointers, so the conversion is made
    // once here; the address of a base class may differ from that of the widget.
    GUI::IChildCreate* key = widget;
    // The command is created only once a parent is found, so nothing leaks when there is none. The
    // open list, which may be another reader's, takes ownership and must not be null here.
    if (GUI::ILightWidget* light = GetCurrentLightParent())
        m_openList->AddWidget(key, new TOpenWidgetCommand<GUI::ILightWidget>(widget, light, m_lastClosedNative));
    else if (GUI::IWidget* native = GetCurrentNativeParent())
        m_openList->AddWidget(key, new TOpenWidgetCommand<GUI::IWidget>(widget, native, m_lastClosedNative));
}

void CSkinUIElementsHandler::QueueOpenWindow(GUI::IChildCreate* window) {
    // The same choice of parent as in QueueOpenWidget, but the command gets no last closed widget,
    // because such a window is not placed among its siblings.
    if (GUI::ILightWidget* light = GetCurrentLightParent())
        m_openList->AddWidget(window, new TOpenWindowCommand<GUI::ILightWidget>(window, light));
    else if (GUI::IWidget* native = GetCurrentNativeParent())
        m_openList->AddWidget(window, new TOpenWindowCommand<GUI::IWidget>(window, native));
}

void CSkinUIElementsHandler::OpenQueuedWidgets() {
    // Taken out first: a widget created here may queue or drop others of this list.
    auto commands = std::move(m_openCommands);
    // A vector that has been moved from is valid but of unspecified content, so it is emptied
    // explicitly. Commands added while the loop runs collect here and wait for the next call.
    m_openCommands.clear();
    for (auto& entry : commands) {
        entry.second->Execute();
        entry.second.reset();
    }
}

void CSkinUIElementsHandler::AddWidget(GUI::IChildCreate* key, Core::ICommand* command) {
    // The same key may be queued more than once: nothing is replaced, and RemoveWidget takes off
    // only the first entry.
    m_openCommands.emplace_back(key, std::unique_ptr<Core::ICommand>(command));
}

// Works in two steps: drop the widget's own command, then make the others forget it. With A and B
// queued and B to be placed above A, removing A leaves B's command in the list, but without its
// reference to A.
void CSkinUIElementsHandler::RemoveWidget(GUI::IChildCreate* key) {
    auto entry = std::find_if(m_openCommands.begin(), m_openCommands.end(),
                              [key](const auto& candidate) { return candidate.first == key; });
    // A key without a command is no error. The loop below runs all the same, because a widget that
    // is already open can still be remembered by a command that waits.
    if (entry != m_openCommands.end())
        m_openCommands.erase(entry);
    // The widget goes: a command left must not place its own widget above freed memory.
    for (auto& left : m_openCommands)
        if (auto* placement = dynamic_cast<ISkinOpenCommandPlacement*>(left.second.get()))
            placement->ForgetWidget(key);
}

// Takes off every entry of that user, should it have been added twice. The user is not told to
// forget the list, since it is the one that is leaving.
void CSkinUIElementsHandler::RemoveListUser(ISkinWidgetOpenListUser* user) { std::erase(m_pendingItemFactories, user); }

// ---- Collection items

CSkinUIElementsHandler::CHandlerState CSkinUIElementsHandler::CaptureState() const {
    // Flattens the tops of all stacks into one state, so that another reader can start from it as
    // its root with its own stacks empty. An element captured inside a CELL of a ROW gets the CELL
    // as parent and the font and colour in force there.
    CHandlerState state;
    state.parentCell = GetCurrentParentCell();
    state.table = GetCurrentTable();
    state.nativeParent = GetCurrentNativeParent();
    state.lightParent = GetCurrentLightParent();
    state.lastClosedNative = m_lastClosedNative;
    state.lastClosedLight = m_lastClosedLight;
    state.object3D = GetCurrent3DObject();
    state.font.Assign(GetCurrentFont());
    state.textColor = GetCurrentTextColor();
    // Light mode is not stacked by any element, so the root state's value holds at every depth.
    state.lightMode = m_rootState.lightMode;
    // Has to come after parentCell and table are set: on the fresh state both are null and nothing
    // would be saved.
    state.SaveInsertionPoints();
    return state;
}

CSkinUIElementsHandler::CHandlerState CSkinUIElementsHandler::GetRootState() const {
    // Unlike CaptureState this ignores the stacks and keeps the root's own parents, font and
    // colour; only the last closed pair and the insertion points are brought up to date. Given to
    // SetRootState later, it continues after what has been built: if widget W closed last, the
    // next native widget is placed above W. The root state itself is not changed.
    CHandlerState state(m_rootState);
    state.lastClosedNative = m_lastClosedNative;
    state.lastClosedLight = m_lastClosedLight;
    state.SaveInsertionPoints();
    return state;
}

// The new root shows through only where a stack is empty, so this belongs before the elements that
// are to be built on it.
void CSkinUIElementsHandler::SetRootState(const CHandlerState& state) {
    m_rootState = state;
    m_rootState.RestoreInsertionPoints();
    // QueueOpenWidget reads these two members and not the root state, so they are set as well;
    // otherwise the first native widget would be placed above the one closed before the change.
    m_lastClosedNative = state.lastClosedNative;
    m_lastClosedLight = state.lastClosedLight;
}

void CSkinUIElementsHandler::ReleasePendingItemFactories() {
    // SetOpenList must not add or remove a list user from inside this call, for that would change
    // the vector while it is being walked.
    for (ISkinWidgetOpenListUser* factory : m_pendingItemFactories)
        factory->SetOpenList(nullptr);
    m_pendingItemFactories.clear();
}

bool CSkinUIElementsHandler::BeginItemModel(const Attributes& attributes) {
    const bool result = m_modelFactory.OnModel(attributes);
    // Done after the MODEL handler and whatever its result was. A reader without a parent skin
    // leaves the option as it is.
    if (m_parentSkinData != nullptr)
        m_skinData->SetIntOption(m_parentSkinData->GetIntOption());
    return result;
}

void CSkinUIElementsHandler::LogError(const char* text) {
    // Without a log the text is dropped silently, so callers must report a failure through their
    // own result as well.
    if (m_messageLog != nullptr)
        m_messageLog->LogMessage(Core::IMessageLog::kError, text, 0);
}

} // namespace Orvik::SkinEngine
