// The reader of the widget part of the skin language: the skin parser calls its handlers, by tag,
// for every UI element of a skin, and it turns the element tree into layout cells, widgets and 3D
// objects bound to the skin's model, which its embedded model reader builds from the same skin.
// This is its frame: the nesting state that every element builder pushes and pops, the deferred
// creation of native windows, the tag tables of both passes and the shared attribute readers.
#pragma once

#include "Orvik/Containers/NamedAttributes.h"
#include "Orvik/Core/Command.h"
#include "Orvik/Core/MessageLog.h"
#include "Orvik/GUI/LightWidgetInterfaces.h"
#include "Orvik/GUI/ObjectInterfaces.h"
#include "Orvik/Graphics/FontManager.h"
#include "Orvik/Graphics/GraphicResourcesManager.h"
#include "Orvik/Graphics/IBitmap.h"
#include "Orvik/Graphics/IImage.h"
#include "Orvik/Layout/GroupLayoutCell.h"
#include "Orvik/Layout/LayoutCell.h"
#include "Orvik/Layout/TableLayoutCell.h"
#include "Orvik/SkinEngine/ParserElementHandler.h"
#include "Orvik/SkinEngine/SkinModelFactory.h"
#include "Orvik/SkinEngine/SkinParser.h"
#include "Orvik/SkinEngine/UIConnectCommands.h"
#include "Orvik/SkinEngine/UISkinData.h"
#include "Orvik/System/ThreadInvoker.h"

#include <deque>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace Orvik::GUI {
class CLightWidgetAdapter;
} // namespace Orvik::GUI

namespace Orvik::GUI::Widgets {
class CTextEditBoxBase;
class CTooltipBase;
} // namespace Orvik::GUI::Widgets

namespace Orvik::Graphics {
class CTextDrawer;
} // namespace Orvik::Graphics

namespace Orvik::GUI::OpenGL {
class I3DObject;
} // namespace Orvik::GUI::OpenGL

namespace Orvik::Graphics {
class CDynamicImageCatalog;
} // namespace Orvik::Graphics

namespace Orvik::DataModel::Controls {
class ICurveViewer;
class IParamControl;
class IParamViewer;
class IParamViewerConfig;
class ISurfaceViewer;
} // namespace Orvik::DataModel::Controls

namespace Orvik::DataModel::GUIWidgets {
class CImageGroupBoxGraphics;
class CImageJoystickGraphics;
class CPushableImageWidgetGraphics;
class CPushableWidgetState;
} // namespace Orvik::DataModel::GUIWidgets

// The film-strip graphics of the param controls.
namespace Orvik::DataModel::GUIWidgets {
class CGUIImageParamMeterGraphics;
class CParamKnobGraphics;
} // namespace Orvik::DataModel::GUIWidgets

namespace Orvik::SkinEngine {

class ISkinWidgetOpenList;

// Whatever a load hands its open list to for later (the item factories of the skin's collections,
// which queue the windows of items built during the load). Null: open them yourself.
class ISkinWidgetOpenListUser {
public:
    virtual void SetOpenList(ISkinWidgetOpenList* openList) = 0;
    virtual ~ISkinWidgetOpenListUser() = default;
};

// The commands that create the native windows of a skin, run in the order added once the whole
// skin is read. The key is the object whose creation is deferred.
class ISkinWidgetOpenList {
public:
    // Appends; the list owns the command.
    virtual void AddWidget(GUI::IChildCreate* key, Core::ICommand* command) = 0;
    // Deletes the first command of that key unrun; nothing for a key without one. Every command
    // left that remembers the widget forgets it, for the widget is about to go.
    virtual void RemoveWidget(GUI::IChildCreate* key) = 0;
    virtual ~ISkinWidgetOpenList() = default;
    // A user that keeps this list while the load filling it runs: it is told to forget the list
    // (SetOpenList null) when that load ends; a user that goes before takes itself off. Not owned.
    virtual void AddListUser(ISkinWidgetOpenListUser* user) = 0;
    virtual void RemoveListUser(ISkinWidgetOpenListUser* user) = 0;
};

// One thread at a time: the skin load's. The parser must not run the reader's handlers once the
// reader is gone.
class CSkinUIElementsHandler : public virtual ISkinWidgetOpenList {
public:
    using Attributes = Containers::IConstNamedAttributes;

    // One complete nesting state; the root state is current while every stack is empty.
    class CHandlerState {
    public:
        // The root defaults: nothing open, a copy of the default GUI font at weight 400 without
        // underline, black text, light widgets where possible.
        CHandlerState();
        CHandlerState(const CHandlerState& other);
        CHandlerState& operator=(const CHandlerState& other);
        ~CHandlerState() = default;

        // Remember where the cell and the table insert now, so that a later state inserts there.
        void SaveInsertionPoints();
        void RestoreInsertionPoints();

        Layout::IGroupLayoutCell* parentCell = nullptr;
        Layout::ILayoutCell* insertAfterCell = nullptr; // null: at the front of parentCell
        Layout::CTableLayoutCell* table = nullptr;
        Layout::ITableLayoutRow* tableRow = nullptr;
        GUI::IWidget* nativeParent = nullptr;
        GUI::ILightWidget* lightParent = nullptr; // null when children are native
        GUI::IWidget* lastClosedNative = nullptr;
        GUI::ILightWidget* lastClosedLight = nullptr;
        GUI::OpenGL::I3DObject* object3D = nullptr;
        Graphics::CSharedFont font;
        unsigned textColor = 0; // 0x00BBGGRR
        bool lightMode = true;
    };

    // None is owned. With a parent skin data the reader builds a collection item: its model reader
    // resolves ids in the parent's model. Registers the parse table.
    CSkinUIElementsHandler(Core::IMessageLog* log, CSkinParser* parser, ISkinUI* skinData,
                           Graphics::CGraphicResourcesManager* graphicResources, ISkinUI* parentSkinData = nullptr);
    // Clear: queued open commands are deleted unrun.
    ~CSkinUIElementsHandler() override;
    CSkinUIElementsHandler(const CSkinUIElementsHandler&) = delete;
    CSkinUIElementsHandler& operator=(const CSkinUIElementsHandler&) = delete;

    // The model reader's table, then the UI elements'. Installing again replaces each handler.
    void RegisterParseHandlers();
    // The model reader's pre-parse table, then the UI pre-parse table.
    void RegisterPreParseHandlers();
    // The UI elements of the parse pass in the order RegisterParseHandlers installs them, after the
    // model reader's, so that a name of both is the UI's.
    static std::span<const TElementHandlerRow<CSkinUIElementsHandler>> GetParseHandlerRows();
    // Deletes the queued open commands unrun; empties every stack (the 3D one too, so a read that
    // stopped inside VIEW_3D leaves no deleted root behind); tells the pending item factories to
    // forget the open list and forgets them; empties the model reader's pending lists.
    void Clear();

    // ---- The state the builders read: the top of each stack, else the root state's field.
    Layout::IGroupLayoutCell* GetCurrentParentCell() const;
    Layout::CTableLayoutCell* GetCurrentTable() const;
    GUI::OpenGL::I3DObject* GetCurrent3DObject() const;
    GUI::IWidget* GetCurrentNativeParent() const;
    GUI::ILightWidget* GetCurrentLightParent() const;
    const Graphics::CSharedFont& GetCurrentFont() const;
    unsigned GetCurrentTextColor() const;

    // ---- What the open handlers push and the close handlers pop.
    void PushCell(Layout::IGroupLayoutCell* cell) { m_cellStack.push_back(cell); }
    void PushTable(Layout::CTableLayoutCell* table) { m_tableStack.push_back(table); }
    void Push3DObject(GUI::OpenGL::I3DObject* object) { m_object3DStack.push_back(object); }
    void PushContainer(GUI::IWidget* nativeContainer, GUI::ILightWidget* lightContainer);
    // Pushes the element's font (the current one with the element's font attributes) and its text
    // colour ("text_color", else the current one). Every element that calls it pushes one of each.
    void ReadTextColor(const Attributes& attributes);
    // Font, colour and cell, each when its stack is not empty.
    void PopState();
    // The top container pair becomes the last closed one (the root state's pair when none is open).
    void PopContainer();
    void Pop3DObject();

    // Queue the creation of a native widget in the current container (light first), placed just
    // above the widget closed last, or of a window (a tooltip) that is only created. Nothing is
    // queued without a container: the widget is then never opened by the reader.
    void QueueOpenWidget(GUI::ICreatableWidget* widget);
    void QueueOpenWindow(GUI::IChildCreate* window);
    // Runs the queued open commands in order, deleting each, and empties the list.
    void OpenQueuedWidgets();

    // ISkinWidgetOpenList. The list's users are the pending item factories.
    void AddWidget(GUI::IChildCreate* key, Core::ICommand* command) override;
    void RemoveWidget(GUI::IChildCreate* key) override;
    void AddListUser(ISkinWidgetOpenListUser* user) override { AddPendingItemFactory(user); }
    void RemoveListUser(ISkinWidgetOpenListUser* user) override;

    // ---- Collection items.
    CHandlerState CaptureState() const;
    CHandlerState GetRootState() const;
    void SetRootState(const CHandlerState& state);
    void DisableFinalLayout() { m_enableLayoutAtEnd = false; }
    bool IsFinalLayoutEnabled() const { return m_enableLayoutAtEnd; }
    void UseOwnOpenList() { m_openList = this; }
    void SetOpenList(ISkinWidgetOpenList* openList) { m_openList = openList; }
    ISkinWidgetOpenList* GetOpenList() const { return m_openList; }
    // Not owned: it forgets the open list at the end of the load or at Clear.
    void AddPendingItemFactory(ISkinWidgetOpenListUser* factory) { m_pendingItemFactories.push_back(factory); }
    // Every pending factory forgets the open list; the list is emptied.
    void ReleasePendingItemFactories();
    // The model reader's MODEL handler; an item copies its parent's refresh priority.
    bool BeginItemModel(const Attributes& attributes);
    // The invoker of the skin window's thread, through which a collection item deletes its widgets
    // once the handler that removed it has returned; null deletes them at once. Not owned.
    void SetWindowInvoker(System::IThreadInvoker* invoker) { m_windowInvoker = invoker; }
    System::IThreadInvoker* GetWindowInvoker() const { return m_windowInvoker; }

    // ---- COLLECTION, FOREACH (UICollectionElements.cpp). The open handlers are the model reader's,
    // which create the collection and record the body. The close handlers hand the body, with the
    // reader's state where the element stood, to a UI item factory of the collection, which builds
    // one item per count at once and whenever the count changes. Both return true.
    bool OnCollection(const Attributes& attributes) { return m_modelFactory.OnCollection(attributes); }
    bool OnCollectionEnd();
    bool OnForEach(const Attributes& attributes) { return m_modelFactory.OnForEach(attributes); }
    bool OnForEachEnd();

    CSkinModelFactory& GetModelFactory() { return m_modelFactory; }
    CSkinParser* GetParser() const { return m_parser; }
    Core::IMessageLog* GetMessageLog() const { return m_messageLog; }
    ISkinUI* GetSkinData() const { return m_skinData; }
    Graphics::CGraphicResourcesManager* GetGraphicResources() const { return m_graphicResources; }
    CHandlerState& GetWritableRootState() { return m_rootState; }

    // ---- The handlers, one family per file named after its elements (the rows of both passes
    // are in UIElementsHandler.cpp).

    // ---- The pre-parse of every widget element that names model objects (UIPreParse.cpp): each
    // records in the model reader's exposure the value of each of its id attributes that is
    // present, as written. All return true.
    bool PreParseStringWidget(const Attributes& attributes);
    bool PreParseParamWidget(const Attributes& attributes);
    bool PreParseXYZParamWidget(const Attributes& attributes);
    bool PreParseXYZoomSelectPad(const Attributes& attributes);
    bool PreParseParamInfoWidget(const Attributes& attributes);
    bool PreParseGrid(const Attributes& attributes);
    bool PreParseCurveWidget(const Attributes& attributes);
    bool PreParseSurfaceWidget(const Attributes& attributes);
    bool PreParseActionWidget(const Attributes& attributes);
    bool PreParseXYCurves3D(const Attributes& attributes);
    // The six params of a persistent viewpoint: only with a non-empty "id" and
    // "persistent_viewpoint" exactly "true".
    bool PreParseView3D(const Attributes& attributes);

    // ---- Deferred model bindings (UIBindings.cpp). Each queues, for the link phase of the model
    // reader, the connection of the target to the object named by the attribute (the prefix, when
    // given, then the base name; null id when missing), and hands the skin data the command that
    // puts the target back on the model's placeholder at disconnect. The same reset runs when the
    // object leaves the dictionary earlier (a collection item destroyed), before it dies.
    void BindParam(SUIParamBinding::Target* target, const Attributes& attributes, const char* prefix = nullptr);
    void BindConstParam(SUIConstParamBinding::Target* target, const Attributes& attributes);
    void BindString(SUIStringBinding::Target* target, const Attributes& attributes);
    void BindConstString(SUIConstStringBinding::Target* target, const Attributes& attributes);
    void BindConstCurve(SUIConstCurveBinding::Target* target, const Attributes& attributes,
                        const char* prefix = nullptr);
    void BindConstSurface(SUIConstSurfaceBinding::Target* target, const Attributes& attributes);
    void BindParamInfo(SUIParamInfoBinding::Target* config, const Attributes& attributes, const char* prefix = nullptr);
    // "action", else "action_id".
    void BindAction(SUIActionBinding::Target* target, const Attributes& attributes);

    // ---- LOAD_FONT (UILoadFont.cpp).
    bool OnLoadFont(const Attributes& attributes);

    // ---- What every widget has, whatever its kind (UIWidgetAttributes.cpp). Each applies its
    // attributes, then publishes the widget's live state under "<id>.<suffix>", each param named by
    // its whole id, when the skin refers to it; false when the model refused one (the values applied
    // so far stay applied).
    // Cursor, "visible", "auto_focus", "enabled", "opacity" and cached drawing ("buffered" when
    // present, else "anti_flicker"), then ".mouse_over" (read-only), ".focus" and ".opacity".
    bool ReadWidgetAttributes(GUI::ILightWidget& widget, const Attributes& attributes);
    // The same for a native widget, whose buffering is its back buffer ("offscreen_type", turned off
    // by "anti_flicker" or "buffered" other than "true") and which repaints at once under the skin's
    // high refresh priority.
    bool ReadWindowWidgetAttributes(GUI::IWidget& widget, const Attributes& attributes);
    // The control behaviour of both axes (attribute prefix: the name prefix, then "x_" or "y_"),
    // "orientation" (exactly "vertical" is vertical) and its param "<id>.<prefix>orientation".
    bool ReadCurveViewerAttributes(DataModel::Controls::ICurveViewer& viewer, const Attributes& attributes,
                                   const char* prefix = nullptr);
    // The control behaviour of the three axes, "x_", "y_" and "z_".
    bool ReadSurfaceViewerAttributes(DataModel::Controls::ISurfaceViewer& viewer, const Attributes& attributes);
    // The control behaviour without prefix, then "<id>.value": the viewer's position, 0 to 1,
    // read-only, with the viewer's user capture.
    bool ReadParamViewerAttributes(DataModel::Controls::IParamViewer& viewer, const Attributes& attributes);
    // ReadControlBehaviour on a configuration that may be missing: null reads nothing and gives true.
    bool ReadViewerConfigBehaviour(DataModel::Controls::IParamViewerConfig* config, const Attributes& attributes,
                                   const char* prefix);

    // ---- Pictures of image graphics (UIImageAttributes.cpp).
    // The picture named by the parts (the attribute named by all of them, else the file of fewer
    // leading parts with the others inserted before its extension, when that file exists), combined
    // with its "_mask" file, and its hit-test mask: the "_mouse" "_mask" file when there is one, else
    // the mask of the picture's alpha when it has alpha, else none. Either may come back null. The
    // result tells whether the picture has alpha.
    bool ReadImageAttribute(const NameParts& parts, const Attributes& attributes,
                            std::unique_ptr<Graphics::ISharedImage>& image,
                            std::unique_ptr<Graphics::ISharedBitmap>& mask);
    // Stores the picture of the parts, with its hit-test mask, at the index of the graphics' catalog
    // (alpha-blended when it has alpha); true when there was a picture. Without one the entry stays
    // as it was: whether that is an error is the element's to say.
    bool LoadCatalogImage(DataModel::GUIWidgets::CImageGroupBoxGraphics& graphics, const Attributes& attributes,
                          const NameParts& parts, int index);
    bool LoadCatalogImage(DataModel::GUIWidgets::CPushableImageWidgetGraphics& graphics, const Attributes& attributes,
                          const NameParts& parts, int index);
    // The same over any catalog, given its two entry setters.
    template <class Catalog>
    using CatalogImageSetter = void (Catalog::*)(int, const Graphics::ISharedImage&, const Graphics::ISharedBitmap*);
    template <class Catalog>
    bool LoadCatalogImage(Catalog& catalog, CatalogImageSetter<Catalog> setAlphaImage,
                          CatalogImageSetter<Catalog> setImage, const Attributes& attributes, const NameParts& parts,
                          int index) {
        std::unique_ptr<Graphics::ISharedImage> image;
        std::unique_ptr<Graphics::ISharedBitmap> mask;
        const bool hasAlpha = ReadImageAttribute(parts, attributes, image, mask);
        if (image == nullptr)
            return false;
        (catalog.*(hasAlpha ? setAlphaImage : setImage))(index, *image, mask.get());
        return true;
    }

    // ---- Placement, the last step of every widget element (UIPlacement.cpp).
    // A light widget stays window-less, an owned child of the current light parent, unless the
    // skin's light mode is off, there is no light parent or "system_widget" is exactly "true": then
    // an adapter of its own window hosts and owns it. Either way its cell is made and pushed with
    // the container pair, and the widget is mouse sensitive per the default, which
    // "mouse_sensitive" exactly "true" or "false" overrides. False when the widget attributes or
    // the cell failed; the widget is placed and registered all the same.
    bool ReadSystemWidgetAttributes(GUI::ILightWidget* widget, const Attributes& attributes, bool mouseSensitiveDefault,
                                    const Core::C2DSize& size, bool autoWidth, bool autoHeight, bool useFixedSize);
    // A native widget: its fixed cell, which keeps the current light container as the one the
    // widget's position is counted in, its deferred opening, the skin data's ownership, and the
    // pair (widget, none) pushed. False when no cell was made.
    bool PlaceNativeWidget(GUI::ICreatableWidget* widget, const Attributes& attributes, const Core::C2DSize& size,
                           bool autoWidth, bool autoHeight);
    // The same for an adapter its caller registered, whose root light widget becomes the light
    // container of the elements inside.
    bool PlaceAdaptedWidget(GUI::CLightWidgetAdapter* adapter, const Attributes& attributes, const Core::C2DSize& size,
                            bool autoWidth, bool autoHeight, bool useFixedSize);
    // The placement of a widget that the skin sizes: "width" and "height" (a dimension not given
    // is 0 and follows the layout) set on its graphics and given to its cell; mouse sensitive by
    // default. The result is the placement's.
    bool PlaceSkinSizedWidget(GUI::ILightWidget* widget, const Attributes& attributes);
    // The control behaviour, "<prefix>fine_ratio" (10 when missing or not a number), the control's
    // "<id>.<prefix>value" and its gestures as one of the skin's captures. False when the behaviour
    // or the exposure failed.
    bool ReadParamControlAttributes(DataModel::Controls::IParamControl& control, const Attributes& attributes,
                                    const char* prefix = nullptr);
    // "image" and its "_disabled", "_hover", "_focus" and "_pushed" pictures into their catalog
    // entries, then the graphics fitted to them. A state without a picture of its own falls back as
    // the picture reader does.
    bool ReadImageStates(DataModel::GUIWidgets::CPushableImageWidgetGraphics& graphics, const Attributes& attributes);
    // ReadImageAttribute of the one attribute name.
    bool ReadImageByName(const Attributes& attributes, const char* name, std::unique_ptr<Graphics::ISharedImage>& image,
                         std::unique_ptr<Graphics::ISharedBitmap>& mask);

    // ---- IMAGE (UIImageElement.cpp): a picture as it is, tiled or stretched, in a light widget.
    bool OnImage(const Attributes& attributes);

    // ---- IMAGE_PARAM_KNOB, IMAGE_PARAM_METER, IMAGE_PARAM_BUTTON, INVISIBLE_PARAM_BUTTON,
    // IMAGE_PARAM_TOGGLE_SWITCH, INVISIBLE_PARAM_TOGGLE_SWITCH, IMAGE_PARAM_MENU_BUTTON,
    // INVISIBLE_PARAM_MENU_BUTTON (UIParamControlElements.cpp): the window-less controls of one
    // param, on the placeholder param until the link phase binds "param_id" (read-only for the
    // meter). Each is false when its control or viewer attributes, its "<id>.pushed" or its
    // placement failed; the widget is placed all the same.
    bool OnImageParamKnob(const Attributes& attributes);
    bool OnImageParamMeter(const Attributes& attributes);
    bool OnImageParamButton(const Attributes& attributes);
    bool OnInvisibleParamButton(const Attributes& attributes);
    bool OnImageParamToggleSwitch(const Attributes& attributes);
    bool OnInvisibleParamToggleSwitch(const Attributes& attributes);
    bool OnImageParamMenuButton(const Attributes& attributes);
    bool OnInvisibleParamMenuButton(const Attributes& attributes);
    // A strip picture into the state catalog of a knob's or a param button's film strip, or of a
    // meter's, as LoadCatalogImage does for the other image graphics.
    bool LoadCatalogImage(DataModel::GUIWidgets::CParamKnobGraphics& graphics, const Attributes& attributes,
                          const NameParts& parts, int index);
    bool LoadCatalogImage(DataModel::GUIWidgets::CGUIImageParamMeterGraphics& graphics, const Attributes& attributes,
                          const NameParts& parts, int index);

    // ---- TEXT, TEXT_FIELD, PARAM_TEXT, PARAM_TEXT_CONTROL (UITextElements.cpp): window-less texts
    // of a fixed text, a string or a param, sized to their text unless the skin sizes them.
    bool OnText(const Attributes& attributes);
    bool OnTextField(const Attributes& attributes);
    bool OnParamText(const Attributes& attributes);
    bool OnParamTextControl(const Attributes& attributes);
    // The current font and text colour, a transparent background, and the format: one line unless
    // "multiline" is exactly "true", wrapped words with "word_break" exactly "true", "text_h_align"
    // "left" or "right" and "text_v_align" "top" or "bottom", else centred; then a repaint and a
    // size update. Always true.
    bool ReadTextAttributes(Graphics::CTextDrawer& drawer, const Attributes& attributes);

    // ---- TOOLTIP, PARAM_TOOLTIP (UITooltipElements.cpp): native tooltips over the widget element
    // they stand in, created with the skin's other windows. Both always give true.
    bool OnTooltip(const Attributes& attributes);
    bool OnParamTooltip(const Attributes& attributes);
    // Colours, delays, show-on-click and the font (the default tooltip font with the element's font
    // attributes, not the element tree's font), kept by the tooltip until its window exists.
    void ReadTooltipAttributes(GUI::Widgets::CTooltipBase& tooltip, const Attributes& attributes);
    // The font a tooltip control uses when none is set, found once and kept by the reader.
    const Graphics::IFont& GetDefaultTooltipFont();

    // ---- RULER, CURVE_XSCALE, CURVE_YSCALE, IMAGE_GROUP_BOX (UIRulerElements.cpp): value labels
    // along a param's or a curve's axis, and a frame of nine pictures.
    bool OnRuler(const Attributes& attributes);
    bool OnCurveXScale(const Attributes& attributes);
    bool OnCurveYScale(const Attributes& attributes);
    bool OnImageGroupBox(const Attributes& attributes);

    // ---- IMAGE_PARAM_SLIDER, IMAGE_PARAM_LINEAR_METER (UISliderElements.cpp): a param's slider or
    // read-only meter, a thumb on a straight track, drawn from the track, selected-part and thumb
    // pictures of each state and sized to them unless "width" or "height" replace a dimension.
    bool OnImageParamSlider(const Attributes& attributes);
    bool OnImageParamLinearMeter(const Attributes& attributes);
    // A picture of the track, selected-part or thumb family into the catalog's entry, as the
    // catalog loaders above do.
    bool LoadCatalogImage(Graphics::CDynamicImageCatalog& catalog, const Attributes& attributes, const NameParts& parts,
                          int index);

    // ---- CURVE_GRAPH, XY_CURVES_GRAPH, CURVE_GRID, GRID, COLOR_SCALE, SURFACE_COLORMAP_2DPLOT
    // (UIGraphElements.cpp): the plots of curves, grids, colour bars and surfaces, with the drawing
    // settings a skin may read and drive as params named after the element's id.
    bool OnCurveGraph(const Attributes& attributes);
    bool OnXYCurvesGraph(const Attributes& attributes);
    bool OnCurveGrid(const Attributes& attributes);
    bool OnGrid(const Attributes& attributes);
    bool OnColorScale(const Attributes& attributes);
    bool OnSurfaceColormap2DPlot(const Attributes& attributes);

    // ---- XY_PARAM_PAD, XYZ_PARAM_SCRATCH_PAD, XYZ_IMAGE_PARAM_JOYSTICK, XY_ZOOM_SELECT_PAD
    // (UIPadElements.cpp): areas that drive two to six params at once, each axis named by the prefix
    // of its attributes ("x_param_id", "y_fine_ratio", "x_zoom_param_id"...). A pad without any
    // axis id is built all the same, after a warning.
    bool OnXYParamPad(const Attributes& attributes);
    bool OnXYZParamScratchPad(const Attributes& attributes);
    bool OnXYZImageParamJoystick(const Attributes& attributes);
    bool OnXYZoomSelectPad(const Attributes& attributes);
    // The joystick's thumb picture of one state, as the catalog loads above.
    bool LoadCatalogImage(DataModel::GUIWidgets::CImageJoystickGraphics& graphics, const Attributes& attributes,
                          const NameParts& parts, int index);

    // ---- VIEW_3D, XY_CURVES_3D, COLOR_SURFACE_3D, GRID_3D (UI3DElements.cpp): an OpenGL view placed
    // as a native widget, its axis ratios, viewpoint and driver texts published under the element's
    // id, and the 3D objects of its scene, each a child of the innermost open one and bound to the
    // model by the link phase. A view inside a view, or an object outside any view, is refused with
    // an error and builds nothing.
    bool OnView3D(const Attributes& attributes);
    bool OnXYCurves3D(const Attributes& attributes);
    bool OnColorSurface3D(const Attributes& attributes);
    bool OnGrid3D(const Attributes& attributes);
    // What every 3D object reads: "opacity" (1), "visible" (hidden only by exactly "false"),
    // "x_position", "y_position", "z_position" (0), then "<id>.opacity" and "<id>.visible". False
    // when the model refused either; the second is published after a refused first all the same.
    bool Read3DObjectAttributes(GUI::OpenGL::I3DObject& object, const Attributes& attributes);
    // The innermost open 3D object, which a new 3D object joins; null, after logging the error,
    // outside any view.
    GUI::OpenGL::I3DObject* Get3DObjectParent();

    // ---- IMAGE_ACTION_BUTTON, INVISIBLE_ACTION_BUTTON (UIActionElements.cpp): buttons that run an
    // action of the model, drawn from state pictures or laid invisibly over other pictures.
    bool OnImageActionButton(const Attributes& attributes);
    bool OnInvisibleActionButton(const Attributes& attributes);

    // ---- PARAM_TEXT_EDIT_BOX, TEXT_EDIT_BOX (UIEditBoxElements.cpp): the platform's edit controls
    // over a param's text or a string, each edit a gesture of the skin.
    bool OnParamTextEditBox(const Attributes& attributes);
    bool OnTextEditBox(const Attributes& attributes);
    // The current text colour and font, "background_color", "background_edit_color", "show_edges",
    // "change_on_type", the window widget attributes, and the box placed as a native widget in a
    // fixed cell of "width" (100) by "height" (20). False when the widget attributes or the
    // placement failed.
    bool ReadEditBoxAttributes(GUI::Widgets::CTextEditBoxBase& box, const Attributes& attributes);

    // ---- COLUMN, ROW, CELL, LAYER_STACK, TABLE, TABLE_ROW (UILayoutElements.cpp).
    bool OnColumn(const Attributes& attributes);
    bool OnRow(const Attributes& attributes);
    bool OnCell(const Attributes& attributes);
    bool OnLayerStack(const Attributes& attributes);
    bool OnTable(const Attributes& attributes);
    bool OnTableRow(const Attributes& attributes);
    // The open handler of the group elements: a group cell of that type, with its margins, spacing
    // and fixed size, attached to the current parent cell and made the current one.
    bool OpenGroupCell(const Attributes& attributes, Layout::ELayoutType layoutType);
    // Adds the cell to the current parent cell (owned by it) with fresh placement options read from
    // the attributes, registers it with the skin data when that parent is the root state's cell,
    // and pushes it as the current parent cell. Without a current parent the cell is only pushed
    // and stays the caller's; a parent that refuses it (a table without a row) leaves it to the
    // skin data, which deletes it at its clear. False when an exposure was refused.
    bool AttachCell(Layout::IGroupLayoutCell* cell, const Attributes& attributes);

    // ---- The layout attribute readers (UILayoutAttributes.cpp). Each applies its attributes, then
    // publishes the properties that the skin refers to under "<id>.<suffix>"; false when the model
    // refused one (the values applied so far stay applied).
    // Placement in the parent group; null options give true at once.
    bool ReadLayoutAttributes(Layout::ILayoutOptions* options, const Attributes& attributes);
    // Internal alignment and display of a group cell, and the exposure of its margins.
    bool ReadMarginAttributes(Layout::IGroupLayoutCell& cell, const Attributes& attributes);
    // The margin attributes, then the exposure of the layout type and the spacing.
    bool ReadGroupLayoutAttributes(Layout::CGroupLayoutCell& cell, const Attributes& attributes);

    // ---- Properties published as params (UILayoutAttributes.cpp): the name "<id>.<prefix><suffix>"
    // (no prefix when null) and its exposure flags; 0, publish nothing, when the element has no
    // non-empty "id" or nothing in the skin refers to that name.
    unsigned GetPropertyExposure(const Attributes& attributes, const char* prefix, const char* suffix,
                                 Core::CCharString& name) const;

    // Publishes "<id>.<prefix><suffix>" when the skin refers to it (with the flags of that
    // reference): a param named by its whole id, of that type, range and value names (";"-separated,
    // null for the plain text), whose default is the property's value now, over the wrapper that
    // `make` builds with the description, writable or read-only as it builds it; owned by the model.
    // True when nothing was asked; false when the model refused it.
    template <class Make>
    bool ExposeProperty(const Attributes& attributes, const char* prefix, const char* suffix, int type, float min,
                        float max, float current, const char* valueTexts, Make make) {
        Core::CCharString name;
        const unsigned flags = GetPropertyExposure(attributes, prefix, suffix, name);
        if (flags == 0)
            return true;
        return AddPropertyParam(
            name.GetText(),
            make(CSkinModelFactory::MakeControlParamInfo(name.GetText(), type, min, max, current, nullptr, valueTexts)),
            flags);
    }

    // ---- The layout cells of widgets (UILayoutAttributes.cpp): a group cell bound to the widget,
    // of the element's "layout_type", margins and spacing, sized automatically per axis or, with
    // `useFixedSize` and an axis not automatic, to `size`; its group attributes read, attached to
    // the current parent cell and pushed, and "<id>.visible" published when referred to. Null when
    // a reader failed or the model refused the param; the cell stays attached (to the skin data as
    // a root cell when there was no parent) and pushed.
    Layout::CGroupLayoutCell* CreateWidgetLayoutCell(GUI::IWidget* widget, const Attributes& attributes,
                                                     const Core::C2DSize& size, bool autoWidth, bool autoHeight,
                                                     bool useFixedSize);
    Layout::CGroupLayoutCell* CreateLightWidgetLayoutCell(GUI::ILightWidget* widget, const Attributes& attributes,
                                                          const Core::C2DSize& size, bool autoWidth, bool autoHeight,
                                                          bool useFixedSize);

    // ---- Control behaviour (UIControlBehaviour.cpp). The prefix (null for none) goes in front of
    // every attribute name and after the point of every published name ("<id>.<prefix>zoom").
    // How the control maps positions to values: positions count, response curve, reversal, zoom,
    // offset, zoom positions and scale, then the zoom, offset and positions-count params the skin
    // refers to. False when the model refused one; the settings stay applied.
    bool ReadControlBehaviour(DataModel::Controls::IParamViewerConfig* config, const Attributes& attributes,
                              const char* prefix = nullptr);
    // "<id>.<prefix>value": the control's position, writable, with its gestures.
    bool ExposeControlValueParam(DataModel::Controls::IParamControl* control, const Attributes& attributes,
                                 const char* prefix = nullptr);
    // "<id>.pushed": whether the button is held down, read-only.
    bool ExposePushedParam(DataModel::GUIWidgets::CPushableWidgetState* state, const Attributes& attributes);

    // ---- The end of a skin or of a collection item's build (UILoadDriver.cpp): the model reader's
    // MODEL close handler and link phase (its result is the result), the root cell laid out once
    // unless disabled, the queued windows opened in order, the pending item factories released.
    bool FinishSkin();

    // ---- The close handlers of the frame (UIElementsHandler.cpp). Each returns true.
    bool OnWidgetEnd();
    bool OnView3DEnd();
    bool On3DObjectEnd();
    bool OnTableEnd();
    bool OnColumnEnd();
    bool OnRowEnd();
    bool OnCellEnd();
    bool OnLayerStackEnd();
    bool OnTableRowEnd();
    bool OnParamTooltipEnd();
    bool OnTooltipEnd();

private:
    void LogError(const char* text);
    // The model takes the published property (UILayoutAttributes.cpp).
    bool AddPropertyParam(const char* name, IParamWrapper* param, unsigned flags);
    bool AddPropertyParam(const char* name, IConstParamWrapper* param, unsigned flags);
    bool EndCollectionElement(bool forEach);
    template <class Binding> void Bind(typename Binding::Target* target, const char* id);

    CSkinParser* m_parser; // not owned
    std::deque<Layout::IGroupLayoutCell*> m_cellStack;
    std::deque<Layout::CTableLayoutCell*> m_tableStack;
    std::deque<GUI::OpenGL::I3DObject*> m_object3DStack;
    std::deque<std::pair<GUI::IWidget*, GUI::ILightWidget*>> m_containerStack;
    std::deque<Graphics::CSharedFont> m_fontStack;
    std::deque<unsigned> m_textColorStack;
    GUI::IWidget* m_lastClosedNative = nullptr;
    GUI::ILightWidget* m_lastClosedLight = nullptr;
    std::vector<std::pair<GUI::IChildCreate*, std::unique_ptr<Core::ICommand>>> m_openCommands;
    std::vector<ISkinWidgetOpenListUser*> m_pendingItemFactories; // not owned
    Core::IMessageLog* m_messageLog;                              // not owned
    Graphics::CGraphicResourcesManager* m_graphicResources;       // not owned
    CSkinModelFactory m_modelFactory;
    ISkinUI* m_skinData;       // not owned
    ISkinUI* m_parentSkinData; // not owned; null unless the reader builds a collection item
    ISkinWidgetOpenList* m_openList;
    System::IThreadInvoker* m_windowInvoker = nullptr; // not owned
    bool m_enableLayoutAtEnd = true;
    CHandlerState m_rootState;
    std::unique_ptr<Graphics::IFont> m_tooltipFont; // made on first use
};

} // namespace Orvik::SkinEngine
