// The listener list behind every event provider.
#include "Orvik/Core/ListenerList.h"

namespace Orvik::Core {

struct CListenerList::SEntry {
    void* listener;
    bool executing = false; // the re-entrancy guard: a running listener is skipped by nested walks
    SEntry* previous = nullptr;
    SEntry* next = nullptr;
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
    // A walk with nothing left to visit would otherwise end before the new last entry.
    for (CWalk* walk = m_innermostWalk; walk != nullptr; walk = walk->m_outer)
        if (walk->m_next == nullptr)
            walk->m_next = entry;
}

void CListenerList::RemoveAll(const void* listener) {
    for (SEntry* entry = m_first; entry != nullptr;) {
        SEntry* next = entry->next;
        if (entry->listener == listener) {
            for (CWalk* walk = m_innermostWalk; walk != nullptr; walk = walk->m_outer) {
                if (walk->m_current == entry)
                    walk->m_current = nullptr;
                if (walk->m_next == entry)
                    walk->m_next = next;
            }
            (entry->previous != nullptr ? entry->previous->next : m_first) = next;
            (next != nullptr ? next->previous : m_last) = entry->previous;
            delete entry;
        }
        entry = next;
    }
}

} // namespace Orvik::Core
