// Objects that can take over the state of another object of their own class into the storage
// they already have, so that a holder refreshed again and again (a curve published at the output
// rate) stops allocating once its storage is large enough.
#pragma once

#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace Orvik::Core {

// I is the interface through which the source is seen (a function, a surface).
template <class I> class TIAssign {
public:
    // Copies the source's state into this object and returns true when the source is of exactly
    // this object's class; otherwise returns false and changes nothing. Assigning an object to
    // itself is a successful no-op.
    virtual bool AssignFrom(const I& source) = 0;
    virtual ~TIAssign() = default;
};

// Two objects paired once for exchanges repeated again and again (a table published at every
// output update): `exchange` trades the states at `first` and `second` when they still have one
// layout, as TIExchange::ExchangeWith would, and returns whether it did. The pair's class checks
// were made when it was formed, so a repeated exchange is one direct call; it stays valid while
// both objects live. `seen` is the exchange function's own: what it last found of the two objects'
// layouts (for tables, their layout generations), so that it checks again only what may have
// changed; a new pair has seen nothing.
struct SExchangePair {
    static constexpr std::uint64_t kNothingSeen = ~std::uint64_t{0};

    void* first = nullptr;
    void* second = nullptr;
    bool (*exchange)(SExchangePair& pair) = nullptr;
    std::uint64_t seen[2] = {kNothingSeen, kNothingSeen};

    bool Exchange() { return exchange(*this); }
};

// Objects that can trade their whole state with another object of their own class in constant
// time: a publisher whose source is rewritten whole before each publication (and never read back
// by its owner) hands the source its old copy instead of copying the new state into it.
template <class I> class TIExchange {
public:
    // Trades this object's state with `other`'s and returns true when `other` is of exactly this
    // object's class and of the same layout (for a table: its count and range); otherwise returns
    // false and changes nothing.
    virtual bool ExchangeWith(I& other) = 0;
    // ExchangeWith for a caller that knows `other` to be of exactly this object's class: these two
    // objects exchanged before and neither has become another object since. The class checks
    // (reads of type data that a repeated exchange finds cold) are not made again; the layout is.
    virtual bool ExchangeWithSameClass(I& other) = 0;
    // Pairs this object with `other` for later exchanges and returns true when `other` is of
    // exactly this object's class; otherwise returns false and leaves `pair` as it is. Neither
    // object changes: the layout is checked by each exchange of the pair.
    virtual bool PairForExchange(I& other, SExchangePair& pair) = 0;
    virtual ~TIExchange() = default;
};

// `source` as an object of `self`'s class C, for an AssignFrom that found both of exactly one most-derived
// class (equal typeid): they share one layout, so C sits at the same offset from the top of each. The
// tops come from the objects' own type data, far cheaper than a dynamic_cast down from a virtual base,
// which searches the class graph on every call (most of a curve's publication).
template <class C, class I> const C& SameClassSource(const C& self, const I& source) {
    const auto* selfTop = static_cast<const char*>(dynamic_cast<const void*>(&self));
    const auto* sourceTop = static_cast<const char*>(dynamic_cast<const void*>(&source));
    return *reinterpret_cast<const C*>(sourceTop + (reinterpret_cast<const char*>(&self) - selfTop));
}

// `object` seen as assignable, null when its class is not. Where the assignable part sits in an object
// depends only on the object's class, so the cross-cast (a search of the class graph) is made once
// per class and thread, and the offset is reused for every later object of that class.
template <class I> TIAssign<I>* AsAssignable(I* object) {
    struct SOffset {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
        bool assignable = false;
    };
    constexpr int kRemembered = 4;
    thread_local SOffset remembered[kRemembered];
    thread_local int next = 0;
    const std::type_info* type = &typeid(*object);
    auto* top = static_cast<char*>(dynamic_cast<void*>(object));
    for (const SOffset& entry : remembered) {
        if (entry.type == type)
            return entry.assignable ? reinterpret_cast<TIAssign<I>*>(top + entry.offset) : nullptr;
    }
    auto* found = dynamic_cast<TIAssign<I>*>(object);
    remembered[next] = {type, found != nullptr ? reinterpret_cast<char*>(found) - top : 0, found != nullptr};
    next = (next + 1) % kRemembered;
    return found;
}

// Brings `held` (an object the caller owns, or null) to the state of `source`: in place when it
// can take it (TIAssign, same class, or `source` itself), and then returns `held`; otherwise
// returns a new clone of `source`, which the caller puts in place of `held` (deleting `held`).
template <class I> I* AssignedOrCloned(I* held, const I& source) {
    if (held == &source)
        return held;
    if (held == nullptr)
        return source.Clone();
    if (auto* target = AsAssignable(held); target != nullptr && target->AssignFrom(source))
        return held;
    return source.Clone();
}

// An owned member (never a const object: its owner made it by cloning or reading) takes the
// state of `source`, in place or as a clone that replaces it.
template <class I> void AssignOwnedMember(const I*& member, const I& source) {
    I* held = const_cast<I*>(member);
    I* result = AssignedOrCloned(held, source);
    if (result != held) {
        delete held;
        member = result;
    }
}

} // namespace Orvik::Core
