// Test doubles for the skin model: wrappers, proxies, timer proxies and collections over the data
// model's own objects, recording their Disconnect, UpdateProxyValue and destruction in a journal.
#pragma once

#include "Orvik/Core/Ownership.h"
#include "Orvik/Core/RefreshTime.h"
#include "Orvik/DataModel/CaptureObjectProxy.h"
#include "Orvik/DataModel/Collection.h"
#include "Orvik/DataModel/DisconnectAndPause.h"

#include <string>
#include <vector>

namespace OrvikTest {

// What the doubles did, in order: "disconnect <name>", "update <name>", "delete <name>".
using CModelJournal = std::vector<std::string>;

class CJournalEntry : public virtual Orvik::Core::IDestroy {
public:
    CJournalEntry() = default;
    CJournalEntry(const CJournalEntry&) = delete;
    CJournalEntry& operator=(const CJournalEntry&) = delete;

    void Attach(CModelJournal& target, const char* entryName) {
        journal = &target;
        name = entryName;
    }
    void Record(const char* what) {
        if (journal != nullptr)
            journal->push_back(std::string(what) + " " + name);
    }
    CModelJournal* journal = nullptr;
    std::string name;
};

class CRecordsDisconnect : public virtual CJournalEntry, public virtual Orvik::Core::IDisconnect {
public:
    void Disconnect() override { Record("disconnect"); }
};

class CRecordsProxyUpdate : public virtual CJournalEntry, public virtual Orvik::DataModel::IProxyValueUpdate {
public:
    void UpdateProxyValue() override { Record("update"); }
};

class CKeepsRefreshTime : public virtual CJournalEntry, public virtual Orvik::Core::IRefreshTime {
public:
    void SetRefreshTime(int milliseconds) override { refreshTime = milliseconds; }
    int GetRefreshTime() const override { return refreshTime; }
    int refreshTime = 50;
};

// Object: the data model's object that does the work (CCaptureParam, CCaptureCurve ...); Passed:
// the interface the model is given; Mixins: the recorders of the interfaces Passed adds.
template <class Object, class Passed, class... Mixins>
class TModelDouble final : public Object, public virtual Passed, public virtual CJournalEntry, public Mixins... {
public:
    TModelDouble(CModelJournal& journal, const char* objectName) { this->Attach(journal, objectName); }
    ~TModelDouble() override { this->Record("delete"); }
};

// A link that records what the model does to it.
class CModelTestLink final : public CRecordsDisconnect, public virtual Orvik::DataModel::IDisconnectAndPause {
public:
    CModelTestLink(CModelJournal& journal, const char* linkName) { this->Attach(journal, linkName); }
    ~CModelTestLink() override { Record("delete"); }
    void SetPaused(bool paused) override { Record(paused ? "pause" : "resume"); }
};

// A collection whose count the test sets; it announces as a skin collection does.
class CModelTestCollection final : public CRecordsDisconnect, public virtual Orvik::DataModel::ICollection {
public:
    CModelTestCollection(CModelJournal& journal, const char* collectionName) { this->Attach(journal, collectionName); }
    ~CModelTestCollection() override { Record("delete"); }

    int GetCount() const override { return m_count; }
    void SetCount(int count) override {
        m_countChangingEvent.Notify(count);
        m_count = count;
        m_changedEvent.Notify();
    }
    Orvik::Core::TIArgEventProvider<int>& GetCountChangingEvent() override { return m_countChangingEvent; }
    Orvik::Core::IEventProvider& GetChangedEvent() override { return m_changedEvent; }

private:
    int m_count = 0;
    Orvik::Core::TArgEventProvider<int> m_countChangingEvent;
    Orvik::Core::CEventProvider m_changedEvent;
};

} // namespace OrvikTest
