// Tests of the text-keyed hash containers.
#include "Orvik/Containers/CharStringHashMap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

using namespace Orvik::Containers;

TEST(CharStringHashMap, InsertsOnlyAbsentKeysAndReportsWhetherItDid) {
    CCharStringHashMap<int> map;
    EXPECT_TRUE(map.emplace("gain", 1).second);
    // The emplace that fails still hands back an iterator to the entry already stored. That is why
    // first->second reads 1 below and the new value 2 is dropped.
    const auto again = map.emplace("gain", 2);
    EXPECT_FALSE(again.second);
    EXPECT_EQ(again.first->second, 1);          // an existing key keeps its entry
    EXPECT_TRUE(map.emplace("Gain", 3).second); // keys are case-sensitive
    EXPECT_EQ(map.size(), 2u);
}

TEST(CharStringHashMap, HoldsItsOwnCopiesOfTheKeys) {
    CCharStringHashMap<int> map;
    char key[] = "freq";
    map.emplace(key, 7);
    // The replacement has the same length as "freq", so it fits the five-byte array with its
    // terminator. If the map held only the pointer, its stored key would now read "xxxx" and the
    // lookup of "freq" would fail.
    std::strcpy(key, "xxxx");
    const auto found = map.find("freq");
    ASSERT_NE(found, map.end());
    EXPECT_EQ(found->second, 7);
    EXPECT_EQ(map.find("xxxx"), map.end());
}

TEST(CharStringHashMap, FindsByPlainTextOrFrameworkStringAndErases) {
    CCharStringHashMap<int> map;
    map.emplace("a", 1);
    map.emplace("", 0);
    EXPECT_NE(map.find(Orvik::Core::CCharString("a")), map.end());
    EXPECT_NE(map.find(""), map.end());
    EXPECT_NE(map.find(static_cast<const char*>(nullptr)), map.end()); // null reads as the empty key
    // The iterator passed to erase must refer to an entry, and "a" was inserted above. The empty
    // key stays behind, so clear() still has something to remove.
    map.erase(map.find("a"));
    EXPECT_EQ(map.find("a"), map.end());
    map.clear();
    EXPECT_TRUE(map.empty());
}

TEST(CharStringHashMap, IteratesOverEveryEntryOnce) {
    CCharStringHashMap<int> map;
    for (const char* key : {"one", "two", "three", "four"})
        map.emplace(key, 0);
    std::set<std::string> seen;
    // Turning each key into a std::string makes the set compare characters and not addresses. A
    // key visited twice fails the insert, and a key that was skipped shows up in the comparison
    // after the loop.
    for (const auto& [key, value] : map)
        EXPECT_TRUE(seen.insert(key.GetText()).second);
    EXPECT_EQ(seen, (std::set<std::string>{"one", "two", "three", "four"}));
}

TEST(CharStringHashMap, HashSetKeepsOneCopyOfEachText) {
    CCharStringHashSet names;
    EXPECT_TRUE(names.insert("dsp.input0").second);
    EXPECT_FALSE(names.insert("dsp.input0").second);
    EXPECT_TRUE(names.contains("dsp.input0"));
    EXPECT_FALSE(names.contains("DSP.input0"));
}
