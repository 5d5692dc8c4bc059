// The publication of a core's curves: copies, and combinations over the holders' copies.
#include "Orvik/Audio/Plugin/CurvesPublisher.h"

#include <algorithm>

namespace Orvik::Audio::Plugin {

namespace {

using Math::CFunctionsCombination;
using Math::IFunction;

// The index of `curve` in `sources`, trying `guess` first; -1 when it is none of them.
int IndexOfCurve(const IFunction* const* sources, int count, const IFunction* curve, int guess) {
    if (guess >= 0 && guess < count && sources[guess] == curve)
        return guess;
    for (int j = 0; j < count; ++j)
        if (sources[j] == curve)
            return j;
    return -1;
}

// The view's object `object` as exchangeable, null when its class is not. The publisher may change
// the object: the holder made it, or the core allowed its curves to be exchanged.
Core::TIExchange<IFunction>* ViewForExchange(const IFunction& object, const void*& seen, const std::type_info*& type,
                                             Core::TIExchange<IFunction>*& exchange) {
    const std::type_info& objectType = typeid(object);
    if (&object != seen || &objectType != type) {
        seen = &object;
        type = &objectType;
        exchange = dynamic_cast<Core::TIExchange<IFunction>*>(const_cast<IFunction*>(&object));
    }
    return exchange;
}

} // namespace

CCurvesPublisher::CCurvesPublisher(int count, bool exchange)
    : m_count(std::max(count, 0)), m_exchange(exchange),
      m_plans(std::make_unique<SPlan[]>(static_cast<std::size_t>(m_count))),
      m_sources(std::make_unique<const IFunction*[]>(static_cast<std::size_t>(m_count))),
      m_flags(std::make_unique<Core::IDirty*[]>(static_cast<std::size_t>(m_count))),
      m_plainFlags(std::make_unique<Core::CDirty*[]>(static_cast<std::size_t>(m_count))),
      m_dirty(std::make_unique<unsigned char[]>(static_cast<std::size_t>(m_count))),
      m_steadyDirty(std::make_unique<unsigned char[]>(static_cast<std::size_t>(m_count))),
      m_steadyMoves(std::make_unique<SSteadyMove[]>(static_cast<std::size_t>(m_count))) {}

void CCurvesPublisher::FindFlags(DSP::IFilter& core) {
    auto& flags = core.GetOutputCurvesDirtyFlags();
    m_allPlain = true;
    for (int i = 0; i < m_count; ++i) {
        Core::IDirty* flag = flags.GetAt(i);
        m_flags[i] = flag;
        // Exactly this class: a derived one may read or clear itself otherwise.
        m_plainFlags[i] = typeid(*flag) == typeid(Core::CDirty) ? dynamic_cast<Core::CDirty*>(flag) : nullptr;
        m_allPlain = m_allPlain && m_plainFlags[i] != nullptr;
    }
}

template <bool kPlain>
bool CCurvesPublisher::TakeFlags(Core::IDirty* const* flags, Core::CDirty* const* plain, int count,
                                 unsigned char* dirty, const unsigned char* kept) {
    unsigned char changed = 0;
    for (int i = 0; i < count; ++i) {
        const unsigned char flagged = TakeDirty<kPlain>(flags[i], plain[i]) ? 1 : 0;
        dirty[i] = flagged;
        changed |= static_cast<unsigned char>(flagged ^ kept[i]);
    }
    return changed != 0;
}

void CCurvesPublisher::Publish(DSP::IFilter& core, CHolders& holders, std::uint64_t bindings) {
    if (bindings == 0 || bindings != m_flagsBindings)
        FindFlags(core);
    m_flagsBindings = bindings;
    Core::IDirty* const* flags = m_flags.get();
    Core::CDirty* const* plain = m_plainFlags.get();
    const bool changed = m_allPlain ? TakeFlags<true>(flags, plain, m_count, m_dirty.get(), m_steadyDirty.get())
                                    : TakeFlags<false>(flags, plain, m_count, m_dirty.get(), m_steadyDirty.get());
    if (changed || !StoreSteady(holders, bindings))
        Store(core.GetOutputCurves(), holders, bindings);
}

void CCurvesPublisher::NotifyStored(CHolders& holders) {
    if (!holders.IsListened())
        return; // no holder's event has a listener to reach
    const int count = m_count;
    const unsigned char* dirty = m_dirty.get();
    for (int i = 0; i < count; ++i)
        if (dirty[i] != 0)
            holders.GetItem(i).NotifyValueChanged();
}

void CCurvesPublisher::Plan(int index, int count) {
    SPlan& plan = m_plans[index];
    const IFunction& source = *m_sources[index];
    plan.borrowing = false;
    // A curve seen before as no combination is stored as a copy whatever it has become (the copy
    // checks the class); only a combination is looked into, so its class is checked every time.
    if (&source == plan.source && plan.combination == nullptr)
        return;
    const std::type_info& type = typeid(source);
    if (&source != plan.source || &type != plan.type) {
        plan.source = &source;
        plan.type = &type;
        // Exactly this class: a derived one may keep state of its own that borrowing would lose.
        plan.combination =
            type == typeid(CFunctionsCombination) ? dynamic_cast<const CFunctionsCombination*>(&source) : nullptr;
    }
    if (plan.combination == nullptr || plan.combination->GetOwnsFunctions() != 0)
        return;
    // Most often the members are the ones found last time: no search.
    plan.first = IndexOfCurve(m_sources.get(), count, plan.combination->GetFunction1(), plan.first);
    plan.second = IndexOfCurve(m_sources.get(), count, plan.combination->GetFunction2(), plan.second);
    plan.borrowing = plan.first >= 0 && plan.second >= 0 && plan.first != index && plan.second != index;
}

void CCurvesPublisher::PointBorrowing(SPlan& plan, CHolders& holders, int index) {
    auto& holder = holders.GetItem(index);
    const IFunction& heldValue = holder.GetHeldValue();
    if (&heldValue != plan.heldSeen) {
        plan.heldSeen = &heldValue;
        // The holder made its object (a clone or an assigned copy), so it is not a const object.
        plan.held = typeid(heldValue) == typeid(CFunctionsCombination)
                        ? const_cast<CFunctionsCombination*>(dynamic_cast<const CFunctionsCombination*>(&heldValue))
                        : nullptr;
    }
    if (plan.held == nullptr)
        return; // never after Store: a borrowing holder was given a combination first
    const IFunction* first = &holders.GetItem(plan.first).GetHeldValue();
    const IFunction* second = &holders.GetItem(plan.second).GetHeldValue();
    const Math::IBinaryFunction* combine = plan.combine.get();
    // Compared with what the combination holds rather than with what was set last, so that a
    // holder rewritten in place (a copy of the core's combination, which owns its members) is
    // pointed again.
    if (plan.held->GetOwnsFunctions() == 0 && plan.held->GetFunction1() == first &&
        plan.held->GetFunction2() == second && plan.held->GetCombineFunction() == combine)
        return;
    plan.held->SetFunctions(first, second, combine);
}

void CCurvesPublisher::CopyCombine(SPlan& plan) {
    const Math::IBinaryFunction& source = *plan.combination->GetCombineFunction();
    if (plan.combineAssign != nullptr && plan.combineAssign->AssignFrom(source))
        return;
    // A new copy: the holder still points at the old one until PointBorrowing, later in this
    // publication, which compares with this new address.
    plan.combine.reset(source.Clone());
    plan.combineAssign = dynamic_cast<Core::TIAssign<Math::IBinaryFunction>*>(plan.combine.get());
}

bool CCurvesPublisher::MayExchange(SPlan& plan) const {
    if (!m_exchange)
        return false;
    SExchangeView& source = plan.sourceView;
    return ViewForExchange(*plan.source, source.object, source.type, source.exchange) != nullptr;
}

bool CCurvesPublisher::Exchange(SPlan& plan, CHolders::CItem& holder) {
    SExchangeView& held = plan.heldView;
    Core::TIExchange<IFunction>* heldExchange =
        ViewForExchange(holder.GetHeldValue(), held.object, held.type, held.exchange);
    // A copy here reads the source alone, which is the core's fresh curve.
    if (heldExchange != nullptr && heldExchange->PairForExchange(const_cast<IFunction&>(*plan.source), plan.pair) &&
        plan.pair.Exchange())
        return true;
    holder.StoreValue(*plan.source);
    return false;
}

void CCurvesPublisher::PointAll(CHolders& holders, int count, bool planned) {
    const std::uint64_t stores = holders.GetStoreCount();
    const void* first = count > 0 ? &holders.GetItem(0) : nullptr;
    if (!planned && stores == m_pointedStores && first == m_pointedHolders)
        return;
    for (int i = 0; i < count; ++i)
        if (m_plans[i].borrowing)
            PointBorrowing(m_plans[i], holders, i);
    m_pointedStores = stores;
    m_pointedHolders = first;
}

bool CCurvesPublisher::StoreSteady(CHolders& holders, std::uint64_t bindings) {
    if (bindings == 0 || bindings != m_steadyBindings)
        return false;
    const int count = m_steadyCount;
    if ((count > 0 ? &holders.GetItem(0) : nullptr) != m_pointedHolders || holders.GetStoreCount() != m_pointedStores)
        return false; // another hand stored into a holder: its object may be another one
    // The copies first, as a copy may read another curve.
    SSteadyMove* moves = m_steadyMoves.get();
    const int copies = m_steadyCopies;
    for (int k = 0; k < copies; ++k)
        holders.GetItem(moves[k].index).StoreValue(*moves[k].source);
    // The two tables of each exchange are the ones that exchanged last time (the same bindings,
    // no store into the holder); only their layouts can differ.
    bool copied = copies > 0;
    const int movesCount = m_steadyMovesCount;
    for (int k = copies; k < movesCount; ++k) {
        if (!moves[k].pair.Exchange()) {
            holders.GetItem(moves[k].index).StoreValue(*moves[k].source);
            copied = true;
            m_steadyBindings = 0; // the holder's object may be another one now
        }
    }
    if (copied)
        PointAll(holders, count, false);
    return true;
}

void CCurvesPublisher::Store(const Containers::IConstValueVector<const IFunction&>& curves, CHolders& holders,
                             std::uint64_t bindings) {
    const unsigned char* dirty = m_dirty.get();
    // The flags read cover the first m_count curves, as many as the holders.
    const int count = std::min({holders.GetCount(), curves.GetCount(), m_count});
    for (int i = 0; i < count; ++i)
        m_sources[i] = &curves.GetValue(i);
    bool exchanging = false;
    bool borrowingPlanned = false; // a combination looked into: its holder is pointed again
    for (int i = 0; i < count; ++i) {
        if (dirty[i] == 0)
            continue;
        SPlan& plan = m_plans[i];
        if (plan.source == m_sources[i]) {
            if (plan.exchanging && plan.combination == nullptr) {
                // The curve exchanged last time, as most often: nothing to plan again, as the
                // exchange itself checks the two objects' class and layout and copies where they
                // differ.
                exchanging = true;
                continue;
            }
            // Borrowing as planned under the same count of bindings: the same members, the same
            // combine function.
            if (plan.borrowing && bindings != 0 && plan.bindings == bindings)
                continue;
        }
        Plan(i, count);
        plan.bindings = bindings;
        borrowingPlanned = borrowingPlanned || plan.borrowing;
        auto& holder = holders.GetItem(i);
        plan.exchanging = false;
        if (!plan.borrowing) {
            plan.exchanging = holder.HasValue() && MayExchange(plan);
            exchanging = exchanging || plan.exchanging;
            if (!plan.exchanging)
                holder.StoreValue(*plan.source);
            continue;
        }
        CopyCombine(plan);
        if (typeid(holder.GetHeldValue()) != typeid(CFunctionsCombination))
            holder.StoreValue(*plan.source); // once: a combination to point
    }
    bool exchanged = true;
    for (int i = 0; exchanging && i < count; ++i)
        if (dirty[i] != 0 && m_plans[i].exchanging)
            exchanged = Exchange(m_plans[i], holders.GetItem(i)) && exchanged;
    // After every store: a store may have replaced a member's held object.
    PointAll(holders, count, borrowingPlanned);
    KeepSteady(exchanged ? bindings : 0, count);
}

void CCurvesPublisher::KeepSteady(std::uint64_t bindings, int count) {
    m_steadyBindings = bindings;
    if (bindings == 0)
        return;
    m_steadyCount = count;
    // Every flag read, so that a publication compares them all: one stored on none.
    std::copy_n(m_dirty.get(), m_count, m_steadyDirty.get());
    m_steadyMovesCount = 0;
    for (int i = 0; i < count; ++i) // the copies first
        if (m_dirty[i] != 0 && !m_plans[i].borrowing && !m_plans[i].exchanging)
            m_steadyMoves[m_steadyMovesCount++] = {i, m_plans[i].source, {}};
    m_steadyCopies = m_steadyMovesCount;
    for (int i = 0; i < count; ++i)
        if (m_dirty[i] != 0 && !m_plans[i].borrowing && m_plans[i].exchanging)
            m_steadyMoves[m_steadyMovesCount++] = {i, m_plans[i].source, m_plans[i].pair};
}

} // namespace Orvik::Audio::Plugin
