// The framework's iterators over standard containers (lists, vectors, maps, sets) and the adapters
// that turn a container element into what the iterator yields.
#pragma once

#include "Orvik/Containers/Iterator.h"
#include "Orvik/Core/CharString.h"

namespace Orvik::Containers {

// Adapters: Get(element) gives what an iterator yields for a container element. A framework
// string yields its text, anything else itself (containers of interface pointers, of numbers).
class CSelfAdapt {
public:
    template <class E> static const E& Get(const E& element) { return element; }
    static const char* Get(const Core::CCharString& text) { return text.GetText(); }
};

// The key of a map entry (or the first of a pair), through CSelfAdapt.
class CFirstAdapt {
public:
    template <class Pair> static decltype(auto) Get(const Pair& entry) { return CSelfAdapt::Get(entry.first); }
};

// The mapped value of a map entry (or the second of a pair), through CSelfAdapt.
class CSecondAdapt {
public:
    template <class Pair> static decltype(auto) Get(const Pair& entry) { return CSelfAdapt::Get(entry.second); }
};

// The walk over a container's range that every standard iterator shares: it implements the
// positioning operations of `Interface`. `Container` may be const; `Position` is then its
// const_iterator. A new iterator stands on the first item.
template <class Interface, class Container, class Position> class TStdWalk : public virtual Interface {
public:
    explicit TStdWalk(Container& container) : m_container(&container), m_current(container.begin()) {}

    bool IsDone() const override { return m_current == m_container->end(); }
    void MoveToEnd() override { m_current = m_container->end(); }
    void First() override { m_current = m_container->begin(); }
    void Next() override {
        if (!IsDone())
            ++m_current;
    }

protected:
    const Position& Current() const { return m_current; }
    Position& Current() { return m_current; }
    Container& GetContainer() const { return *m_container; }

private:
    Container* m_container;
    Position m_current;
};

// Objects that the caller may change, from a container it may change.
template <class I, class Container, class Adapter = CSelfAdapt>
class TStdIterator : public TStdWalk<IIterator<I>, Container, typename Container::iterator> {
    using Walk = TStdWalk<IIterator<I>, Container, typename Container::iterator>;

public:
    explicit TStdIterator(Container& container) : Walk(container) {}

    const I* GetCurrent() const override { return this->IsDone() ? nullptr : Adapter::Get(*this->Current()); }
    I* GetCurrent() override { return this->IsDone() ? nullptr : Adapter::Get(*this->Current()); }
};

// Objects that the caller may change, walked both ways over a bidirectional container.
template <class I, class Container, class Adapter = CSelfAdapt>
class TStd2WaysIterator : public TStdWalk<I2WaysIterator<I>, Container, typename Container::iterator> {
    using Walk = TStdWalk<I2WaysIterator<I>, Container, typename Container::iterator>;

public:
    explicit TStd2WaysIterator(Container& container) : Walk(container) {}

    const I* GetCurrent() const override { return this->IsDone() ? nullptr : Adapter::Get(*this->Current()); }
    I* GetCurrent() override { return this->IsDone() ? nullptr : Adapter::Get(*this->Current()); }
    void Last() override {
        this->MoveToEnd();
        if (!this->GetContainer().empty())
            --this->Current();
    }
    void Previous() override {
        if (this->IsDone())
            Last();
        else if (this->Current() == this->GetContainer().begin())
            this->MoveToEnd();
        else
            --this->Current();
    }
};

// Objects seen as const, from a const container.
template <class I, class Container, class Adapter = CSelfAdapt>
class TStdConstIterator : public TStdWalk<IConstIterator<I>, const Container, typename Container::const_iterator> {
    using Walk = TStdWalk<IConstIterator<I>, const Container, typename Container::const_iterator>;

public:
    explicit TStdConstIterator(const Container& container) : Walk(container) {}

    const I* GetCurrent() const override { return this->IsDone() ? nullptr : Adapter::Get(*this->Current()); }
};

// Values (texts, numbers) from a const container.
template <class T, class Container, class Adapter = CSelfAdapt>
class TStdConstValueIterator
    : public TStdWalk<IConstValueIterator<T>, const Container, typename Container::const_iterator> {
    using Walk = TStdWalk<IConstValueIterator<T>, const Container, typename Container::const_iterator>;

public:
    explicit TStdConstValueIterator(const Container& container) : Walk(container) {}

    T GetCurrent() const override { return this->IsDone() ? T() : static_cast<T>(Adapter::Get(*this->Current())); }
};

} // namespace Orvik::Containers
