// Tests of the skin model beyond its Add operations: derived params, persistence relays, exposed
// objects, removal, closing and clearing, the enabled flag, the id and the placeholders.
#include "Orvik/SkinEngine/SkinModel.h"

#include "Orvik/CoreUtilities/MemMessageLog.h"
#include "Orvik/DataModel/EventCounter.h"
#include "Orvik/SkinEngine/Model/ModelTestDoubles.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

namespace {

using namespace Orvik;
using namespace Orvik::SkinEngine;
using DataModel::Objects::CCaptureParam;
using OrvikTest::CEventCounter;
using OrvikTest::CModelJournal;

// Writable derived params are expected to span the whole float range, from -kFloatMax to
// kFloatMax.
constexpr float kFloatMax = std::numeric_limits<float>::max();

// A param of range 20 to 20000 with default 1000, as a frequency knob has.
class CFrequencyParam : public CCaptureParam {
public:
    // `name` may be null, which stands for a param without a name.
    explicit CFrequencyParam(const char* name) {
        GetWritableInfo().SetMin(20.0f);
        GetWritableInfo().SetMax(20000.0f);
        GetWritableInfo().SetDefault(1000.0f);
        GetWritableInfo().SetName(name);
    }
};

// `min` and `max` are the range of the derived param itself, not that of its source.
struct SDerivedExpectation {
    const char* id;
    float value;
    float min;
    float max;
    const char* name;
};

// The trace adds the id to every failure message. ASSERT_NE leaves only this helper, so the
// caller's loop goes on to the next expectation.
void ExpectDerived(CSkinModel& model, const SDerivedExpectation& expected) {
    SCOPED_TRACE(expected.id);
    IConstParam* derived = model.GetObjects()->FindReadOnlyParam(expected.id);
    ASSERT_NE(derived, nullptr);
    EXPECT_EQ(derived->GetValue(), expected.value);
    EXPECT_EQ(derived->GetInfo().GetMin(), expected.min);
    EXPECT_EQ(derived->GetInfo().GetMax(), expected.max);
    EXPECT_STREQ(derived->GetInfo().GetName(), expected.name);
}

TEST(SkinModelTest, ReadOnlyDerivedParamsReadTheSourceFieldsWithinTheirOwnRange) {
    CFrequencyParam named("Freq");
    CFrequencyParam unnamed(nullptr);
    CSkinModel model(nullptr, nullptr, nullptr);
    // The last argument, 0, leaves ownership with the test, as it must for params on the stack;
    // heap objects below are passed with 1. Both params are declared before the model and so
    // outlive it.
    ASSERT_TRUE(model.AddConstParam("f", &named, kExposeAll, 0));
    ASSERT_TRUE(model.AddConstParam("u", &unnamed, kExposeMin, 0));
    // Min and max have a range of just their own value, while the default may lie anywhere in the
    // source's 20 to 20000. A null source name counts as empty, which leaves the space in front: "
    // Min".
    const SDerivedExpectation expectations[] = {
        {"f.min", 20.0f, 20.0f, 20.0f, "Freq Min"},
        {"f.max", 20000.0f, 20000.0f, 20000.0f, "Freq Max"},
        {"f.default", 1000.0f, 20.0f, 20000.0f, "Freq Default"},
        {"u.min", 20.0f, 20.0f, 20.0f, " Min"},
    };
    for (const SDerivedExpectation& expected : expectations)
        ExpectDerived(model, expected);
    // A param added as const yields derived params that only the read-only lookup finds. The info
    // is not a copy: it is the source's own object, at the same address.
    EXPECT_EQ(model.GetObjects()->FindParam("f.min"), nullptr);
    EXPECT_EQ(model.GetObjects()->FindParamInfo("f.info"), &named.GetInfo());
}

TEST(SkinModelTest, DerivedParamsFollowTheSourceValueButKeepTheirOwnDescription) {
    CFrequencyParam source("Freq");
    CSkinModel model(nullptr, nullptr, nullptr);
    ASSERT_TRUE(model.AddConstParam("f", &source, kExposeMin, 0));
    IConstParam* min = model.GetObjects()->FindReadOnlyParam("f.min");
    ASSERT_NE(min, nullptr);
    CEventCounter changes(min->GetValueChangedEvent());

    // The value is read from the source each time, so it becomes 30, but range and name were fixed
    // when the param was added. Renaming leaves the minimum alone and still raises the event,
    // since any change of the source's description does.
    source.GetWritableInfo().SetMin(30.0f);
    source.GetWritableInfo().SetName("Renamed");
    EXPECT_EQ(changes.count, 2); // one per change of the source's description
    EXPECT_EQ(min->GetValue(), 30.0f);
    EXPECT_EQ(min->GetInfo().GetMin(), 20.0f);
    EXPECT_STREQ(min->GetInfo().GetName(), "Freq Min");
}

TEST(SkinModelTest, WritableDerivedParamsOfAPlainParamChangeItsDescription) {
    CSkinModel model(nullptr, nullptr, nullptr);
    auto* param = new CCaptureParam();
    // Set before the param is added, because the derived maximum takes its own default, 1, from
    // the value it finds then.
    param->GetWritableInfo().SetMax(1.0f);
    ASSERT_TRUE(model.AddParam("gain", param, kExposeObject | kExposeDefault | kExposeMax, 1));
    IParam* max = model.GetObjects()->FindParam("gain.max");
    ASSERT_NE(max, nullptr);
    // The range does not follow the source. If it did, the maximum could not be raised past its
    // present value.
    EXPECT_EQ(max->GetInfo().GetMin(), -kFloatMax);
    EXPECT_EQ(max->GetInfo().GetMax(), kFloatMax);
    EXPECT_EQ(max->GetInfo().GetDefault(), 1.0f);
    {
        // The braces end the counter's life before Clear destroys the param whose event it
        // watches.
        CEventCounter changes(max->GetValueChangedEvent());
        // The new value goes into the source's description, and the change must come back as one
        // event, not one for the write and another for the description.
        max->SetValue(2.0f);
        EXPECT_EQ(changes.count, 1);
    }
    EXPECT_EQ(param->GetInfo().GetMax(), 2.0f);
    EXPECT_EQ(max->GetValue(), 2.0f);
    EXPECT_EQ(max->GetInfo().GetMax(), kFloatMax);

    IParam* defaultParam = model.GetObjects()->FindParam("gain.default");
    ASSERT_NE(defaultParam, nullptr);
    EXPECT_EQ(defaultParam->GetInfo().GetMin(), -kFloatMax);
    // 1.5 is above the first maximum of 1 and fits only because the maximum is now 2.
    defaultParam->SetValue(1.5f);
    EXPECT_EQ(param->GetInfo().GetDefault(), 1.5f);
    // Clearing destroys the derived params before the param they follow (ASan checks the order).
    model.Clear();
    // The model owned the source, so `param`, `max` and `defaultParam` all dangle after Clear.
    // Only a lookup by id is allowed here.
    EXPECT_EQ(model.GetObjects()->GetObject("gain.max"), nullptr);
}

// The fixture for persistence: a param, an action and two collections registered in a model.
class SkinModelPersistenceTest : public testing::Test {
protected:
    // The body runs after all members are constructed, so the model and the counters exist by
    // then. Everything is registered with 0 because the fixture owns the objects.
    SkinModelPersistenceTest() {
        m_model.AddParam("gain", &m_param, kExposeObject | kExposeInfo, 0);
        m_model.AddAction("act", &m_action, 0);
        m_model.AddConstCollection("constList", &m_constCollection, 0);
        m_model.AddCollection("list", &m_collection, 0);
    }

    // The order of the members matters, as they are destroyed in reverse. The journal outlives the
    // collections that refer to it, the registered objects outlive the model, and the model
    // outlives the counters on its events.
    CModelJournal m_journal;
    CCaptureParam m_param;
    DataModel::Objects::CAction m_action{nullptr, false};
    OrvikTest::CModelTestCollection m_constCollection{m_journal, "constList"};
    OrvikTest::CModelTestCollection m_collection{m_journal, "list"};
    CSkinModel m_model{nullptr, nullptr, nullptr};
    CEventCounter m_persistent{m_model.GetPersistentChangedEvent()};
    CEventCounter m_notifying{m_model.GetNotifyingPersistentChangedEvent()};
};

TEST_F(SkinModelPersistenceTest, RelaysChangesOfPersistentObjectsByNotifyFlag) {
    // Widens the range so that the value set below lies inside it.
    m_param.GetWritableInfo().SetMax(10.0f);
    EXPECT_FALSE(m_model.MakePersistent("missing", true));
    EXPECT_TRUE(m_model.MakePersistent("gain", false));
    // A second call for the same id is refused and does not change the notify flag: the next
    // change still leaves the notifying count at 0.
    EXPECT_FALSE(m_model.MakePersistent("gain", true));
    m_param.SetValue(1.0f);
    EXPECT_EQ(m_persistent.count, 1);
    EXPECT_EQ(m_notifying.count, 0);

    EXPECT_TRUE(m_model.MakePersistent("list", true));
    // With the flag true a change raises both events, so the totals become 2 and 1.
    m_collection.SetCount(3);
    EXPECT_EQ(m_persistent.count, 2);
    EXPECT_EQ(m_notifying.count, 1);

    // Actions and read-only collections have no change event to relay.
    EXPECT_TRUE(m_model.MakePersistent("act", true));
    EXPECT_TRUE(m_model.MakePersistent("constList", true));
    m_constCollection.SetCount(2);
    m_action.SetEnabled(false);
    EXPECT_EQ(m_persistent.count, 2);
    // Objects without a change event still belong to the persistent dictionary; there is just
    // nothing to relay for them.
    EXPECT_NE(m_model.GetPersistentObjects()->GetObject("act"), nullptr);
}

TEST_F(SkinModelPersistenceTest, RemoveObjectStopsRelayingAndKeepsDerivedObjects) {
    m_param.GetWritableInfo().SetMax(10.0f);
    ASSERT_TRUE(m_model.MakePersistent("gain", true));
    ASSERT_TRUE(m_model.Expose("gain"));

    // Takes the id out of all three dictionaries and ends the relay. An unknown id, as in the next
    // line, is ignored.
    m_model.RemoveObject("gain");
    m_model.RemoveObject("missing");
    m_param.SetValue(4.0f);
    EXPECT_EQ(m_persistent.count, 0);
    EXPECT_EQ(m_notifying.count, 0);
    EXPECT_EQ(m_model.GetObjects()->GetObject("gain"), nullptr);
    EXPECT_EQ(m_model.GetPersistentObjects()->GetObject("gain"), nullptr);
    EXPECT_EQ(m_model.GetExposedObjects()->GetObject("gain"), nullptr);
    // Only the exact id is removed. "gain.info" has an id of its own and still leads to the
    // description of the param, which must therefore stay alive.
    EXPECT_EQ(m_model.GetObjects()->FindParamInfo("gain.info"), &m_param.GetInfo());
}

TEST_F(SkinModelPersistenceTest, CloseStopsRelayingAndLeavesTheObjectsRegistered) {
    m_param.GetWritableInfo().SetMax(10.0f);
    ASSERT_TRUE(m_model.MakePersistent("gain", true));
    ASSERT_TRUE(m_model.MakePersistent("list", true));
    // Unlike RemoveObject, closing ends the relays but leaves the dictionaries filled, so both
    // lookups at the end still succeed.
    m_model.Close();
    m_param.SetValue(4.0f);
    m_collection.SetCount(1);
    EXPECT_EQ(m_persistent.count, 0);
    EXPECT_EQ(m_notifying.count, 0);
    EXPECT_NE(m_model.GetPersistentObjects()->GetObject("gain"), nullptr);
    EXPECT_NE(m_model.GetObjects()->GetObject("gain"), nullptr);
}

TEST_F(SkinModelPersistenceTest, ExposeTakesRegisteredIdsOnce) {
    EXPECT_FALSE(m_model.Expose("missing"));
    EXPECT_TRUE(m_model.Expose("gain"));
    EXPECT_FALSE(m_model.Expose("gain"));
    // The exposed dictionary refers to the same object as the main one, not to a copy.
    EXPECT_EQ(m_model.GetExposedObjects()->GetObject("gain"), m_model.GetObjects()->GetObject("gain"));
    // The const reference selects the const accessor, which has to return the same dictionary.
    const ISkinModel& constModel = m_model;
    EXPECT_EQ(constModel.GetExposedObjects(), m_model.GetExposedObjects());
}

TEST(SkinModelTest, RemovedOwnedObjectIsStillDestroyedByClear) {
    CModelJournal journal;
    CSkinModel model(nullptr, nullptr, nullptr);
    // The double writes "delete gain" to the journal when it is destroyed. Passing 1 hands it to
    // the model.
    model.AddParam("gain", new OrvikTest::TModelDouble<CCaptureParam, Core::IDestroy>(journal, "gain"), kExposeAll, 1);
    model.RemoveObject("gain");
    // Removal only unregisters. The param has to live on because "gain.max" still reads from it;
    // the model destroys it in Clear, and the single journal entry shows that this happens once.
    EXPECT_TRUE(journal.empty());
    EXPECT_NE(model.GetObjects()->GetObject("gain.max"), nullptr);
    model.Clear();
    EXPECT_EQ(journal, CModelJournal{"delete gain"});
}

TEST(SkinModelTest, TheLogSetLaterOnTheDictionaryIsTheModels) {
    CoreUtilities::CMemMessageLog log;
    CCaptureParam first;
    CCaptureParam second;
    CSkinModel model(nullptr, nullptr, nullptr);
    model.AddParam("gain", &first, kExposeObject, 0);
    // A log set on the main dictionary has to serve the model as well. The repeated id gives the
    // first message and the lookup of a param as a curve the second.
    EXPECT_EQ(model.GetObjects()->SetMessageLog(&log), nullptr);
    EXPECT_FALSE(model.AddParam("gain", &second, kExposeObject, 0));
    EXPECT_EQ(model.GetObjects()->FindCurve("gain"), nullptr);
    // An assertion rather than an expectation, since the next line reads the second message.
    ASSERT_EQ(log.GetMessages().size(), 2u);
    EXPECT_STREQ(log.GetMessages()[1].text.GetText(), "gain: Unknown curve identifier (wrong object type).");
    // The other two dictionaries report nothing.
    EXPECT_EQ(model.GetPersistentObjects()->FindParam("gain"), nullptr);
    EXPECT_EQ(log.GetMessages().size(), 2u);
}

TEST(SkinModelTest, EnabledChangesAreAnnouncedOnceAndCloseDisables) {
    CSkinModel model(nullptr, nullptr, nullptr);
    CEventCounter changes(model.GetEnabledChangedEvent());
    EXPECT_FALSE(model.IsEnabled());
    model.SetEnabled(true);
    // Setting the flag to the value it already has raises no event.
    model.SetEnabled(true);
    EXPECT_EQ(changes.count, 1);
    // The first Close disables and announces it, which makes two events; the second finds the
    // model disabled and adds none.
    model.Close();
    model.Close();
    EXPECT_FALSE(model.IsEnabled());
    EXPECT_EQ(changes.count, 2);
}

TEST(SkinModelTest, IdIsACopyAndNullIsEmpty) {
    CSkinModel model(nullptr, nullptr, nullptr);
    EXPECT_STREQ(model.GetId(), "");
    std::string id = "main";
    model.SetId(id.c_str());
    // Changing the caller's string shows that the model does not keep the pointer it was given.
    id = "changed";
    EXPECT_STREQ(model.GetId(), "main");
    model.SetId(nullptr);
    EXPECT_STREQ(model.GetId(), "");
}

TEST(SkinModelTest, PlaceholdersSayWhatWasNotFound) {
    CSkinModel model(nullptr, nullptr, nullptr);
    IParam* param = model.GetNotFoundParam();
    EXPECT_STREQ(param->GetInfo().GetName(), "?");
    EXPECT_STREQ(param->GetInfo().GetUnit(), "?");
    EXPECT_STREQ(param->GetInfo().GetComment(), "Parameter not found");
    EXPECT_EQ(param->GetInfo().GetMin(), 0.0f);
    EXPECT_EQ(param->GetInfo().GetMax(), 0.0f);
    EXPECT_EQ(param->GetInfo().GetType(), DataModel::Objects::kParamTypeFloat);
    // The range is 0 to 0, so the 5 is held at 0. Code that writes to a param that was not found
    // cannot alter what the next reader of the placeholder sees.
    param->SetValue(5.0f);
    EXPECT_EQ(param->GetValue(), 0.0f);

    const auto& curve = model.GetNotFoundCurve()->GetInfo();
    EXPECT_STREQ(curve.GetName(), "?");
    EXPECT_STREQ(curve.GetComment(), "Curve not found");
    const auto& surface = model.GetNotFoundSurface()->GetInfo();
    EXPECT_STREQ(surface.GetName(), "?");
    EXPECT_STREQ(surface.GetComment(), "Surface not found");
    // Two axes of the curve and three of the surface share the same expectations, so they are
    // checked in one loop.
    const DataModel::Objects::IConstParamInfo* axes[] = {&curve.GetXInfo(), &curve.GetYInfo(), &surface.GetXInfo(),
                                                         &surface.GetYInfo(), &surface.GetZInfo()};
    for (const auto* axis : axes) {
        EXPECT_STREQ(axis->GetName(), "?");
        EXPECT_STREQ(axis->GetUnit(), "?");
        EXPECT_STREQ(axis->GetComment(), "");
        EXPECT_EQ(axis->GetMax(), 0.0f);
    }

    IString* text = model.GetNotFoundString();
    EXPECT_STREQ(text->GetValue(), "?");
    EXPECT_STREQ(text->GetInfo().GetName(), "?");
    EXPECT_STREQ(text->GetInfo().GetComment(), "String not found");

    DataModel::Objects::IConstAction* action = model.GetNotFoundAction();
    EXPECT_STREQ(action->GetInfo().GetName(), "?");
    EXPECT_STREQ(action->GetInfo().GetComment(), "Action not found");
    action->Execute(); // no command: nothing happens
    // "?" is only the name the placeholders show; they are not registered in the dictionary.
    EXPECT_EQ(model.GetObjects()->GetObject("?"), nullptr);
}

} // namespace
