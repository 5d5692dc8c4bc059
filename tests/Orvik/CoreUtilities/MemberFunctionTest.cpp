// Tests of member functions kept as values: members of virtual bases, const and non-const, null.
#include "Orvik/CoreUtilities/MemberFunction.h"

#include <gtest/gtest.h>

using Orvik::CoreUtilities::TMemberFunction;

namespace {

// Checks that TMemberFunction can hold a member of a virtual base and call it on a derived object.
// C++ does not convert a pointer to a virtual base's member into one of the derived class, so a
// plain member pointer could not do this. Root, middle and leaf are joined by virtual inheritance,
// and the leaf's overrides do the work.
class IMemberFunctionRoot {
public:
    virtual int Scaled(int factor) const = 0;
    virtual void Store(int value) = 0;
    virtual ~IMemberFunctionRoot() = default;
};

class IMemberFunctionMiddle : public virtual IMemberFunctionRoot {
public:
    virtual int Stored() = 0;
};

class CMemberFunctionLeaf : public virtual IMemberFunctionRoot, public virtual IMemberFunctionMiddle {
public:
    int Scaled(int factor) const override { return factor * stored; }
    // The added 1 shows that this override ran: storing 4 leaves 5, and scaling by 3 then gives
    // 15.
    void Store(int value) override { stored = value + 1; }
    int Stored() override { return stored; }
    int stored = 0;
};

} // namespace

TEST(MemberFunction, CallsMembersOfVirtualBasesOnTheObjectsOverride) {
    CMemberFunctionLeaf leaf;
    const TMemberFunction<IMemberFunctionMiddle, void(int)> store = &IMemberFunctionRoot::Store;
    const TMemberFunction<IMemberFunctionMiddle, int(int)> scaled = &IMemberFunctionRoot::Scaled;
    const TMemberFunction<CMemberFunctionLeaf, int()> stored = &IMemberFunctionMiddle::Stored;
    store(leaf, 4);
    EXPECT_EQ(leaf.stored, 5);
    EXPECT_EQ(scaled(leaf, 3), 15);
    EXPECT_EQ(stored(leaf), 5);
    EXPECT_TRUE(store);
}

TEST(MemberFunction, NullMembersStayNull) {
    const TMemberFunction<IMemberFunctionMiddle, void(int)> none = nullptr;
    const TMemberFunction<IMemberFunctionMiddle, void(int)> empty;
    // A null that already has a member pointer type; wrapping it must not give a value that looks
    // callable.
    void (IMemberFunctionRoot::*nullMember)(int) = nullptr;
    const TMemberFunction<IMemberFunctionMiddle, void(int)> fromNull = nullMember;
    EXPECT_FALSE(none);
    EXPECT_FALSE(empty);
    EXPECT_FALSE(fromNull);
}
