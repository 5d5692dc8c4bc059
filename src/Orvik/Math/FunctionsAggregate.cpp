// Function aggregates: member ownership, copies and the stored member list.
#include "Orvik/Math/FunctionsAggregate.h"

#include "Orvik/Serialization/RuntimeDeSerializer.h"
#include "Orvik/Serialization/TypeSerializer.h"
#include "Orvik/Serialization/VectorSerializer.h"

#include <memory>
#include <typeinfo>

namespace Orvik::Math {

namespace {

// Both names are part of the stored form. Serialize and DeSerialize share them, and changing
// either would leave existing data unreadable.
constexpr const char* kMembersName = "functions";
constexpr const char* kItemPrefix = "item";

// A type serializer that a dynamic vector can hold: the list of one writer per slot.
class CMemberWriter : public Serialization::CTypeSerializer {
public:
    CMemberWriter() : CTypeSerializer(nullptr) {}
};

// Clones every member of `source` into `target` (sized like it); on an allocation failure the
// clones already made are deleted before the failure propagates.
template <class Vector> void CloneMembers(const Vector& source, Vector& target) {
    target.SetSize(source.size, false);
    // Every slot is null before the first clone is made, so the catch block can delete them all.
    // If cloning slot 2 of 4 throws, slots 0 and 1 hold clones and slots 2 and 3 are null.
    for (int index = 0; index < source.size; ++index)
        target.data[index] = nullptr;
    try {
        for (int index = 0; index < source.size; ++index)
            if (source.data[index] != nullptr)
                target.data[index] = source.data[index]->Clone();
    } catch (...) {
        // The deleted pointers stay in `target`, so callers must discard it after the throw, as
        // the copy constructor and the assignment do.
        for (int index = 0; index < source.size; ++index)
            delete target.data[index];
        throw;
    }
}

} // namespace

template <class I>
TNFunctionsAggregate<I>::TNFunctionsAggregate(int count, bool ownsFunctions)
    : functions(count), ownsFunctions(ownsFunctions ? 1 : 0) {
    for (int index = 0; index < functions.size; ++index)
        functions.data[index] = nullptr;
}

// The copy owns its clones even when `other` only borrows its members.
template <class I> TNFunctionsAggregate<I>::TNFunctionsAggregate(const TNFunctionsAggregate& other) : ownsFunctions(1) {
    CloneMembers(other.functions, functions);
}

template <class I> TNFunctionsAggregate<I>& TNFunctionsAggregate<I>::operator=(const TNFunctionsAggregate& other) {
    decltype(functions) clones;
    // Cloning comes before the release: a failed clone leaves this aggregate as it was, and
    // self-assignment does not read deleted members.
    CloneMembers(other.functions, clones);
    ReleaseMembers();
    functions = std::move(clones);
    ownsFunctions = 1;
    return *this;
}

template <class I> TNFunctionsAggregate<I>::~TNFunctionsAggregate() { ReleaseMembers(); }

template <class I> void TNFunctionsAggregate<I>::ReleaseMembers() {
    if (ownsFunctions == 1)
        for (int index = 0; index < functions.size; ++index)
            delete functions.data[index];
    // Cleared in both modes while the size stays, so a second release or a later SetFunction finds
    // nothing to delete.
    for (int index = 0; index < functions.size; ++index)
        functions.data[index] = nullptr;
}

template <class I> bool TNFunctionsAggregate<I>::AssignFrom(const I& source) {
    // The dynamic classes must be identical; a base or derived class is refused, and nothing has
    // changed by then.
    if (typeid(source) != typeid(*this))
        return false;
    const TNFunctionsAggregate& other = Core::SameClassSource(*this, source);
    if (&other == this)
        return true;
    // Borrowed members belong to someone else and must not be assigned to in place. The whole list
    // is replaced by clones, and the aggregate owns its members from then on.
    if (ownsFunctions != 1) {
        TNFunctionsAggregate::operator=(other);
        return true;
    }
    // Going from 3 members to 5 keeps slots 0 to 2 for reuse below and adds two null slots.
    SetCount(other.functions.size);
    for (int index = 0; index < functions.size; ++index) {
        if (const I* member = other.functions.data[index]) {
            Core::AssignOwnedMember(functions.data[index], *member);
        } else {
            delete functions.data[index];
            functions.data[index] = nullptr;
        }
    }
    return true;
}

// An owning aggregate takes `function` over and must not hold one pointer in two slots, since each
// slot is deleted separately. An index out of range is ignored, and the function then stays with
// the caller.
template <class I> void TNFunctionsAggregate<I>::SetFunction(int index, const I* function) {
    if (index < 0 || index >= functions.size)
        return;
    // Setting the pointer a slot already holds must not delete it, or the slot would be left with
    // a dead object.
    if (ownsFunctions == 1 && functions.data[index] != function)
        delete functions.data[index];
    functions.data[index] = function;
}

template <class I> const I* TNFunctionsAggregate<I>::GetFunction(int index) const {
    return index >= 0 && index < functions.size ? functions.data[index] : nullptr;
}

template <class I> void TNFunctionsAggregate<I>::SetCount(int count) {
    count = count < 0 ? 0 : count;
    const int oldCount = functions.size;
    if (count == oldCount)
        return;
    // Dropped members are deleted before the vector shrinks, while their slots can still be
    // reached: going from 4 to 2 deletes slots 2 and 3.
    for (int index = count; index < oldCount; ++index) {
        if (ownsFunctions == 1)
            delete functions.data[index];
        functions.data[index] = nullptr;
    }
    functions.SetSize(count, false);
    for (int index = oldCount; index < count; ++index)
        functions.data[index] = nullptr;
}

template <class I> bool TNFunctionsAggregate<I>::Serialize(Serialization::IWriteDataStream& stream) const {
    // One writer per slot, empty slots included, so that the members keep their positions. The
    // writers only borrow the members.
    Core::TDynamicVector<CMemberWriter> writers(functions.size);
    for (int index = 0; index < functions.size; ++index)
        writers.data[index].object = functions.data[index];
    const Serialization::TVectorSerializer<decltype(writers)> list(writers, kItemPrefix);
    return stream.WriteObject(kMembersName, list);
}

template <class I> bool TNFunctionsAggregate<I>::DeSerialize(const Serialization::IReadDataStream& stream) {
    // The old members go before anything is read, so a failed read leaves an empty, owning
    // aggregate and not the former list.
    ReleaseMembers();
    functions.SetSize(0, false);
    ownsFunctions = 1;

    Core::TDynamicVector<Serialization::TRuntimeDeSerializer<I>> readers;
    Serialization::TDynamicVectorDeSerializer<decltype(readers)> list(readers, kItemPrefix);
    const bool result = stream.ReadObject(kMembersName, list);
    // Some items may have been created before the read failed. Nothing else owns them yet, so they
    // are deleted here.
    if (!result) {
        for (int index = 0; index < readers.size; ++index)
            delete readers.data[index].object;
        return false;
    }
    functions.SetSize(readers.size, false);
    for (int index = 0; index < readers.size; ++index)
        functions.data[index] = readers.data[index].object;
    return true;
}

// The member bodies are in this source, so an aggregate of another interface needs its own
// instantiation here.
template class TNFunctionsAggregate<IFunction>;

} // namespace Orvik::Math
