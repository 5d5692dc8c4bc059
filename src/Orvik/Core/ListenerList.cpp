// The listener list behind every event provider.
#include "Orvik/Core/ListenerList.h"

#include <unordered_map>

namespace Orvik::Core {

namespace {

// Lists up to this long are searched; longer ones keep an index of their listeners.
constexpr std::size_t kListenerIndexFrom = 32;

} // namespace

struct CListenerList::SEntry {
    void* listener;
    bool executing = false; // the re-entrancy guard: a running listener is skipped by nested walks
    SEntry* previous = nullptr;
    SEntry* next = nullptr;
    SEntry* nextOfListener = nullptr; // the listener's next entry in the index, in no order
};

struct CListenerList::SIndex {
    std::unordered_map<const void*, SEntry*> entries; // listener -> one of its entries
};

CListenerList::CWalk::CWalk(CListenerList& list) : m_list(list), m_next(list.m_first), m_outer(list.m_innermostWalk) {
    list.m_innermostWalk = this;
}

CListenerList::CWalk::~CWalk() {
    FinishCurrent();
    // Walks of one list are strictly nested: an inner walk ends before its outer walk resumes.
    m_list.m_innermostWalk = m_outer;
}

void CListenerList::CWalk::FinishCurrent() {
    if (m_current != nullptr) {
        m_current->executing = false;
        m_current = nullptr;
    }
}

void* CListenerList::CWalk::Next() {
    FinishCurrent();
    while (m_next != nullptr) {
        SEntry* entry = m_next;
        m_next = entry->next;
        if (entry->executing)
            continue;
        entry->executing = true;
        m_current = entry;
        return entry->listener;
    }
    return nullptr;
}

CListenerList::CListenerList() = default;

CListenerList::~CListenerList() {
    for (SEntry* entry = m_first; entry != nullptr;) {
        SEntry* next = entry->next;
        delete entry;
        entry = next;
    }
}

void CListenerList::Append(void* listener) {
    SEntry* entry = new SEntry{listener};
    entry->previous = m_last;
    if (m_last != nullptr)
        m_last->next = entry;
    else
        m_first = entry;
    m_last = entry;
    ++m_count;
    if (m_index != nullptr) {
        IndexEntry(entry);
    } else if (m_count > kListenerIndexFrom) {
        m_index = std::make_unique<SIndex>();
        for (SEntry* listed = m_first; listed != nullptr; listed = listed->next)
            IndexEntry(listed);
    }
    // A walk with nothing left to visit would otherwise end before the new last entry.
    for (CWalk* walk = m_innermostWalk; walk != nullptr; walk = walk->m_outer)
        if (walk->m_next == nullptr)
            walk->m_next = entry;
}

void CListenerList::IndexEntry(SEntry* entry) {
    SEntry*& first = m_index->entries[entry->listener];
    entry->nextOfListener = first;
    first = entry;
}

void CListenerList::Unlink(SEntry* entry) {
    SEntry* next = entry->next;
    for (CWalk* walk = m_innermostWalk; walk != nullptr; walk = walk->m_outer) {
        if (walk->m_current == entry)
            walk->m_current = nullptr;
        if (walk->m_next == entry)
            walk->m_next = next;
    }
    (entry->previous != nullptr ? entry->previous->next : m_first) = next;
    (next != nullptr ? next->previous : m_last) = entry->previous;
    --m_count;
    delete entry;
}

void CListenerList::RemoveAll(const void* listener) {
    if (m_index != nullptr) {
        const auto position = m_index->entries.find(listener);
        if (position == m_index->entries.end())
            return;
        SEntry* entry = position->second;
        m_index->entries.erase(position);
        while (entry != nullptr) {
            SEntry* nextOfListener = entry->nextOfListener;
            Unlink(entry);
            entry = nextOfListener;
        }
        return;
    }
    for (SEntry* entry = m_first; entry != nullptr;) {
        SEntry* next = entry->next;
        if (entry->listener == listener)
            Unlink(entry);
        entry = next;
    }
}

} // namespace Orvik::Core
