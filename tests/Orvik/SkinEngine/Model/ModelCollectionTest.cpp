// The collection classes over a recording item factory: the order of events, disconnects and
// destructions when a count changes, the range every count is brought into, FOREACH following its
// sources, and counts changed while the items are being changed.
#include "Orvik/SkinEngine/ModelCollection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using Orvik::SkinEngine::CForEachSkinCollection;
using Orvik::SkinEngine::CSkinCollection;
using Orvik::SkinEngine::CSkinCollectionBase;
using Orvik::SkinEngine::ISkinCollectionItem;
using Orvik::SkinEngine::ISkinCollectionItemFactory;

namespace {

using CollectionJournal = std::vector<std::string>;

// Notes its disconnect and its destruction under its index. It refers to the journal, which
// therefore has to outlive the collection holding the item.
class CJournalCollectionItem : public virtual ISkinCollectionItem {
public:
    CJournalCollectionItem(CollectionJournal& journal, std::string name)
        : m_journal(journal), m_name(std::move(name)) {}
    ~CJournalCollectionItem() override { m_journal.push_back("destroy " + m_name); }
    void Disconnect() override { m_journal.push_back("disconnect " + m_name); }

private:
    CollectionJournal& m_journal;
    std::string m_name;
};

// Records every call; `onCreate` runs after item i is in its slot, as an item's link phase would.
class CJournalItemFactory : public virtual ISkinCollectionItemFactory {
public:
    explicit CJournalItemFactory(CollectionJournal& journal) : m_journal(journal) {}
    // Deletes the items still held before noting its own end; emptied slots are null, which delete
    // accepts. The tests do not delete the factory: the collection does, and "factory gone" shows
    // when.
    ~CJournalItemFactory() override {
        for (ISkinCollectionItem* item : m_items)
            delete item;
        m_journal.push_back("factory gone");
    }
    int GetCount() const override { return static_cast<int>(m_items.size()); }
    // Growth happens here, before the items exist, so GetCount already includes them and their
    // slots read as null until filled. Shrinking waits for EndUpdate, because the leaving items
    // must still be reachable by index.
    void BeginUpdate(int change) override {
        m_journal.push_back("begin " + std::to_string(change));
        if (change > 0)
            m_items.resize(m_items.size() + static_cast<std::size_t>(change), nullptr);
    }
    void CreateItem(int index, const Orvik::Containers::IConstNamedAttributes& parameters) override {
        std::string text = "create";
        std::unique_ptr<Orvik::Containers::IConstValueIterator<const char*>> names(parameters.CreateNamesIterator());
        std::unique_ptr<Orvik::Containers::IConstValueIterator<const char*>> values(parameters.CreateValuesIterator());
        // Both iterators advance in step, pairing each name with its value, so the text reads like
        // "create item_name=list[0]".
        for (names->First(), values->First(); !names->IsDone(); names->Next(), values->Next())
            text += std::string(" ") + names->GetCurrent() + "=" + values->GetCurrent();
        m_journal.push_back(text);
        // This runs before the slot below is filled, so a count changed from here finds a null
        // item at `index`.
        if (onCreate)
            onCreate(index);
        m_items[static_cast<std::size_t>(index)] = new CJournalCollectionItem(m_journal, std::to_string(index));
    }
    void DestroyItem(int index) override {
        delete m_items[static_cast<std::size_t>(index)];
        // The slot is cleared but kept, so the indexes of the other items do not shift and the
        // destructor cannot delete the item twice.
        m_items[static_cast<std::size_t>(index)] = nullptr;
    }
    ISkinCollectionItem* GetItem(int index) override { return m_items[static_cast<std::size_t>(index)]; }
    void EndUpdate(int change) override {
        m_journal.push_back("end " + std::to_string(change));
        // Drops the emptied slots from the end: with three slots and a change of -2, one is left.
        if (change < 0)
            m_items.resize(m_items.size() - static_cast<std::size_t>(-change));
    }
    std::function<void(int)> onCreate;

private:
    CollectionJournal& m_journal;
    std::vector<ISkinCollectionItem*> m_items;
};

// Writes the count-changing and change events of a collection into the journal.
class CJournalCollectionListeners {
public:
    // The collection must outlive this object, whose destructor takes both listeners off again.
    CJournalCollectionListeners(Orvik::DataModel::IConstCollection& collection, CollectionJournal& journal)
        : m_collection(collection), m_journal(journal) {
        m_collection.GetCountChangingEvent().AddListener(&m_changing);
        m_collection.GetChangedEvent().AddListener(&m_changed);
    }
    ~CJournalCollectionListeners() {
        m_collection.GetCountChangingEvent().RemoveListener(&m_changing);
        m_collection.GetChangedEvent().RemoveListener(&m_changed);
    }
    // The collection holds the addresses of the two commands, and these point back to this object,
    // so a copy would be neither registered nor safe to unregister.
    CJournalCollectionListeners(const CJournalCollectionListeners&) = delete;
    CJournalCollectionListeners& operator=(const CJournalCollectionListeners&) = delete;

private:
    void OnChanging(int count) { m_journal.push_back("changing " + std::to_string(count)); }
    // The count is asked from the collection, not passed in, so the entry shows what a listener
    // sees at that moment. OnChanging gets the coming count as its argument instead.
    void OnChanged() { m_journal.push_back("changed " + std::to_string(m_collection.GetCount())); }

    Orvik::DataModel::IConstCollection& m_collection;
    CollectionJournal& m_journal;
    Orvik::Core::TArgCommand<CJournalCollectionListeners, int> m_changing{this,
                                                                          &CJournalCollectionListeners::OnChanging};
    Orvik::Core::TCommand<CJournalCollectionListeners> m_changed{this, &CJournalCollectionListeners::OnChanged};
};

} // namespace

TEST(ModelCollection, ItemsFollowTheCountInRisingOrderWithDisconnectsBeforeDestruction) {
    // Declared outside the block, since the items and the factory still write to it while the
    // collection is destroyed.
    CollectionJournal journal;
    {
        CSkinCollection collection("list");
        collection.SetItemName("item_name");
        collection.SetItemFactory(new CJournalItemFactory(journal));
        CJournalCollectionListeners listeners(collection, journal);
        collection.SetCount(3);
        // Going from 3 to 1 disconnects items 1 and 2 before either is destroyed, so no item
        // disappears while another leaving one is still linked.
        collection.SetCount(1);
        // Setting the count it already has produces no events and no update.
        collection.SetCount(1);
        collection.SetCount(2);
        EXPECT_EQ((CollectionJournal{"changing 3",
                                     "begin 3",
                                     "create item_name=list[0]",
                                     "create item_name=list[1]",
                                     "create item_name=list[2]",
                                     "end 3",
                                     "changed 3",
                                     "changing 1",
                                     "begin -2",
                                     "disconnect 1",
                                     "disconnect 2",
                                     "destroy 1",
                                     "destroy 2",
                                     "end -2",
                                     "changed 1",
                                     "changing 2",
                                     "begin 1",
                                     "create item_name=list[1]",
                                     "end 1",
                                     "changed 2"}),
                  journal);
        journal.clear();
    }
    // The listeners are declared after the collection and go first, so the final emptying shows no
    // "changing" or "changed". The items leave through the same steps as in a shrink, and the
    // factory follows.
    EXPECT_EQ((CollectionJournal{"begin -2", "disconnect 0", "disconnect 1", "destroy 0", "destroy 1", "end -2",
                                 "factory gone"}),
              journal);
}

// The maximum wins over a larger minimum: {5, 3} with 4 gives 3. Negative bounds and counts end at
// 0, and 4096 is the limit whatever the range allows, so 1000000000 becomes 4096. The extreme int
// values check that the clamping does not overflow.
TEST(ModelCollection, EveryCountIsBroughtIntoTheRangeAndTheItemLimit) {
    struct SRangeCase {
        int minCount, maxCount, count, expected;
    };
    const SRangeCase cases[] = {
        {2, 4, 5, 4},
        {2, 4, 1, 2},
        {5, 3, 4, 3},
        {0, 2147483647, -5, 0},
        {-1, -1, 3, 0},
        {0, 2147483647, 1000000000, 4096},
        {-1, 10, -2147483647 - 1, 0},
        {0, 2147483647, 2147483647, 4096},
    };
    for (const SRangeCase& test : cases) {
        CollectionJournal journal;
        CSkinCollection collection("c");
        collection.SetRange(test.minCount, test.maxCount);
        auto* factory = new CJournalItemFactory(journal);
        collection.SetItemFactory(factory);
        collection.SetCount(test.count);
        EXPECT_EQ(test.expected, collection.GetCount()) << test.minCount << " " << test.maxCount << " " << test.count;
        // The factory must have been asked for as many items as the collection reports.
        EXPECT_EQ(test.expected, factory->GetCount());
    }
}

TEST(ModelCollection, AnEmptyBodyStillGetsItemsAndNothingHappensWithoutAFactory) {
    CollectionJournal journal;
    CSkinCollection collection("c");
    CJournalCollectionListeners listeners(collection, journal);
    collection.SetCount(2);
    // Without a factory the count is remembered but no event is sent.
    EXPECT_TRUE(journal.empty());
    auto* factory = new CJournalItemFactory(journal);
    collection.SetItemFactory(factory);
    // Setting the factory catches up with the count of 2 set earlier.
    EXPECT_EQ(2, factory->GetCount());
}

// A count set from inside the build is put off until the running update is finished. With {3, 1},
// the first item asks for 1 while three are being built, and the collection then shrinks to 1.
TEST(ModelCollection, ACountChangedByAnItemWhileItsCollectionBuildsIsReachedAfterwards) {
    const std::pair<int, int> cases[] = {{3, 1}, {1, 3}, {2, 0}};
    for (const auto& [first, setByItem] : cases) {
        CollectionJournal journal;
        CSkinCollection collection("c");
        auto* factory = new CJournalItemFactory(journal);
        collection.SetItemFactory(factory);
        bool once = true;
        // The init-capture is needed because C++17 does not let a lambda capture a structured
        // binding by reference.
        factory->onCreate = [&, setByItem = setByItem](int) {
            // Without this guard, each further item created would set the count again.
            if (once) {
                once = false;
                collection.SetCount(setByItem); // the item's slot is still empty here
            }
        };
        CJournalCollectionListeners listeners(collection, journal);
        collection.SetCount(first);
        EXPECT_EQ(setByItem, collection.GetCount());
        EXPECT_EQ(setByItem, factory->GetCount());
        // The last event has to report the settled count, so a listener is not left with the
        // intermediate one.
        EXPECT_EQ("changed " + std::to_string(setByItem), journal.back());
    }
}

namespace {

// Asks for one item whenever the collection holds more, and for three when it holds one.
class CFlippingCollectionListener : public Orvik::Core::ICommand {
public:
    explicit CFlippingCollectionListener(CSkinCollection& collection) : m_collection(collection) {
        m_collection.GetChangedEvent().AddListener(this);
    }
    ~CFlippingCollectionListener() override { m_collection.GetChangedEvent().RemoveListener(this); }
    CFlippingCollectionListener(const CFlippingCollectionListener&) = delete;
    CFlippingCollectionListener& operator=(const CFlippingCollectionListener&) = delete;
    void Execute() override {
        ++rounds;
        // Starting from 2 it asks for 1, then 3, then 1 again, and so on: each change provokes the
        // next.
        m_collection.SetCount(m_collection.GetCount() > 1 ? 1 : 3);
    }
    int rounds = 0;

private:
    CSkinCollection& m_collection;
};

} // namespace

TEST(ModelCollection, ItemsAndListenersThatKeepChangingTheCountAreStoppedAtTheItemsHeld) {
    CollectionJournal journal;
    CSkinCollection collection("c");
    auto* factory = new CJournalItemFactory(journal);
    collection.SetItemFactory(factory);
    CFlippingCollectionListener listener(collection);
    collection.SetCount(2); // it would never settle
    // Which count it stops at is left open; what matters is that the collection and its factory
    // agree on it.
    EXPECT_EQ(factory->GetCount(), collection.GetCount());
    EXPECT_LE(listener.rounds, 64);
    // More than two rounds shows that changes from listeners are followed for a while and not
    // simply dropped; the bound above shows that they end.
    EXPECT_GT(listener.rounds, 2);
}

TEST(ModelCollection, ForEachFollowsTheSmallestSourceAndNamesTheSourceItems) {
    CollectionJournal journal;
    // The sources are declared before the FOREACH and outlive it, so it can still detach from them
    // in its destructor.
    CSkinCollection a("a");
    CSkinCollection b("b");
    a.SetItemFactory(new CJournalItemFactory(journal));
    b.SetItemFactory(new CJournalItemFactory(journal));
    {
        // As in a link phase: the sources are added first, their counts come afterwards.
        CForEachSkinCollection each("each");
        auto* factory = new CJournalItemFactory(journal);
        each.SetItemFactory(factory);
        EXPECT_TRUE(each.AddSource("a", a));
        EXPECT_TRUE(each.AddSource("b", b));
        EXPECT_FALSE(each.AddSource("a", a)) << "a source named twice counts once";
        EXPECT_FALSE(each.AddSource("each", each)) << "a collection is no source of itself";
        EXPECT_EQ(2, each.GetSourceCount());
        a.SetCount(3);
        // The smallest source decides: b is still empty, so three items in a are not enough. With
        // b at 5 below, the count becomes 3.
        EXPECT_EQ(0, each.GetCount());
        journal.clear();
        b.SetCount(5);
        EXPECT_EQ(3, each.GetCount());
        // Each source adds the id of its item under its own name, as in a_item_id=a[0], and the
        // FOREACH adds its own item under the default name item_id.
        const std::string firstItem = "create a_item_id=a[0] b_item_id=b[0] item_id=each[0]";
        EXPECT_NE(journal.end(), std::find(journal.begin(), journal.end(), firstItem));
        journal.clear();
        // The own items beyond the new count lose their source items before the source changes.
        b.SetCount(2);
        ASSERT_GE(journal.size(), 2U);
        // The journal is shared, and b's own shrink from 5 to 2 would open with "begin -3". A
        // "disconnect 2" in first place is therefore the FOREACH's third item, let go before b
        // starts to change.
        EXPECT_EQ("disconnect 2", journal[0]);
        EXPECT_EQ(2, each.GetCount());
        EXPECT_EQ(2, factory->GetCount());
    }
    // Drops the entries of the FOREACH's own end, among them its "factory gone", so that one found
    // below would belong to a source.
    journal.clear();
    a.SetCount(0); // the FOREACH left its sources: only a's own items go
    EXPECT_EQ(std::find(journal.begin(), journal.end(), "factory gone"), journal.end());
    EXPECT_EQ(0, a.GetCount());
}

// Checks with more items that every disconnect comes before the first destruction and that both
// run in rising index order.
TEST(ModelCollection, ACollectionOfFourGoesInIndexOrderThenItsFactory) {
    CollectionJournal journal;
    {
        CSkinCollection collection("c");
        collection.SetItemFactory(new CJournalItemFactory(journal));
        collection.SetCount(4);
        // Removes the entries from building the items, leaving those of the destruction to
        // compare.
        journal.clear();
    }
    EXPECT_EQ((CollectionJournal{"begin -4", "disconnect 0", "disconnect 1", "disconnect 2", "disconnect 3",
                                 "destroy 0", "destroy 1", "destroy 2", "destroy 3", "end -4", "factory gone"}),
              journal);
}
