// Tests of the skin model's objects dictionary: ownership of entries, the added and removed events,
// the iterators, and the typed lookups with their messages.
#include "Orvik/SkinEngine/SkinDynamicObjectsDictionary.h"

#include "Orvik/CoreUtilities/MemMessageLog.h"
#include "Orvik/DataModel/Objects/CaptureCurve.h"
#include "Orvik/DataModel/Objects/CaptureParam.h"
#include "Orvik/DataModel/Objects/CaptureString.h"
#include "Orvik/DataModel/Objects/CaptureSurface.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace Orvik;
using SkinEngine::CDynamicObjectsDictionary;
using SkinEngine::ISkinDynamicObjectsDictionary;

// A dynamic object that counts its deletions.
class CDictionaryProbeObject : public Runtime::CDynamicObject {
public:
    // The counter belongs to the test, so it can still be read after the object is gone.
    explicit CDictionaryProbeObject(int& deletions) : m_deletions(deletions) {}
    ~CDictionaryProbeObject() override { ++m_deletions; }

private:
    int& m_deletions;
};

// Records every entry an event hands over, with a check run inside the notification.
class CEntryRecorder : public Core::TIArgCommand<ISkinDynamicObjectsDictionary::Entry&> {
public:
    // Id and object are stored before the check runs, because a check may remove the entry. The
    // entry is not touched again after that.
    void Execute(ISkinDynamicObjectsDictionary::Entry& entry) override {
        ids.emplace_back(entry.id);
        objects.push_back(entry.object);
        // Runs while the dictionary is still notifying, so a test can look at the state that
        // listeners see.
        if (check)
            check(entry);
    }
    std::vector<std::string> ids;
    std::vector<Runtime::IDynamicObject*> objects;
    std::function<void(ISkinDynamicObjectsDictionary::Entry&)> check;
};

// Gives the texts in the order they were logged. It also expects each message to be an error of
// level 0, so every comparison made through it checks that too.
std::vector<std::string> DictionaryMessages(const CoreUtilities::CMemMessageLog& log) {
    std::vector<std::string> texts;
    for (const auto& message : log.GetMessages()) {
        EXPECT_EQ(message.type, Core::IMessageLog::kError);
        EXPECT_EQ(message.level, 0u);
        texts.emplace_back(message.text.GetText());
    }
    return texts;
}

TEST(DynamicObjectsDictionaryTest, DuplicateIdLogsDeletesTheOwnedOfferAndKeepsTheFirst) {
    CoreUtilities::CMemMessageLog log;
    CDynamicObjectsDictionary dictionary(&log);
    int firstDeletions = 0;
    int secondDeletions = 0;
    auto* first = new CDictionaryProbeObject(firstDeletions);
    CEntryRecorder added;
    dictionary.GetObjectAddedEvent().AddListener(&added);

    // The last argument hands over ownership: with 1 the dictionary deletes the object, with 0 it
    // only refers to it.
    EXPECT_TRUE(dictionary.AddObject("gain", first, 1));
    // Ownership passes even when the id is refused. The dictionary deletes the offered object at
    // once, so a caller must not use or delete it after a false result.
    EXPECT_FALSE(dictionary.AddObject("gain", new CDictionaryProbeObject(secondDeletions), 1));

    EXPECT_EQ(secondDeletions, 1);
    EXPECT_EQ(firstDeletions, 0);
    EXPECT_EQ(dictionary.GetObject("gain"), first);
    EXPECT_EQ(DictionaryMessages(log),
              std::vector<std::string>{"'gain' : this object identifier already exists, use another identifier."});
    // The refused offer is not announced; the only event is that of the first object.
    EXPECT_EQ(added.ids, std::vector<std::string>{"gain"});
    // The recorder was declared after the dictionary and is destroyed before it, so it is taken
    // off the event first.
    dictionary.GetObjectAddedEvent().RemoveListener(&added);
}

TEST(DynamicObjectsDictionaryTest, NullIdIsRefusedAndTheEmptyIdIsAKey) {
    CoreUtilities::CMemMessageLog log;
    CDynamicObjectsDictionary dictionary(&log);
    int deletions = 0;
    Runtime::CDynamicObject empty;

    // Refused like a duplicate, with the offered object deleted, but without a message.
    EXPECT_FALSE(dictionary.AddObject(nullptr, new CDictionaryProbeObject(deletions), 1));
    EXPECT_EQ(deletions, 1);
    // The null id was not stored as the empty one.
    EXPECT_EQ(dictionary.GetObject(""), nullptr);

    // The object lives on the stack, so it is added with ownership 0.
    EXPECT_TRUE(dictionary.AddObject("", &empty, 0));
    EXPECT_EQ(dictionary.GetObject(""), &empty);
    // Null finds nothing even while an entry with the empty id exists: the two are kept apart.
    EXPECT_EQ(dictionary.GetObject(nullptr), nullptr);
    EXPECT_TRUE(log.GetMessages().empty());
}

TEST(DynamicObjectsDictionaryTest, IdsDifferingInCaseAreTwoEntries) {
    CDynamicObjectsDictionary dictionary;
    Runtime::CDynamicObject lower;
    Runtime::CDynamicObject upper;
    EXPECT_TRUE(dictionary.AddObject("gain", &lower, 0));
    EXPECT_TRUE(dictionary.AddObject("Gain", &upper, 0));
    EXPECT_EQ(dictionary.GetObject("gain"), &lower);
    EXPECT_EQ(dictionary.GetObject("Gain"), &upper);
}

TEST(DynamicObjectsDictionaryTest, RemoveAnnouncesBeforeErasingWithTheIdAsPassed) {
    CoreUtilities::CMemMessageLog log;
    CDynamicObjectsDictionary dictionary(&log);
    int deletions = 0;
    Runtime::IDynamicObject* object = new CDictionaryProbeObject(deletions);
    dictionary.AddObject("gain", object, 1);
    CEntryRecorder removed;
    int registeredDuringEvent = 0;
    removed.check = [&](ISkinDynamicObjectsDictionary::Entry& entry) {
        // During the event the entry can still be found and its object is alive. The order is
        // therefore announce, erase, delete, and a listener may use the object one last time.
        registeredDuringEvent += dictionary.GetObject("gain") == entry.object ? 1 : 0;
        EXPECT_EQ(deletions, 0);
    };
    dictionary.GetObjectRemovedEvent().AddListener(&removed);
    // The id comes from a separate string, not from the text the entry was added with.
    const std::string passed = "gain";

    // Neither an unknown id nor null raises an event or logs a message.
    dictionary.RemoveObject("unknown");
    dictionary.RemoveObject(nullptr);
    EXPECT_TRUE(removed.ids.empty());

    dictionary.RemoveObject(passed.c_str());
    // Asserted, because the next line reads the first recorded object.
    ASSERT_EQ(removed.ids, std::vector<std::string>{"gain"});
    EXPECT_EQ(removed.objects.front(), object);
    // Exactly 1: the check ran once and found the entry still registered.
    EXPECT_EQ(registeredDuringEvent, 1);
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(dictionary.GetObject("gain"), nullptr);
    EXPECT_TRUE(log.GetMessages().empty());
    dictionary.GetObjectRemovedEvent().RemoveListener(&removed);
}

// A listener that removes the announced entry itself: the entry goes once and its object is deleted
// once.
TEST(DynamicObjectsDictionaryTest, RemovalFromTheRemovedEventDeletesOnce) {
    CDynamicObjectsDictionary dictionary;
    int deletions = 0;
    dictionary.AddObject("gain", new CDictionaryProbeObject(deletions), 1);
    dictionary.AddObject("other", new CDictionaryProbeObject(deletions), 1);
    CEntryRecorder removed;
    // The nested call comes while the outer removal is still announcing the same entry. The
    // dictionary has to cope with both: announcing and removing must not call each other without
    // end, and the outer call must not delete the object again.
    removed.check = [&](ISkinDynamicObjectsDictionary::Entry& entry) { dictionary.RemoveObject(entry.id); };
    dictionary.GetObjectRemovedEvent().AddListener(&removed);

    dictionary.RemoveObject("gain");
    EXPECT_EQ(deletions, 1);
    int ownership = 0;
    // The listener removed the entry, and the owned object with it: nothing is handed over.
    EXPECT_EQ(dictionary.DetachObject("other", &ownership), nullptr);
    // One deletion for "gain" and one for "other". The second comes from the listener's removal
    // and not from the detach.
    EXPECT_EQ(deletions, 2);
    EXPECT_EQ(dictionary.GetObject("gain"), nullptr);
    EXPECT_EQ(dictionary.GetObject("other"), nullptr);
    dictionary.GetObjectRemovedEvent().RemoveListener(&removed);
}

TEST(DynamicObjectsDictionaryTest, DetachReportsOwnershipAndTheObjectSurvives) {
    CDynamicObjectsDictionary dictionary;
    int deletions = 0;
    auto* object = new CDictionaryProbeObject(deletions);
    dictionary.AddObject("gain", object, 1);
    CEntryRecorder removed;
    dictionary.GetObjectRemovedEvent().AddListener(&removed);

    // Starts at a value that is no ownership flag, so the test can tell whether the call wrote to
    // it. An unknown id leaves it alone.
    int ownership = -1;
    EXPECT_EQ(dictionary.DetachObject("unknown", &ownership), nullptr);
    EXPECT_EQ(ownership, -1);
    EXPECT_EQ(dictionary.DetachObject("gain", &ownership), object);
    // Reports that the dictionary owned the object. With the detach that duty passes to the
    // caller.
    EXPECT_EQ(ownership, 1);
    EXPECT_EQ(deletions, 0);
    // A detach is announced through the same event as a removal.
    EXPECT_EQ(removed.ids, std::vector<std::string>{"gain"});
    EXPECT_EQ(dictionary.GetObject("gain"), nullptr);

    // The id is free again after the detach. Giving the object back with ownership also makes the
    // dictionary responsible for deleting it.
    EXPECT_TRUE(dictionary.AddObject("gain", object, 1));
    dictionary.GetObjectRemovedEvent().RemoveListener(&removed);
}

TEST(DynamicObjectsDictionaryTest, RemoveAllAndTheDestructorDeleteOwnedObjectsSilently) {
    int deletions = 0;
    Runtime::CDynamicObject borrowed;
    // Declared outside the block, so it outlives the dictionary and would also record events
    // raised by the destructor.
    CEntryRecorder removed;
    {
        CDynamicObjectsDictionary dictionary;
        dictionary.GetObjectRemovedEvent().AddListener(&removed);
        dictionary.AddObject("a", new CDictionaryProbeObject(deletions), 1);
        dictionary.AddObject("b", &borrowed, 0);
        dictionary.RemoveAllObjects();
        // Only "a" was owned. The borrowed "b" leaves the dictionary without being deleted.
        EXPECT_EQ(deletions, 1);
        EXPECT_EQ(dictionary.GetObject("a"), nullptr);
        // Left in place for the destructor, which has to delete it at the end of the block.
        dictionary.AddObject("c", new CDictionaryProbeObject(deletions), 1);
    }
    // One from RemoveAllObjects and one from the destructor.
    EXPECT_EQ(deletions, 2);
    // Neither way of clearing announces its entries, so a listener that tracks objects by events
    // does not learn of them.
    EXPECT_TRUE(removed.ids.empty());
}

TEST(DynamicObjectsDictionaryTest, ObjectAndIdIteratorsWalkInStep) {
    CDynamicObjectsDictionary dictionary;
    // The objects belong to this vector and are added with ownership 0, so the dictionary does not
    // delete them a second time.
    std::vector<std::unique_ptr<Runtime::CDynamicObject>> objects;
    // A set, because the order in which the dictionary walks its entries is not part of the test.
    std::set<std::string> expected;
    for (int index = 0; index < 40; ++index) {
        objects.push_back(std::make_unique<Runtime::CDynamicObject>());
        const std::string id = "param" + std::to_string(index);
        expected.insert(id);
        dictionary.AddObject(id.c_str(), objects.back().get(), 0);
    }
    // The caller owns the iterators that the Create methods return.
    std::unique_ptr<Containers::IIterator<Runtime::IDynamicObject>> items(dictionary.CreateIterator());
    std::unique_ptr<Containers::IConstIterator<Runtime::IDynamicObject>> constItems(dictionary.CreateConstIterator());
    std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(dictionary.CreateIdsIterator());
    std::set<std::string> seen;
    // All three are advanced together, and the ids iterator decides when to stop. Each object must
    // be the one registered under the id at the same position.
    for (items->First(), constItems->First(), ids->First(); !ids->IsDone();
         items->Next(), constItems->Next(), ids->Next()) {
        // Stops the test if the objects run out before the ids, so the lines below do not read
        // past the end.
        ASSERT_FALSE(items->IsDone());
        EXPECT_EQ(items->GetCurrent(), dictionary.GetObject(ids->GetCurrent()));
        EXPECT_EQ(constItems->GetCurrent(), items->GetCurrent());
        seen.insert(ids->GetCurrent());
    }
    // The object iterators must end at the same step as the ids and have nothing left over.
    EXPECT_TRUE(items->IsDone());
    EXPECT_TRUE(constItems->IsDone());
    // Past the end the current id is null.
    EXPECT_EQ(ids->GetCurrent(), nullptr);
    EXPECT_EQ(seen, expected);
}

// The twelve typed lookups over one dictionary holding one object of each kind, registered under
// the interfaces the skin model gives it.
class TypedLookupsTest : public testing::Test {
protected:
    using FindFunction = std::function<void*(ISkinDynamicObjectsDictionary&, const char*)>;
    // One row for each lookup. The found id and pointer are null where the dictionary holds no
    // object of that kind, as for the two collection lookups.
    struct SLookup {
        const char* name;
        FindFunction find;
        const char* kindWord;
        const char* foundId;      // an id it finds
        const void* foundPointer; // what it gives for that id
        const char* wrongId;      // an id of another kind
    };

    // The log goes to the dictionary at construction, which works because it is declared before
    // the dictionary.
    TypedLookupsTest() : m_dictionary(&m_log) {
        using namespace SkinEngine;
        // A writable object answers both the read only and the writable interface, so both lookups
        // find it under the same id.
        Register("param", [&](Runtime::CDynamicObject& object) {
            AddInterfaceOf<IConstParam>(object, &m_param);
            AddInterfaceOf<IParam>(object, &m_param);
        });
        // The same param offered only for reading: a lookup for a writable param must refuse this
        // entry although the object behind it could be written.
        Register("constParam", [&](Runtime::CDynamicObject& object) { AddInterfaceOf<IConstParam>(object, &m_param); });
        Register("curve", [&](Runtime::CDynamicObject& object) {
            AddInterfaceOf<IConstCurve>(object, &m_curve);
            AddInterfaceOf<ICurve>(object, &m_curve);
        });
        Register("surface", [&](Runtime::CDynamicObject& object) {
            AddInterfaceOf<IConstSurface>(object, &m_surface);
            AddInterfaceOf<ISurface>(object, &m_surface);
        });
        Register("string", [&](Runtime::CDynamicObject& object) {
            AddInterfaceOf<IConstString>(object, &m_string);
            AddInterfaceOf<IString>(object, &m_string);
        });
        Register("info", [&](Runtime::CDynamicObject& object) {
            AddInterfaceOf<DataModel::Objects::IConstParamInfo>(object, &m_param.GetInfo());
        });
        Register("action", [&](Runtime::CDynamicObject& object) {
            AddInterfaceOf<DataModel::Objects::IConstAction>(object, &m_action);
        });
    }

    // Creates an empty dynamic object, lets the answer function add its interfaces, and gives it
    // to the dictionary with ownership. The interfaces point to members of the fixture, which the
    // dictionary does not delete.
    void Register(const char* id, const std::function<void(Runtime::CDynamicObject&)>& answer) {
        auto* object = new Runtime::CDynamicObject();
        answer(*object);
        m_dictionary.AddObject(id, object, 1);
    }

    CoreUtilities::CMemMessageLog m_log;
    DataModel::Objects::CCaptureParam m_param;
    DataModel::Objects::CCaptureCurve m_curve;
    DataModel::Objects::CCaptureSurface m_surface;
    DataModel::Objects::CCaptureString m_string;
    DataModel::Objects::CAction m_action{nullptr, false};
    // Declared last, so it is destroyed first, while the log and the objects that its entries
    // point to still exist.
    CDynamicObjectsDictionary m_dictionary;
};

TEST_F(TypedLookupsTest, EachLookupFindsItsKindAndReportsTheOthers) {
    using namespace SkinEngine;
    using Dictionary = ISkinDynamicObjectsDictionary;
    // Cast to the interface before the address becomes a void pointer. The lookups return
    // interface pointers, and in a class with several bases each one may have an address of its
    // own, so the address of the object itself might not compare equal.
    const void* param = static_cast<IParam*>(&m_param);
    const void* constParam = static_cast<IConstParam*>(&m_param);
    const void* curve = static_cast<ICurve*>(&m_curve);
    const void* constCurve = static_cast<IConstCurve*>(&m_curve);
    const void* surface = static_cast<ISurface*>(&m_surface);
    const void* constSurface = static_cast<IConstSurface*>(&m_surface);
    const void* string = static_cast<IString*>(&m_string);
    const void* constString = static_cast<IConstString*>(&m_string);
    // Each wrong id names an object that exists but lacks the interface asked for. FindParam gets
    // "constParam", for example, whose object answers only as a read only param.
    const SLookup lookups[] = {
        {"FindParam", [](Dictionary& d, const char* id) -> void* { return d.FindParam(id); }, "parameter", "param",
         param, "constParam"},
        {"FindReadOnlyParam", [](Dictionary& d, const char* id) -> void* { return d.FindReadOnlyParam(id); },
         "read only parameter", "param", constParam, "curve"},
        {"FindCurve", [](Dictionary& d, const char* id) -> void* { return d.FindCurve(id); }, "curve", "curve", curve,
         "param"},
        {"FindReadOnlyCurve", [](Dictionary& d, const char* id) -> void* { return d.FindReadOnlyCurve(id); },
         "read only curve", "curve", constCurve, "surface"},
        {"FindSurface", [](Dictionary& d, const char* id) -> void* { return d.FindSurface(id); }, "surface", "surface",
         surface, "curve"},
        {"FindReadOnlySurface", [](Dictionary& d, const char* id) -> void* { return d.FindReadOnlySurface(id); },
         "read only surface", "surface", constSurface, "string"},
        {"FindString", [](Dictionary& d, const char* id) -> void* { return d.FindString(id); }, "string", "string",
         string, "param"},
        {"FindReadOnlyString", [](Dictionary& d, const char* id) -> void* { return d.FindReadOnlyString(id); },
         "read only string", "string", constString, "action"},
        {"FindCollection", [](Dictionary& d, const char* id) -> void* { return d.FindCollection(id); }, "collection",
         nullptr, nullptr, "param"},
        {"FindReadOnlyCollection", [](Dictionary& d, const char* id) -> void* { return d.FindReadOnlyCollection(id); },
         "read only collection", nullptr, nullptr, "string"},
        {"FindParamInfo", [](Dictionary& d, const char* id) -> void* { return d.FindParamInfo(id); }, "parameter info",
         "info", static_cast<DataModel::Objects::IConstParamInfo*>(&m_param.GetInfo()), "param"},
        {"FindAction", [](Dictionary& d, const char* id) -> void* { return d.FindAction(id); }, "action", "action",
         static_cast<DataModel::Objects::IConstAction*>(&m_action), "info"},
    };
    for (const SLookup& lookup : lookups) {
        SCOPED_TRACE(lookup.name);
        // The log is shared by all rows, so each one starts with an empty log.
        m_log.ClearAllMessages();
        if (lookup.foundId != nullptr) {
            // A successful lookup must log nothing: the list compared below holds only the three
            // failures.
            EXPECT_EQ(lookup.find(m_dictionary, lookup.foundId), lookup.foundPointer);
        }
        EXPECT_EQ(lookup.find(m_dictionary, lookup.wrongId), nullptr);
        EXPECT_EQ(lookup.find(m_dictionary, "missing"), nullptr);
        EXPECT_EQ(lookup.find(m_dictionary, nullptr), nullptr);
        // For FindParam this gives "constParam: Unknown parameter identifier (wrong object type)."
        const std::string wrongType =
            std::string(lookup.wrongId) + ": Unknown " + lookup.kindWord + " identifier (wrong object type).";
        // The messages follow the order of the three failed calls. A null id is reported as
        // missing, with an empty text before the colon.
        EXPECT_EQ(DictionaryMessages(m_log),
                  (std::vector<std::string>{wrongType, "missing: Unknown identifier (object does not exist).",
                                            ": Unknown identifier (object does not exist)."}));

        // Without a log, the same failures are silent.
        m_log.ClearAllMessages();
        m_dictionary.SetMessageLog(nullptr);
        EXPECT_EQ(lookup.find(m_dictionary, lookup.wrongId), nullptr);
        EXPECT_EQ(lookup.find(m_dictionary, "missing"), nullptr);
        // SetMessageLog returns the log it replaces, which is null at this point. The call also
        // reconnects the log for the next row.
        EXPECT_EQ(m_dictionary.SetMessageLog(&m_log), nullptr);
        EXPECT_TRUE(m_log.GetMessages().empty());
    }
}

} // namespace
