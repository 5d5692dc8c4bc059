// Tests of the skin UI reader's deferred model bindings through the real parser: a test element
// binds one viewer or control of each kind as a widget builder does, the skin's link phase connects
// them, and disconnecting the skin (or destroying a collection item) puts them back on the model's
// placeholders before any bound object dies.
#include "Orvik/SkinEngine/UI/UIReaderTestSupport.h"

#include "Orvik/DataModel/Controls/CurveViewer.h"
#include "Orvik/DataModel/Controls/ParamControl.h"
#include "Orvik/DataModel/Controls/StringViewer.h"
#include "Orvik/DataModel/Controls/SurfaceViewer.h"
#include "Orvik/SkinEngine/AttributeValues.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Orvik;
using namespace Orvik::SkinEngine;
using DataModel::IConstObjectInfo;
using DataModel::Objects::IConstAction;
using Reader = CSkinUIElementsHandler;

// The part of an action button that takes its action.
class CBoundActionHolder : public Core::TIConnect<IConstAction> {
public:
    // Starts on the placeholder, so that action can be compared with it before the first Connect
    // and is not null.
    explicit CBoundActionHolder(IConstAction& placeholder) : action(&placeholder) {}
    void Connect(IConstAction* source) override { action = source; }
    IConstAction* action;
};

// A meter's viewer that, whenever it is handed another object, reads the one it held: a reset
// after that object died is a use after free (ASan).
class CCheckingParamViewer : public Core::TIConnect<IConstParam> {
public:
    explicit CCheckingParamViewer(IConstParam& placeholder) : held(&placeholder) {}
    // The old object's name is read before held changes, so the old object must still be alive
    // when the next one is handed in. This is what makes a late reset visible.
    void Connect(IConstParam* source) override {
        const char* name = held->GetInfo().GetName();
        names.emplace_back(name != nullptr ? name : "");
        held = source;
    }
    IConstParam* held;
    std::vector<std::string> names; // of the objects it let go
};

// TEST_BIND kind="..." [prefix="..."] and the id attributes: binds a new target of that kind.
class CBindingElements {
public:
    CBindingElements(Reader& reader, ISkinModel& model) : m_reader(&reader), m_model(&model) {}

    // Makes a target that starts on the model's placeholder and hands its address to the reader's
    // matching Bind call, which only defers the connection. For kind="curve" prefix="y_" the id
    // comes from y_curve_id. The prefix is passed on for param, curve and info only. An unknown or
    // absent kind binds nothing and still returns true.
    bool OnBind(const Containers::IConstNamedAttributes& attributes) {
        const char* kind = attributes.GetAttribute("kind");
        const char* prefix = attributes.GetAttribute("prefix");
        auto is = [kind](const char* name) { return kind != nullptr && std::strcmp(kind, name) == 0; };
        if (is("param"))
            m_reader->BindParam(Add(controls, *m_model->GetNotFoundParam()), attributes, prefix);
        else if (is("const_param"))
            m_reader->BindConstParam(Add(viewers, *m_model->GetNotFoundParam()), attributes);
        else if (is("checking"))
            m_reader->BindConstParam(Add(checking, *m_model->GetNotFoundParam()), attributes);
        else if (is("string"))
            m_reader->BindString(Add(stringControls, *m_model->GetNotFoundString()), attributes);
        else if (is("const_string"))
            m_reader->BindConstString(Add(stringViewers, *m_model->GetNotFoundString()), attributes);
        else if (is("curve"))
            m_reader->BindConstCurve(Add(curves, *m_model->GetNotFoundCurve()), attributes, prefix);
        else if (is("surface"))
            m_reader->BindConstSurface(Add(surfaces, *m_model->GetNotFoundSurface()), attributes);
        else if (is("info"))
            m_reader->BindParamInfo(Add(configs, m_model->GetNotFoundParam()->GetInfo()), attributes, prefix);
        else if (is("action"))
            m_reader->BindAction(Add(actions, *m_model->GetNotFoundAction()), attributes);
        return true;
    }

    // The reader's bindings use the address of a target until the skin is disconnected, so each
    // target is allocated on its own; it would move if the vector held it by value and grew.
    template <class T> using List = std::vector<std::unique_ptr<T>>;
    // In each list the index follows the order of the elements of that kind in the skin. The lists
    // are not emptied between parses.
    List<DataModel::Controls::CParamControl> controls;
    List<DataModel::Controls::CParamViewer> viewers;
    List<CCheckingParamViewer> checking;
    List<DataModel::Controls::CStringControl> stringControls;
    List<DataModel::Controls::CStringViewer> stringViewers;
    List<DataModel::Controls::CCurveViewer> curves;
    List<DataModel::Controls::CSurfaceViewer> surfaces;
    List<DataModel::Controls::CParamViewerConfig> configs;
    List<CBoundActionHolder> actions;

private:
    template <class T, class Source> T* Add(List<T>& list, Source& placeholder) {
        list.push_back(std::make_unique<T>(placeholder));
        return list.back().get();
    }

    Reader* m_reader;
    ISkinModel* m_model;
};

class UIBindingsTest : public testing::Test, public OrvikTest::CUIReaderFixture {
protected:
    // The handler has to be registered before the first parse. The objects are added without
    // kOwned, so the model does not delete them: they are members of this fixture. "gain" is
    // exposed with its info as well, which is what makes "gain.info" a valid id.
    UIBindingsTest() {
        parser.RegisterBeginElementHandler("TEST_BIND", &elements, &CBindingElements::OnBind);
        EXPECT_TRUE(Model().AddParam("gain", &gain, kExposeObject | kExposeInfo, 0));
        EXPECT_TRUE(Model().AddConstParam("level", &level, kExposeObject, 0));
        EXPECT_TRUE(Model().AddConstCurve("spectrum", &curve, kExposeObject, 0));
        EXPECT_TRUE(Model().AddString("title", &text, kExposeObject, 0));
        EXPECT_TRUE(Model().AddConstString("caption", &constText, kExposeObject, 0));
        EXPECT_TRUE(Model().AddConstSurface("map", &surface, kExposeObject, 0));
        EXPECT_TRUE(Model().AddAction("reset", &action, 0));
        EXPECT_TRUE(Model().AddAction("other", &otherAction, 0));
    }
    // The targets go before the skin data, which resets them when it is cleared.
    ~UIBindingsTest() override { data.Clear(); }

    // Picks out the errors in the order they were logged and checks on the way that each has level
    // 0; messages of other types are skipped.
    std::vector<std::string> Errors() const {
        std::vector<std::string> errors;
        for (const auto& message : log.GetMessages())
            if (message.type == Core::IMessageLog::kError) {
                EXPECT_EQ(message.level, 0u);
                errors.emplace_back(message.text.GetText());
            }
        return errors;
    }

    // These are declared above elements and so outlive the targets connected to them.
    DataModel::Objects::CCaptureParam gain;
    DataModel::Objects::CCaptureParam level;
    DataModel::Objects::CCaptureCurve curve;
    DataModel::Objects::CCaptureString text;
    DataModel::Objects::CCaptureString constText;
    DataModel::Objects::CCaptureSurface surface;
    DataModel::Objects::CAction action{nullptr, false};
    DataModel::Objects::CAction otherAction{nullptr, false};
    CBindingElements elements{*reader, Model()};
};

TEST_F(UIBindingsTest, EveryKindConnectsAtTheLinkPhaseAndIsResetAtDisconnect) {
    // The prefixes differ so that each kind which takes one is seen to use it. The first action
    // names both attributes: "action" wins and gives "reset", while action_id alone gives "other".
    Write("skin.xml", R"(<SKIN>
        <TEST_BIND kind="param" x_param_id="gain" prefix="x_"/>
        <TEST_BIND kind="const_param" param_id="gain"/>
        <TEST_BIND kind="string" string_id="title"/>
        <TEST_BIND kind="const_string" string_id="caption"/>
        <TEST_BIND kind="curve" y_curve_id="spectrum" prefix="y_"/>
        <TEST_BIND kind="surface" surface_id="map"/>
        <TEST_BIND kind="info" z_param_info_id="gain.info" prefix="z_"/>
        <TEST_BIND kind="action" action_id="other" action="reset"/>
        <TEST_BIND kind="action" action_id="other"/>
        <CHECK/>
    </SKIN>)");
    // Nothing is connected while the skin is read.
    struct CCheck {
        CBindingElements* elements;
        ISkinModel* model;
        // Runs when the parser meets CHECK, after the TEST_BIND elements, so the targets exist but
        // must still hold the placeholders.
        bool OnCheck(const Containers::IConstNamedAttributes&) {
            EXPECT_EQ(elements->controls[0]->GetParam(), model->GetNotFoundParam());
            EXPECT_EQ(elements->actions[0]->action, model->GetNotFoundAction());
            return true;
        }
    } check{&elements, &Model()};
    parser.RegisterBeginElementHandler("CHECK", &check, &CCheck::OnCheck);
    ASSERT_TRUE(Parse("skin.xml"));
    EXPECT_TRUE(Errors().empty());

    // Every bound object is reduced to the address of its info, which gives one type for all kinds
    // and proves identity, not just equal values. Entry i belongs to entry i of expected.
    const IConstObjectInfo* bound[] = {
        &elements.controls[0]->GetParam()->GetInfo(), &elements.viewers[0]->GetParam()->GetInfo(),
        &elements.stringControls[0]->GetInfo(),       &elements.stringViewers[0]->GetInfo(),
        &elements.curves[0]->GetCurve()->GetInfo(),   &elements.surfaces[0]->GetSurface()->GetInfo(),
        &elements.configs[0]->GetParamInfo(),         &elements.actions[0]->action->GetInfo(),
        &elements.actions[1]->action->GetInfo(),
    };
    const IConstObjectInfo* expected[] = {&gain.GetInfo(),      &gain.GetInfo(),   &text.GetInfo(),
                                          &constText.GetInfo(), &curve.GetInfo(),  &surface.GetInfo(),
                                          &gain.GetInfo(),      &action.GetInfo(), &otherAction.GetInfo()};
    for (std::size_t i = 0; i < std::size(bound); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bound[i], expected[i]);
    }

    data.Disconnect();
    EXPECT_EQ(elements.controls[0]->GetParam(), Model().GetNotFoundParam());
    EXPECT_EQ(elements.viewers[0]->GetParam(), Model().GetNotFoundParam());
    // For the strings the placeholder is recognised by its comment; the other targets are compared
    // by address.
    EXPECT_STREQ(elements.stringControls[0]->GetInfo().GetComment(), "String not found");
    EXPECT_STREQ(elements.stringViewers[0]->GetInfo().GetComment(), "String not found");
    EXPECT_EQ(elements.curves[0]->GetCurve(), Model().GetNotFoundCurve());
    EXPECT_EQ(elements.surfaces[0]->GetSurface(), Model().GetNotFoundSurface());
    EXPECT_EQ(&elements.configs[0]->GetParamInfo(), &Model().GetNotFoundParam()->GetInfo());
    EXPECT_EQ(elements.actions[0]->action, Model().GetNotFoundAction());
    EXPECT_EQ(elements.actions[1]->action, Model().GetNotFoundAction());
}

// Each row reads three elements of one kind: an id no object has, an id whose object is of another
// type, and no id at all. For "param" the wrong one is "level", which was added as a read only
// param; for "info" it is "gain" itself and not "gain.info". The missing attribute is reported
// like an unknown id with an empty name.
TEST_F(UIBindingsTest, UnknownIdsWrongKindsAndMissingAttributesFailTheLinkPhase) {
    const struct {
        const char* kind;
        const char* attribute;
        const char* wrongId;
        const char* kindWord;
    } cases[] = {
        {"param", "param_id", "level", "parameter"},
        {"const_param", "param_id", "title", "read only parameter"},
        {"string", "string_id", "caption", "string"},
        {"const_string", "string_id", "gain", "read only string"},
        {"curve", "curve_id", "map", "read only curve"},
        {"surface", "surface_id", "spectrum", "read only surface"},
        {"info", "param_info_id", "gain", "parameter info"},
        {"action", "action", "gain", "action"},
    };
    // The targets made by earlier rows stay in the lists, so this checks the messages and not the
    // targets.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.kind);
        log.ClearAllMessages();
        const std::string element = std::string("<TEST_BIND kind=\"") + test.kind + "\" ";
        // One failed binding does not stop the link phase: all three errors are expected, in the
        // order of the elements.
        EXPECT_FALSE(ParseSkin(element + test.attribute + "=\"nothing\"/>" + element + test.attribute + "=\"" +
                               test.wrongId + "\"/>" + element + "/>"));
        EXPECT_EQ(Errors(),
                  (std::vector<std::string>{
                      "nothing: Unknown identifier (object does not exist).",
                      std::string(test.wrongId) + ": Unknown " + test.kindWord + " identifier (wrong object type).",
                      ": Unknown identifier (object does not exist).",
                  }));
        data.Disconnect();
    }
}

// Of the four viewers the first is on "level", the next two share "gain" and the last stays on the
// placeholder. The failed knob has no effect on them, and a binding does not take its id away from
// the next one.
TEST_F(UIBindingsTest, AKnobNeedsAWritableParamWhereAMeterTakesAnyAndBothOnOneIdConnectInOrder) {
    EXPECT_FALSE(ParseSkin(R"(<TEST_BIND kind="param" param_id="level"/><TEST_BIND kind="const_param" param_id="level"/>
        <TEST_BIND kind="const_param" param_id="gain"/><TEST_BIND kind="const_param" param_id="gain"/>
        <TEST_BIND kind="const_param" param_id="absent"/>)"));
    EXPECT_EQ(Errors(), (std::vector<std::string>{"level: Unknown parameter identifier (wrong object type).",
                                                  "absent: Unknown identifier (object does not exist)."}));
    EXPECT_EQ(elements.controls[0]->GetParam(), Model().GetNotFoundParam());
    EXPECT_EQ(&elements.viewers[0]->GetParam()->GetInfo(), &level.GetInfo());
    EXPECT_EQ(&elements.viewers[1]->GetParam()->GetInfo(), &gain.GetInfo());
    EXPECT_EQ(&elements.viewers[2]->GetParam()->GetInfo(), &gain.GetInfo());
    EXPECT_EQ(elements.viewers[3]->GetParam(), Model().GetNotFoundParam());
}

// A param the model owns that tells when it dies.
class CMortalParam : public DataModel::Objects::CCaptureParam {
public:
    explicit CMortalParam(std::vector<std::string>& journal) : m_journal(&journal) {}
    // The journal is only pointed to, so it must outlive the param.
    ~CMortalParam() override { m_journal->push_back("param destroyed"); }

private:
    std::vector<std::string>* m_journal;
};

TEST_F(UIBindingsTest, ClearingTheSkinResetsEveryTargetBeforeAnyModelObjectDies) {
    std::vector<std::string> journal;
    // Created with new because kOwned hands it to the model, which deletes it in data.Clear().
    auto* mortal = new CMortalParam(journal);
    mortal->GetWritableInfo().SetName("mortal");
    ASSERT_TRUE(Model().AddParam("mortal", mortal, kExposeObject, ISkinModel::kOwned));
    ASSERT_TRUE(ParseSkin(R"(<TEST_BIND kind="checking" param_id="mortal"/>)"));
    // Makes sure the viewer really holds the param; otherwise the reset below would prove nothing.
    ASSERT_STREQ(elements.checking[0]->held->GetInfo().GetName(), "mortal");
    data.Clear();
    EXPECT_EQ(elements.checking[0]->held, Model().GetNotFoundParam());
    EXPECT_EQ(journal, std::vector<std::string>{"param destroyed"});
    // The journal shows that the param died once but not when. The order is shown by the viewer:
    // it read the name "mortal" from the param during the reset, so the param was still alive
    // then.
    EXPECT_EQ(elements.checking[0]->names.back(), "mortal");
}

TEST_F(UIBindingsTest, ATargetBoundIntoACollectionItemLetsGoBeforeTheItemDies) {
    Model().GetExposure()->Expose("*");
    // Two items are made, c[0] and c[1], each with its own gain. The skin binds c[1] first, so
    // checking[0] belongs to item 1 and checking[1] to item 0.
    ASSERT_TRUE(ParseSkin(R"(<MODEL><COLLECTION id="c" count="2"><PARAM id="$item_id$.gain" max="10"/></COLLECTION>
        </MODEL><TEST_BIND kind="checking" param_id="c[1].gain"/><TEST_BIND kind="checking" param_id="c[0].gain"/>)"))
        << ::testing::PrintToString(Messages());
    // The collection's count is itself a param in the dictionary. The pointer stays null when no
    // such object is found, and the test then stops at the assertion.
    IParam* count = nullptr;
    if (Runtime::IDynamicObject* object = Model().GetObjects()->GetObject("c.count"))
        count = GetInterfaceOf<IParam>(*object);
    ASSERT_NE(count, nullptr);
    // Kept to show at the end that item 0's viewer was left on the same object and not merely on
    // some gain.
    const IConstParam* item0 = elements.checking[1]->held;
    ASSERT_NE(elements.checking[0]->held, Model().GetNotFoundParam());

    count->SetValue(1.0f); // item 1 goes: its gain leaves the dictionary, then dies
    EXPECT_EQ(elements.checking[0]->held, Model().GetNotFoundParam());
    EXPECT_EQ(elements.checking[1]->held, item0);
}

} // namespace
