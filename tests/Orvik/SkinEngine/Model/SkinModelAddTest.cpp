// Tests of the skin model's typed Add operations: one table over operation, exposure flags and
// ownership, checking what gets registered, which derived objects exist, which list the object
// joins and who deletes it.
#include "Orvik/SkinEngine/SkinModel.h"

#include "Orvik/CoreUtilities/MemMessageLog.h"
#include "Orvik/SkinEngine/Model/ModelTestDoubles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

namespace {

using namespace Orvik;
using namespace Orvik::SkinEngine;
using DataModel::Objects::CCaptureCurve;
using DataModel::Objects::CCaptureParam;
using DataModel::Objects::CCaptureString;
using DataModel::Objects::CCaptureSurface;
using OrvikTest::CKeepsRefreshTime;
using OrvikTest::CModelJournal;
using OrvikTest::CRecordsDisconnect;
using OrvikTest::CRecordsProxyUpdate;
using OrvikTest::TModelDouble;

// The order counts: ExpectedInterfaces casts the kind to an int and uses it as the row index of
// its word table, so a kind inserted or moved here needs the same change there.
enum class EAddKind { kParam, kCurve, kSurface, kString };
// The list an added object should join. The table test sees the two lists differently: membership
// of the proxies through the size of GetProxies(), membership of the disconnectables through the
// "disconnect object" entry that Close leaves in the journal. Timer proxies are expected in
// neither.
enum class EAddList { kNone, kDisconnectables, kProxies };

// The result of one Add: the operation's result and the object as the test may delete it.
struct SAdded {
    bool result;
    // Dangles as soon as the model has deleted the object, which for an owned object with no flags
    // happens inside the Add call. The test therefore deletes through it only when ownership is
    // not 1.
    Core::IDestroy* object;
};
using AddFunction = std::function<SAdded(ISkinModel&, unsigned flags, int ownership, CModelJournal&)>;

// One row of the table: how to call the operation, and the facts from which the expected registry,
// lists and journal are worked out for whatever flags and ownership the test picks.
struct SAddOperation {
    // Used in the failure trace and also compared with "AddParam" in the table test to choose the
    // expected interfaces of the derived default, so renaming that row changes an expectation.
    const char* name;
    EAddKind kind;
    // True when the registered entry should answer the writable interface of its kind besides the
    // const one.
    bool writable;
    // True when the entry should also answer IRefreshTime.
    bool timer;
    EAddList list;
    // Allocates a new double on each call, so no run of the table test sees an object left over
    // from the run before.
    AddFunction add;
};

// One operation: Object is the double's working object, Passed the interface the operation takes.
template <class Object, class Passed, class... Mixins>
AddFunction AddWith(bool (ISkinModel::*operation)(const char*, Passed*, unsigned, int)) {
    // The member pointer is captured by value because the returned function is stored in the table
    // and runs long after AddWith has returned.
    return [operation](ISkinModel& model, unsigned flags, int ownership, CModelJournal& journal) {
        auto* object = new TModelDouble<Object, Passed, Mixins...>(journal, "object");
        // Converted to the base pointer before the call, since the operation may delete the object
        // and a deleted object's pointer must no longer be used for a conversion.
        Core::IDestroy* handle = object;
        const bool result = (model.*operation)("obj", object, flags, ownership);
        return SAdded{result, handle};
    };
}

// AddParam takes the plain param itself.
AddFunction AddPlainParam() {
    return [](ISkinModel& model, unsigned flags, int ownership, CModelJournal& journal) {
        // With no separate interface to pass, Core::IDestroy fills the place where the other rows
        // name the type their operation takes.
        auto* object = new TModelDouble<CCaptureParam, Core::IDestroy>(journal, "object");
        Core::IDestroy* handle = object;
        return SAdded{model.AddParam("obj", object, flags, ownership), handle};
    };
}

using Disc = CRecordsDisconnect;
using Upd = CRecordsProxyUpdate;
using Tick = CKeepsRefreshTime;
constexpr EAddList kNoList = EAddList::kNone;
constexpr EAddList kWrappers = EAddList::kDisconnectables;
constexpr EAddList kProxyList = EAddList::kProxies;

// Columns are name, kind, writable, timer, expected list and call. The recorders match the list:
// wrapper rows carry Disc so that Close can be observed, proxy rows carry Upd, and timer rows
// carry Upd and Tick. A new operation needs a row with all of these in agreement, as the
// expectations are computed from the columns and not from the call.
const SAddOperation kAddOperations[] = {
    {"AddParam", EAddKind::kParam, true, false, kNoList, AddPlainParam()},
    {"AddParamWrapper", EAddKind::kParam, true, false, kWrappers,
     AddWith<CCaptureParam, IParamWrapper, Disc>(&ISkinModel::AddParamWrapper)},
    {"AddParamProxy", EAddKind::kParam, true, false, kProxyList,
     AddWith<CCaptureParam, TIProxy<IConstParam, IParam>, Upd>(&ISkinModel::AddParamProxy)},
    {"AddParamTimerProxy", EAddKind::kParam, true, true, kNoList,
     AddWith<CCaptureParam, TITimerProxy<IConstParam, IParam>, Upd, Tick>(&ISkinModel::AddParamTimerProxy)},
    {"AddConstParam", EAddKind::kParam, false, false, kNoList,
     AddWith<CCaptureParam, IConstParam>(&ISkinModel::AddConstParam)},
    {"AddConstParamWrapper", EAddKind::kParam, false, false, kWrappers,
     AddWith<CCaptureParam, IConstParamWrapper, Disc>(&ISkinModel::AddConstParamWrapper)},
    {"AddConstParamProxy", EAddKind::kParam, false, false, kProxyList,
     AddWith<CCaptureParam, TIConstProxy<IConstParam>, Upd>(&ISkinModel::AddConstParamProxy)},
    {"AddConstParamTimerProxy", EAddKind::kParam, false, true, kNoList,
     AddWith<CCaptureParam, TIConstTimerProxy<IConstParam>, Upd, Tick>(&ISkinModel::AddConstParamTimerProxy)},
    {"AddCurve", EAddKind::kCurve, true, false, kNoList, AddWith<CCaptureCurve, ICurve>(&ISkinModel::AddCurve)},
    {"AddCurveProxy", EAddKind::kCurve, true, false, kProxyList,
     AddWith<CCaptureCurve, TIProxy<IConstCurve, ICurve>, Upd>(&ISkinModel::AddCurveProxy)},
    {"AddConstCurve", EAddKind::kCurve, false, false, kNoList,
     AddWith<CCaptureCurve, IConstCurve>(&ISkinModel::AddConstCurve)},
    {"AddConstCurveWrapper", EAddKind::kCurve, false, false, kWrappers,
     AddWith<CCaptureCurve, IConstCurveWrapper, Disc>(&ISkinModel::AddConstCurveWrapper)},
    {"AddConstCurveProxy", EAddKind::kCurve, false, false, kProxyList,
     AddWith<CCaptureCurve, TIConstProxy<IConstCurve>, Upd>(&ISkinModel::AddConstCurveProxy)},
    {"AddConstCurveTimerProxy", EAddKind::kCurve, false, true, kNoList,
     AddWith<CCaptureCurve, TIConstTimerProxy<IConstCurve>, Upd, Tick>(&ISkinModel::AddConstCurveTimerProxy)},
    {"AddString", EAddKind::kString, true, false, kNoList, AddWith<CCaptureString, IString>(&ISkinModel::AddString)},
    {"AddStringWrapper", EAddKind::kString, true, false, kWrappers,
     AddWith<CCaptureString, IStringWrapper, Disc>(&ISkinModel::AddStringWrapper)},
    {"AddStringProxy", EAddKind::kString, true, false, kProxyList,
     AddWith<CCaptureString, TIProxy<IConstString, IString>, Upd>(&ISkinModel::AddStringProxy)},
    {"AddConstString", EAddKind::kString, false, false, kNoList,
     AddWith<CCaptureString, IConstString>(&ISkinModel::AddConstString)},
    {"AddConstStringWrapper", EAddKind::kString, false, false, kWrappers,
     AddWith<CCaptureString, IConstStringWrapper, Disc>(&ISkinModel::AddConstStringWrapper)},
    {"AddConstStringProxy", EAddKind::kString, false, false, kProxyList,
     AddWith<CCaptureString, TIConstProxy<IConstString>, Upd>(&ISkinModel::AddConstStringProxy)},
    {"AddConstStringTimerProxy", EAddKind::kString, false, true, kNoList,
     AddWith<CCaptureString, TIConstTimerProxy<IConstString>, Upd, Tick>(&ISkinModel::AddConstStringTimerProxy)},
    {"AddSurfaceProxy", EAddKind::kSurface, true, false, kProxyList,
     AddWith<CCaptureSurface, TIProxy<IConstSurface, ISurface>, Upd>(&ISkinModel::AddSurfaceProxy)},
    {"AddConstSurface", EAddKind::kSurface, false, false, kNoList,
     AddWith<CCaptureSurface, IConstSurface>(&ISkinModel::AddConstSurface)},
    {"AddConstSurfaceWrapper", EAddKind::kSurface, false, false, kWrappers,
     AddWith<CCaptureSurface, IConstSurfaceWrapper, Disc>(&ISkinModel::AddConstSurfaceWrapper)},
    {"AddConstSurfaceProxy", EAddKind::kSurface, false, false, kProxyList,
     AddWith<CCaptureSurface, TIConstProxy<IConstSurface>, Upd>(&ISkinModel::AddConstSurfaceProxy)},
    {"AddConstSurfaceTimerProxy", EAddKind::kSurface, false, true, kNoList,
     AddWith<CCaptureSurface, TIConstTimerProxy<IConstSurface>, Upd, Tick>(&ISkinModel::AddConstSurfaceTimerProxy)},
};

// Which of the capture interfaces of every kind, the value-changed provider and IRefreshTime the
// entry answers, as a text such as "changed constParam param refresh".
std::string AnsweredInterfaces(Runtime::IDynamicObject& object) {
    std::string answered;
    // Appends the word when the entry returns a non-null interface, with a space before every word
    // but the first. The order of the calls below is therefore the order of words in the text, and
    // ExpectedInterfaces must build its text in the same order.
    auto note = [&](const char* interfaceId, const char* word) {
        if (object.GetInterface(interfaceId) != nullptr)
            answered += answered.empty() ? word : std::string(" ") + word;
    };
    note(Core::IValueChangedEventProvider::InterfaceId, "changed");
    // Every kind is asked for, not just the expected one, so an entry that answers an interface of
    // a foreign kind yields an extra word and fails the comparison.
    note(DataModel::kInterfaceId<IConstParam>, "constParam");
    note(DataModel::kInterfaceId<IParam>, "param");
    note(DataModel::kInterfaceId<IConstCurve>, "constCurve");
    note(DataModel::kInterfaceId<ICurve>, "curve");
    note(DataModel::kInterfaceId<IConstSurface>, "constSurface");
    note(DataModel::kInterfaceId<ISurface>, "surface");
    note(DataModel::kInterfaceId<IConstString>, "constString");
    note(DataModel::kInterfaceId<IString>, "string");
    note(DataModel::Objects::IConstParamInfo::InterfaceId, "info");
    note(DataModel::Objects::IConstAction::InterfaceId, "action");
    note(DataModel::IConstCollection::InterfaceId, "constCollection");
    note(DataModel::ICollection::InterfaceId, "collection");
    note(Core::IRefreshTime::InterfaceId, "refresh");
    return answered;
}

// Builds the text AnsweredInterfaces should return for the row. A read-only curve timer proxy, for
// example, gives "changed constCurve refresh", and a writable param without a timer gives "changed
// constParam param".
std::string ExpectedInterfaces(const SAddOperation& operation) {
    // One row per EAddKind in declaration order, with the const word first and the writable word
    // second.
    static const char* const kWords[][2] = {
        {"constParam", "param"}, {"constCurve", "curve"}, {"constSurface", "surface"}, {"constString", "string"}};
    const auto& words = kWords[static_cast<int>(operation.kind)];
    std::string expected = std::string("changed ") + words[0];
    if (operation.writable)
        expected += std::string(" ") + words[1];
    if (operation.timer)
        expected += " refresh";
    return expected;
}

// The ids registered besides "obj", in a sorted text.
std::string OtherIds(ISkinDynamicObjectsDictionary& objects) {
    // The iterator is handed over to the caller, so the unique_ptr deletes it on return.
    std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(objects.CreateIdsIterator());
    std::vector<std::string> found;
    for (ids->First(); !ids->IsDone(); ids->Next()) {
        // Wrapped in std::string to compare the characters; comparing the two char pointers would
        // compare addresses.
        if (std::string(ids->GetCurrent()) != "obj")
            found.emplace_back(ids->GetCurrent());
    }
    // Sorted so that the order in which the dictionary yields its ids has no influence;
    // ExpectedOtherIds sorts in the same way.
    std::sort(found.begin(), found.end());
    std::string text;
    for (const std::string& id : found)
        text += text.empty() ? id : " " + id;
    return text;
}

std::string ExpectedOtherIds(const SAddOperation& operation, unsigned flags) {
    std::vector<std::string> ids;
    if ((flags & kExposeInfo) != 0) {
        switch (operation.kind) {
        case EAddKind::kParam:
            ids = {"obj.info"};
            break;
        case EAddKind::kCurve:
            ids = {"obj.x_info", "obj.y_info"};
            break;
        case EAddKind::kSurface:
            ids = {"obj.x_info", "obj.y_info", "obj.z_info"};
            break;
        // A string has no description to register, so the info flag adds no id for it.
        case EAddKind::kString:
            break;
        }
    }
    // Default, max and min exist for params alone. For the other kinds the bits are expected to be
    // ignored, which the run with all flags checks.
    if (operation.kind == EAddKind::kParam) {
        if ((flags & kExposeDefault) != 0)
            ids.emplace_back("obj.default");
        if ((flags & kExposeMax) != 0)
            ids.emplace_back("obj.max");
        if ((flags & kExposeMin) != 0)
            ids.emplace_back("obj.min");
    }
    std::sort(ids.begin(), ids.end());
    std::string text;
    for (const std::string& id : ids)
        text += text.empty() ? id : " " + id;
    return text;
}

TEST(SkinModelAddTest, EachOperationRegistersDescribesDerivesListsAndOwnsByFlags) {
    // In turn: nothing, the object alone, the info alone without the object, info with default,
    // and all five flags. The sets without the object bit show that derived entries do not depend
    // on the object itself being registered.
    const unsigned flagSets[] = {0, 1, 2, 6, 31};
    for (const SAddOperation& operation : kAddOperations) {
        for (const unsigned flags : flagSets) {
            // With 1 the model takes over the object and must delete it; with 0 the object is
            // borrowed and the test deletes it at the end.
            for (const int ownership : {0, 1}) {
                SCOPED_TRACE(std::string(operation.name) + " flags " + std::to_string(flags) + " ownership " +
                             std::to_string(ownership));
                // Declared before the model, and so destroyed after it, because the doubles write
                // to the journal when they are deleted, even if a failed ASSERT leaves the test
                // early.
                CModelJournal journal;
                CoreUtilities::CMemMessageLog log;
                auto model = std::make_unique<CSkinModel>(nullptr, nullptr, &log);
                const SAdded added = operation.add(*model, flags, ownership, journal);
                EXPECT_TRUE(added.result);

                // With no flags the model has no use for the object, so an owned one is deleted
                // within the Add call. A borrowed one is left alone, and the call still reports
                // success.
                const bool deletedAtOnce = ownership == 1 && flags == 0;
                EXPECT_EQ(journal, deletedAtOnce ? CModelJournal{"delete object"} : CModelJournal{});
                Runtime::IDynamicObject* entry = model->GetObjects()->GetObject("obj");
                if ((flags & kExposeObject) != 0) {
                    ASSERT_NE(entry, nullptr);
                    EXPECT_EQ(AnsweredInterfaces(*entry), ExpectedInterfaces(operation));
                } else {
                    EXPECT_EQ(entry, nullptr);
                }
                EXPECT_EQ(OtherIds(*model->GetObjects()), ExpectedOtherIds(operation, flags));
                if ((flags & kExposeDefault) != 0 && operation.kind == EAddKind::kParam) {
                    Runtime::IDynamicObject* derived = model->GetObjects()->GetObject("obj.default");
                    ASSERT_NE(derived, nullptr);
                    // Only the plain AddParam gives a writable default. The other param
                    // operations, including writable ones such as AddParamWrapper, derive one that
                    // answers just the const interface.
                    const bool writableDerived = std::string(operation.name) == "AddParam";
                    EXPECT_EQ(AnsweredInterfaces(*derived),
                              writableDerived ? "changed constParam param" : "changed constParam");
                }
                // Joining a list depends on any flag being set, not on something having been
                // registered. AddStringProxy with the info flag alone registers no id, yet the
                // proxy is expected in the list.
                const bool listed = flags != 0;
                EXPECT_EQ(model->GetProxies().size(), listed && operation.list == EAddList::kProxies ? 1u : 0u);

                // Emptied before each step so that the next comparison sees that step's entries
                // alone; here it drops the "delete object" of an object deleted during Add.
                journal.clear();
                model->Close();
                const bool disconnected = listed && operation.list == EAddList::kDisconnectables;
                // Close disconnects but must not delete: a "delete object" entry here would fail
                // the comparison for owned objects too.
                EXPECT_EQ(journal, disconnected ? CModelJournal{"disconnect object"} : CModelJournal{});

                journal.clear();
                model->Clear();
                // An owned object with no flags is already gone, so Clear must not record a second
                // deletion of it.
                const bool ownedByModel = ownership == 1 && flags != 0;
                EXPECT_EQ(journal, ownedByModel ? CModelJournal{"delete object"} : CModelJournal{});
                // The model goes first so that a borrowed object outlives everything in the model
                // that may refer to it.
                model.reset();
                if (ownership != 1)
                    delete added.object;
                EXPECT_TRUE(log.GetMessages().empty());
            }
        }
    }
}

TEST(SkinModelAddTest, TimerProxyAnswersRefreshTimeWithItself) {
    // Outlives the model declared next, which deletes the owned proxy at the end of the test and
    // so still writes here.
    CModelJournal journal;
    CSkinModel model(nullptr, nullptr, nullptr);
    auto* proxy =
        new TModelDouble<CCaptureParam, TIConstTimerProxy<IConstParam>, CRecordsProxyUpdate, CKeepsRefreshTime>(
            journal, "proxy");
    ASSERT_TRUE(model.AddConstParamTimerProxy("timed", proxy, kExposeObject, 1));
    auto* refresh = static_cast<Core::IRefreshTime*>(
        model.GetObjects()->GetObject("timed")->GetInterface(Core::IRefreshTime::InterfaceId));
    ASSERT_NE(refresh, nullptr);
    // Setting the time through the registered entry and reading it back from the proxy shows that
    // the entry leads to the proxy's own refresh time and not to a separate one.
    refresh->SetRefreshTime(20);
    EXPECT_EQ(proxy->GetRefreshTime(), 20);
}

// A taken id: the second object is not registered, builds nothing, joins no list, and is still
// taken when owned.
TEST(SkinModelAddTest, DuplicateIdFailsLogsOnceAndStillTakesTheOwnedObject) {
    CModelJournal journal;
    // Borrowed, so it is declared before the model and outlives it.
    CCaptureParam first;
    CoreUtilities::CMemMessageLog log;
    CSkinModel model(nullptr, nullptr, &log);
    ASSERT_TRUE(model.AddParam("gain", &first, kExposeObject, 0));
    auto* second = new TModelDouble<CCaptureParam, IParamWrapper, CRecordsDisconnect>(journal, "second");

    // The default flag is set so that the check below can show that a refused object gets no
    // derived entry under the id of the first one.
    EXPECT_FALSE(model.AddParamWrapper("gain", second, kExposeObject | kExposeDefault, 1));
    // ASSERT rather than EXPECT, because front() on an empty list is undefined.
    ASSERT_EQ(log.GetMessages().size(), 1u);
    EXPECT_STREQ(log.GetMessages().front().text.GetText(),
                 "'gain' : this object identifier already exists, use another identifier.");
    EXPECT_EQ(model.GetObjects()->GetObject("gain.default"), nullptr);
    EXPECT_EQ(model.GetObjects()->FindReadOnlyParam("gain"), static_cast<IConstParam*>(&first));

    model.Close();
    EXPECT_TRUE(journal.empty()); // never listed, so never disconnected
    model.Clear();
    // The refused object is deleted by Clear and not during the failed call, so a caller that
    // passed ownership must not delete it after a false result.
    EXPECT_EQ(journal, CModelJournal{"delete second"});
}

// A derived id already taken fails the operation; the object itself stays registered and the
// other derived params are still built.
TEST(SkinModelAddTest, TakenDerivedIdFailsButKeepsTheRest) {
    // Borrowed sources outlive the model, whose derived params follow them until it is cleared.
    CCaptureParam squatter;
    CCaptureParam param;
    CoreUtilities::CMemMessageLog log;
    CSkinModel model(nullptr, nullptr, &log);
    ASSERT_TRUE(model.AddConstParam("x.default", &squatter, kExposeObject, 0));

    // The object is registered as "x", "x.default" is refused, and "x.max" is still built. A false
    // result therefore does not mean that the model is unchanged.
    EXPECT_FALSE(model.AddConstParam("x", &param, kExposeObject | kExposeDefault | kExposeMax, 0));
    ASSERT_EQ(log.GetMessages().size(), 1u);
    EXPECT_STREQ(log.GetMessages().front().text.GetText(),
                 "'x.default' : this object identifier already exists, use another identifier.");
    EXPECT_EQ(model.GetObjects()->FindReadOnlyParam("x.default"), static_cast<IConstParam*>(&squatter));
    EXPECT_EQ(model.GetObjects()->FindReadOnlyParam("x"), static_cast<IConstParam*>(&param));
    EXPECT_NE(model.GetObjects()->FindReadOnlyParam("x.max"), nullptr);
}

// A surface whose ".x_info" is taken gets neither ".y_info" nor ".z_info".
TEST(SkinModelAddTest, AxisDescriptionsStopAtTheFirstTakenId) {
    CCaptureParam squatter;
    CCaptureSurface surface;
    CSkinModel model(nullptr, nullptr, nullptr);
    // Here the middle axis is the taken one: "s.x_info" comes before it and is registered,
    // "s.z_info" comes after it and is skipped, and the surface itself stays registered.
    ASSERT_TRUE(model.AddConstParam("s.y_info", &squatter, kExposeObject, 0));
    EXPECT_FALSE(model.AddConstSurface("s", &surface, kExposeObject | kExposeInfo, 0));
    // Compared by address: the entry is the surface's own axis info and not a copy.
    EXPECT_EQ(model.GetObjects()->FindParamInfo("s.x_info"), &surface.GetInfo().GetXInfo());
    EXPECT_EQ(model.GetObjects()->GetObject("s.z_info"), nullptr);
    EXPECT_NE(model.GetObjects()->GetObject("s"), nullptr);
}

TEST(SkinModelAddTest, ActionsAndCollectionsRegisterTheirInterfacesAndCollectionsDisconnect) {
    CModelJournal journal;
    CoreUtilities::CMemMessageLog log;
    auto model = std::make_unique<CSkinModel>(nullptr, nullptr, &log);
    auto* action = new DataModel::Objects::CAction(nullptr, false);
    auto* constCollection = new OrvikTest::CModelTestCollection(journal, "constList");
    auto* collection = new OrvikTest::CModelTestCollection(journal, "list");
    auto* duplicate = new OrvikTest::CModelTestCollection(journal, "duplicate");
    // Lives on the stack and is declared after the model, so it would be destroyed first at the
    // end of the scope; the reset below ends the model before that.
    OrvikTest::CModelTestCollection borrowed(journal, "borrowed");

    EXPECT_TRUE(model->AddAction("act", action, 1));
    EXPECT_TRUE(model->AddConstCollection("constList", constCollection, 1));
    EXPECT_TRUE(model->AddCollection("list", collection, 1));
    EXPECT_FALSE(model->AddCollection("list", duplicate, 1));
    EXPECT_TRUE(model->AddCollection("borrowed", &borrowed, 0));

    auto answered = [&](const char* id) { return AnsweredInterfaces(*model->GetObjects()->GetObject(id)); };
    // Neither actions nor collections are expected to answer the value-changed provider, so
    // "changed" is absent from these texts.
    EXPECT_EQ(answered("act"), "action");
    EXPECT_EQ(answered("constList"), "constCollection");
    EXPECT_EQ(answered("list"), "constCollection collection");
    EXPECT_EQ(log.GetMessages().size(), 1u);

    // The refused duplicate is still the model's to destroy, so it is disconnected with the others:
    // its items may hold objects Clear destroys before it.
    model->Close();
    EXPECT_EQ(journal, (CModelJournal{"disconnect constList", "disconnect list", "disconnect duplicate",
                                      "disconnect borrowed"}));
    journal.clear();
    model.reset();
    // Destroying the model without calling Clear deletes the owned objects too, newest first. The
    // borrowed collection is absent because the model must not delete it, and the action because
    // it has no journal to write to.
    EXPECT_EQ(journal, (CModelJournal{"delete duplicate", "delete list", "delete constList"}));
}

TEST(SkinModelAddTest, CloseDisconnectsWrappersThenLinksFirstAddedFirstAndClearDeletesNewestFirst) {
    CModelJournal journal;
    auto model = std::make_unique<CSkinModel>(nullptr, nullptr, nullptr);
    OrvikTest::CModelTestLink borrowedLink(journal, "link1");
    // Added before the wrappers but disconnected after them, which shows that links are kept apart
    // from the disconnectables and are handled second.
    model->AddLink(new OrvikTest::CModelTestLink(journal, "link0"), 1);
    model->AddParamWrapper("w0", new TModelDouble<CCaptureParam, IParamWrapper, CRecordsDisconnect>(journal, "w0"),
                           kExposeObject, 1);
    model->AddLink(&borrowedLink, 0);
    auto* other = new TModelDouble<CCaptureParam, IConstParamWrapper, CRecordsDisconnect>(journal, "other");
    // Takes no id and no flags: the object joins the disconnectables and the owned objects without
    // being registered.
    model->AddDisconnectable(other, 1);
    EXPECT_EQ(model->GetLinks().size(), 2u);

    model->Close();
    EXPECT_EQ(journal, (CModelJournal{"disconnect w0", "disconnect other", "disconnect link0", "disconnect link1"}));
    EXPECT_TRUE(model->GetLinks().empty());
    journal.clear();
    // The first Close has emptied the lists, so a second one disconnects nothing again.
    model->Close();
    EXPECT_TRUE(journal.empty());

    model->Clear();
    // The reverse of the order in which ownership was passed: link0, w0, other. The borrowed link1
    // is missing.
    EXPECT_EQ(journal, (CModelJournal{"delete other", "delete w0", "delete link0"}));
    EXPECT_EQ(model->GetObjects()->GetObject("w0"), nullptr);
}

} // namespace
