// Tests of the named-attribute set and its name and value iterators.
#include "Orvik/Containers/NamedAttributes.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

using namespace Orvik::Containers;

namespace {

using CPairs = std::map<std::string, std::string>;

// Every name with its value, read through the two iterators in step.
CPairs PairsOf(const IConstNamedAttributes& attributes) {
    // The caller owns what the Create methods return, so the unique_ptrs delete both iterators.
    // Neither pointer is checked for null, so this helper is only for sets that can list their
    // attributes; a CUnlistable would crash it.
    const std::unique_ptr<IConstValueIterator<const char*>> names(attributes.CreateNamesIterator());
    const std::unique_ptr<IConstValueIterator<const char*>> values(attributes.CreateValuesIterator());
    CPairs pairs;
    names->First();
    values->First();
    // The loop stops when either iterator runs out. With three names and two values it would stop
    // after two pairs, and the check on names after the loop would fail.
    while (!names->IsDone() && !values->IsDone()) {
        // Both texts are copied into std::string here, so the result stays valid after the
        // iterators and the attribute set are gone. A name that is listed twice makes emplace
        // return false.
        EXPECT_TRUE(pairs.emplace(names->GetCurrent(), values->GetCurrent()).second);
        names->Next();
        values->Next();
    }
    EXPECT_TRUE(names->IsDone());
    EXPECT_TRUE(values->IsDone());
    return pairs;
}

// An attribute set that cannot list its attributes.
class CUnlistable : public IConstNamedAttributes {
public:
    // Every name gets a value, so a lookup alone would suggest that the set has attributes. Only
    // the null iterators below tell a copying constructor that there is nothing to walk.
    const char* GetAttribute(const char*) const override { return "x"; }
    IConstValueIterator<const char*>* CreateNamesIterator() const override { return nullptr; }
    IConstValueIterator<const char*>* CreateValuesIterator() const override { return nullptr; }
};

} // namespace

TEST(NamedAttributes, GetsWhatWasSet) {
    CNamedAttributes attributes;
    attributes.SetAttribute("width", "50%");
    attributes.SetAttribute("id", "knob");
    EXPECT_STREQ(attributes.GetAttribute("width"), "50%");
    EXPECT_STREQ(attributes.GetAttribute("id"), "knob");
    EXPECT_EQ(attributes.GetAttribute("height"), nullptr);
    // A null name is a legal lookup and gives the same answer as a name that was not set.
    EXPECT_EQ(attributes.GetAttribute(nullptr), nullptr);
}

TEST(NamedAttributes, NullNamesAreIgnoredAndNullValuesStoreTheEmptyText) {
    CNamedAttributes attributes;
    attributes.SetAttribute(nullptr, "x");
    EXPECT_TRUE(PairsOf(attributes).empty());
    attributes.SetAttribute("a", nullptr);
    // Null means that the attribute is absent, so a stored null value has to come back as a real,
    // empty text to be told apart from it.
    ASSERT_NE(attributes.GetAttribute("a"), nullptr);
    EXPECT_STREQ(attributes.GetAttribute("a"), "");
    attributes.RemoveAttribute(nullptr);
    // Still one attribute: removing a null name must not take away "a", whose value is empty.
    EXPECT_EQ(PairsOf(attributes).size(), 1u);
}

TEST(NamedAttributes, SettingANameTwiceKeepsOneAttributeWithTheLastValue) {
    CNamedAttributes attributes;
    attributes.SetAttribute("a", "1");
    attributes.SetAttribute("a", "2");
    // The helper also fails on a repeated name, so this shows that the second call replaced the
    // value and did not add another entry named "a".
    EXPECT_EQ(PairsOf(attributes), (CPairs{{"a", "2"}}));
}

TEST(NamedAttributes, NamesDifferingInCaseAreDifferentAttributes) {
    CNamedAttributes attributes;
    attributes.SetAttribute("Name", "upper");
    attributes.SetAttribute("name", "lower");
    EXPECT_EQ(PairsOf(attributes), (CPairs{{"Name", "upper"}, {"name", "lower"}}));
}

TEST(NamedAttributes, KeepsItsOwnCopiesOfNamesAndValues) {
    CNamedAttributes attributes;
    char name[] = "key";
    char value[] = "value";
    attributes.SetAttribute(name, value);
    // Changing the first letter of each buffer would turn a borrowed "key" into "Xey" and a
    // borrowed "value" into "Xalue", and the lookup below would then fail.
    name[0] = 'X';
    value[0] = 'X';
    EXPECT_STREQ(attributes.GetAttribute("key"), "value");
    // A value taken from the set itself is safe to store back.
    attributes.SetAttribute("key", attributes.GetAttribute("key") + 1);
    // The argument pointed one character into the stored "value", that is at "alue". SetAttribute
    // therefore has to take the new text before it frees or overwrites the old one.
    EXPECT_STREQ(attributes.GetAttribute("key"), "alue");
}

TEST(NamedAttributes, RemovesOneOrAllAttributes) {
    CNamedAttributes attributes;
    attributes.SetAttribute("a", "1");
    attributes.SetAttribute("b", "2");
    attributes.RemoveAttribute("a");
    // Removing a name that is not there has no effect, so "b" is still the only attribute left.
    attributes.RemoveAttribute("missing");
    EXPECT_EQ(PairsOf(attributes), (CPairs{{"b", "2"}}));
    attributes.RemoveAllAttributes();
    EXPECT_TRUE(PairsOf(attributes).empty());
}

TEST(NamedAttributes, IteratorsListNamesAndValuesInTheSameOrder) {
    CNamedAttributes attributes;
    // The order in which the set lists its attributes does not matter here, because PairsOf sorts
    // the pairs into a map. What counts is that the nth name and the nth value belong together.
    // The empty value of "b" must still take its place in the value list, or the values after it
    // would shift by one.
    const CPairs expected{{"a", "1"}, {"b", ""}, {"c", "3"}, {"dsp.output0", "x y"}};
    for (const auto& [name, value] : expected)
        attributes.SetAttribute(name.c_str(), value.c_str());
    EXPECT_EQ(PairsOf(attributes), expected);
}

TEST(NamedAttributes, ACopyHasTheSameAttributesAndIsIndependent) {
    CNamedAttributes source;
    source.SetAttribute("a", "1");
    source.SetAttribute("b", "2");
    CNamedAttributes copy(source);
    // The cast hides the concrete type, so the copy is made through the constructor that takes the
    // interface and not through the copy constructor used on the line above.
    const CNamedAttributes fromInterface(static_cast<const IConstNamedAttributes&>(source));
    // Both copies exist before anything changes. This write must reach neither the source nor
    // fromInterface, and the removal on the next line must leave "b" in both copies.
    copy.SetAttribute("a", "changed");
    source.RemoveAttribute("b");
    EXPECT_EQ(PairsOf(copy), (CPairs{{"a", "changed"}, {"b", "2"}}));
    EXPECT_EQ(PairsOf(fromInterface), (CPairs{{"a", "1"}, {"b", "2"}}));
    EXPECT_EQ(PairsOf(source), (CPairs{{"a", "1"}}));

    CNamedAttributes assigned;
    assigned.SetAttribute("old", "x");
    // Assignment replaces the whole content, so "old" must be gone afterwards and not be merged
    // with the copied attributes.
    assigned = copy;
    EXPECT_EQ(PairsOf(assigned), PairsOf(copy));
}

TEST(NamedAttributes, CopiesNothingFromASetThatCannotListItsAttributes) {
    const CUnlistable source;
    // Both iterators of the source are null, so the constructor must check them before use and end
    // up with an empty set.
    const CNamedAttributes copy(source);
    EXPECT_TRUE(PairsOf(copy).empty());
}
