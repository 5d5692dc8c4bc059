// The framework's iterator protocol: containers create iterators on request and the caller deletes
// them. A pass reads First(); while !IsDone(): GetCurrent(), Next(). An iterator stays valid only
// while its container is unchanged.
#pragma once

namespace Orvik::Containers {

// Iterates over objects seen as `const I`.
template <class I> class IConstIterator {
public:
    virtual bool IsDone() const = 0;         // true past the last item
    virtual void MoveToEnd() = 0;            // goes past the last item
    virtual void First() = 0;                // goes to the first item (past the end when empty)
    virtual void Next() = 0;                 // goes to the next item; stays past the end
    virtual const I* GetCurrent() const = 0; // null past the end
    virtual ~IConstIterator() = default;
};

// Iterates over objects that the caller may change.
template <class I> class IIterator : public virtual IConstIterator<I> {
public:
    using IConstIterator<I>::GetCurrent;
    virtual I* GetCurrent() = 0; // null past the end
};

// Walks both ways: Last goes to the last item (past the end when empty); Previous goes to the item
// before, from the first item to past the end, and from past the end to the last item.
template <class I> class I2WaysIterator : public virtual IIterator<I> {
public:
    virtual void Last() = 0;
    virtual void Previous() = 0;
};

// Iterates over values: texts, numbers.
template <class T> class IConstValueIterator {
public:
    virtual bool IsDone() const = 0;  // true past the last item
    virtual void MoveToEnd() = 0;     // goes past the last item
    virtual void First() = 0;         // goes to the first item (past the end when empty)
    virtual void Next() = 0;          // goes to the next item; stays past the end
    virtual T GetCurrent() const = 0; // the value-initialised T (null for a text) past the end
    virtual ~IConstValueIterator() = default;
};

} // namespace Orvik::Containers
