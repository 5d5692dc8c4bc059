// The listener list behind every event provider: listeners in the order they were added, walked by
// notifications that survive listeners adding, removing and deleting listeners, and re-entry.
#pragma once

#include <cstddef>
#include <memory>

namespace Orvik::Core {

// Listeners are kept untyped; the typed operations below are what event providers call, each with
// its own command type. Not thread-safe: one thread at a time (CMTEventProvider adds the lock).
class CListenerList {
    struct SEntry;

public:
    // One notification under way. Walks nest when a listener fires the same event again; each walk
    // knows the entry it is running and the one it goes to next, and the list updates both when
    // it unlinks an entry, so no walk ever reads an entry after it was freed.
    class CWalk {
    public:
        explicit CWalk(CListenerList& list);
        ~CWalk(); // finishes the entry being run (also when a listener throws)
        CWalk(const CWalk&) = delete;
        CWalk& operator=(const CWalk&) = delete;

        // Finishes the entry being run and starts the next one that no enclosing walk is running.
        // Returns its listener, or null when the walk is done.
        void* Next();

    private:
        friend class CListenerList;
        void FinishCurrent();

        CListenerList& m_list;
        SEntry* m_current = nullptr; // the entry whose listener runs now; null once it was unlinked
        SEntry* m_next;              // the entry to look at next; null at the end of the list
        CWalk* m_outer;              // the enclosing walk of the same list
    };

    CListenerList();
    ~CListenerList(); // frees the entries, never the listeners
    CListenerList(const CListenerList&) = delete;
    CListenerList& operator=(const CListenerList&) = delete;

    bool IsEmpty() const { return m_first == nullptr; }

    // Appends an entry, also while a walk is under way: the walk reaches it.
    void Append(void* listener);
    // Unlinks and frees every entry of the listener; a listener not in the list is ignored. A long
    // list finds the entries through an index, so that each of many listeners leaving costs what
    // its own entries cost.
    void RemoveAll(const void* listener);

    // Appends the command (a null command is not added) and returns it as the listener handle.
    template <class Command> Command* Add(Command* command) {
        if (command != nullptr)
            Append(command);
        return command;
    }

    // Null does nothing. Otherwise removes every entry of the command; with deleteIt the command
    // is deleted too and the caller's pointer set to null.
    template <class Command> void Release(Command*& command, bool deleteIt) {
        if (command == nullptr)
            return;
        RemoveAll(command);
        if (deleteIt) {
            delete command;
            command = nullptr;
        }
    }

    // Runs every listener not already running, in list order, with the given arguments.
    template <class Command, class... Arguments> void ExecuteAll(Arguments&... arguments) {
        CWalk walk(*this);
        while (void* listener = walk.Next())
            static_cast<Command*>(listener)->Execute(arguments...);
    }

private:
    struct SIndex;

    void Unlink(SEntry* entry);
    void IndexEntry(SEntry* entry);

    SEntry* m_first = nullptr;
    SEntry* m_last = nullptr;
    CWalk* m_innermostWalk = nullptr;
    std::size_t m_count = 0;
    std::unique_ptr<SIndex> m_index; // listener -> its entries, made once the list grows long
};

} // namespace Orvik::Core
