// Tests of the 3D elements of the skin UI reader: the view's ratios, viewpoint, size and published
// params and strings, the persistent viewpoint, the refusals of views inside views and objects
// outside them, the common attributes of 3D objects and those of the grid and the x/y curves, and a
// skin read that stops inside a view.
#include "Orvik/DataModel/EventCounter.h"
#include "Orvik/DataModel/GUIWidgets/3DColorSurface.h"
#include "Orvik/DataModel/GUIWidgets/3DGrid.h"
#include "Orvik/DataModel/GUIWidgets/3DXYZCurves.h"
#include "Orvik/GUI/GUITestWindows.h"
#include "Orvik/GUI/OpenGL/3DCompositeObject.h"
#include "Orvik/GUI/OpenGL/GUI3DObjectViewer.h"
#include "Orvik/GUI/OpenGL/OpenGLTestSupport.h"
#include "Orvik/GUI/WidgetAdapter.h"
#include "Orvik/GUI/WidgetLayoutCells.h"
#include "Orvik/Serialization/MemDataObject.h"
#include "Orvik/SkinEngine/SkinDynamicObjectsDictionary.h"
#include "Orvik/SkinEngine/SkinWindow.h"
#include "Orvik/SkinEngine/UI/UIReaderTestSupport.h"
#include "Platform/Desktop/Images.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace Orvik;
using DataModel::GUIWidgets::C3DColorSurface;
using DataModel::GUIWidgets::C3DGrid;
using DataModel::GUIWidgets::C3DXYZCurves;
using GUI::OpenGL::CGUI3DObjectViewer;
using GUI::OpenGL::I3DObject;
using SkinEngine::ISkinDynamicObjectsDictionary;

// What the 3D objects of a skin are bound to when the test wants the link phase to find them all.
constexpr char kBound3DModel[] = R"(<PARAM id="p"/><CURVE id="k"/><FORMULA_SURFACE id="s" formula="x*y"/>)";
// The trailing space matters: the common-attributes test appends its own attributes straight after
// this string, and without the space they would run into the closing quote. All three axes are
// bound because an axis left without a description is reported by the link phase and fails the
// load.
constexpr char kBoundGridAxes[] = R"(x_param_info_id="p.info" y_param_info_id="p.info" z_param_info_id="p.info" )";
// No trailing space here, unlike the grid's axes, so callers put this last in the tag and end the
// text before it with a space.
constexpr char kBoundCurves[] = R"(x_curve_id="k" y_curve_id="k")";

// Records the ids the model's dictionary takes, in order.
class C3DAddedIds : public Core::TIArgCommand<ISkinDynamicObjectsDictionary::Entry&> {
public:
    // The id is copied into a string of its own, so the list can still be compared once the
    // loading that raised the events is over.
    void Execute(ISkinDynamicObjectsDictionary::Entry& entry) override { ids.emplace_back(entry.id); }
    std::vector<std::string> ids;
};

// The reader with no container: views are built, placed and owned by the skin data, and never
// opened. A PROBE_3D element inside a 3D element records the innermost open 3D object.
class UI3DElementsTest : public testing::Test, public OrvikTest::CUIReaderFixture {
protected:
    // Both passes over a fresh skin data and reader state, as the load driver reads a skin; the
    // names given are referred to as if the skin did.
    bool Load(const std::string& body, std::initializer_list<const char*> referred = {}) {
        // A test may load several skins in a row, so whatever the previous one left in the data,
        // the reader and the probe list goes first. Pointers got from Viewer, Param or probed
        // belong to one load and are fetched again after the next. The log is not cleared here; a
        // test that counts messages over two loads does that itself.
        data.Clear();
        reader->Clear();
        probed.clear();
        // The names are exposed before either pass, so they already count as referred to when the
        // elements decide what to publish.
        for (const char* name : referred)
            Model().GetExposure()->Expose(name);
        // A failed pre-parse ends the load, so no element is built and probed stays empty.
        if (!PreParseSkin(body))
            return false;
        RegisterProbe(); // the pre-parse put back only the reader's tables
        // A false result does not mean that nothing was built: after a refused publication the
        // view is still there for Viewer to return, and the tests rely on that.
        return ParseSkin(body);
    }
    // Takes the last native widget, so with several views in the skin it gives the one at the end
    // of the list. The result is null when there is no widget or when the last one is no 3D
    // viewer.
    CGUI3DObjectViewer* Viewer() {
        const auto& widgets = data.GetNativeWidgets();
        return widgets.empty() ? nullptr : dynamic_cast<CGUI3DObjectViewer*>(widgets.back());
    }
    // The errors of the 3D elements, whose texts all name what was refused.
    std::vector<std::string> Errors() const {
        // Keeps the order of the log and drops errors without "3D" in their text, such as the link
        // phase's "Unknown identifier". A skin with unbound axes can therefore be checked for its
        // refusals alone.
        std::vector<std::string> texts;
        for (const auto& message : log.GetMessages())
            if (message.type == Core::IMessageLog::kError &&
                std::string(message.text.GetText()).find("3D") != std::string::npos) {
                // A check made in passing: whichever test asks for the errors also verifies that
                // each one it gets was logged at level 0.
                EXPECT_EQ(message.level, 0u);
                texts.emplace_back(message.text.GetText());
            }
        return texts;
    }
    // Null stands for two cases, an id that the model does not have and an object that is no
    // param, so a null result alone does not prove that the id is free.
    SkinEngine::IParam* Param(const char* id) {
        Runtime::IDynamicObject* object = Model().GetObjects()->GetObject(id);
        return object != nullptr ? SkinEngine::GetInterfaceOf<SkinEngine::IParam>(*object) : nullptr;
    }
    // Persistent objects are looked up in a dictionary of their own: an id can be published in the
    // model and still give false here.
    bool IsPersistent(const char* id) { return Model().GetPersistentObjects()->GetObject(id) != nullptr; }

    // One entry for each PROBE_3D met in the second pass, in document order. A probe placed after
    // a child's end tag records the parent again, which is how the tests see what closing an
    // element does.
    std::vector<I3DObject*> probed;

private:
    void RegisterProbe() { parser.RegisterBeginElementHandler("PROBE_3D", this, &UI3DElementsTest::OnProbe); }
    // Returns true so that the probe itself never makes a load fail. The enclosing element has
    // read its attributes by then, so a test can check their values on the recorded object.
    bool OnProbe(const Containers::IConstNamedAttributes&) {
        probed.push_back(reader->GetCurrent3DObject());
        return true;
    }
};

// The whole table is compared in order, so adding, removing or moving a row fails here until this
// list is changed to match.
TEST_F(UI3DElementsTest, TheTagTableEndsWithTheThreeDAndCollectionElements) {
    const std::vector<std::string> expected = {"LOAD_FONT",
                                               "COLUMN",
                                               "ROW",
                                               "CELL",
                                               "LAYER_STACK",
                                               "TABLE",
                                               "TABLE_ROW",
                                               "IMAGE_GROUP_BOX",
                                               "TEXT",
                                               "TEXT_FIELD",
                                               "TEXT_EDIT_BOX",
                                               "IMAGE",
                                               "IMAGE_PARAM_BUTTON",
                                               "IMAGE_PARAM_TOGGLE_SWITCH",
                                               "INVISIBLE_PARAM_TOGGLE_SWITCH",
                                               "IMAGE_PARAM_SLIDER",
                                               "IMAGE_PARAM_METER",
                                               "IMAGE_PARAM_LINEAR_METER",
                                               "IMAGE_PARAM_KNOB",
                                               "IMAGE_PARAM_MENU_BUTTON",
                                               "INVISIBLE_PARAM_MENU_BUTTON",
                                               "XYZ_PARAM_SCRATCH_PAD",
                                               "XYZ_IMAGE_PARAM_JOYSTICK",
                                               "XY_PARAM_PAD",
                                               "XY_ZOOM_SELECT_PAD",
                                               "PARAM_TEXT",
                                               "PARAM_TEXT_EDIT_BOX",
                                               "INVISIBLE_PARAM_BUTTON",
                                               "PARAM_TEXT_CONTROL",
                                               "PARAM_TOOLTIP",
                                               "TOOLTIP",
                                               "RULER",
                                               "COLOR_SCALE",
                                               "GRID",
                                               "CURVE_GRAPH",
                                               "XY_CURVES_GRAPH",
                                               "CURVE_GRID",
                                               "CURVE_XSCALE",
                                               "CURVE_YSCALE",
                                               "SURFACE_COLORMAP_2DPLOT",
                                               "IMAGE_ACTION_BUTTON",
                                               "INVISIBLE_ACTION_BUTTON",
                                               "VIEW_3D",
                                               "XY_CURVES_3D",
                                               "COLOR_SURFACE_3D",
                                               "GRID_3D",
                                               "COLLECTION",
                                               "FOREACH"};
    std::vector<std::string> names;
    for (const auto& row : SkinEngine::CSkinUIElementsHandler::GetParseHandlerRows())
        names.emplace_back(row.element);
    EXPECT_EQ(names, expected);
}

TEST_F(UI3DElementsTest, TheViewReadsItsRatiosViewpointAndSize) {
    // Pi / 180, to write the expected radians from the degrees of the skin: -45 * 0.017453292 is
    // about -0.785398.
    constexpr float kDegree = 0.017453292f;
    // A dimension the skin does not give is expected as 0 in size, with its auto flag set; a given
    // one has its number and a cleared flag.
    struct SCase {
        const char* attributes;
        float sx, sy, sz, tx, ty, tz, rx, ry, rz; // rotations in radians
        Core::C2DSize size;
        bool autoWidth, autoHeight;
    };
    // The first row fixes the defaults: ratios of 1, no rotation, and a viewpoint moved back to z
    // = -2. The second gives the width alone, so the size is {120, 0} and only the height stays
    // automatic. In the third, width="wide" does not read and leaves the width automatic, while
    // the valid height="40" beside it still counts.
    const SCase cases[] = {
        {"", 1, 1, 1, 0, 0, -2, 0, 0, 0, {0, 0}, true, true},
        {R"(x_ratio="0.5" y_ratio="0.25" z_ratio="2" transform.tx="1" transform.ty="-3" transform.tz="-7"
            transform.rx="90" transform.ry="-45" transform.rz="180" width="120")",
         0.5f,
         0.25f,
         2,
         1,
         -3,
         -7,
         1.5707963f,
         -45 * kDegree,
         3.1415927f,
         {120, 0},
         false,
         true},
        // Numbers that do not read, or that no float holds, keep the defaults.
        {R"(x_ratio="nan" y_ratio="abc" transform.rx="1e999" transform.tz="inf" height="40" width="wide")",
         1,
         1,
         1,
         0,
         0,
         -2,
         0,
         0,
         0,
         {0, 40},
         true,
         false},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.attributes);
        ASSERT_TRUE(Load(std::string("<VIEW_3D ") + test.attributes + "/>"));
        CGUI3DObjectViewer* viewer = Viewer();
        ASSERT_NE(viewer, nullptr);
        // Even a view without any children has its composite root, which is what later 3D elements
        // are added to.
        EXPECT_NE(dynamic_cast<GUI::OpenGL::C3DCompositeObject*>(viewer->GetRoot()), nullptr);
        EXPECT_FLOAT_EQ(viewer->GetSX(), test.sx);
        EXPECT_FLOAT_EQ(viewer->GetSY(), test.sy);
        EXPECT_FLOAT_EQ(viewer->GetSZ(), test.sz);
        // The view starts at its default viewpoint.
        EXPECT_FLOAT_EQ(viewer->GetTX(), test.tx);
        EXPECT_FLOAT_EQ(viewer->GetTY(), test.ty);
        EXPECT_FLOAT_EQ(viewer->GetTZ(), test.tz);
        // Rotations are written in degrees in the skin but held in radians by the viewer, so 90 is
        // expected as 1.5707963. The comparison allows for the rounding of that conversion.
        EXPECT_NEAR(viewer->GetRXRadians(), test.rx, 1e-6);
        EXPECT_NEAR(viewer->GetRYRadians(), test.ry, 1e-6);
        EXPECT_NEAR(viewer->GetRZRadians(), test.rz, 1e-6);
        EXPECT_EQ(viewer->GetSize(), test.size);
        // The auto flags belong to the layout cell the view was placed in, not to the viewer, so
        // they are read through the root cell's insert position.
        auto* cell = dynamic_cast<GUI::CWidgetLayoutCell*>(rootCell.GetInsertPosition());
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->IsAutoWidth(), test.autoWidth);
        EXPECT_EQ(cell->IsAutoHeight(), test.autoHeight);
        // Closed: nothing of the view stays open.
        EXPECT_EQ(reader->GetCurrent3DObject(), nullptr);
        EXPECT_EQ(reader->GetCurrentNativeParent(), nullptr);
        EXPECT_EQ(reader->GetCurrentParentCell(), &rootCell);
    }
    // A rotation goes back out in degrees.
    ASSERT_TRUE(Load(R"(<VIEW_3D transform.rx="90"/>)"));
    // The tolerance is wider than for the radians, because the value has been converted twice in
    // floating point and is about 57 times larger.
    EXPECT_NEAR(Viewer()->GetRX(), 90.0f, 1e-4);
}

TEST_F(UI3DElementsTest, TheViewPublishesItsParamsAndTextsInOrder) {
    C3DAddedIds added;
    // The listener goes in before Load, which starts by clearing the data, so this works only as
    // long as the dictionary and its event outlive data.Clear().
    Model().GetObjects()->GetObjectAddedEvent().AddListener(&added);
    ASSERT_TRUE(
        Load(R"(<VIEW_3D id="v" transform.rx="30" transform.tz="-5" x_ratio="0.5"/>)",
             {"v.vendor", "v.transform.tz", "v.z_ratio", "v.version", "v.transform.rx", "v.x_ratio", "v.y_ratio",
              "v.transform.ry", "v.transform.rz", "v.transform.tx", "v.transform.ty", "v.renderer"}));
    Model().GetObjects()->GetObjectAddedEvent().RemoveListener(&added);
    // The names were referred to in a shuffled order, starting with v.vendor. The ids still arrive
    // as ratios, rotations, translations and then strings, so the order is the view's own and does
    // not depend on who refers to what first.
    EXPECT_EQ(added.ids,
              (std::vector<std::string>{"v.x_ratio", "v.y_ratio", "v.z_ratio", "v.transform.rx", "v.transform.ry",
                                        "v.transform.rz", "v.transform.tx", "v.transform.ty", "v.transform.tz",
                                        "v.vendor", "v.renderer", "v.version"}));
    struct SCase {
        const char* id;
        float min, max, value;
    };
    // Rotations are published in degrees, from -180 to 180, and tz runs from -20 to 0, so through
    // its param the view can only be moved away from the eye. The values are those of the skin
    // where it gives one (0.5, 30, -5) and the view's defaults elsewhere.
    const SCase cases[] = {
        {"v.x_ratio", 0, 1, 0.5f},         {"v.y_ratio", 0, 1, 1},           {"v.z_ratio", 0, 1, 1},
        {"v.transform.rx", -180, 180, 30}, {"v.transform.ry", -180, 180, 0}, {"v.transform.rz", -180, 180, 0},
        {"v.transform.tx", -10, 10, 0},    {"v.transform.ty", -10, 10, 0},   {"v.transform.tz", -20, 0, -5},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.id);
        SkinEngine::IParam* param = Param(test.id);
        ASSERT_NE(param, nullptr);
        const DataModel::Objects::IConstParamInfo& info = param->GetInfo();
        EXPECT_STREQ(info.GetName(), test.id);
        EXPECT_EQ(info.GetType(), 2);
        EXPECT_EQ(info.GetMin(), test.min);
        EXPECT_EQ(info.GetMax(), test.max);
        // The param's default is what the skin asked for, not the built-in value:
        // transform.tz="-5" gives a default of -5 rather than -2.
        EXPECT_NEAR(info.GetDefault(), test.value, 1e-4);
        EXPECT_NEAR(param->GetValue(), test.value, 1e-4);
        // The names are only referred to here and the view does not ask for a persistent
        // viewpoint, so publishing alone must not put them among the persistent objects.
        EXPECT_FALSE(IsPersistent(test.id));
    }
    // The driver's texts are read-only, and empty while the view has no window.
    for (const char* id : {"v.vendor", "v.renderer", "v.version"}) {
        SCOPED_TRACE(id);
        Runtime::IDynamicObject* object = Model().GetObjects()->GetObject(id);
        ASSERT_NE(object, nullptr);
        // Read-only is checked by interface: the object must not offer the writable IString, but
        // must offer IConstString.
        EXPECT_EQ(SkinEngine::GetInterfaceOf<SkinEngine::IString>(*object), nullptr);
        auto* text = SkinEngine::GetInterfaceOf<SkinEngine::IConstString>(*object);
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text->GetValue(), "");
        EXPECT_STREQ(text->GetInfo().GetName(), id);
    }
}

TEST_F(UI3DElementsTest, ViewpointParamsDriveTheViewAndFollowItsChangesAndGestures) {
    ASSERT_TRUE(Load(R"(<VIEW_3D id="v" x_ratio="0.5"/>)", {"v.transform.rx", "v.transform.tz", "v.x_ratio"}));
    CGUI3DObjectViewer* viewer = Viewer();
    SkinEngine::IParam* rx = Param("v.transform.rx");
    SkinEngine::IParam* tz = Param("v.transform.tz");
    SkinEngine::IParam* ratio = Param("v.x_ratio");
    ASSERT_NE(rx, nullptr);
    ASSERT_NE(tz, nullptr);
    ASSERT_NE(ratio, nullptr);

    OrvikTest::CEventCounter rxChanges(rx->GetValueChangedEvent());
    rx->SetValue(90.0f);
    EXPECT_NEAR(viewer->GetRXRadians(), 1.5707963f, 1e-6);
    EXPECT_NEAR(rx->GetValue(), 90.0f, 1e-4);
    // The write goes through the view, which also tells the param of its changes, yet the
    // listeners must hear of it once and not twice.
    EXPECT_EQ(rxChanges.count, 1);
    // A change made on the view (a drag, a reset) reaches the param.
    OrvikTest::CEventCounter tzChanges(tz->GetValueChangedEvent());
    viewer->SetTZ(-4.0f);
    EXPECT_EQ(tzChanges.count, 1);
    EXPECT_FLOAT_EQ(tz->GetValue(), -4.0f);
    viewer->ResetViewpoint();
    // The reset takes tz from -4 back to the default of -2, and this counts as a single change.
    // The rotation set to 90 above returns to exactly 0 with it.
    EXPECT_EQ(tzChanges.count, 2);
    EXPECT_FLOAT_EQ(tz->GetValue(), -2.0f);
    EXPECT_EQ(rx->GetValue(), 0.0f);
    // The ratio has no event of its own: only its writes announce themselves.
    OrvikTest::CEventCounter ratioChanges(ratio->GetValueChangedEvent());
    ratio->SetValue(0.75f);
    EXPECT_EQ(viewer->GetSX(), 0.75f);
    EXPECT_EQ(ratioChanges.count, 1);
    viewer->SetSX(0.25f);
    // The view's x ratio is now 0.25, but a listener of the param is not told, so the count stays
    // at the one write made through the param.
    EXPECT_EQ(ratioChanges.count, 1);

    // A gesture on the view is one of the viewpoint params and of the skin.
    viewer->GetCapture().BeginCapture();
    // Each viewpoint param reports the view's capture as its own, so a drag that moves several of
    // them is one gesture for all. The ratio takes no part in it.
    EXPECT_TRUE(rx->IsCapturing());
    EXPECT_TRUE(tz->IsCapturing());
    EXPECT_FALSE(ratio->IsCapturing());
    EXPECT_TRUE(data.IsCapturing());
    viewer->GetCapture().EndCapture();
    EXPECT_FALSE(rx->IsCapturing());
    EXPECT_FALSE(data.IsCapturing());
}

TEST_F(UI3DElementsTest, OnlyExactlyTrueWithAnIdMakesTheViewpointPersistent) {
    const char* const viewpoint[] = {"v.transform.rx", "v.transform.ry", "v.transform.rz",
                                     "v.transform.tx", "v.transform.ty", "v.transform.tz"};
    // None of the six viewpoint names is referred to here, only v.x_ratio is. The persistent
    // viewpoint alone is enough to have them published, since a persistent object has to exist to
    // keep its value.
    ASSERT_TRUE(Load(R"(<VIEW_3D id="v" persistent_viewpoint="true"/>)", {"v.x_ratio"}));
    for (const char* id : viewpoint) {
        EXPECT_NE(Param(id), nullptr) << id;
        EXPECT_TRUE(IsPersistent(id)) << id;
    }
    // Persistence covers the viewpoint only; the ratio of the same view is published but not kept.
    EXPECT_FALSE(IsPersistent("v.x_ratio"));

    // Upper case: referred to, published, not persistent.
    ASSERT_TRUE(Load(
        R"(<VIEW_3D id="v" persistent_viewpoint="TRUE"/>)",
        {"v.transform.rx", "v.transform.ry", "v.transform.rz", "v.transform.tx", "v.transform.ty", "v.transform.tz"}));
    for (const char* id : viewpoint) {
        EXPECT_NE(Param(id), nullptr) << id;
        EXPECT_FALSE(IsPersistent(id)) << id;
    }

    // Without an id nothing is published, nothing is persistent and no gesture is the skin's.
    ASSERT_TRUE(Load(R"(<VIEW_3D persistent_viewpoint="true"/><VIEW_3D id="" persistent_viewpoint="true"/>)"));
    // An empty id prefixed to the names would give ".transform.rx", so this is the id to look for
    // if the second view were treated as having one.
    EXPECT_EQ(Model().GetPersistentObjects()->GetObject(".transform.rx"), nullptr);
    EXPECT_EQ(Model().GetObjects()->GetObject(".transform.rx"), nullptr);
    // Two views were loaded and Viewer gives the last of the list. The same gesture on a view with
    // an id does make the skin capture, as the viewpoint test shows.
    Viewer()->GetCapture().BeginCapture();
    EXPECT_FALSE(data.IsCapturing());
    Viewer()->GetCapture().EndCapture();
}

TEST_F(UI3DElementsTest, ARefusedPublicationFailsTheViewButNotTheOthers) {
    // The PARAM and the STRING take two of the ids first, so the view's own v.transform.ry and
    // v.vendor are refused and the load fails.
    EXPECT_FALSE(Load(R"(<PARAM id="v.transform.ry"/><STRING id="v.vendor"/>
<VIEW_3D id="v" persistent_viewpoint="true"/>)",
                      {"v.x_ratio", "v.vendor", "v.version"}));
    // The ratio comes before the refused ry in publishing order, rz and tz come after it, and
    // v.version comes after the refused v.vendor. Finding them all shows that a refusal does not
    // stop the rest.
    EXPECT_NE(Param("v.x_ratio"), nullptr);
    EXPECT_NE(Param("v.transform.rz"), nullptr);
    EXPECT_NE(Param("v.transform.tz"), nullptr);
    EXPECT_NE(Model().GetObjects()->FindReadOnlyString("v.version"), nullptr);
    // The view is built and placed all the same.
    ASSERT_NE(Viewer(), nullptr);
    // The failed view must still have been closed, or the next 3D element of the skin would be
    // taken for its child.
    EXPECT_EQ(reader->GetCurrent3DObject(), nullptr);
}

TEST_F(UI3DElementsTest, ViewsInsideViewsAndObjectsOutsideThemAreRefused) {
    // The third object sits in a COLUMN, which is a parent for layout but not for 3D objects, so
    // it is refused like the two at the top level.
    EXPECT_FALSE(Load("<GRID_3D/><XY_CURVES_3D/><COLUMN><GRID_3D id=\"g\"/></COLUMN>", {"g.opacity"}));
    EXPECT_EQ(Errors(), std::vector<std::string>(3, "Cannot create 3D Object outside of a 3D Viewer"));
    // The name was referred to, but the refused grid never got as far as publishing it.
    EXPECT_EQ(Param("g.opacity"), nullptr);
    // Load keeps the log, so without this the three errors above would be counted again in the
    // next comparison.
    log.ClearAllMessages();

    // The refused inner view still closes: it takes the outer view's 3D root with it, so the grid
    // after it is refused too.
    EXPECT_FALSE(Load("<VIEW_3D><VIEW_3D/><GRID_3D/></VIEW_3D><VIEW_3D><GRID_3D/></VIEW_3D>"));
    // Only two errors are expected: the grid of the second, separate view is accepted. Its unbound
    // axes also fail the load, but those messages do not name a 3D element and so are not in this
    // list.
    EXPECT_EQ(Errors(), (std::vector<std::string>{"Cannot instantiate a 3D viewer within another",
                                                  "Cannot create 3D Object outside of a 3D Viewer"}));
    // The two outer views. The refused inner one adds no widget.
    EXPECT_EQ(data.GetNativeWidgets().size(), 2u);
    EXPECT_EQ(reader->GetCurrent3DObject(), nullptr);
}

TEST_F(UI3DElementsTest, ThreeDObjectsReadTheirCommonAttributes) {
    struct SCase {
        const char* attributes;
        float opacity;
        bool visible;
        float x, y, z;
    };
    // In the last row visible="False" is not the exact "false", so the object stays visible. The
    // unreadable x and y keep 0 while z_position="3" is still read: each attribute falls back on
    // its own.
    const SCase cases[] = {
        {"", 1, true, 0, 0, 0},
        {R"(opacity="0.25" visible="false" x_position="1.5" y_position="-2" z_position="0.125")", 0.25f, false, 1.5f,
         -2, 0.125f},
        {R"(opacity="abc" visible="False" x_position="nan" y_position="1e999" z_position="3")", 1, true, 0, 0, 3},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.attributes);
        ASSERT_TRUE(Load(std::string(kBound3DModel) + "<VIEW_3D><GRID_3D " + kBoundGridAxes + test.attributes +
                         "><PROBE_3D/></GRID_3D></VIEW_3D>"));
        ASSERT_EQ(probed.size(), 1u);
        auto* grid = dynamic_cast<C3DGrid*>(probed[0]);
        ASSERT_NE(grid, nullptr);
        // Exact comparison is fine here, because 0.25, 1.5, -2 and 0.125 are all held exactly by a
        // float.
        EXPECT_EQ(grid->GetOpacity(), test.opacity);
        EXPECT_EQ(grid->IsVisible(), test.visible);
        EXPECT_EQ(grid->GetX(), test.x);
        EXPECT_EQ(grid->GetY(), test.y);
        EXPECT_EQ(grid->GetZ(), test.z);
    }
}

TEST_F(UI3DElementsTest, ThreeDObjectsPublishTheirOpacityAndVisibility) {
    ASSERT_TRUE(Load(std::string(kBound3DModel) + R"(<VIEW_3D><XY_CURVES_3D id="c" opacity="0.5" visible="false" )" +
                         kBoundCurves + "><PROBE_3D/></XY_CURVES_3D></VIEW_3D>",
                     {"c.opacity", "c.visible"}));
    // at() throws when no probe ran, so a missing object ends the test instead of reading past the
    // end of the list.
    I3DObject* curves = probed.at(0);
    SkinEngine::IParam* opacity = Param("c.opacity");
    SkinEngine::IParam* visible = Param("c.visible");
    ASSERT_NE(opacity, nullptr);
    ASSERT_NE(visible, nullptr);
    EXPECT_EQ(opacity->GetInfo().GetType(), 2);
    EXPECT_EQ(opacity->GetInfo().GetMax(), 1.0f);
    EXPECT_EQ(opacity->GetInfo().GetDefault(), 0.5f);
    EXPECT_EQ(visible->GetInfo().GetType(), 0);
    // Visibility is published as a number, 0 for hidden and 1 for visible, so visible="false"
    // gives a default of 0.
    EXPECT_EQ(visible->GetInfo().GetDefault(), 0.0f);
    char* text = nullptr;
    // The text comes back in an array allocated for the caller, who frees it with delete[].
    visible->GetInfo().GetValueToText().ValueToText(1.0f, &text);
    EXPECT_STREQ(text, "true");
    delete[] text;

    visible->SetValue(1.0f);
    EXPECT_TRUE(curves->IsVisible());
    opacity->SetValue(0.75f);
    EXPECT_EQ(curves->GetOpacity(), 0.75f);

    // A refused first publication leaves the second to be made; the element fails.
    EXPECT_FALSE(Load(R"(<PARAM id="d.opacity"/><VIEW_3D><GRID_3D id="d"/></VIEW_3D>)", {"d.opacity", "d.visible"}));
    EXPECT_NE(Param("d.visible"), nullptr);
}

TEST_F(UI3DElementsTest, AnObjectInsideAnotherIsItsChildAndClosingPopsOnlyTheThreeDStack) {
    // The five probes record, in order: the view's root, the curves, the grid inside them, the
    // curves again once the grid has closed, and the root again once the curves have closed. The
    // COLUMN around them must be untouched by these closings, or its own end tag would not match.
    ASSERT_TRUE(Load(std::string(kBound3DModel) + "<COLUMN><VIEW_3D><PROBE_3D/><XY_CURVES_3D " + kBoundCurves +
                     "><PROBE_3D/><GRID_3D " + kBoundGridAxes +
                     "><PROBE_3D/></GRID_3D><PROBE_3D/></XY_CURVES_3D><PROBE_3D/></VIEW_3D></COLUMN>"));
    ASSERT_EQ(probed.size(), 5u);
    I3DObject* root = probed[0];
    auto* curves = dynamic_cast<C3DXYZCurves*>(probed[1]);
    auto* grid = dynamic_cast<C3DGrid*>(probed[2]);
    ASSERT_NE(curves, nullptr);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(root, Viewer()->GetRoot());
    EXPECT_EQ(probed[3], curves);
    EXPECT_EQ(probed[4], root);

    // A hidden parent relays nothing of its children: the grid's change stops at the curves.
    OrvikTest::CEventCounter curvesChanges(curves->GetChangedEvent());
    OrvikTest::CEventCounter rootChanges(root->GetChangedEvent());
    // The change climbs from the grid to the curves and on to the root, and is counted once at
    // each.
    grid->SetPosition(1, 2, 3);
    EXPECT_EQ(curvesChanges.count, 1);
    EXPECT_EQ(rootChanges.count, 1);
    curves->SetVisible(false);
    // Hiding the curves is itself announced to the root, since the picture changes; only what
    // happens below them afterwards is held back.
    EXPECT_EQ(rootChanges.count, 2);
    grid->SetPosition(3, 2, 1);
    EXPECT_EQ(rootChanges.count, 2);
}

TEST_F(UI3DElementsTest, TheGridReadsEachAxisAndBindsItsDescriptions) {
    // The axis without a description stays on the placeholder, which the link phase reports.
    EXPECT_FALSE(Load(R"(<PARAM id="a" max="10"/><PARAM id="b" max="20"/>
<VIEW_3D><GRID_3D x_param_info_id="a.info" z_param_info_id="b.info" x_positions_count="5" y_zoom="2"
z_offset="0.25" positions_count="7"><PROBE_3D/></GRID_3D></VIEW_3D>)"));
    // One message only, for the y axis: x and z are bound to descriptions.
    EXPECT_EQ(MessagesWith("Unknown identifier").size(), 1u);
    auto* grid = dynamic_cast<C3DGrid*>(probed.at(0));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetXConfig().GetPositionsCount(), 5);
    // The -1 shows that the plain positions_count="7" is not a fallback for the axes: only
    // y_positions_count would set this one.
    EXPECT_EQ(grid->GetYConfig().GetPositionsCount(), -1);
    EXPECT_EQ(grid->GetYConfig().GetZoom(), 2.0f);
    EXPECT_EQ(grid->GetZConfig().GetOffset(), 0.25f);
    // Addresses are compared, not contents: the grid must refer to the model's own description and
    // not hold a copy of it.
    EXPECT_EQ(&grid->GetXConfig().GetParamInfo(), Model().GetObjects()->FindParamInfo("a.info"));
    EXPECT_EQ(&grid->GetYConfig().GetParamInfo(), &Model().GetNotFoundParam()->GetInfo());
    EXPECT_EQ(&grid->GetZConfig().GetParamInfo(), Model().GetObjects()->FindParamInfo("b.info"));
}

TEST_F(UI3DElementsTest, TheCurvesReadTheirCurvesColourAndPositionsCount) {
    // The load fails because the second and third curves name no curve ids and stay on the
    // placeholder, but all three objects are built and can be checked.
    EXPECT_FALSE(Load(R"(<CURVE id="a"/><CURVE id="b"/>
<VIEW_3D text_color="#102030"><XY_CURVES_3D x_curve_id="a" y_curve_id="b" x_curve.x_zoom="3" y_curve.y_offset="0.5"
x_zoom="9"><PROBE_3D/></XY_CURVES_3D><XY_CURVES_3D color="#FF8000" positions_count="12"><PROBE_3D/></XY_CURVES_3D>
<XY_CURVES_3D positions_count="many" color="FF8000"><PROBE_3D/></XY_CURVES_3D></VIEW_3D>)"));
    ASSERT_EQ(probed.size(), 3u);
    auto* first = dynamic_cast<C3DXYZCurves*>(probed[0]);
    auto* second = dynamic_cast<C3DXYZCurves*>(probed[1]);
    auto* third = dynamic_cast<C3DXYZCurves*>(probed[2]);
    ASSERT_TRUE(first != nullptr && second != nullptr && third != nullptr);
    EXPECT_EQ(first->GetXViewer().GetCurve(), Model().GetObjects()->FindReadOnlyCurve("a"));
    EXPECT_EQ(first->GetYViewer().GetCurve(), Model().GetObjects()->FindReadOnlyCurve("b"));
    // Each curve has settings under its own prefix: x_curve.x_zoom="3" reaches the x curve alone.
    // The unprefixed x_zoom="9" reaches neither, which is why the y curve still has a zoom of 1.
    EXPECT_EQ(first->GetXViewer().GetXConfig().GetZoom(), 3.0f);
    EXPECT_EQ(first->GetYViewer().GetXConfig().GetZoom(), 1.0f);
    EXPECT_EQ(first->GetYViewer().GetYConfig().GetOffset(), 0.5f);
    EXPECT_EQ(second->GetXViewer().GetCurve(), Model().GetNotFoundCurve());
    // The colour defaults to the view's text colour; an unreadable count is the default.
    EXPECT_EQ((std::vector<int>{first->GetRed(), first->GetGreen(), first->GetBlue()}),
              (std::vector<int>{0x10, 0x20, 0x30}));
    EXPECT_EQ((std::vector<int>{second->GetRed(), second->GetGreen(), second->GetBlue()}),
              (std::vector<int>{0xFF, 0x80, 0x00}));
    // Without its leading # the colour "FF8000" does not read, so the third object falls back to
    // the view's text colour, whose red is 0x10.
    EXPECT_EQ(third->GetRed(), 0x10);
    EXPECT_EQ(first->GetPositionsCount(), 1024);
    EXPECT_EQ(second->GetPositionsCount(), 12);
    EXPECT_EQ(third->GetPositionsCount(), 1024);
}

TEST_F(UI3DElementsTest, TheCurvesPublishTheirPositionsCount) {
    ASSERT_TRUE(Load(std::string(kBound3DModel) + R"(<VIEW_3D><XY_CURVES_3D id="c" positions_count="64" )" +
                         kBoundCurves + "><PROBE_3D/></XY_CURVES_3D></VIEW_3D>",
                     {"c.positions_count"}));
    auto* curves = dynamic_cast<C3DXYZCurves*>(probed.at(0));
    SkinEngine::IParam* count = Param("c.positions_count");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->GetInfo().GetType(), 1);
    EXPECT_EQ(count->GetInfo().GetMin(), 0.0f);
    // The largest int, 2147483647, has no exact float and rounds up to 2147483648 (2 to the 31st),
    // so that is the top of the range.
    EXPECT_EQ(count->GetInfo().GetMax(), 2147483648.0f);
    EXPECT_EQ(count->GetInfo().GetDefault(), 64.0f);
    count->SetValue(2.0f);
    EXPECT_EQ(curves->GetPositionsCount(), 2);
    // The top of the range reaches the object saturated.
    count->SetValue(2147483648.0f);
    // 2147483648 is one more than a 32-bit int can hold, and a plain cast of it would be
    // undefined, so the value has to be limited before the conversion.
    EXPECT_EQ(curves->GetPositionsCount(), 2147483647);
}

TEST_F(UI3DElementsTest, TheSurfaceReadsItsSurfaceColoursAndDrawStyle) {
    using Graphics::CColor;
    struct SCase {
        const char* attributes;
        CColor low, high;
        int drawStyle;
    };
    // The style names are matched exactly: "points" is 0 and "wireframe" is 1, while "Points", an
    // empty value and a missing attribute all give the default of 2. A low colour without its #
    // stays black.
    const SCase cases[] = {
        {"", CColor(0, 0, 0), CColor(255, 255, 255), 2},
        {R"(low_color="#0000FF" high_color="#FF0000" draw_style="points")", CColor(0, 0, 255), CColor(255, 0, 0), 0},
        {R"(low_color="0000FF" draw_style="wireframe")", CColor(0, 0, 0), CColor(255, 255, 255), 1},
        {R"(draw_style="Points")", CColor(0, 0, 0), CColor(255, 255, 255), 2},
        {R"(draw_style="")", CColor(0, 0, 0), CColor(255, 255, 255), 2},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.attributes);
        // The surface and x_zoom="4" are the same for every row, so each load also shows that the
        // row's attributes do not disturb them.
        ASSERT_TRUE(Load(std::string(kBound3DModel) + R"(<VIEW_3D><COLOR_SURFACE_3D surface_id="s" x_zoom="4" )" +
                         test.attributes + "><PROBE_3D/></COLOR_SURFACE_3D></VIEW_3D>"));
        auto* surface = dynamic_cast<C3DColorSurface*>(probed.at(0));
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(surface->GetLowColor(), test.low);
        EXPECT_EQ(surface->GetHighColor(), test.high);
        EXPECT_EQ(surface->GetDrawStyle(), test.drawStyle);
        EXPECT_EQ(surface->GetSurfaceViewer().GetXConfig().GetZoom(), 4.0f);
        EXPECT_EQ(surface->GetSurfaceViewer().GetSurface(), Model().GetObjects()->FindReadOnlySurface("s"));
    }
    // Without a surface it stays on the placeholder, which the link phase reports.
    EXPECT_FALSE(Load("<VIEW_3D><COLOR_SURFACE_3D><PROBE_3D/></COLOR_SURFACE_3D></VIEW_3D>"));
    EXPECT_EQ(dynamic_cast<C3DColorSurface*>(probed.at(0))->GetSurfaceViewer().GetSurface(),
              Model().GetNotFoundSurface());
}

TEST_F(UI3DElementsTest, TheSurfacePublishesItsDrawStyleFromWireframe) {
    ASSERT_TRUE(Load(std::string(kBound3DModel) +
                         R"(<VIEW_3D><COLOR_SURFACE_3D id="f" surface_id="s" draw_style="points"><PROBE_3D/>
</COLOR_SURFACE_3D></VIEW_3D>)",
                     {"f.draw_style"}));
    auto* surface = dynamic_cast<C3DColorSurface*>(probed.at(0));
    SkinEngine::IParam* style = Param("f.draw_style");
    ASSERT_NE(style, nullptr);
    const DataModel::Objects::IConstParamInfo& info = style->GetInfo();
    EXPECT_EQ(info.GetType(), 1);
    // The param offers only wireframe (1) and solid (2), although the object also knows points
    // (0).
    EXPECT_EQ(info.GetMin(), 1.0f);
    EXPECT_EQ(info.GetMax(), 2.0f);
    // Points stay what the skin asked for, outside the param's names.
    EXPECT_EQ(info.GetDefault(), 0.0f);
    // The value is passed on as it is and not limited to the range of 1 to 2; raising it to 1
    // would report a style other than the one being drawn.
    EXPECT_EQ(style->GetValue(), 0.0f);
    for (const auto& [value, name] : {std::pair{1.0f, "wireframe"}, std::pair{2.0f, "solid"}}) {
        char* text = nullptr;
        // Each conversion allocates a new text, so it is freed within the loop.
        info.GetValueToText().ValueToText(value, &text);
        EXPECT_STREQ(text, name);
        delete[] text;
    }
    OrvikTest::CEventCounter changes(style->GetValueChangedEvent());
    style->SetValue(1.0f);
    EXPECT_EQ(surface->GetDrawStyle(), 1);
    EXPECT_EQ(changes.count, 1);
}

// ---- In a skin window, as the editor loads skins: the views get their windows and contexts.

class UI3DElementsWindowTest : public GUITest::CGUIWindowTest {
protected:
    UI3DElementsWindowTest()
        : parent(GUI::WidgetFromHandle(TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 200, 150}))) {
        window.SetShowReport(false);
    }
    // The stream is a temporary that is closed at the end of the statement, so the whole text is
    // on disk before a skin window opens the file. Opening it also empties the file, so a shorter
    // skin leaves nothing of a longer one behind.
    void WriteSkin(const std::string& text) { std::ofstream(path) << text; }
    // Pre-parses and loads, as the plug-in editor does.
    static bool Load(SkinEngine::CGUISkinWindow& into, GUI::IWidget* parent, const std::string& path) {
        // The window of an earlier load goes first, as the tests load several times into the same
        // object. LoadSkin runs only if the pre-parse gave a result.
        into.DestroyHandle();
        return into.PreParseSkin(path.c_str()) != nullptr && into.LoadSkin(parent, path.c_str());
    }
    static CGUI3DObjectViewer* ViewerOf(SkinEngine::CGUISkinWindow& skin) {
        // Gives the first 3D viewer and skips other native widgets, unlike the other fixture's
        // Viewer, which looks at the last widget only.
        for (GUI::IWidget* widget : dynamic_cast<SkinEngine::CGUISkinData&>(*skin.GetSkinData()).GetNativeWidgets())
            if (auto* viewer = dynamic_cast<CGUI3DObjectViewer*>(widget))
                return viewer;
        return nullptr;
    }
    static SkinEngine::IParam* ParamOf(SkinEngine::CGUISkinWindow& skin, const char* id) {
        // The model is asked anew at each call, so after a reload a test gets the param of the new
        // view.
        return skin.GetSkinData()->GetModel()->GetObjects()->FindParam(id);
    }

    OrvikTest::CTemporaryFolder folder;
    GUI::IWidget* parent;
    // Must stay declared after folder, because members are initialised in order of declaration and
    // the path is made from the folder. The window comes last and so is destroyed first, while the
    // folder still exists.
    std::string path = folder.File("skin.xml");
    SkinEngine::CGUISkinWindow window;
};

// The TEXT element is what refers to v.vendor and so has the view publish it. The skin gives no
// viewpoint of its own, so a value other than the defaults after a reload can only have been
// restored.
constexpr char kPersistentViewSkin[] = R"(<SKIN width="120" height="90">
<VIEW_3D id="v" persistent_viewpoint="true" width="64" height="48"/><TEXT string_id="v.vendor"/></SKIN>)";

TEST_F(UI3DElementsWindowTest, APersistentViewpointSurvivesReloadsAndTheStoredState) {
    WriteSkin(kPersistentViewSkin);
    ASSERT_TRUE(Load(window, parent, path));
    CGUI3DObjectViewer* viewer = ViewerOf(window);
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(viewer->HasHandle());
    // The driver's texts once the view has its window.
    EXPECT_STRNE(window.GetSkinData()->GetModel()->GetObjects()->FindReadOnlyString("v.vendor")->GetValue(), "");

    // Paints still pending from opening the window are handled first; otherwise the update region
    // checked below could be left over from them and would say nothing about the param.
    Platform::Desktop::PumpUntilIdle();
    ParamOf(window, "v.transform.rx")->SetValue(90.0f);
    EXPECT_NE(GetUpdateRect(viewer->GetHandle(), nullptr, FALSE), FALSE); // a repaint is due
    EXPECT_NEAR(viewer->GetRXRadians(), 1.5707963f, 1e-6);
    ParamOf(window, "v.transform.tz")->SetValue(-6.0f);

    ASSERT_TRUE(Load(window, parent, path));
    // The skin on its own would give 0 and -2. The 90 and -6 were set through the params of the
    // previous view and carried over by the persistent objects.
    EXPECT_NEAR(ParamOf(window, "v.transform.rx")->GetValue(), 90.0f, 1e-4);
    EXPECT_EQ(ViewerOf(window)->GetTZ(), -6.0f);

    Serialization::CMemDataObject stored;
    ASSERT_TRUE(window.Serialize(stored));
    SkinEngine::CGUISkinWindow other;
    other.SetShowReport(false);
    // The state is read into a window that has no skin yet, so the values have to wait there until
    // the view is loaded and takes them up.
    ASSERT_TRUE(other.DeSerialize(stored));
    ASSERT_TRUE(Load(other, parent, path));
    EXPECT_NEAR(ViewerOf(other)->GetRX(), 90.0f, 1e-4);
    EXPECT_EQ(ViewerOf(other)->GetTZ(), -6.0f);
}

TEST_F(UI3DElementsWindowTest, ASkinCutShortInsideAViewLeavesTheNextSkinsViewFree) {
    WriteSkin(kPersistentViewSkin);
    // This pass still sees the complete skin; only the file read by LoadSkin below is cut short.
    ASSERT_NE(window.PreParseSkin(path.c_str()), nullptr);
    // The file is cut short between the two passes (saved half-written): the read stops with the
    // view and its grid open.
    WriteSkin(R"(<SKIN><VIEW_3D id="v" persistent_viewpoint="true"><GRID_3D id="g">)");
    EXPECT_FALSE(window.LoadSkin(parent, path.c_str()));

    // The next skin's view is no view inside the old one, and its objects join their own view.
    WriteSkin(R"(<SKIN><PARAM id="p"/><VIEW_3D id="v" width="32" height="32" persistent_viewpoint="true">
<GRID_3D x_param_info_id="p.info" y_param_info_id="p.info" z_param_info_id="p.info"/></VIEW_3D></SKIN>)");
    // If the cut-short view were still open, this one would be refused as a viewer within another
    // and the load would fail.
    ASSERT_TRUE(Load(window, parent, path));
    ASSERT_NE(ViewerOf(window), nullptr);
    EXPECT_TRUE(ViewerOf(window)->HasHandle());
    // The id v was already used by the interrupted load with a persistent viewpoint, and must be
    // free to be published again.
    EXPECT_NE(ParamOf(window, "v.transform.rx"), nullptr);
}

// What the user sees: the view, sized by the skin and moved back by it, draws the surface z = x as
// filled quads from the low colour at x = 0 (the middle of the view) to the high colour at x = 1
// (towards its right edge), rising away from the eye.
TEST_F(UI3DElementsWindowTest, TheViewDrawsItsSurfaceFromTheLowToTheHighColour) {
    WriteSkin(R"(<SKIN width="100" height="100"><FORMULA_SURFACE id="s" formula="x" x_max="1" y_max="1" z_max="1"/>
<VIEW_3D width="100" height="100" transform.tz="-4"><COLOR_SURFACE_3D surface_id="s" low_color="#0000FF"
high_color="#FF0000" x_positions_count="11" y_positions_count="11"/></VIEW_3D></SKIN>)");
    ASSERT_TRUE(Load(window, parent, path));
    CGUI3DObjectViewer* viewer = ViewerOf(window);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->GetSize(), Core::C2DSize(100, 100));
    const Platform::Desktop::SImage image = OpenGLTest::CaptureView(viewer->GetHandle(), "view3d-colour-surface");
    // The pixel positions below are worked out for a view of 100 by 100, so a capture of another
    // width stops the test here.
    ASSERT_EQ(image.width, 100);
    // Eye at the origin looking down -z through 45 degrees: the point (x, y, x - 4) is seen at
    // column 50 + 50 x / ((4 - x) tan 22.5) and row 50 - 50 y / ((4 - x) tan 22.5).
    const COLORREF low = image.At(53, 45);
    // Column 53 gives x / (4 - x) = 0.06 * 0.41421, so x is about 0.097, and row 45 gives y of
    // about 0.16, inside the surface. A tenth of the way from blue to red is a red of about 25 and
    // a blue of about 230.
    EXPECT_LT(GetRValue(low), 60);
    EXPECT_GT(GetBValue(low), 180);
    const COLORREF high = image.At(86, 30);
    // Column 86 gives x of about 0.92 and row 30 gives y of about 0.51, so red is about 234 and
    // blue about 21. The surface's right edge, x = 1, is seen near column 90, so the point is
    // still on it.
    EXPECT_GT(GetRValue(high), 180);
    EXPECT_LT(GetBValue(high), 60);
    // Below the surface's near edge (y < 0) and left of it (x < 0): the cleared background.
    EXPECT_EQ(image.At(40, 70) & 0xFFFFFF, RGB(0, 0, 0));
}

} // namespace
