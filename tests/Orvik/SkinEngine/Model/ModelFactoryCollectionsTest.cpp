// COLLECTION and FOREACH in the model reader: initial counts and their range, the count params,
// items read as sub-models that join the collection's model, links into items, and items that
// change their own collection's count.
#include "Orvik/SkinEngine/Model/ModelFactoryTestSupport.h"
#include "Orvik/SkinEngine/ModelBindings.h"

#include <memory>
#include <string>

using OrvikTest::CModelFactoryFixture;

namespace {

// "$item_id$" is replaced by the item's own id, for example "c[0]", so the gain of item 0 becomes
// "c[0].gain". CollectionItemsSeen counts items by this param, so a body used with it needs one.
const char* const kGainItemBody = "<PARAM id=\"$item_id$.gain\" max=\"10\" default=\"1\" persistent=\"true\"/>";

std::string CollectionOf(const std::string& attributes, const std::string& body = kGainItemBody) {
    return "<COLLECTION id=\"c\"" + attributes + ">" + body + "</COLLECTION>";
}

std::string ItemGain(int index) { return "c[" + std::to_string(index) + "].gain"; }

// The number of items "c" holds, as its items' gain params show.
int CollectionItemsSeen(CModelFactoryFixture& fixture) {
    // Counts upward from index 0 and stops at the first missing gain param. This equals the number
    // of items because they are numbered without gaps, and it gives 0 for an empty collection.
    int count = 0;
    while (fixture.Has(ItemGain(count).c_str()))
        ++count;
    return count;
}

} // namespace

TEST(ModelFactoryCollections, TheInitialCountIsTheCountWithinTheRange) {
    // The count is raised to the minimum first and then cut to the maximum, so the maximum wins
    // when the two contradict: 4 with a minimum of 5 and a maximum of 3 becomes 5, then 3. Text
    // that is not a number acts as 0, which a minimum can still raise; negative values end at 0; a
    // huge count stops at 4096.
    const std::pair<const char*, int> cases[] = {
        {" count=\"5\" min_count=\"2\" max_count=\"4\"", 4},
        {" count=\"1\" min_count=\"2\"", 2},
        {" count=\"many\"", 0},
        {" count=\"many\" min_count=\"2\"", 2},
        {" count=\"4\" min_count=\"5\" max_count=\"3\"", 3},
        {" count=\"-1\"", 0},
        {" count=\"3\" min_count=\"-1\" max_count=\"-1\"", 0},
        {" count=\"2147483647\"", 4096},
    };
    for (const auto& [attributes, expected] : cases) {
        CModelFactoryFixture fixture;
        ASSERT_TRUE(fixture.ReadExposingAll(CollectionOf(attributes))) << attributes;
        EXPECT_EQ(expected, CollectionItemsSeen(fixture)) << attributes;
        ASSERT_NE(nullptr, fixture.Param("c.count"));
        EXPECT_EQ(static_cast<float>(expected), fixture.Param("c.count")->GetValue()) << attributes;
        EXPECT_EQ(expected > 4000, !fixture.MessagesWith("c: collection count limited to 4096 items.").empty())
            << attributes;
    }
}

TEST(ModelFactoryCollections, ElementsWithoutTheirIdFailAndBuildNothing) {
    const std::pair<const char*, const char*> cases[] = {
        {"<COLLECTION count=\"2\">" /**/ "<PARAM id=\"$item_id$.gain\"/></COLLECTION>",
         "Cannot create collection, id field is empty."},
        {"<FOREACH id=\"f\"><PARAM id=\"$item_id$.gain\"/></FOREACH>",
         "Cannot create \"foreach\" collection, collection_id field is empty."},
    };
    for (const auto& [body, message] : cases) {
        CModelFactoryFixture fixture;
        EXPECT_FALSE(fixture.ReadExposingAll(body));
        EXPECT_EQ(1U, fixture.MessagesWith(message).size()) << body;
        EXPECT_FALSE(fixture.Has("[0].gain"));
        EXPECT_FALSE(fixture.Has("f"));
    }
}

TEST(ModelFactoryCollections, TheCountParamBuildsAndDestroysItemsWithinTheRange) {
    CModelFactoryFixture fixture;
    ASSERT_TRUE(fixture.ReadExposingAll(CollectionOf(" count=\"2\" max_count=\"6\" persistent=\"true\"")));
    Orvik::SkinEngine::IParam* count = fixture.Param("c.count");
    ASSERT_NE(nullptr, count);
    EXPECT_EQ(6.0f, count->GetInfo().GetMax());
    EXPECT_EQ(2.0f, count->GetInfo().GetDefault());
    // The steps shrink, grow, overshoot the maximum, undershoot zero and grow again from empty.
    // 1e9 is cut to 6 and -5 to 0, and the param reads back the cut value, not the requested one.
    const std::pair<float, int> steps[] = {{1.0f, 1}, {5.0f, 5}, {1e9f, 6}, {-5.0f, 0}, {3.0f, 3}};
    for (const auto& [value, expected] : steps) {
        count->SetValue(value);
        EXPECT_EQ(expected, CollectionItemsSeen(fixture)) << value;
        EXPECT_EQ(static_cast<float>(expected), count->GetValue()) << value;
    }
    // Item objects persistent in the item are persistent in the collection's model while they live.
    EXPECT_NE(nullptr, fixture.model.GetPersistentObjects()->GetObject("c[2].gain"));
    // Going from 3 to 2 destroys the item with index 2, and its persistent entry must go with it.
    // The entry "c" belongs to the collection and stays.
    count->SetValue(2.0f);
    EXPECT_EQ(nullptr, fixture.model.GetPersistentObjects()->GetObject("c[2].gain"));
    EXPECT_NE(nullptr, fixture.model.GetPersistentObjects()->GetObject("c"));
}

TEST(ModelFactoryCollections, ParentLinksFindItemObjectsOnlyWhenTheItemExists) {
    // Two items give c[0] and c[1], so the link finds its source. With one item there is no c[1],
    // and the whole read fails with a single message on the unknown id.
    const std::pair<const char*, bool> cases[] = {{"2", true}, {"1", false}};
    for (const auto& [itemCount, found] : cases) {
        CModelFactoryFixture fixture;
        ASSERT_EQ(found, fixture.ReadExposingAll(CollectionOf(std::string(" count=\"") + itemCount + "\"") +
                                                 "<PARAM id=\"out\" max=\"10\"/>"
                                                 "<PARAM_LINK from=\"c[1].gain\" to=\"out\"/>"));
        EXPECT_EQ(found ? 0U : 1U, fixture.MessagesWith("c[1].gain: Unknown identifier").size()) << itemCount;
    }
}

TEST(ModelFactoryCollections, BindingsIntoAnItemAreDisconnectedBeforeTheItemGoes) {
    CModelFactoryFixture fixture;
    // Three kinds of binding reach an item here: a link from c[0].gain into the copy of both
    // items; a link from item 1 to the parent's "out"; and a connection of item 1 with "out2",
    // which is declared after the element that names it.
    ASSERT_TRUE(
        fixture.ReadExposingAll(CollectionOf(" count=\"2\"", "<PARAM id=\"$item_id$.gain\" max=\"10\" default=\"1\"/>"
                                                             "<PARAM id=\"$item_id$.copy\" max=\"10\"/>"
                                                             "<PARAM_LINK from=\"c[0].gain\" to=\"$item_id$.copy\"/>") +
                                "<PARAM id=\"out\" max=\"10\"/><PARAM_LINK from=\"c[1].gain\" to=\"out\"/>"
                                "<PARAM_CONNECTION id1=\"c[1].gain\" id2=\"out2\"/><PARAM id=\"out2\" max=\"10\"/>"))
        << testing::PrintToString(fixture.Problems());
    fixture.Param("c[1].gain")->SetValue(4.0f);
    fixture.Param("c[0].gain")->SetValue(6.0f);
    EXPECT_EQ(4.0f, fixture.Param("out")->GetValue());
    EXPECT_EQ(6.0f, fixture.Param("c[1].copy")->GetValue());
    fixture.Param("c.count")->SetValue(1.0f); // item 1 goes: nothing may still point into it
    // Each of these three writes touches an object that was bound to item 1. A binding left behind
    // would reach a destroyed param, or would change the values expected below.
    fixture.Param("out")->SetValue(2.0f);
    fixture.Param("out2")->SetValue(3.0f);
    fixture.Param("c[0].gain")->SetValue(5.0f);
    EXPECT_EQ(2.0f, fixture.Param("out")->GetValue());
    EXPECT_EQ(3.0f, fixture.Param("out2")->GetValue());
    // A new item 1 is not bound to the links of the old one.
    fixture.Param("c.count")->SetValue(2.0f);
    ASSERT_NE(nullptr, fixture.Param("c[1].gain"));
    // The new item reuses the id c[1].gain, but the parent's links were resolved against the old
    // object. "out" therefore keeps 2 and does not become 7.
    fixture.Param("c[1].gain")->SetValue(7.0f);
    EXPECT_EQ(2.0f, fixture.Param("out")->GetValue());
    fixture.Param("c.count")->SetValue(0.0f);
}

// Every item binds to a parent object and to its own: the dictionary keeps one binding per item, and
// taking the items away looks only at the bindings of the ids that leave.
TEST(ModelFactoryCollections, ItemBindingsCostNothingPerOtherItem) {
    constexpr int kItems = 512;
    CModelFactoryFixture fixture;
    ASSERT_TRUE(fixture.ReadExposingAll(
        "<PARAM id=\"master\" max=\"10\"/><PARAM id=\"out\" max=\"10\"/>" +
        CollectionOf(" count=\"" + std::to_string(kItems) + "\"",
                     "<PARAM id=\"$item_id$.gain\" max=\"10\"/><PARAM id=\"$item_id$.copy\" max=\"10\"/>"
                     "<PARAM_LINK from=\"$item_id$.gain\" to=\"$item_id$.copy\"/>"
                     "<PARAM_LINK from=\"master\" to=\"$item_id$.gain\"/>") +
        "<PARAM_LINK from=\"c[0].gain\" to=\"out\"/>"))
        << testing::PrintToString(fixture.Problems());
    Orvik::SkinEngine::CSkinBindingRegistry& registry = fixture.model.GetObjects()->GetBindingRegistry();
    // The items' links to "master", and the parent link's two ends.
    EXPECT_EQ(static_cast<std::size_t>(kItems) + 2U, registry.GetBindingCount());
    fixture.Param("master")->SetValue(3.0f);
    EXPECT_EQ(3.0f, fixture.Param(ItemGain(kItems - 1).c_str())->GetValue());
    fixture.Param("c.count")->SetValue(0.0f);
    // Only the parent link into item 0 was looked at.
    EXPECT_EQ(1U, registry.GetVisitCount());
    // Removing the items drops the total from 514 to 1: the links to "master" and the end in item
    // 0 are gone, and one entry of the parent link remains.
    EXPECT_EQ(1U, registry.GetBindingCount());
    fixture.Param("c.count")->SetValue(2.0f);
    fixture.Param("master")->SetValue(4.0f);
    EXPECT_EQ(4.0f, fixture.Param(ItemGain(1).c_str())->GetValue());
    // The remaining entry and the two new items' links to "master" make 3. The parent link is not
    // restored for the new c[0].gain.
    EXPECT_EQ(3U, registry.GetBindingCount());
}

TEST(ModelFactoryCollections, AnItemThatSetsItsCollectionsCountShrinksOrGrowsIt) {
    // Each item wishes for the count expected at the end. From 3 items with a wish of 1 the
    // collection shrinks to 1; from 1 item with a wish of 3 it grows to 3, and the added items
    // wish for 3 as well, so the count comes to rest.
    const std::pair<const char*, int> cases[] = {{"3", 1}, {"1", 3}};
    for (const auto& [initial, settled] : cases) {
        CModelFactoryFixture fixture;
        const std::string body = "<PARAM id=\"$item_id$.wish\" max=\"10\" default=\"" + std::to_string(settled) +
                                 "\"/><PARAM_LINK from=\"$item_id$.wish\" to=\"c.count\"/>"
                                 "<PARAM id=\"$item_id$.gain\"/>";
        ASSERT_TRUE(fixture.ReadExposingAll(CollectionOf(std::string(" count=\"") + initial + "\"", body)));
        EXPECT_EQ(settled, CollectionItemsSeen(fixture)) << initial;
        EXPECT_EQ(static_cast<float>(settled), fixture.Param("c.count")->GetValue());
    }
}

TEST(ModelFactoryCollections, ForEachFollowsItsSourcesAndReportsUnknownOnes) {
    CModelFactoryFixture fixture;
    // The read returns false because of "nowhere", but the FOREACH is still built from the sources
    // it knows. It has as many items as its shortest source: min(3, 5) = 3. The repeated "a" and
    // its own id "f" do not alter that.
    EXPECT_FALSE(fixture.ReadExposingAll(
        "<COLLECTION id=\"a\" count=\"3\"/><COLLECTION id=\"b\" count=\"5\"/>"
        "<FOREACH id=\"f\" collection_id=\"a;b;a;f;nowhere\">"
        "<PARAM id=\"$item_id$.gain\"/><STRING id=\"$item_id$.pair\" default=\"$a_item_id$+$b_item_id$\"/>"
        "</FOREACH><PARAM_LINK from=\"f.count\" to=\"seen\"/><PARAM id=\"seen\" max=\"100\"/>"));
    EXPECT_EQ(1U, fixture.MessagesWith("nowhere: Unknown identifier").size());
    EXPECT_TRUE(fixture.Has("f[2].gain"));
    EXPECT_FALSE(fixture.Has("f[3].gain"));
    ASSERT_NE(nullptr, fixture.Object<Orvik::SkinEngine::IConstString>("f[1].pair"));
    EXPECT_STREQ("a[1]+b[1]", fixture.Object<Orvik::SkinEngine::IConstString>("f[1].pair")->GetValue());
    EXPECT_EQ(3.0f, fixture.Param("seen")->GetValue());
    // Shrinking "a" to 1 makes it the shortest source. The FOREACH follows at once, and its own
    // count param passes the 1 on to "seen".
    fixture.Param("a.count")->SetValue(1.0f);
    EXPECT_FALSE(fixture.Has("f[1].gain"));
    EXPECT_EQ(1.0f, fixture.Param("seen")->GetValue());
}

TEST(ModelFactoryCollections, AnItemIdTakenByTheParentIsRefusedAndTheParentKeepsIt) {
    // The parent's param comes first; item 0 of a collection or of a FOREACH wants the same id, and
    // the count param takes that item away again.
    struct STakenIdCase {
        std::string items;
        const char* taken;
        const char* count;
    };
    const STakenIdCase cases[] = {
        {CollectionOf(" count=\"1\""), "c[0].gain", "c.count"},
        {"<COLLECTION id=\"a\" count=\"1\"/><FOREACH id=\"f\" collection_id=\"a\">" + std::string(kGainItemBody) +
             "</FOREACH>",
         "f[0].gain", "a.count"},
    };
    for (const STakenIdCase& test : cases) {
        CModelFactoryFixture fixture;
        ASSERT_TRUE(fixture.ReadExposingAll("<PARAM id=\"" + std::string(test.taken) +
                                            "\" max=\"10\" default=\"9\" persistent=\"true\"/>" + test.items))
            << testing::PrintToString(fixture.Problems());
        EXPECT_EQ(
            1U,
            fixture.MessagesWith("'" + std::string(test.taken) + "' : this object identifier already exists").size())
            << testing::PrintToString(fixture.Messages());
        // Removing the item must not take away the parent's param or its persistent entry just
        // because the ids are equal. The values tell the two apart: the parent's param has the
        // default 9, the item's has 1.
        fixture.Param(test.count)->SetValue(0.0f);
        ASSERT_NE(nullptr, fixture.Param(test.taken)) << test.taken;
        EXPECT_EQ(9.0f, fixture.Param(test.taken)->GetValue());
        EXPECT_NE(nullptr, fixture.model.GetPersistentObjects()->GetObject(test.taken));
    }
}

TEST(ModelFactoryCollections, NestedCollectionsBuildTheirItemsInsideEachItem) {
    CModelFactoryFixture fixture;
    // The inner collection names its item parameter "sub", so "$sub$" means the inner item while
    // "$item_id$" in its id still means the outer one. For outer item 1 and inner item 2 the
    // result is "outer[1].inner[2].gain".
    ASSERT_TRUE(
        fixture.ReadExposingAll("<COLLECTION id=\"outer\" count=\"2\">"
                                "<COLLECTION id=\"$item_id$.inner\" item_name=\"sub\" count=\"3\" min_count=\"1\">"
                                "<PARAM id=\"$sub$.gain\"/></COLLECTION></COLLECTION>"));
    EXPECT_TRUE(fixture.Has("outer[1].inner[2].gain"));
    fixture.Param("outer[1].inner.count")->SetValue(1.0f);
    EXPECT_FALSE(fixture.Has("outer[1].inner[2].gain"));
    // The inner min_count of 1 limits the inner count param but does not keep items alive when the
    // outer item that holds them goes.
    fixture.Param("outer.count")->SetValue(0.0f);
    EXPECT_FALSE(fixture.Has("outer[0].inner[0].gain"));
}

TEST(ModelFactoryCollections, AnIncludeInTheBodyIsReadWhenAnItemIsBuiltAfterTheRead) {
    CModelFactoryFixture fixture;
    fixture.Write("part.xml", "<PART><PARAM id=\"included\" max=\"5\" default=\"3\" persistent=\"true\"/></PART>");
    // With count 0 no item exists after the read, so "included" appears once the count is raised.
    // The id has no item parameter, which works because no more than one item is built here.
    ASSERT_TRUE(fixture.ReadExposingAll(CollectionOf(" count=\"0\"", "<INCLUDE file=\"part.xml\"/>")))
        << testing::PrintToString(fixture.Problems());
    EXPECT_FALSE(fixture.Has("included"));
    fixture.Param("c.count")->SetValue(1.0f);
    ASSERT_NE(nullptr, fixture.Param("included"));
    EXPECT_EQ(3.0f, fixture.Param("included")->GetValue());
    fixture.Param("c.count")->SetValue(0.0f);
    EXPECT_FALSE(fixture.Has("included"));
}

// The item's parameters reach the files its body includes, also through a further include, in the
// pre-parse and in every item built later; a FOREACH's source parameters too.
TEST(ModelFactoryCollections, AnIncludedFileSeesTheItemParameters) {
    CModelFactoryFixture fixture;
    // Two levels of include: the body reads part.xml, which reads deeper.xml, and both use
    // "$item_id$". each.xml uses "$c_item_id$", the parameter the FOREACH supplies for its source
    // "c".
    fixture.Write("part.xml", "<PART><PARAM id=\"$item_id$.extra\" max=\"5\" default=\"2\"/>"
                              "<INCLUDE file=\"deeper.xml\"/></PART>");
    fixture.Write("deeper.xml", "<PART><STRING id=\"$item_id$.name\" default=\"$item_id$\"/></PART>");
    fixture.Write("each.xml", "<PART><STRING id=\"$item_id$.pair\" default=\"$c_item_id$\"/></PART>");
    ASSERT_TRUE(fixture.ReadExposingAll(CollectionOf(" count=\"2\"", "<INCLUDE file=\"part.xml\"/>") +
                                        "<FOREACH id=\"f\" collection_id=\"c\"><INCLUDE file=\"each.xml\"/></FOREACH>"
                                        "<PARAM id=\"out\" max=\"5\"/><PARAM_LINK from=\"c[1].extra\" to=\"out\"/>"))
        << testing::PrintToString(fixture.Problems());
    EXPECT_TRUE(fixture.Problems().empty()) << testing::PrintToString(fixture.Problems());
    EXPECT_FALSE(fixture.Has("$item_id$.extra"));
    EXPECT_EQ(2.0f, fixture.Param("out")->GetValue());
    // Item 2 is built after the read, and the FOREACH grows with its source. Both bodies must
    // still find their files and parameters at that time.
    fixture.Param("c.count")->SetValue(3.0f);
    for (const char* id : {"c[0].extra", "c[1].extra", "c[2].extra", "c[2].name", "f[2].pair"})
        EXPECT_TRUE(fixture.Has(id)) << id;
    ASSERT_NE(nullptr, fixture.Object<Orvik::SkinEngine::IConstString>("c[2].name"));
    EXPECT_STREQ("c[2]", fixture.Object<Orvik::SkinEngine::IConstString>("c[2].name")->GetValue());
    EXPECT_STREQ("c[2]", fixture.Object<Orvik::SkinEngine::IConstString>("f[2].pair")->GetValue());
}

TEST(ModelFactoryCollections, NestedCollectionsShareTheModelsItemBudget) {
    CModelFactoryFixture fixture;
    ASSERT_TRUE(fixture.ReadExposingAll(
        "<COLLECTION id=\"outer\" count=\"3\"><COLLECTION id=\"$item_id$.inner\" item_name=\"sub\" count=\"4096\"/>"
        "</COLLECTION>"));
    // Outer item 0 and its 4095 inner items fill the budget: the outer collection stops at 1.
    EXPECT_EQ(1.0f, fixture.Param("outer.count")->GetValue());
    EXPECT_EQ(4095.0f, fixture.Param("outer[0].inner.count")->GetValue());
    EXPECT_EQ(4096, fixture.model.GetCollectionBudget().items);
    // Cutting the inner count to 10 leaves 1 + 10 = 11 items in use and 4085 free. Outer item 1
    // then takes one and its inner collection the remaining 4084, so no room is left for a third
    // outer item and the count stays at 2 instead of the requested 3.
    fixture.Param("outer[0].inner.count")->SetValue(10.0f);
    // The room given back builds outer item 1, whose inner collection takes the rest of it.
    fixture.Param("outer.count")->SetValue(3.0f);
    EXPECT_EQ(2.0f, fixture.Param("outer.count")->GetValue());
    EXPECT_EQ(4096, fixture.model.GetCollectionBudget().items);
    // Destroying the outer items gives back the inner items' share as well, so the budget in use
    // returns to 0.
    fixture.Param("outer.count")->SetValue(0.0f);
    EXPECT_EQ(0, fixture.model.GetCollectionBudget().items);
}

TEST(ModelFactoryCollections, ACollectionWhoseIdIsTakenIsStillDisconnectedBeforeTheModelIsCleared) {
    // The second "c" (or FOREACH "f") is refused a name but still builds its items, whose
    // connections hold the parent's "late", made after it and so destroyed before it; destroying the
    // model must disconnect those items first (the sanitizers see any touch of "late" after).
    const std::string item = "<PARAM id=\"$item_id$.gain\" max=\"10\"/>"
                             "<PARAM_CONNECTION id1=\"late\" id2=\"$item_id$.gain\"/>";
    const std::string cases[] = {
        CollectionOf(" count=\"1\"") + CollectionOf(" count=\"2\"", item),
        "<COLLECTION id=\"a\" count=\"2\"/><FOREACH id=\"f\" collection_id=\"a\"/><FOREACH id=\"f\" "
        "collection_id=\"a\">" +
            item + "</FOREACH>",
    };
    for (const std::string& collections : cases) {
        auto fixture = std::make_unique<CModelFactoryFixture>();
        // The result is left unchecked. What matters is the refused name, which the message below
        // proves, and the order: "late" stands after the collections whose items connect to it.
        fixture->ReadExposingAll("<PARAM id=\"early\" max=\"10\"/>" + collections +
                                 "<PARAM id=\"late\" max=\"10\" default=\"4\"/>");
        EXPECT_FALSE(fixture->MessagesWith("this object identifier already exists").empty())
            << testing::PrintToString(fixture->Messages());
        fixture.reset();
    }
}
