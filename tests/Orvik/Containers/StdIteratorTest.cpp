// Tests of the iterators over standard containers and their element adapters.
#include "Orvik/Containers/StdIterator.h"

#include "Support/LabelItems.h"

#include <gtest/gtest.h>

#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace Orvik::Containers;
using Orvik::Core::CCharString;
using OrvikTest::CLabel;
using OrvikTest::IConstLabel;
using OrvikTest::ILabel;

namespace {

// Walks a value iterator the framework's way.
template <class T> std::vector<T> Walk(IConstValueIterator<T>& iterator) {
    // First() has to come before the first IsDone(), as it places the iterator on the first item.
    // The values are copied as they are, so for const char* only the pointers are collected and
    // the container must outlive the result.
    std::vector<T> values;
    for (iterator.First(); !iterator.IsDone(); iterator.Next())
        values.push_back(iterator.GetCurrent());
    return values;
}

// Reaches the label inside a map entry, as a dictionary's converter reaches an object in its holder.
class CLabelOfEntry {
public:
    // The constness of the entry picks the overload: an iterator over a writable container gets a
    // label it can change, and a constant iterator gets the read-only interface. Both return the
    // address of the label inside the entry, so changes reach the container.
    static ILabel* Get(std::pair<const std::string, CLabel>& entry) { return &entry.second; }
    static const IConstLabel* Get(const std::pair<const std::string, CLabel>& entry) { return &entry.second; }
};

} // namespace

TEST(StdIterator, WalksAListOfInterfacePointers) {
    CLabel a("a");
    CLabel b("b");
    std::list<ILabel*> labels{&a, &b};
    const std::unique_ptr<IIterator<ILabel>> iterator(new TStdIterator<ILabel, std::list<ILabel*>>(labels));
    std::vector<std::string> names;
    for (iterator->First(); !iterator->IsDone(); iterator->Next()) {
        // The new name is built in a temporary string before SetName runs, so reading the old name
        // while replacing it does no harm. The temporary lives until the call returns, which is
        // long enough for c_str().
        iterator->GetCurrent()->SetName((std::string(iterator->GetCurrent()->GetName()) + "!").c_str());
        names.emplace_back(iterator->GetCurrent()->GetName());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"a!", "b!"}));
    // The list holds pointers, so the label outside the list carries the new name too.
    EXPECT_STREQ(a.GetName(), "a!");
}

TEST(StdIterator, StaysPastTheEndAndGivesNullThere) {
    CLabel a("a");
    std::vector<ILabel*> labels{&a};
    TStdIterator<ILabel, std::vector<ILabel*>> iterator(labels);
    iterator.First();
    EXPECT_EQ(iterator.GetCurrent(), &a);
    iterator.Next();
    // The first Next() moves past the only item; this second one must do nothing, since advancing
    // a standard iterator beyond end() is undefined.
    iterator.Next();
    EXPECT_TRUE(iterator.IsDone());
    EXPECT_EQ(iterator.GetCurrent(), nullptr);
    // An iterator that has run out can be used again: First() brings it back to the first item.
    iterator.First();
    EXPECT_FALSE(iterator.IsDone());
    iterator.MoveToEnd();
    EXPECT_TRUE(iterator.IsDone());
    // The constant interface has its own read-only access to the current item, and it must give
    // null past the end as well.
    const IConstIterator<ILabel>& readOnly = iterator;
    EXPECT_EQ(readOnly.GetCurrent(), nullptr);
}

TEST(StdIterator, AnEmptyContainerIsDoneAtOnce) {
    const std::vector<const IConstLabel*> none;
    TStdConstIterator<IConstLabel, std::vector<const IConstLabel*>> iterator(none);
    iterator.First();
    EXPECT_TRUE(iterator.IsDone());
    // Walk asks IsDone() before it reads, so no float is ever fetched from the empty vector.
    std::vector<float> noValues;
    TStdConstValueIterator<float, std::vector<float>> values(noValues);
    EXPECT_TRUE(Walk<float>(values).empty());
}

TEST(StdIterator, ConvertersReachObjectsInsideEntries) {
    std::map<std::string, CLabel> dictionary;
    dictionary.emplace("k1", CLabel("first"));
    dictionary.emplace("k2", CLabel("second"));
    // The map stores pairs and not label pointers, so the third template argument tells the
    // iterator how to get from an entry to the interface it hands out.
    TStdIterator<ILabel, std::map<std::string, CLabel>, CLabelOfEntry> objects(dictionary);
    objects.First();
    objects.GetCurrent()->SetName("renamed");
    EXPECT_STREQ(dictionary.at("k1").GetName(), "renamed");
    TStdConstIterator<IConstLabel, std::map<std::string, CLabel>, CLabelOfEntry> constObjects(dictionary);
    constObjects.First();
    // std::map keeps its keys sorted, so one step from "k1" leads to "k2" and its label "second".
    constObjects.Next();
    EXPECT_STREQ(constObjects.GetCurrent()->GetName(), "second");
}

TEST(StdIterator, ValueIteratorsYieldKeysValuesAndStringTexts) {
    const std::map<CCharString, CCharString> map{{"a", "1"}, {"b", ""}};
    // CFirstAdapt hands out the key of each entry and CSecondAdapt its value, both as plain text.
    // The two iterators walk the same map, so the nth key and the nth value belong to one entry.
    TStdConstValueIterator<const char*, std::map<CCharString, CCharString>, CFirstAdapt> keys(map);
    TStdConstValueIterator<const char*, std::map<CCharString, CCharString>, CSecondAdapt> values(map);
    const std::vector<const char*> keyTexts = Walk<const char*>(keys);
    const std::vector<const char*> valueTexts = Walk<const char*>(values);
    ASSERT_EQ(keyTexts.size(), 2u);
    EXPECT_STREQ(keyTexts[1], "b");
    EXPECT_STREQ(valueTexts[0], "1");
    EXPECT_STREQ(valueTexts[1], "");       // an empty value is the empty text, not null
    // Walk has left the iterator past the last key, where it gives null. That is how the end
    // differs from the empty text of "b" above.
    EXPECT_EQ(keys.GetCurrent(), nullptr); // past the end

    const std::vector<float> numbers{0.5f, 2.0f};
    TStdConstValueIterator<float, std::vector<float>> floats(numbers);
    EXPECT_EQ(Walk<float>(floats), numbers);
}

TEST(StdIterator, TwoWaysIteratorWalksBackAndWrapsOnlyAtTheEnds) {
    CLabel a("a");
    CLabel b("b");
    CLabel c("c");
    std::list<ILabel*> labels{&a, &b, &c};
    TStd2WaysIterator<ILabel, std::list<ILabel*>> iterator(labels);
    // The walk can begin at the back without a call to First(): Last() places the iterator by
    // itself.
    iterator.Last();
    EXPECT_EQ(iterator.GetCurrent(), &c);
    iterator.Previous();
    EXPECT_EQ(iterator.GetCurrent(), &b);
    iterator.Previous();
    EXPECT_EQ(iterator.GetCurrent(), &a);
    iterator.Previous(); // from the first item: past the end
    EXPECT_TRUE(iterator.IsDone());
    EXPECT_EQ(iterator.GetCurrent(), nullptr);
    iterator.Next(); // stays past the end
    EXPECT_TRUE(iterator.IsDone());
    iterator.Previous(); // from past the end: the last item
    EXPECT_EQ(iterator.GetCurrent(), &c);
    // First() works from any position, here from the last item, and Next() then steps forward in
    // list order from "a" to "b".
    iterator.First();
    iterator.Next();
    EXPECT_EQ(iterator.GetCurrent(), &b);

    std::list<ILabel*> none;
    TStd2WaysIterator<ILabel, std::list<ILabel*>> empty(none);
    // An empty list has no last item, so Last() ends up past the end. Previous() has nothing to
    // wrap to either and must stay there, since stepping back from the begin() of an empty list is
    // undefined.
    empty.Last();
    EXPECT_TRUE(empty.IsDone());
    empty.Previous();
    EXPECT_TRUE(empty.IsDone());
}
