// Function aggregates: curves built from an ordered list of member curves. The operations fold the
// members' values at one x with Sum, Product, Difference or Division; the composition feeds x
// through the members one after the other.
#pragma once

#include "Orvik/Containers/Count.h"
#include "Orvik/Core/Assign.h"
#include "Orvik/Core/DynamicVector.h"
#include "Orvik/Math/BinaryLibraryFunction.h"
#include "Orvik/Math/Function.h"

namespace Orvik::Math {

// The member list and its ownership; I is IFunction. A slot may be null. One flag covers all
// members: 1 owns and deletes them, 0 borrows them from someone who keeps them alive.
template <class I>
class TNFunctionsAggregate : public virtual I, public virtual Containers::ICount, public virtual Core::TIAssign<I> {
public:
    // `count` null slots (a negative count gives none) and the given ownership.
    explicit TNFunctionsAggregate(int count = 0, bool ownsFunctions = false);
    // The same number of slots, each holding a clone of the source's member (null stays null);
    // the copy owns them, whatever the source's flag.
    TNFunctionsAggregate(const TNFunctionsAggregate& other);
    // Becomes what the copy constructor makes of the source. The clones are made before the
    // target releases its own members, so assigning an aggregate to itself (or to an aggregate
    // that borrows the same members) never reads a deleted member: self-assignment leaves it
    // owning clones of its former members.
    TNFunctionsAggregate& operator=(const TNFunctionsAggregate& other);
    ~TNFunctionsAggregate() override;

    // A new heap copy of the concrete aggregate (its copy constructor), owned by the caller.
    virtual TNFunctionsAggregate* CloneAggregate() const = 0;
    I* Clone() const override { return CloneAggregate(); }

    // Only from an aggregate of exactly this class: afterwards this one owns members in the
    // source's state, slot for slot (null stays null). Owned members that can take their
    // counterpart's state in place do, so an aggregate published again and again stops
    // allocating; the others, and all of them when this one borrows its members, become clones.
    bool AssignFrom(const I& source) override;

    // An index outside the slots changes nothing (the function is neither kept nor deleted).
    // Otherwise an owned previous member is deleted and the slot takes `function` (null allowed),
    // which an owning aggregate takes over and a borrowing one only refers to.
    void SetFunction(int index, const I* function);
    // The member in slot `index`, null for an empty slot or an index outside the slots.
    const I* GetFunction(int index) const;
    int GetOwnsFunctions() const { return ownsFunctions; }

    // The number of slots, null ones included.
    int GetCount() const override { return functions.size; }
    // Cuts or extends the list: slots cut off have their owned members deleted, new slots are null.
    void SetCount(int count) override;

    // The object "functions": "itemCount", then every slot as the type-serialized object "item0",
    // "item1", ... (an empty slot with "isNull" true). Every write is attempted.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Releases the members and becomes owning; then reads "functions" and adopts the stored members
    // all or nothing: on any failure (missing list or count, a negative count, an item that cannot
    // be re-created as an I) every object made while reading is deleted and no slot is left.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

protected:
    Core::TDynamicVector<const I*, Core::CStepGrowthStrategy, Core::TMemoryCopier> functions;
    int ownsFunctions;

private:
    void ReleaseMembers();
};

// The class GUIDs of the four operations.
template <BinaryFunctionPointer Op> inline constexpr const char* kOperationClassId = nullptr;
// clang-format off
template <> inline constexpr const char* kOperationClassId<FunctionsLibrary::Sum> = "{B8280134-87FF-44ae-809E-1B645160B214}";
template <> inline constexpr const char* kOperationClassId<FunctionsLibrary::Product> = "{3D5E106B-C306-476c-8817-24E755168A5C}";
template <> inline constexpr const char* kOperationClassId<FunctionsLibrary::Difference> = "{F95377FF-6828-4a2d-8CB9-2A63C47EA65D}";
template <> inline constexpr const char* kOperationClassId<FunctionsLibrary::Division> = "{41B8F3B2-540C-4c85-B874-FFA435C71129}";
// clang-format on

// Evaluates every member at x and folds the values in slot order with Op, starting from slot 0's
// value (0 when slot 0 is empty or there are no slots) and skipping null slots.
template <BinaryFunctionPointer Op> class TFunctionsOperation : public TNFunctionsAggregate<IFunction> {
public:
    static constexpr const char* ClassId = kOperationClassId<Op>;
    static_assert(ClassId != nullptr, "only Sum, Product, Difference and Division are operations");

    // A new element of a vector of operations has no slots and owns nothing.
    explicit TFunctionsOperation(int count = 0, bool ownsFunctions = false)
        : TNFunctionsAggregate(count, ownsFunctions) {}
    TFunctionsOperation(const TFunctionsOperation&) = default;
    TFunctionsOperation& operator=(const TFunctionsOperation&) = default;

    // Allocates nothing: one virtual call per non-null member and one Op per folded value.
    float GetValue(float x) const override {
        const int count = functions.size;
        float accumulator = 0.0f;
        if (count >= 1 && functions.data[0] != nullptr)
            accumulator = functions.data[0]->GetValue(x);
        for (int index = 1; index < count; ++index)
            if (const IFunction* member = functions.data[index])
                accumulator = Op(accumulator, member->GetValue(x));
        return accumulator;
    }

    TFunctionsOperation* CloneAggregate() const override { return new TFunctionsOperation(*this); }
    const char* GetTypeId() const override { return ClassId; }
};

// Feeds x through the members in slot order, skipping null slots: members [g, f] give f(g(x)), and
// no members give x.
class CFunctionsComposition : public TNFunctionsAggregate<IFunction> {
public:
    static constexpr const char* ClassId = "{C6B18AB7-10C4-46c3-975E-91255060ECA9}";

    explicit CFunctionsComposition(int count = 0, bool ownsFunctions = false)
        : TNFunctionsAggregate(count, ownsFunctions) {}
    CFunctionsComposition(const CFunctionsComposition&) = default;
    CFunctionsComposition& operator=(const CFunctionsComposition&) = default;

    float GetValue(float x) const override {
        float value = x;
        for (int index = 0; index < functions.size; ++index)
            if (const IFunction* member = functions.data[index])
                value = member->GetValue(value);
        return value;
    }

    CFunctionsComposition* CloneAggregate() const override { return new CFunctionsComposition(*this); }
    const char* GetTypeId() const override { return ClassId; }
};

} // namespace Orvik::Math
