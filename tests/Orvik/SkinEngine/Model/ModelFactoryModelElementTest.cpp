// The MODEL element of the model reader: refresh times and "alive" at its begin, the link phase at
// its end, and the deferred connect commands that the link phase runs.
#include "Orvik/DataModel/Objects/CaptureParamTimerProxy.h"
#include "Orvik/SkinEngine/Model/ModelFactoryTestSupport.h"
#include "Orvik/SkinEngine/ModelConnectCommands.h"

#include <memory>

using Orvik::Containers::CNamedAttributes;
using Orvik::SkinEngine::CSkinModelFactory;
using OrvikTest::CModelFactoryFixture;
using OrvikTest::MakeAttributes;

namespace {

using LinkStrings = std::vector<std::string>;

// A refresh period behind a dynamic object, as timer proxies answer it.
class CLinkTestRefreshTime : public Orvik::Core::IRefreshTime {
public:
    void SetRefreshTime(int milliseconds) override { period = milliseconds; }
    int GetRefreshTime() const override { return period; }
    // The start value of 50 doubles as the mark of an untouched timer: the refresh table below
    // expects 50 wherever the model's attributes give nothing usable.
    int period = 50;
};

// A command that records its run and its deletion.
class CLinkTestCommand : public Orvik::Core::TIReturnCommand<bool> {
public:
    // The trace is held by reference and written to again from the destructor, so it has to
    // outlive the command, including one that is still pending when its factory goes.
    CLinkTestCommand(LinkStrings& trace, std::string name, bool result)
        : m_trace(trace), m_name(std::move(name)), m_result(result) {}
    // Deletion gets its own entry, so a "delete" without a "run" before it shows a command that
    // was dropped without being executed.
    ~CLinkTestCommand() override { m_trace.push_back("delete " + m_name); }
    // The run is recorded before the result is returned, so a failing command leaves the same
    // trace as a successful one.
    bool Execute() override {
        m_trace.push_back("run " + m_name);
        return m_result;
    }

private:
    LinkStrings& m_trace;
    std::string m_name;
    bool m_result;
};

// The targets of the connect commands: each member records the object it was handed.
class CLinkTestTarget {
public:
    void TakeParam(Orvik::SkinEngine::IParam* param) { Record("param", param); }
    // Takes a reference and records its address, so that the reference and pointer forms leave
    // comparable entries in `objects`.
    void TakeConstParam(Orvik::SkinEngine::IConstParam& param) { Record("const param", &param); }
    void TakeConstParamPointer(Orvik::SkinEngine::IConstParam* param) { Record("const param pointer", param); }
    // The id is copied into the record at once, so nothing here depends on how long the caller's
    // text lives.
    void TakeCurve(const char* id, Orvik::SkinEngine::IConstCurve& curve) {
        Record(std::string("curve ") + id, &curve);
    }
    void TakeString(Orvik::SkinEngine::IString* text) { Record("string", text); }

    LinkStrings taken;
    // Runs parallel to `taken`: the pointer at index n belongs to the text at index n. Each is the
    // address of the interface that was handed over, so it has to be compared with a lookup of
    // that same interface.
    std::vector<const void*> objects;

private:
    void Record(const std::string& what, const void* object) {
        taken.push_back(what);
        objects.push_back(object);
    }
};

} // namespace

// Four traced commands, one of them failing, go through a single model end. The trace pins the
// order, the moment of deletion and the fact that a failure does not cut the phase short.
TEST(ModelFactoryLink, TheLinkPhaseRunsAndDeletesCommandsInOrderAndSwitchesTheModelOn) {
    CModelFactoryFixture fixture;
    LinkStrings trace;
    CSkinModelFactory& factory = fixture.factory;
    EXPECT_TRUE(factory.OnModel(CNamedAttributes()));
    // The raw pointer passes to the factory, which deletes the command; the "delete" entries in
    // the trace prove it.
    factory.AddConnectCommand(new CLinkTestCommand(trace, "first", true));
    factory.AddConnectCommand(new CLinkTestCommand(trace, "failing", false));
    factory.AddConnectCommand(new CLinkTestCommand(trace, "last", true));
    // Added last but expected first in the trace: pre-link commands run ahead of the connect
    // commands whatever the order in which they were added.
    factory.AddPreLinkCommand(new CLinkTestCommand(trace, "pre", true));
    // The begin of the element leaves the model off; it comes on at the end of the element.
    EXPECT_FALSE(fixture.model.IsEnabled());
    // The one command that returned false makes the whole result false, yet "last" still runs and
    // the model is still enabled.
    EXPECT_FALSE(factory.OnModelEnd());
    // Each command is deleted straight after its own run, before the next one starts, and not in a
    // sweep at the end.
    EXPECT_EQ(trace, (LinkStrings{"run pre", "delete pre", "run first", "delete first", "run failing", "delete failing",
                                  "run last", "delete last"}));
    EXPECT_TRUE(fixture.model.IsEnabled());
    EXPECT_EQ(fixture.Messages(), (LinkStrings{"I Pre-Linking objects (managing dynamic collections)...",
                                               "I Setting up collections count...", "I Linking objects...",
                                               "I Storing objects information...", "I Cleaning..."}));
    // Nothing is left to run a second time.
    trace.clear();
    // The result is true this time because the failing command is gone and its failure is not
    // remembered.
    EXPECT_TRUE(factory.OnModelEnd());
    EXPECT_TRUE(trace.empty());
}

TEST(ModelFactoryLink, PendingCommandsAreDeletedUnrunByResetAndByTheDestructor) {
    // Declared outside the block so that it is still alive when the fixture is destroyed and its
    // last command writes the "delete" entry.
    LinkStrings trace;
    {
        CModelFactoryFixture fixture;
        fixture.factory.AddConnectCommand(new CLinkTestCommand(trace, "reset", true));
        fixture.factory.Reset();
        // Checked while the fixture still exists, so the entry can only come from Reset and not
        // from the destructor.
        EXPECT_EQ(trace, LinkStrings{"delete reset"});
        // The factory still takes commands after a Reset. This one stays pending until the closing
        // brace destroys the fixture.
        fixture.factory.AddPreLinkCommand(new CLinkTestCommand(trace, "destroyed", true));
    }
    EXPECT_EQ(trace, (LinkStrings{"delete reset", "delete destroyed"}));
}

// Two bad links are mixed with two good ones. The bad ones fail the result and are reported, and
// the good ones still reach the target.
TEST(ModelFactoryLink, AnUnknownIdFailsTheReadButTheOtherLinksAreStillMade) {
    CModelFactoryFixture fixture;
    // The pattern makes every id count as referred to. Without it the elements below would succeed
    // but build nothing, and there would be no objects to link.
    fixture.model.GetExposure()->Expose("*");
    CSkinModelFactory& factory = fixture.factory;
    ASSERT_TRUE(factory.OnParam(MakeAttributes({{"id", "p"}})));
    ASSERT_TRUE(factory.OnString(MakeAttributes({{"id", "s"}})));
    CLinkTestTarget target;
    Orvik::SkinEngine::ISkinDynamicObjectsDictionary* objects = factory.GetObjectsDictionary();
    using Orvik::SkinEngine::IConstParam;
    using Orvik::SkinEngine::IParam;
    // The first command names an id that does not exist, and the third asks for a parameter under
    // the id of a string. Both stand before a good command, so stopping at the first failure would
    // show up as a missing entry in the target.
    factory.AddConnectCommand(new Orvik::SkinEngine::TConnectCommand<CLinkTestTarget, IParam>(
        objects, &target, &CLinkTestTarget::TakeParam, "unknown"));
    factory.AddConnectCommand(new Orvik::SkinEngine::TConnectCommand<CLinkTestTarget, IParam>(
        objects, &target, &CLinkTestTarget::TakeParam, "p"));
    factory.AddConnectCommand(new Orvik::SkinEngine::TConnectCommand<CLinkTestTarget, IParam>(
        objects, &target, &CLinkTestTarget::TakeParam, "s"));
    factory.AddConnectCommand(new Orvik::SkinEngine::TConnectByRefCommand<CLinkTestTarget, IConstParam>(
        objects, &target, &CLinkTestTarget::TakeConstParam, "p"));
    EXPECT_FALSE(factory.OnModelEnd());
    // The target has two entries for four commands: its member is not called at all when the
    // lookup fails, so it is not handed a null object.
    EXPECT_EQ(target.taken, (LinkStrings{"param", "const param"}));
    // The two failures have different texts: one for an id that nothing has, one for an id that
    // exists with another kind of object.
    EXPECT_EQ(fixture.Problems(), (LinkStrings{"E unknown: Unknown identifier (object does not exist).",
                                               "E s: Unknown parameter identifier (wrong object type)."}));
    EXPECT_TRUE(fixture.model.IsEnabled());
}

TEST(ModelFactoryLink, ConnectCommandsOwnTheirIdAndLookUpTheirKind) {
    CModelFactoryFixture fixture;
    fixture.model.GetExposure()->Expose("*");
    CSkinModelFactory& factory = fixture.factory;
    ASSERT_TRUE(factory.OnParam(MakeAttributes({{"id", "p"}})));
    ASSERT_TRUE(factory.OnCurve(MakeAttributes({{"id", "c"}})));
    ASSERT_TRUE(factory.OnString(MakeAttributes({{"id", "s"}})));
    Orvik::SkinEngine::ISkinDynamicObjectsDictionary* objects = factory.GetObjectsDictionary();
    CLinkTestTarget target;
    // A string of its own, so that the text can be changed after the first command has been built
    // from it.
    std::string id = "c";
    using Orvik::SkinEngine::IConstCurve;
    using Orvik::SkinEngine::IConstParam;
    using Orvik::SkinEngine::IString;
    // The commands are kept here instead of being given to the factory, so that each result can be
    // checked by itself. The rows cover a curve with its id, a const parameter taken by pointer, a
    // string, an id of the wrong kind and a null id.
    std::unique_ptr<Orvik::Core::TIReturnCommand<bool>> commands[] = {
        std::make_unique<Orvik::SkinEngine::TConnectByRefWithIdCommand<CLinkTestTarget, IConstCurve>>(
            objects, &target, &CLinkTestTarget::TakeCurve, id.c_str()),
        std::make_unique<Orvik::SkinEngine::TConnectByRefCommand<CLinkTestTarget, IConstParam>>(
            objects, &target, &CLinkTestTarget::TakeConstParamPointer, "p"),
        std::make_unique<Orvik::SkinEngine::TConnectCommand<CLinkTestTarget, IString>>(
            objects, &target, &CLinkTestTarget::TakeString, "s"),
        std::make_unique<Orvik::SkinEngine::TConnectByRefWithIdCommand<CLinkTestTarget, IConstCurve>>(
            objects, &target, &CLinkTestTarget::TakeCurve, "p"),
        std::make_unique<Orvik::SkinEngine::TConnectCommand<CLinkTestTarget, IString>>(
            objects, &target, &CLinkTestTarget::TakeString, nullptr),
    };
    // Changes the buffer the first command was built from. A command that had kept the pointer
    // would no longer look up "c", and the first expected result would fail.
    id = "overwritten";
    const bool expected[] = {true, true, true, false, false};
    for (std::size_t index = 0; index < std::size(commands); ++index)
        EXPECT_EQ(commands[index]->Execute(), expected[index]) << index;
    EXPECT_EQ(target.taken, (LinkStrings{"curve c", "const param pointer", "string"}));
    // The lookups use the same interface the command asked for, because the address of another
    // interface of the same object could differ.
    EXPECT_EQ(target.objects[0], objects->FindReadOnlyCurve("c"));
    EXPECT_EQ(target.objects[1], objects->FindReadOnlyParam("p"));
    EXPECT_EQ(target.objects[2], objects->FindString("s"));
    // The null id is reported just like an empty one, with nothing between "E " and the colon.
    EXPECT_EQ(fixture.Problems(), (LinkStrings{"E p: Unknown read only curve identifier (wrong object type).",
                                               "E : Unknown identifier (object does not exist)."}));
}

TEST(ModelFactoryLink, PersistenceAndExposureComeLastAndOnlyWarn) {
    CModelFactoryFixture fixture;
    // Each id tests one way in: "a" and "c" through their own attributes, "b" through param_ids,
    // and "s" through an object_ids that stands next to a param_ids. The lists also hold a
    // repeated id and two that no element has.
    const std::string file = fixture.WriteModel(
        "<PARAM id=\"a\" persistent=\"true\"/><PARAM id=\"b\"/><STRING id=\"s\"/><CURVE id=\"c\" exposed=\"true\"/>"
        "<PERSISTENT_PARAMS param_ids=\"b\" object_ids=\"s\"/><EXPOSED_OBJECTS object_ids=\"a;a;nothere\"/>"
        "<EXPOSED_OBJECTS param_ids=\"s\"/><PERSISTENT_OBJECTS object_ids=\"missing;a\"/>");
    // True in spite of the four warnings checked below: ids that cannot be made persistent or
    // exposed do not fail the read.
    EXPECT_TRUE(fixture.factory.Parse(file.c_str()));
    for (const char* id : {"a", "b", "s", "c"})
        EXPECT_TRUE(fixture.Has(id)) << id;
    Orvik::SkinEngine::ISkinDynamicObjectsDictionary& persistent = *fixture.model.GetPersistentObjects();
    Orvik::SkinEngine::ISkinDynamicObjectsDictionary& exposed = *fixture.model.GetExposedObjects();
    EXPECT_NE(persistent.GetObject("a"), nullptr);
    EXPECT_NE(persistent.GetObject("b"), nullptr);
    EXPECT_EQ(persistent.GetObject("s"), nullptr); // param_ids wins
    EXPECT_NE(exposed.GetObject("a"), nullptr);
    EXPECT_NE(exposed.GetObject("c"), nullptr);
    EXPECT_EQ(exposed.GetObject("s"), nullptr); // built, not exposed
    // Both persistence warnings come first although EXPOSED_OBJECTS stands earlier in the file, so
    // persistence is settled before exposure. "a" is already persistent through its attribute, and
    // its second mention in "a;a" finds it already exposed.
    EXPECT_EQ(fixture.Problems(),
              (LinkStrings{"W missing: cannot make object persistent (already persistent or unknown object).",
                           "W a: cannot make object persistent (already persistent or unknown object).",
                           "W a: cannot expose object (already exposed or unknown object).",
                           "W nothere: cannot expose object (already exposed or unknown object)."}));
}

TEST(ModelFactoryLink, ModelRefreshTimesReachTheObjectsAlreadyInTheModel) {
    struct SRefreshCase {
        const char* modelAttributes;
        int a;
        int b;
        int c;
    };
    // In the first row "a" has its own time, while "b" with -1 and "c" without one fall back to
    // the general 40. "25ms" is read as 25. In the third row nothing is a number, so the 50 the
    // timers started with stays.
    const SRefreshCase cases[] = {
        {" refresh_time_ms=\"40\" a_refresh_time=\"100\" b_refresh_time=\"-1\"", 100, 40, 40},
        {" a_refresh_time=\"25ms\"", 25, 50, 50},
        {" refresh_time_ms=\"abc\" c_refresh_time=\"x\"", 50, 50, 50},
        {"", 50, 50, 50},
    };
    for (const SRefreshCase& item : cases) {
        CModelFactoryFixture fixture;
        CLinkTestRefreshTime times[3];
        const char* ids[] = {"a", "b", "c"};
        for (int index = 0; index < 3; ++index) {
            // The objects have to be in the model before the parse, because the times are handed
            // out when the element begins and the model's body is empty.
            auto* object = new Orvik::Runtime::CDynamicObject();
            object->AddRefreshTimeInterface(&times[index]);
            fixture.model.GetObjects()->AddObject(ids[index], object, 1);
        }
        EXPECT_TRUE(fixture.factory.Parse(fixture.WriteModel("", item.modelAttributes).c_str()));
        EXPECT_EQ(times[0].period, item.a) << item.modelAttributes;
        EXPECT_EQ(times[1].period, item.b) << item.modelAttributes;
        EXPECT_EQ(times[2].period, item.c) << item.modelAttributes;
    }
}

TEST(ModelFactoryLink, OutlandishRefreshTimesNeverGiveATimerBelowOneMillisecond) {
    // Zero, two negatives, a large number that still fits 32 bits, and two numbers beyond the
    // range of 64 bits.
    for (const char* value : {"0", "-1", "-5", "1000000000", "99999999999999999999", "-99999999999999999999"}) {
        CModelFactoryFixture fixture;
        Orvik::DataModel::Objects::CCaptureParam source;
        auto* proxy = new Orvik::DataModel::Objects::CCaptureParamTimerProxy(&source, &fixture.timers);
        ASSERT_TRUE(fixture.model.AddParamTimerProxy("proxy", proxy, Orvik::SkinEngine::kExposeObject, 1));
        // The same value is given as the general and as the proxy's own time, so neither can stand
        // in for the other with a sensible number.
        const std::string attributes =
            std::string(" refresh_time_ms=\"") + value + "\" proxy_refresh_time=\"" + value + "\" id=\"m\"";
        EXPECT_TRUE(fixture.factory.Parse(fixture.WriteModel("", attributes).c_str())) << value;
        // Guards the loop below, which would pass without checking anything if no timer had been
        // started.
        EXPECT_FALSE(fixture.timers.periods.empty()) << value;
        for (const auto& [command, period] : fixture.timers.periods)
            EXPECT_GE(period, 1) << value;
        // Nothing is expected of the tick itself; it runs the timer commands once with the periods
        // just set.
        fixture.timers.TickAll();
        EXPECT_STREQ(fixture.model.GetId(), "m");
        fixture.model.Clear(); // the proxy goes before its source
    }
}

TEST(ModelFactoryLink, AliveIsBuiltOnlyWhenReferredToAndWakesWithTheModel) {
    CModelFactoryFixture unreferred;
    EXPECT_TRUE(unreferred.factory.OnModel(CNamedAttributes()));
    EXPECT_FALSE(unreferred.Has("alive"));

    CModelFactoryFixture fixture;
    // Has to come before the begin of the element, since that is where "alive" is either built or
    // left out.
    fixture.model.GetExposure()->Expose("alive");
    EXPECT_TRUE(fixture.factory.OnModel(CNamedAttributes()));
    Orvik::SkinEngine::IConstParam* alive = fixture.ConstParam("alive");
    ASSERT_NE(alive, nullptr);
    EXPECT_EQ(fixture.Param("alive"), nullptr); // read-only
    EXPECT_TRUE(fixture.Has("alive.info"));
    EXPECT_TRUE(fixture.Has("alive.default"));
    EXPECT_EQ(alive->GetValue(), 0.0f);
    EXPECT_EQ(alive->GetInfo().GetType(), 0);
    EXPECT_STREQ(alive->GetInfo().GetName(), "alive");
    for (float value : {0.0f, 1.0f}) {
        // The converter allocates the text and the caller frees it with delete[]. Starting from
        // null keeps that delete harmless if nothing is written.
        char* text = nullptr;
        alive->GetInfo().GetValueToText().ValueToText(value, &text);
        EXPECT_STREQ(text, value == 0.0f ? "asleep" : "alive");
        delete[] text;
    }
    int changes = 0;
    struct SCount : Orvik::Core::ICommand {
        int* changes;
        explicit SCount(int* target) : changes(target) {}
        void Execute() override { ++*changes; }
    } counter(&changes);
    // Added after the begin of the element, so the count holds just the step from 0 to 1 made at
    // the end.
    alive->GetValueChangedEvent().AddListener(&counter);
    EXPECT_TRUE(fixture.factory.OnModelEnd());
    EXPECT_EQ(alive->GetValue(), 1.0f);
    EXPECT_EQ(changes, 1);
    // The listener is a local declared after the fixture and is destroyed first, so the event must
    // let go of it here.
    alive->GetValueChangedEvent().RemoveListener(&counter);

    // A sub-model never has one.
    CModelFactoryFixture item(true);
    // Even a pattern that matches every id in the parent does not bring the parameter into a
    // sub-model.
    item.parent.GetExposure()->Expose("*");
    EXPECT_TRUE(item.factory.OnModel(CNamedAttributes()));
    EXPECT_FALSE(item.Has("alive"));
}

TEST(ModelFactoryLink, ASubModelJoinsTheParentsDictionaryAndPersistsInBoth) {
    Orvik::DataModel::Objects::CCaptureParam taken; // outlives the parents that refer to it
    CModelFactoryFixture fixture(true);
    ASSERT_TRUE(fixture.parent.AddParam("taken", &taken, Orvik::SkinEngine::kExposeObject, 0));
    // "p" is built because it is persistent and exposed. "q" has neither attribute and is built
    // because the link names it.
    const std::string file = fixture.WriteModel("<PARAM id=\"p\" persistent=\"true\" exposed=\"true\"/>"
                                                "<PARAM id=\"q\"/><PARAM_LINK from=\"q\" to=\"p\"/>");
    EXPECT_TRUE(fixture.factory.Parse(file.c_str()));
    EXPECT_TRUE(fixture.Has("p"));
    EXPECT_TRUE(fixture.Has("q")); // referred to in the parent's exposure
    // The reference made by the link is noted in the parent's exposure and not in the sub-model's
    // own.
    EXPECT_TRUE(fixture.parent.GetExposure()->IsExposed("q"));
    EXPECT_FALSE(fixture.model.GetExposure()->IsExposed("q"));
    EXPECT_NE(fixture.parent.GetObjects()->GetObject("p"), nullptr);
    EXPECT_NE(fixture.parent.GetPersistentObjects()->GetObject("p"), nullptr);
    EXPECT_NE(fixture.model.GetPersistentObjects()->GetObject("p"), nullptr);
    EXPECT_NE(fixture.model.GetExposedObjects()->GetObject("p"), nullptr);
    // Persistence reaches the parent as well, but exposure stays with the sub-model.
    EXPECT_EQ(fixture.parent.GetExposedObjects()->GetObject("p"), nullptr);
    EXPECT_TRUE(fixture.Problems().empty()) << ::testing::PrintToString(fixture.Messages());

    // An id the parent already has is refused by its dictionary, and the read fails.
    CModelFactoryFixture clash(true);
    // The id is taken in the parent only; the sub-model's own dictionary is empty when the parse
    // starts.
    ASSERT_TRUE(clash.parent.AddParam("p", &taken, Orvik::SkinEngine::kExposeObject, 0));
    EXPECT_FALSE(clash.factory.Parse(clash.WriteModel("<PARAM id=\"p\" persistent=\"true\"/>").c_str()));
    EXPECT_EQ(clash.MessagesWith("already exists"),
              LinkStrings{"E 'p' : this object identifier already exists, use another identifier."});
}
