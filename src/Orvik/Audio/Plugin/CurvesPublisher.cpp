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
      m_sources(std::make_unique<const IFunction*[]>(static_cast<std::size_t>(m_count))) {}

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

void CCurvesPublisher::Exchange(SPlan& plan, CHolders::CItem& holder) {
    SExchangeView& held = plan.heldView;
    Core::TIExchange<IFunction>* heldExchange =
        ViewForExchange(holder.GetHeldValue(), held.object, held.type, held.exchange);
    // A copy here reads the source alone, which is the core's fresh curve.
    if (heldExchange == nullptr || !heldExchange->ExchangeWith(const_cast<IFunction&>(*plan.source)))
        holder.StoreValue(*plan.source);
}

void CCurvesPublisher::Store(const Containers::IConstValueVector<const IFunction&>& curves, const unsigned char* dirty,
                             CHolders& holders) {
    const int count = std::min(holders.GetCount(), curves.GetCount());
    const int planned = std::min(count, m_count);
    for (int i = 0; i < planned; ++i)
        m_sources[i] = &curves.GetValue(i);
    bool exchanging = false;
    for (int i = 0; i < planned; ++i) {
        if (dirty[i] == 0)
            continue;
        SPlan& plan = m_plans[i];
        if (plan.exchanging && plan.source == m_sources[i] && plan.combination == nullptr) {
            // The curve exchanged last time, as most often: nothing to plan again, as the exchange
            // itself checks the two objects' class and layout and copies where they differ.
            exchanging = true;
            continue;
        }
        Plan(i, planned);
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
    for (int i = planned; i < count; ++i)
        if (dirty[i] != 0)
            holders.GetItem(i).StoreValue(curves.GetValue(i));
    for (int i = 0; exchanging && i < planned; ++i)
        if (dirty[i] != 0 && m_plans[i].exchanging)
            Exchange(m_plans[i], holders.GetItem(i));
    // After every store: a store may have replaced a member's held object.
    for (int i = 0; i < planned; ++i)
        if (m_plans[i].borrowing)
            PointBorrowing(m_plans[i], holders, i);
}

} // namespace Orvik::Audio::Plugin
