// Tests of the MIDI CC setting: its stored form, reading it back, change notifications, list
// copies, its registration, and readers on another thread that must see every setting whole.
#include "Orvik/Audio/Plugin/MIDICCSetting.h"

#include "Orvik/Audio/Plugin/PluginTestSupport.h"
#include "Orvik/DataModel/EventCounter.h"
#include "Orvik/Runtime/ObjectsFactory.h"
#include "Orvik/Serialization/XmlDataObject.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

using namespace Orvik::Audio::Plugin;
using Orvik::Serialization::CXmlDataObject;
using OrvikTest::CEventCounter;
using OrvikTest::SettingData;

namespace {

// Replaces the document by one whose root holds `values` (child elements).
void LoadValues(CXmlDataObject& document, const std::string& values) {
    // The wrapper supplies the single root element that an XML document needs, so callers can pass
    // a bare run of child elements or leave some out.
    const std::string text = "<setting>" + values + "</setting>";
    EXPECT_TRUE(document.LoadFromText(text.c_str(), static_cast<int>(text.size())));
}

} // namespace

TEST(MIDICCSetting, DefaultSettingIsStoredInItsKeyOrder) {
    const CMIDICCSetting setting;
    OrvikTest::CRecordingStream stream;
    EXPECT_TRUE(setting.Serialize(stream));
    // The vector is compared in order, so moving a key in Serialize fails here even if the values
    // stay right. The curve goes out as a quoted name, although the setting holds it as a code, 6
    // for Linear.
    const std::vector<std::string> expected = {"channel=0",        "version=1", "number=0", "enabled=false",
                                               "curve=\"Linear\"", "min=0",     "max=0"};
    EXPECT_EQ(stream.entries, expected);
}

TEST(MIDICCSetting, EveryCurveCodeIsStoredByNameAndReadBack) {
    // The index into this table is the curve code: 0 is Log3, 6 is Linear and 12 is Exp3. It needs
    // one name for each code below kMIDICCCurveCount, or the loop reads past its end.
    const char* names[] = {"Log3", "Log2",   "Log1", "Log0", "Square Root", "Log", "Linear",
                           "Exp",  "Square", "Exp0", "Exp1", "Exp2",        "Exp3"};
    for (int code = 0; code < kMIDICCCurveCount; ++code) {
        SCOPED_TRACE(code);
        CMIDICCSetting setting;
        // The other fields are moved off their defaults, so one that either direction leaves out
        // shows up in the comparison. The bounds -2.5 and 7.25 are exact in binary, which lets the
        // values survive the trip through text and compare equal.
        setting.SetData(SettingData(3, 64, true, -2.5f, 7.25f, code));
        CXmlDataObject document("setting");
        ASSERT_TRUE(setting.Serialize(document));
        char* stored = nullptr;
        // ReadString hands over an array that the caller must release with delete[]. The assertion
        // leaves the test before a null pointer could reach the comparison.
        ASSERT_TRUE(document.ReadString("curve", stored));
        EXPECT_STREQ(stored, names[code]);
        delete[] stored;
        CMIDICCSetting copy;
        EXPECT_TRUE(copy.DeSerialize(document));
        EXPECT_EQ(copy.GetData(), setting.GetData());
    }
}

TEST(MIDICCSetting, CurveOutsideTheTableIsNotStoredAndFailsTheWrite) {
    // The valid codes run from 0 to 12, so -1 and 13 are the nearest ones outside on either side.
    for (int code : {-1, 13, 1000}) {
        SCOPED_TRACE(code);
        CMIDICCSetting setting;
        setting.SetCurve(code);
        OrvikTest::CRecordingStream stream;
        // SetCurve took the code without complaint; it is the write that reports it. The failure
        // does not stop the write: min and max, which come after the curve, are still stored.
        EXPECT_FALSE(setting.Serialize(stream));
        const std::vector<std::string> expected = {"channel=0",     "version=1", "number=0",
                                                   "enabled=false", "min=0",     "max=0"};
        EXPECT_EQ(stream.entries, expected);
    }
}

TEST(MIDICCSetting, ReadsStoredDocuments) {
    struct SCase {
        const char* label;
        std::string values;
        // The state before is chosen to make the effect visible. Starting from curve 7, for
        // example, tells a reset to 6 apart from a curve that was left alone.
        SMIDICCSettingData before;
        SMIDICCSettingData after;
        bool result;
    };
    // The part most cases share. It leaves out channel, version and curve, which the cases add or
    // omit themselves.
    const std::string rest = "<number>7</number><enabled>1</enabled><min>-1</min><max>2.5</max>";
    // SettingData takes channel, controller, enabled, min, max and curve code. A missing or
    // unknown curve name turns into 6 and fails the read, and names are matched by case, so
    // "linear" is unknown. Other missing values keep what the setting held and also fail it. A
    // missing version fails the read too, yet Square Root still arrives as 4. Numbers that are
    // present but unreadable keep the old value without failing, so the last case returns true
    // with only the curve changed, from 0 to 12.
    const SCase cases[] = {
        {"complete", "<channel>2</channel><version>1</version>" + rest + "<curve>Exp</curve>",
         SettingData(0, 0, false, 0, 0, 3), SettingData(2, 7, true, -1.0f, 2.5f, 7), true},
        {"lower-case curve", "<channel>2</channel><version>1</version>" + rest + "<curve>linear</curve>",
         SettingData(0, 0, false, 0, 0, 7), SettingData(2, 7, true, -1.0f, 2.5f, 6), false},
        {"unknown curve", "<channel>2</channel><version>1</version>" + rest + "<curve>Cubic</curve>",
         SettingData(0, 0, false, 0, 0, 0), SettingData(2, 7, true, -1.0f, 2.5f, 6), false},
        {"no curve resets Exp to Linear", "<channel>2</channel><version>1</version>" + rest,
         SettingData(0, 0, false, 0, 0, 7), SettingData(2, 7, true, -1.0f, 2.5f, 6), false},
        {"no version", "<channel>2</channel>" + rest + "<curve>Square Root</curve>", SettingData(0, 0, false, 0, 0, 6),
         SettingData(2, 7, true, -1.0f, 2.5f, 4), false},
        {"missing values keep theirs", "<version>1</version><curve>Log</curve>", SettingData(5, 9, true, 1, 3, 0),
         SettingData(5, 9, true, 1, 3, 5), false},
        {"unreadable numbers keep theirs",
         "<channel>x</channel><version>1</version><number>?</number><enabled>maybe</enabled><min>-</min>"
         "<max>big</max><curve>Exp3</curve>",
         SettingData(5, 9, true, 1, 3, 0), SettingData(5, 9, true, 1, 3, 12), true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.label);
        CMIDICCSetting setting;
        setting.SetData(c.before);
        CXmlDataObject document("setting");
        LoadValues(document, c.values);
        // Result and state are checked separately, because a read that returns false has still
        // taken over the values it could use.
        EXPECT_EQ(setting.DeSerialize(document), c.result);
        EXPECT_EQ(setting.GetData(), c.after);
    }
}

TEST(MIDICCSetting, ReadingItsOwnStateNotifiesNothing) {
    CMIDICCSetting setting;
    setting.SetData(SettingData(4, 100, true, 0.5f, 0.75f, 9));
    CXmlDataObject document("setting");
    ASSERT_TRUE(setting.Serialize(document));
    // The counters are attached after SetData, whose own notification would otherwise be counted.
    CEventCounter changed(setting.GetChangedEvent());
    CEventCounter enabledChanged(setting.GetEnabledChangedEvent());
    // Curve 9 was stored as Exp0 and must come back as 9 with no notification on the way. A read
    // that first published the fallback Linear would be caught here.
    EXPECT_TRUE(setting.DeSerialize(document));
    EXPECT_EQ(changed.count, 0);
    EXPECT_EQ(enabledChanged.count, 0);
}

TEST(MIDICCSetting, ReadingAChangedSwitchNotifiesEnableChangedThenChangedOnce) {
    CMIDICCSetting setting;
    CXmlDataObject document("setting");
    ASSERT_TRUE(setting.Serialize(document));
    // Alters just the switch in the stored document. The other values still equal the setting's,
    // so both notifications must come from this one difference.
    ASSERT_TRUE(document.WriteBool("enabled", true));
    // Both listeners append to one list, since two separate counters could not show which event
    // came first.
    std::vector<std::string> order;
    CEventCounter changed(setting.GetChangedEvent(), [&] { order.push_back("changed"); });
    CEventCounter enabledChanged(setting.GetEnabledChangedEvent(), [&] {
        order.push_back("enabled");
        EXPECT_TRUE(setting.IsEnabled()); // stored before anyone hears of it
    });
    EXPECT_TRUE(setting.DeSerialize(document));
    EXPECT_EQ(order, (std::vector<std::string>{"enabled", "changed"}));
}

TEST(MIDICCSetting, ReadingSeveralChangedValuesNotifiesChangedOnce) {
    CMIDICCSetting setting;
    CEventCounter changed(setting.GetChangedEvent());
    CEventCounter enabledChanged(setting.GetEnabledChangedEvent());
    CXmlDataObject document("setting");
    // Channel, number, min and max differ from the defaults, and the curve does not. Version and
    // enabled are missing, so the read reports failure and its result is left unchecked here; the
    // switch keeps its value and its event stays silent.
    LoadValues(document, "<channel>3</channel><number>4</number><min>1</min><max>2</max><curve>Linear</curve>");
    setting.DeSerialize(document);
    EXPECT_EQ(changed.count, 1);
    EXPECT_EQ(enabledChanged.count, 0);
}

TEST(MIDICCSetting, SettersStoreAndNotifyOnlyOnChange) {
    struct SCase {
        const char* label;
        // Taking a double lets one function type serve the int and float setters, and lambdas
        // without captures convert to it.
        void (*set)(CMIDICCSetting&, double);
        double same;  // the stored value
        double other; // a change
    };
    // The first number is the field's default, which is 6 for the curve and 0 for the rest. NaN
    // stands in both columns because it compares unequal even to itself: a setter that merely
    // tested for a difference would store it and notify on every call.
    const SCase cases[] = {
        {"channel", [](CMIDICCSetting& s, double v) { s.SetChannel(static_cast<int>(v)); }, 0, 5},
        {"controller", [](CMIDICCSetting& s, double v) { s.SetController(static_cast<int>(v)); }, 0, 64},
        {"curve", [](CMIDICCSetting& s, double v) { s.SetCurve(static_cast<int>(v)); }, 6, 7},
        {"min", [](CMIDICCSetting& s, double v) { s.SetMin(static_cast<float>(v)); }, 0, -3},
        {"max", [](CMIDICCSetting& s, double v) { s.SetMax(static_cast<float>(v)); }, 0, 3},
        {"min NaN", [](CMIDICCSetting& s, double v) { s.SetMin(static_cast<float>(v)); }, NAN, NAN},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.label);
        CMIDICCSetting setting;
        const SMIDICCSettingData before = setting.GetData();
        CEventCounter changed(setting.GetChangedEvent());
        CEventCounter enabledChanged(setting.GetEnabledChangedEvent());
        c.set(setting, c.same);
        EXPECT_EQ(changed.count, 0);
        // Also catches a stored NaN, which would make the data differ from the earlier copy.
        EXPECT_EQ(setting.GetData(), before);
        c.set(setting, c.other);
        EXPECT_EQ(changed.count, std::isnan(c.other) ? 0 : 1);
        EXPECT_EQ(enabledChanged.count, 0);
    }
    // The loop counts notifications without reading the new values back, so these lines check that
    // min, max and curve are really stored.
    CMIDICCSetting setting;
    setting.SetMin(1.5f);
    EXPECT_EQ(setting.GetMin(), 1.5f);
    setting.SetMax(2.5f);
    EXPECT_EQ(setting.GetMax(), 2.5f);
    setting.SetCurve(11);
    EXPECT_EQ(setting.GetCurve(), 11);
}

TEST(MIDICCSetting, SwitchingOnNotifiesEnableChangedThenChanged) {
    CMIDICCSetting setting;
    std::vector<std::string> order;
    CEventCounter changed(setting.GetChangedEvent(), [&] { order.push_back("changed"); });
    CEventCounter enabledChanged(setting.GetEnabledChangedEvent(), [&] { order.push_back("enabled"); });
    // A new setting is switched off, so this is no change and neither event may fire.
    setting.SetEnabled(false);
    EXPECT_TRUE(order.empty());
    setting.SetEnabled(true);
    EXPECT_TRUE(setting.IsEnabled());
    // One switch raises both events, in the same order as when the change comes from a document.
    EXPECT_EQ(order, (std::vector<std::string>{"enabled", "changed"}));
}

TEST(MIDICCSetting, SetDataPublishesAllFieldsAndNotifiesOnce) {
    CMIDICCSetting setting;
    CEventCounter changed(setting.GetChangedEvent());
    CEventCounter enabledChanged(setting.GetEnabledChangedEvent());
    // All six fields differ from the defaults, so publishing them one at a time would raise the
    // changed count above 1.
    const SMIDICCSettingData data = SettingData(16, 127, true, -1, 1, 0);
    setting.SetData(data);
    EXPECT_EQ(setting.GetData(), data);
    EXPECT_EQ(changed.count, 1);
    EXPECT_EQ(enabledChanged.count, 1);
    setting.SetData(data);
    EXPECT_EQ(changed.count, 1);
    // A NaN bound is never stored, as with the setters.
    setting.SetData(SettingData(16, 127, true, NAN, 1, 0));
    // Apart from the NaN the data equals what is stored. With the old bound of -1 kept, nothing
    // has changed and the count stays at 1.
    EXPECT_EQ(setting.GetMin(), -1.0f);
    EXPECT_EQ(changed.count, 1);
}

TEST(MIDICCSetting, CopiesTakeTheDataButNotTheListeners) {
    CMIDICCSetting original;
    original.SetData(SettingData(2, 3, true, 4, 5, 8));
    // Attached before the copies are made, so a copy that took the listener along would raise this
    // count when its channel changes.
    CEventCounter listener(original.GetChangedEvent());
    CMIDICCSetting copy(original);
    // Through the interface type the copy constructor cannot match, so this exercises construction
    // from any IMIDICCSetting.
    const IMIDICCSetting& asInterface = original;
    CMIDICCSetting fromInterface(asInterface);
    EXPECT_EQ(copy.GetData(), original.GetData());
    EXPECT_EQ(fromInterface.GetData(), original.GetData());
    copy.SetChannel(9);
    fromInterface.SetChannel(9);
    EXPECT_EQ(listener.count, 0);

    // Assignment copies the data silently and keeps the target's listeners.
    CMIDICCSetting target;
    CEventCounter targetListener(target.GetChangedEvent());
    EXPECT_FALSE(target == original);
    target = original;
    EXPECT_TRUE(target == original);
    EXPECT_EQ(targetListener.count, 0);
    // A real change, from the assigned channel 2 to 12, shows that the listener attached before
    // the assignment is still connected.
    target.SetChannel(12);
    EXPECT_EQ(targetListener.count, 1);
}

TEST(MIDICCSetting, ListCopyWritesOnlyTheItemsBothListsHave) {
    struct SCase {
        int sourceCount;
        int destinationCount;
    };
    // With 3 into 5 the last two destination items must stay as they were; with 5 into 3 the last
    // two source items are dropped and the destination does not grow.
    for (const SCase c : {SCase{3, 5}, SCase{5, 3}}) {
        SCOPED_TRACE(std::to_string(c.sourceCount) + " into " + std::to_string(c.destinationCount));
        CMIDICCSettings source(c.sourceCount);
        // Channel, controller, min and curve depend on the index, so an item copied to the wrong
        // place is noticed. Item 2, for example, has channel 3, controller 12, min -2 and curve 2.
        for (int i = 0; i < c.sourceCount; ++i)
            source.GetAt(i)->SetData(SettingData(i + 1, 10 + i, true, -static_cast<float>(i), 1, i));
        CMIDICCSettings destination(c.destinationCount);
        CopyMIDICCSettingsList(source, destination);
        ASSERT_EQ(destination.GetCount(), c.destinationCount);
        for (int i = 0; i < c.destinationCount; ++i) {
            SCOPED_TRACE(i);
            // Past the end of the source, the expected data is that of an untouched default
            // setting.
            const SMIDICCSettingData expected = i < c.sourceCount ? source.GetAt(i)->GetData() : SMIDICCSettingData();
            EXPECT_EQ(destination.GetAt(i)->GetData(), expected);
        }
    }
}

TEST(MIDICCSetting, ResizedListsKeepTheirItemsData) {
    CMIDICCSettings list(2);
    list.GetAt(1)->SetData(SettingData(7, 8, true, 1, 2, 3));
    // Growing from 2 items to 40 may move the list to new storage, so item 1 has to bring its data
    // along, and the added items must start with defaults.
    list.GetItems().SetSize(40, false);
    EXPECT_EQ(list.GetAt(1)->GetData(), SettingData(7, 8, true, 1, 2, 3));
    EXPECT_EQ(list.GetAt(39)->GetData(), SMIDICCSettingData());
}

TEST(MIDICCSetting, IsCreatedOnlyForItsExactIdentifierPair) {
    void* created = Orvik::Runtime::CreateObject(CMIDICCSetting::ClassId, CMIDICCSetting::ClassId);
    ASSERT_NE(created, nullptr);
    // The factory returns an untyped pointer, so this cast relies on the identifier pair belonging
    // to exactly this class. The caller owns the object and deletes it below.
    auto* setting = static_cast<CMIDICCSetting*>(created);
    EXPECT_STREQ(setting->GetClassId(), "{F6541269-6409-4db8-B203-22D1BA7AD106}");
    EXPECT_EQ(setting->GetData(), SMIDICCSettingData());
    delete setting;

    const char* otherInterface = "{EC7456EE-AA8C-421c-B49E-3E5CA6519665}";
    // The same identifier in lower case. The lookup goes by exact text, so it finds nothing, even
    // when just the second half of the pair is spelled this way.
    const char* lowerCase = "{f6541269-6409-4db8-b203-22d1ba7ad106}";
    EXPECT_EQ(Orvik::Runtime::CreateObject(CMIDICCSetting::ClassId, otherInterface), nullptr);
    EXPECT_EQ(Orvik::Runtime::CreateObject(otherInterface, CMIDICCSetting::ClassId), nullptr);
    EXPECT_EQ(Orvik::Runtime::CreateObject(lowerCase, lowerCase), nullptr);
    EXPECT_EQ(Orvik::Runtime::CreateObject(CMIDICCSetting::ClassId, lowerCase), nullptr);
}

// The streaming thread reads a setting while a user-interface thread rewrites it through a list
// copy and through reading a stored document: every read must be one of the two states whole.
TEST(MIDICCSetting, ReaderOnAnotherThreadSeesEverySettingWhole) {
    // The two states differ in every field, so a read that mixes them equals neither and is
    // counted as torn.
    const SMIDICCSettingData first = SettingData(1, 10, false, -1, 1, 0);
    const SMIDICCSettingData second = SettingData(16, 127, true, 5, 50, 12);
    CMIDICCSettings firstList(1);
    firstList.GetAt(0)->SetData(first);
    CMIDICCSettings secondList(1);
    secondList.GetAt(0)->SetData(second);
    CXmlDataObject firstDocument("setting");
    // Written once before the thread starts. The document is complete, so each later read of it
    // leads back to exactly the first state.
    ASSERT_TRUE(firstList.GetItems().data[0].Serialize(firstDocument));

    CMIDICCSettings shared(1);
    // Has to happen before the reader starts, as a default setting matches neither state.
    shared.GetAt(0)->SetData(first);
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::atomic<long> reads{0};
    constexpr long kWantedReads = 200000;
    constexpr int kMaximumRounds = 1000000;
    std::thread reader([&] {
        // The reference stays valid for the whole run because the list is not resized while the
        // reader uses it; the list copy writes into the existing item.
        const IMIDICCSetting& setting = *shared.GetAt(0);
        while (!done.load()) {
            // Takes all six fields in one call, since separate getters could straddle a rewrite.
            const SMIDICCSettingData seen = setting.GetData();
            if (!(seen == first) && !(seen == second))
                ++torn;
            ++reads;
        }
    });
    // Rewrite until the reader has looked often enough (bounded, should it never get to run).
    for (int round = 0; round < kMaximumRounds && reads.load() < kWantedReads; ++round) {
        // From the first state to the second by a list copy, and back by reading a document.
        CopyMIDICCSettingsList(secondList, shared);
        // The read must publish its result in one step. If the values became visible one by one,
        // the reader could see channel 1 beside controller 127.
        shared.GetItems().data[0].DeSerialize(firstDocument);
    }
    // Ends the reader's loop and must precede the join, which would otherwise wait forever.
    done.store(true);
    reader.join();
    EXPECT_EQ(torn.load(), 0);
    // Without this check a reader that never got to run would pass with zero torn reads.
    EXPECT_GT(reads.load(), 0);
}
