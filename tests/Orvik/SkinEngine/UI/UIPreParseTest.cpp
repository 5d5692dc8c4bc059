// Tests of the skin UI reader's pre-parse: one skin with one element of each kind read in the
// pre-parse pass, and what the model's exposure then knows of each name.
#include "Orvik/SkinEngine/UI/UIReaderTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Orvik;

// Feeds one skin with a wide range of elements through the fixture's pre-parse pass and checks the
// flags then held under each listed name. PreParseSkin swaps the parser's handler tables for those
// of that pass, writes the text as a skin file, parses it and puts the parse tables back. What the
// elements recorded stays in the model's exposure, which the test reads name by name. The skin
// text and the table of expected flags belong together: an element added to one needs its names in
// the other.
class UIPreParseTest : public testing::Test, public OrvikTest::CUIReaderFixture {};

// Every registration in installation order, then the elements that expose nothing and the edge
// cases of values.
constexpr const char* kSkin = R"(
<TEXT string_id="s.text"/>
<TEXT_FIELD string_id="s.field"/>
<TEXT_EDIT_BOX string_id="s.edit"/>
<TOOLTIP string_id="s.tooltip"/>
<IMAGE_PARAM_BUTTON param_id="p.button"/>
<IMAGE_PARAM_TOGGLE_SWITCH param_id="p.toggle"/>
<INVISIBLE_PARAM_TOGGLE_SWITCH param_id="p.invisible_toggle"/>
<IMAGE_PARAM_SLIDER param_id="p.slider"/>
<IMAGE_PARAM_METER param_id="p.meter"/>
<IMAGE_PARAM_LINEAR_METER param_id="p.linear_meter"/>
<IMAGE_PARAM_KNOB param_id="p.knob"/>
<IMAGE_PARAM_MENU_BUTTON param_id="p.menu"/>
<INVISIBLE_PARAM_MENU_BUTTON param_id="p.invisible_menu"/>
<PARAM_TEXT param_id="p.text"/>
<PARAM_TEXT_EDIT_BOX param_id="p.edit"/>
<INVISIBLE_PARAM_BUTTON param_id="p.invisible_button"/>
<PARAM_TEXT_CONTROL param_id="p.control"/>
<PARAM_TOOLTIP param_id="p.tooltip"/>
<XYZ_PARAM_SCRATCH_PAD x_param_id="pad.x" y_param_id="pad.y" z_param_id="pad.z"/>
<XYZ_IMAGE_PARAM_JOYSTICK x_param_id="stick.x" y_param_id="stick.y" z_param_id="stick.z"/>
<XY_PARAM_PAD x_param_id="xy.x" z_param_id="xy.z"/>
<XY_ZOOM_SELECT_PAD x_param_id="zoom.x" y_param_id="zoom.y" z_param_id="zoom.z" x_zoom_param_id="zoom.xz"
  y_zoom_param_id="zoom.yz" x_offset_param_id="zoom.xo" y_offset_param_id="zoom.yo"/>
<COLOR_SCALE param_info_id="i.scale"/>
<RULER param_info_id="i.ruler"/>
<GRID x_param_info_id="grid.x" y_param_info_id="grid.y" z_param_info_id="grid.z"/>
<GRID_3D x_param_info_id="grid3.x" y_param_info_id="grid3.y" z_param_info_id="grid3.z"/>
<CURVE_GRAPH curve_id="c.graph"/>
<CURVE_GRID curve_id="c.grid"/>
<CURVE_XSCALE curve_id="c.xscale"/>
<CURVE_YSCALE curve_id="c.yscale"/>
<SURFACE_COLORMAP_2DPLOT surface_id="f.map"/>
<COLOR_SURFACE_3D surface_id="f.surface"/>
<IMAGE_ACTION_BUTTON action_id="a.id" action="a.action"/>
<INVISIBLE_ACTION_BUTTON action="a.invisible"/>
<XY_CURVES_GRAPH x_curve_id="xy.cx" y_curve_id="xy.cy"/>
<XY_CURVES_3D x_curve_id="xy3.cx" y_curve_id="xy3.cy"/>
<VIEW_3D id="view" persistent_viewpoint="true"/>
<VIEW_3D id="caps" persistent_viewpoint="TRUE"/>
<VIEW_3D id="" persistent_viewpoint="true"/>
<LOAD_FONT file="f.ttf" param_id="none.font"/>
<COLUMN param_id="none.column"/><ROW param_id="none.row"/><CELL param_id="none.cell"/>
<LAYER_STACK param_id="none.stack"/><TABLE param_id="none.table"/><TABLE_ROW param_id="none.row2"/>
<IMAGE_GROUP_BOX param_id="none.box"/><IMAGE param_id="none.image"/>
<PARAM_TEXT param_id=" spaced "/>
<PARAM_TEXT param_id="gain.max"/>
<TEXT string_id=""/>
)";

// Rows with 0 are names that must have no flags although the skin mentions them or something close
// to them. XY_ZOOM_SELECT_PAD names zoom.z, yet only its other ids count. The VIEW_3D called view
// gives the six names view.transform.tx to view.transform.rz but not view itself, and the value of
// persistent_viewpoint is case-sensitive: with TRUE, caps.transform.tx stays at 0.
TEST_F(UIPreParseTest, EachElementRecordsExactlyTheIdsItNamesAsWritten) {
    // An expectation, not an assertion: if the pass fails, the table below is still checked and
    // shows which names are missing.
    EXPECT_TRUE(PreParseSkin(kSkin));
    // PreParseSkin puts the SKIN handlers back only after the pass, so these names are recorded
    // without the model having been opened or linked.
    const SkinEngine::ISkinModelExposure& exposure = *Model().GetExposure();
    // The flags are compared as a whole, so an extra bit fails a row just as a missing one does.
    // The row for gain expects 16 because the skin names gain.max: the suffix becomes a flag on
    // the base name. Other dotted ids, such as pad.x, keep their full name and give 1. Blanks
    // around an id are part of the name, so it is found with them and not without.
    const struct {
        const char* name;
        unsigned flags;
    } cases[] = {
        {"s.text", 1},
        {"s.field", 1},
        {"s.edit", 1},
        {"s.tooltip", 1},
        {"p.button", 1},
        {"p.toggle", 1},
        {"p.invisible_toggle", 1},
        {"p.slider", 1},
        {"p.meter", 1},
        {"p.linear_meter", 1},
        {"p.knob", 1},
        {"p.menu", 1},
        {"p.invisible_menu", 1},
        {"p.text", 1},
        {"p.edit", 1},
        {"p.invisible_button", 1},
        {"p.control", 1},
        {"p.tooltip", 1},
        {"pad.x", 1},
        {"pad.y", 1},
        {"pad.z", 1},
        {"stick.x", 1},
        {"stick.y", 1},
        {"stick.z", 1},
        {"xy.x", 1},
        {"xy.z", 1},
        {"zoom.x", 1},
        {"zoom.y", 1},
        {"zoom.z", 0},
        {"zoom.xz", 1},
        {"zoom.yz", 1},
        {"zoom.xo", 1},
        {"zoom.yo", 1},
        {"i.scale", 1},
        {"i.ruler", 1},
        {"grid.x", 1},
        {"grid.y", 1},
        {"grid.z", 1},
        {"grid3.x", 1},
        {"grid3.y", 1},
        {"grid3.z", 1},
        {"c.graph", 1},
        {"c.grid", 1},
        {"c.xscale", 1},
        {"c.yscale", 1},
        {"f.map", 1},
        {"f.surface", 1},
        {"a.id", 1},
        {"a.action", 1},
        {"a.invisible", 1},
        {"xy.cx", 1},
        {"xy.cy", 1},
        {"xy3.cx", 1},
        {"xy3.cy", 1},
        {"view.transform.tx", 1},
        {"view.transform.ty", 1},
        {"view.transform.tz", 1},
        {"view.transform.rx", 1},
        {"view.transform.ry", 1},
        {"view.transform.rz", 1},
        {"view", 0},
        {"caps.transform.tx", 0},
        {".transform.tx", 0},
        {"none.font", 0},
        {"none.column", 0},
        {"none.row", 0},
        {"none.cell", 0},
        {"none.stack", 0},
        {"none.table", 0},
        {"none.row2", 0},
        {"none.box", 0},
        {"none.image", 0},
        {" spaced ", 1},
        {"spaced", 0},
        {"gain", 16},
        {"", 1},
    };
    for (const auto& test : cases) {
        // The quotes make leading and trailing blanks visible in a failure message, which tells
        // the two spaced rows apart.
        SCOPED_TRACE(std::string("'") + test.name + "'");
        // A wrong row does not stop the loop, so one run reports all the names that differ.
        EXPECT_EQ(exposure.GetParamExposure(test.name), test.flags);
    }
    // Elements that expose nothing, and pads that leave out one of their ids, must not be reported
    // either.
    EXPECT_TRUE(MessagesWith("E ").empty());
}

} // namespace
