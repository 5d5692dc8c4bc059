// Tests of the values with a value-changed event: one notification per real change, NaN handling,
// texts compared by content and copied, objects cloned on every write, and copies handed out.
#include "Orvik/Core/Value.h"
#include "Orvik/Core/ValueFactory.h"
#include "Support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

using namespace Orvik::Core;

namespace {

// Counts notifications and records the value its listeners read.
template <class TValueType, class Read> class CChangeCounter : public ICommand {
public:
    // Registers its own address with the event, so the counter must stay where it was built and
    // must go before the value does. In the tests it is declared after the value, which gives that
    // order.
    CChangeCounter(TValueType& value, Read read) : m_value(value), m_read(read) {
        value.GetValueChangedEvent().AddListener(this);
    }
    ~CChangeCounter() override { m_value.GetValueChangedEvent().RemoveListener(this); }
    // Reads the value during the notification, so lastRead shows what a listener sees at that
    // moment, not what is stored later.
    void Execute() override {
        ++count;
        lastRead = m_read(m_value);
    }
    int count = 0;
    // The type follows from what the read function returns, so one counter serves numbers, text
    // pointers and sizes.
    decltype(std::declval<Read>()(std::declval<TValueType&>())) lastRead{};

private:
    TValueType& m_value;
    Read m_read;
};

// The lambda returns the value by copy, which suits numbers, flags and text pointers; an abstract
// object type can't be copied, so such tests pass their own read function. The counter sits on the
// heap, which keeps its registered address stable when the pointer is returned.
template <class TValueType> auto CountChanges(TValueType& value) {
    auto read = [](TValueType& v) { return v.GetValue(); };
    return std::make_unique<CChangeCounter<TValueType, decltype(read)>>(value, read);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct SFloatCase {
    const char* what;
    double initial, written;
    bool fires;
    // Needed apart from the written number because a refused write leaves the initial one: NaN
    // written over 1.0 still stores 1.0.
    double stored; // NaN: NaN stays stored
};

// Zero and negative zero compare equal, so that write doesn't fire. NaN differs even from itself,
// so a plain inequality test would fire for NaN over NaN; the table demands silence there.
const SFloatCase kFloatCases[] = {
    {"a different number", 1.0, 2.0, true, 2.0},
    {"the same number", 1.5, 1.5, false, 1.5},
    {"negative zero over zero", 0.0, -0.0, false, 0.0},
    {"NaN over a number is refused", 1.0, kNaN, false, 1.0},
    {"a number over NaN is taken", kNaN, 3.0, true, 3.0},
    {"NaN over NaN", kNaN, kNaN, false, kNaN},
    {"infinity over a number", 1.0, std::numeric_limits<double>::infinity(), true,
     std::numeric_limits<double>::infinity()},
};

template <class T> void CheckFloatCases() {
    for (const SFloatCase& c : kFloatCases) {
        SCOPED_TRACE(c.what);
        // The initial value goes in through the constructor, before a listener exists, so the
        // count covers just the one write below.
        TValue<T> value(static_cast<T>(c.initial));
        auto counter = CountChanges(value);
        value.SetValue(static_cast<T>(c.written));
        EXPECT_EQ(counter->count, c.fires ? 1 : 0);
        // NaN compares unequal to itself, so the equality check in the other branch would fail
        // even for a correct result.
        if (std::isnan(c.stored)) {
            EXPECT_TRUE(std::isnan(value.GetValue()));
        } else {
            EXPECT_EQ(value.GetValue(), static_cast<T>(c.stored));
        }
        if (c.fires) {
            EXPECT_EQ(counter->lastRead, value.GetValue()); // listeners read the new value
        }
    }
}

} // namespace

TEST(Value, FiresOncePerRealChangeOfABool) {
    TValue<bool> flag;
    auto counter = CountChanges(flag);
    flag.SetValue(true);
    // The repeated write must leave the count at 1.
    flag.SetValue(true);
    EXPECT_EQ(counter->count, 1);
    EXPECT_TRUE(counter->lastRead);
    flag.SetValue(false);
    EXPECT_EQ(counter->count, 2);
    EXPECT_FALSE(flag.GetValue());
}

TEST(Value, StartsWithTheGivenValueAndFiresNothingForIt) {
    TValue<int> value(7);
    auto counter = CountChanges(value);
    value.SetValue(7);
    EXPECT_EQ(value.GetValue(), 7);
    EXPECT_EQ(counter->count, 0);
}

TEST(Value, ComparesFloatsAndLetsAStoredNaNGo) { CheckFloatCases<float>(); }

TEST(Value, ComparesDoublesAndLetsAStoredNaNGo) { CheckFloatCases<double>(); }

TEST(Value, IsSeenThroughItsInterfaces) {
    TValue<float> value(0.5f);
    TIValue<float>& writable = value;
    writable.SetValue(0.25f);
    const TIConstValue<float>& readable = value;
    EXPECT_EQ(readable.GetValue(), 0.25f);
}

TEST(TextValue, IsNullUntilTheFirstWrite) {
    TValue<const char*> text;
    EXPECT_EQ(text.GetValue(), nullptr);
}

TEST(TextValue, ComparesTextsByContentAndTellsNullFromEmpty) {
    struct SStep {
        const char* written;
        bool fires;
    };
    // null, then "", then null again, "abc", another "abc", "abd".
    const SStep steps[] = {{nullptr, false}, {"", true},     {"", false},  {nullptr, true},
                           {"abc", true},    {"abc", false}, {"abd", true}};
    TValue<const char*> text;
    auto counter = CountChanges(text);
    // The count runs on over all steps: 0, 1, 1, 2, 3, 3, 4. The listener stays attached, so each
    // step is judged against what the one before it stored.
    int expectedCount = 0;
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.written != nullptr ? step.written : "(null)");
        text.SetValue(step.written);
        expectedCount += step.fires ? 1 : 0;
        EXPECT_EQ(counter->count, expectedCount);
        if (step.written == nullptr) {
            EXPECT_EQ(text.GetValue(), nullptr);
        } else {
            EXPECT_STREQ(text.GetValue(), step.written);
        }
    }
}

TEST(TextValue, KeepsItsOwnCopy) {
    char buffer[] = "first";
    TValue<const char*> text;
    text.SetValue(buffer);
    EXPECT_NE(text.GetValue(), buffer);
    // Both words have five letters, so the overwrite stays within the array.
    std::strcpy(buffer, "other");
    EXPECT_STREQ(text.GetValue(), "first");
}

TEST(TextValue, TakesAPartOfItsOwnTextSafely) {
    TValue<const char*> text;
    text.SetValue("prefix-suffix");
    // Skips the seven characters of "prefix-". The source lies inside the held array, so the write
    // must not free or overwrite that array before the characters are read.
    text.SetValue(text.GetValue() + 7); // points into the array that the write replaces
    EXPECT_STREQ(text.GetValue(), "suffix");
}

TEST(TextValue, ReusesItsBufferForEveryTextThatFits) {
    TValue<const char*> text;
    text.SetValue("a rather long first text");
    const char* buffer = text.GetValue();
    // Starts after the first write, so the allocation of the original buffer is left out of the
    // count.
    const OrvikTest::CAllocationCounter allocations;
    text.SetValue("short");
    EXPECT_STREQ(text.GetValue(), "short");
    // Null is a state of the value, not a loss of the buffer: the long text written below must
    // land at the old address again.
    text.SetValue(nullptr);
    EXPECT_EQ(text.GetValue(), nullptr);
    text.SetValue("");
    ASSERT_NE(text.GetValue(), nullptr);
    EXPECT_STREQ(text.GetValue(), "");
    // These 24 characters fit although the last text was empty, so the room must be judged by the
    // size of the buffer and not by the current text.
    text.SetValue("a rather long first text");
    EXPECT_EQ(allocations.Count(), 0);
    EXPECT_EQ(text.GetValue(), buffer);
    // With 43 characters this one exceeds the buffer, so it comes after the allocation check.
    text.SetValue("a text that no longer fits the first buffer");
    EXPECT_STREQ(text.GetValue(), "a text that no longer fits the first buffer");
}

TEST(TextValue, TellsNullFromEmptyAcrossReusedBuffers) {
    TValue<const char*> text;
    int changes = 0;
    struct CCount : ICommand {
        int& count;
        explicit CCount(int& c) : count(c) {}
        void Execute() override { ++count; }
    } counter(changes);
    text.GetValueChangedEvent().AddListener(counter);
    text.SetValue("x");
    text.SetValue(nullptr);
    text.SetValue(nullptr);
    text.SetValue("");
    text.SetValue("");
    text.SetValue(nullptr);
    // The four changes are null to "x", "x" to null, null to "" and "" to null; the two repeated
    // writes add nothing.
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(text.GetValue(), nullptr);
}

namespace {

// A small cloneable object family, as functions are.
class IShape {
public:
    // The caller owns the returned object, which is why the family also needs a virtual
    // destructor: clones are deleted through the base.
    virtual IShape* Clone() const = 0;
    virtual int Size() const = 0;
    virtual ~IShape() = default;
};

class CSquare : public IShape {
public:
    explicit CSquare(int side) : m_side(side) { ++alive; }
    // Counts up for copies too, since Clone goes through here and the destructor counts each
    // instance down.
    CSquare(const CSquare& other) : IShape(), m_side(other.m_side) { ++alive; }
    ~CSquare() override { --alive; }
    IShape* Clone() const override { return new CSquare(*this); }
    int Size() const override { return m_side * m_side; }
    // Shared by all tests of the process, so a test that left an instance behind would upset the
    // counts of the next one.
    static inline int alive = 0;

private:
    int m_side;
};

// A square that takes another square's side into itself instead of being replaced by a clone.
class CAssignableSquare : public IShape, public TIAssign<IShape> {
public:
    explicit CAssignableSquare(int side) : m_side(side) { ++alive; }
    CAssignableSquare(const CAssignableSquare& other) : IShape(), TIAssign<IShape>(), m_side(other.m_side) { ++alive; }
    ~CAssignableSquare() override { --alive; }
    IShape* Clone() const override { return new CAssignableSquare(*this); }
    int Size() const override { return m_side * m_side; }
    // Returns false and leaves the side untouched for a source of another class, which tells the
    // value to fall back to a clone.
    bool AssignFrom(const IShape& source) override {
        const auto* square = dynamic_cast<const CAssignableSquare*>(&source);
        if (square == nullptr)
            return false;
        m_side = square->m_side;
        return true;
    }
    // Separate from the count of CSquare, so the test can see which of the two classes the value
    // holds.
    static inline int alive = 0;

private:
    int m_side;
};

} // namespace

TEST(ObjectValue, TakesASourceOfItsHeldClassInPlaceAndClonesAnyOther) {
    {
        TValue<const IShape&> shape;
        shape.SetValue(CAssignableSquare(2));
        // The address is noted to show later that the object itself stayed and just its side
        // changed.
        const IShape* held = &shape.GetValue();
        {
            const CAssignableSquare three(3);
            const OrvikTest::CAllocationCounter allocations;
            // The held square takes over side 3 in place, so nothing is allocated and the size
            // becomes 3 * 3 = 9.
            shape.SetValue(three);
            EXPECT_EQ(allocations.Count(), 0);
        }
        EXPECT_EQ(&shape.GetValue(), held);
        EXPECT_EQ(shape.GetValue().Size(), 9);
        shape.SetValue(CSquare(4)); // another class: a clone replaces the held object
        EXPECT_EQ(shape.GetValue().Size(), 16);
        // The local square and the temporaries are gone by now, so 0 means that the replaced
        // object was deleted.
        EXPECT_EQ(CAssignableSquare::alive, 0);
        shape.SetValue(CAssignableSquare(5)); // and a square that cannot assign is replaced again
        EXPECT_EQ(shape.GetValue().Size(), 25);
        // The temporary died at the end of its statement; the one left is the held clone.
        EXPECT_EQ(CAssignableSquare::alive, 1);
    }
    EXPECT_EQ(CAssignableSquare::alive, 0);
    EXPECT_EQ(CSquare::alive, 0);
}

TEST(ObjectValue, ClonesEveryWriteAndFiresEveryTime) {
    {
        TValue<const IShape&> shape;
        // The listener reads the size, since IShape is abstract and can't be returned by value.
        // The function pointer type is spelled out because the lambda has no name to give as a
        // template argument; having no captures, it converts.
        auto counter = std::make_unique<CChangeCounter<TValue<const IShape&>, int (*)(TValue<const IShape&>&)>>(
            shape, [](TValue<const IShape&>& v) { return v.GetValue().Size(); });
        CSquare two(2);
        shape.SetValue(two);
        EXPECT_NE(&shape.GetValue(), &two);
        shape.SetValue(two);
        EXPECT_EQ(counter->count, 2);     // objects are not compared
        // The source is the held object, so it must be cloned before the old one is deleted.
        shape.SetValue(shape.GetValue()); // its own object written back
        EXPECT_EQ(counter->count, 3);
        EXPECT_EQ(counter->lastRead, 4);
        EXPECT_EQ(CSquare::alive, 2); // the local square and one held copy
    }
    EXPECT_EQ(CSquare::alive, 0);
}

TEST(ValueFactory, HandsOutCopiesThatTheCallerOwns) {
    TValueFactory<float> number;
    number.SetValue(2.5f);
    EXPECT_EQ(number.CreateValue(), 2.5f);

    TValueFactory<const char*> text;
    EXPECT_EQ(text.CreateValue(), nullptr);
    text.SetValue("copy me");
    const char* copy = text.CreateValue();
    EXPECT_STREQ(copy, "copy me");
    const char* second = text.CreateValue();
    EXPECT_NE(copy, second); // a fresh array each time
    // The copies are arrays, so they need the array form of delete; the test frees both itself.
    delete[] copy;
    delete[] second;

    TValueFactory<const IShape&> shape;
    shape.SetValue(CSquare(3));
    // The created shape belongs to the caller as well, and the smart pointer deletes it through
    // its virtual destructor.
    std::unique_ptr<const IShape> cloned(shape.CreateValue());
    EXPECT_EQ(cloned->Size(), 9);
}

TEST(ValueFactory, FiresTheHeldValuesEventOncePerChange) {
    TValueFactory<const char*> text;
    // Just the number of notifications matters here, so the read function returns a constant and
    // creates no copy that would have to be freed.
    auto counter = std::make_unique<CChangeCounter<TValueFactory<const char*>, int (*)(TValueFactory<const char*>&)>>(
        text, [](TValueFactory<const char*>&) { return 0; });
    text.SetValue("a");
    text.SetValue("a");
    text.SetValue("b");
    EXPECT_EQ(counter->count, 2);
}
