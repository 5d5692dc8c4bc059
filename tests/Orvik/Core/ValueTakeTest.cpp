// Tests of values that take over a copy made for them (a proxy's cached copy) instead of copying:
// what is kept, what is freed, and when the value's event fires.
#include "Orvik/Core/Value.h"

#include "Orvik/Core/Command.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct SValueTakeCounter : Orvik::Core::ICommand {
    void Execute() override { ++count; }
    int count = 0;
};

char* ValueTakeText(const char* text) { return Orvik::Core::DuplicateText(text); }

// A small object type with a clone, standing for a function.
struct SValueTakeObject {
    explicit SValueTakeObject(int v) : value(v) {}
    SValueTakeObject* Clone() const { return new SValueTakeObject(value); }
    virtual ~SValueTakeObject() = default;
    int value;
};

} // namespace

TEST(ValueTake, ATextFiresOnlyWhenItDiffersAndIsKeptEitherWay) {
    struct SCase {
        const char* held; // null: never written
        const char* taken;
        bool fires;
    };
    const SCase cases[] = {{nullptr, nullptr, false}, {nullptr, "", true}, {"", nullptr, true},
                           {"a", "a", false},         {"a", "b", true},    {"abc", "ab", true}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.held ? c.held : "null") + " -> " + (c.taken ? c.taken : "null"));
        Orvik::Core::TValue<const char*> value;
        if (c.held != nullptr)
            value.SetValue(c.held);
        SValueTakeCounter fired;
        value.GetValueChangedEvent().AddListener(&fired);
        char* taken = ValueTakeText(c.taken);
        value.TakeText(taken);
        EXPECT_EQ(fired.count, c.fires ? 1 : 0);
        EXPECT_EQ(value.GetValue(), taken); // the array itself is kept, freed with the value
        // A later write of a text that fits reuses the taken array.
        if (taken != nullptr && std::strlen(taken) >= 1) {
            value.SetValue("z");
            EXPECT_STREQ(value.GetValue(), "z");
        }
    }
}

TEST(ValueTake, AnObjectIsKeptAndEveryTakeFires) {
    Orvik::Core::TValue<const SValueTakeObject&> value;
    SValueTakeCounter fired;
    value.GetValueChangedEvent().AddListener(&fired);
    auto* first = new SValueTakeObject(1);
    value.TakeValue(first);
    EXPECT_EQ(&value.GetValue(), first);
    value.TakeValue(new SValueTakeObject(2)); // the first is deleted (ASan's leak check)
    EXPECT_EQ(value.GetValue().value, 2);
    EXPECT_EQ(fired.count, 2);
}
