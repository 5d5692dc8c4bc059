// Combinations: two operands of one kind joined by a binary function, value =
// combineFunction(func1, func2). Formulas compile every two-operand operator into one; the
// analyzer core averages its channels' spectra with borrowing ones.
#pragma once

#include "Orvik/Core/Assign.h"
#include "Orvik/Math/Function.h"

#include <memory>
#include <typeinfo>

namespace Orvik::Math {

// T is IFunction, IBinaryFunction or IConstant. One flag covers the three members: 1 owns all
// three, 0 borrows all three (shared library instances or objects that someone else keeps alive).
// The members are never null while the combination is evaluated or copied.
template <class T> class TNFunctionsCombination : public virtual T, public virtual Core::TIAssign<T> {
public:
    // Stores the three non-null pointers as given; nothing is cloned.
    TNFunctionsCombination(const T* func1, const T* func2, const IBinaryFunction* combineFunction, bool ownsFunctions)
        : func1(func1), func2(func2), combineFunction(combineFunction), ownsFunctions(ownsFunctions ? 1 : 0) {}

    // The copy owns clones of the three members, whatever the source's flag.
    TNFunctionsCombination(const TNFunctionsCombination& other)
        : func1(other.func1->Clone()), func2(other.func2->Clone()), combineFunction(other.combineFunction->Clone()),
          ownsFunctions(1) {}

    TNFunctionsCombination& operator=(const TNFunctionsCombination&) = delete;

    ~TNFunctionsCombination() override { ReleaseMembers(); }

    // A new default operand, owned by the caller: what a member that cannot be read becomes.
    virtual T* CreateDefaultFunction() const = 0;

    // Releases the owned members, then borrows the three given non-null ones, which the caller
    // keeps alive as long as the combination uses them.
    void SetFunctions(const T* first, const T* second, const IBinaryFunction* combine) {
        ReleaseMembers();
        func1 = first;
        func2 = second;
        combineFunction = combine;
        ownsFunctions = 0;
    }

    // Only from a combination of exactly this class: afterwards this one owns members in the
    // source's state. Owned members that can take their counterpart's state in place do (so a
    // combination of curves published again and again stops allocating); the others, and all
    // three when this one borrows them, are replaced by clones.
    bool AssignFrom(const T& source) override {
        if (typeid(source) != typeid(*this))
            return false;
        const TNFunctionsCombination& other = Core::SameClassSource(*this, source);
        if (&other == this)
            return true;
        if (ownsFunctions != 1) {
            std::unique_ptr<const T> first(other.func1->Clone());
            std::unique_ptr<const T> second(other.func2->Clone());
            std::unique_ptr<const IBinaryFunction> combine(other.combineFunction->Clone());
            func1 = first.release();
            func2 = second.release();
            combineFunction = combine.release();
            ownsFunctions = 1;
            return true;
        }
        Core::AssignOwnedMember(func1, *other.func1);
        Core::AssignOwnedMember(func2, *other.func2);
        Core::AssignOwnedMember(combineFunction, *other.combineFunction);
        return true;
    }

    const T* GetFunction1() const { return func1; }
    const T* GetFunction2() const { return func2; }
    const IBinaryFunction* GetCombineFunction() const { return combineFunction; }
    int GetOwnsFunctions() const { return ownsFunctions; }

    // "func1", "func2" and "combineFunction", each type-serialized; all three writes are attempted.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Releases the owned members and reads all three; each that was not read (missing, unknown
    // class, rejected content, stored as null) becomes its default, so the combination stays usable
    // and afterwards owns all three. The result is the AND of the reads.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

protected:
    const T* func1;
    const T* func2;
    const IBinaryFunction* combineFunction;
    int ownsFunctions;

private:
    void ReleaseMembers() {
        if (ownsFunctions != 1)
            return;
        delete func1;
        delete func2;
        delete combineFunction;
        func1 = func2 = nullptr;
        combineFunction = nullptr;
    }
};

// Two curves: x -> combineFunction(func1(x), func2(x)).
class CFunctionsCombination : public TNFunctionsCombination<IFunction> {
public:
    static constexpr const char* ClassId = "{FA439331-DF20-4e00-8922-1FEEE83F9B39}";

    // The shared Identity twice, joined by the shared Average, all borrowed: the identity.
    CFunctionsCombination();
    CFunctionsCombination(const IFunction* func1, const IFunction* func2, const IBinaryFunction* combineFunction,
                          bool ownsFunctions)
        : TNFunctionsCombination(func1, func2, combineFunction, ownsFunctions) {}
    CFunctionsCombination(const CFunctionsCombination&) = default;

    float GetValue(float x) const override {
        const float first = func1->GetValue(x);
        const float second = func2->GetValue(x);
        return combineFunction->GetValue(first, second);
    }
    IFunction* Clone() const override { return new CFunctionsCombination(*this); }
    const char* GetTypeId() const override { return ClassId; }
    // A clone of the shared Identity.
    IFunction* CreateDefaultFunction() const override;
};

// Two surfaces: (x, y) -> combineFunction(func1(x, y), func2(x, y)).
class CBinaryFunctionsCombination : public TNFunctionsCombination<IBinaryFunction> {
public:
    static constexpr const char* ClassId = "{A8FBFEF4-0FFE-41a6-83AC-D8B94B84AABF}";

    // The shared Average three times, all borrowed: (x + y) / 2.
    CBinaryFunctionsCombination();
    CBinaryFunctionsCombination(const IBinaryFunction* func1, const IBinaryFunction* func2,
                                const IBinaryFunction* combineFunction, bool ownsFunctions)
        : TNFunctionsCombination(func1, func2, combineFunction, ownsFunctions) {}
    CBinaryFunctionsCombination(const CBinaryFunctionsCombination&) = default;

    float GetValue(float x, float y) const override {
        const float first = func1->GetValue(x, y);
        const float second = func2->GetValue(x, y);
        return combineFunction->GetValue(first, second);
    }
    IBinaryFunction* Clone() const override { return new CBinaryFunctionsCombination(*this); }
    const char* GetTypeId() const override { return ClassId; }
    // A clone of the shared Average.
    IBinaryFunction* CreateDefaultFunction() const override;
};

// Two constants: () -> combineFunction(func1(), func2()).
class CConstantsCombination : public TNFunctionsCombination<IConstant> {
public:
    static constexpr const char* ClassId = "{5145420A-1DCF-449e-8AC4-0006CF96D0F2}";

    // Two new constants 0 joined by a clone of the shared Average, all owned.
    CConstantsCombination();
    CConstantsCombination(const IConstant* func1, const IConstant* func2, const IBinaryFunction* combineFunction,
                          bool ownsFunctions)
        : TNFunctionsCombination(func1, func2, combineFunction, ownsFunctions) {}
    CConstantsCombination(const CConstantsCombination&) = default;

    float GetValue() const override {
        const float first = func1->GetValue();
        const float second = func2->GetValue();
        return combineFunction->GetValue(first, second);
    }
    IConstant* Clone() const override { return new CConstantsCombination(*this); }
    const char* GetTypeId() const override { return ClassId; }
    // A new constant 0.
    IConstant* CreateDefaultFunction() const override;
};

} // namespace Orvik::Math
