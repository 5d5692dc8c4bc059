// Tests of the bindings registry of a dictionary: targets disconnected once when their id leaves,
// before it is gone, with disconnects that remove further ids or destroy other models' bindings,
// and bindings that go with their model or with their dictionary, whichever goes first.
#include "Orvik/SkinEngine/ModelBindings.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Orvik;
using SkinEngine::CDynamicObjectsDictionary;
using SkinEngine::CSkinModelBindings;
using SkinEngine::ISkinDynamicObjectsDictionary;
using CProbeOwnership = Core::TOwnership<Runtime::IDynamicObject>;

// A target that notes each disconnect, with what it still finds in the dictionary at that moment,
// and runs an optional action from inside it.
class CBindingProbeTarget : public virtual Core::IDisconnect {
public:
    CBindingProbeTarget(std::vector<std::string>& journal, std::string name, ISkinDynamicObjectsDictionary& dictionary,
                        std::string watched)
        : m_journal(journal), m_name(std::move(name)), m_dictionary(dictionary), m_watched(std::move(watched)) {}

    void Disconnect() override {
        const bool present = m_dictionary.GetObject(m_watched.c_str()) != nullptr;
        m_journal.push_back(m_name + (present ? " while present" : " after removal"));
        if (action)
            action();
    }

    std::function<void()> action;

private:
    std::vector<std::string>& m_journal;
    std::string m_name;
    ISkinDynamicObjectsDictionary& m_dictionary;
    std::string m_watched;
};

// A link-phase command that found `id` and bound the target.
class CBindingProbeCommand : public virtual SkinEngine::ISkinBindingCommand {
public:
    CBindingProbeCommand(ISkinDynamicObjectsDictionary& dictionary, const char* id, Core::IDisconnect* target)
        : m_dictionary(dictionary), m_id(id), m_target(target) {}
    ISkinDynamicObjectsDictionary* GetBindingDictionary() const override { return &m_dictionary; }
    const char* GetBindingId() const override { return m_id; }
    Core::IDisconnect* GetBindingTarget() const override { return m_target; }

private:
    ISkinDynamicObjectsDictionary& m_dictionary;
    const char* m_id;
    Core::IDisconnect* m_target;
};

void BindProbe(CSkinModelBindings& bindings, ISkinDynamicObjectsDictionary& dictionary, const char* id,
               Core::IDisconnect* target) {
    bindings.Record(CBindingProbeCommand(dictionary, id, target));
}

void AddProbeObjects(ISkinDynamicObjectsDictionary& dictionary, const std::vector<const char*>& ids) {
    for (const char* id : ids)
        ASSERT_TRUE(dictionary.AddObject(id, new Runtime::CDynamicObject(), CProbeOwnership::kOwned));
}

TEST(ModelBindingsTest, EachTargetIsDisconnectedOnceBeforeItsIdLeaves) {
    CDynamicObjectsDictionary dictionary;
    AddProbeObjects(dictionary, {"a", "b"});
    std::vector<std::string> journal;
    CBindingProbeTarget first(journal, "first", dictionary, "a");
    CBindingProbeTarget second(journal, "second", dictionary, "a");
    CBindingProbeTarget other(journal, "other", dictionary, "b");
    CSkinModelBindings bindings;
    BindProbe(bindings, dictionary, "a", &first);
    BindProbe(bindings, dictionary, "a", &second);
    BindProbe(bindings, dictionary, "b", &other);
    BindProbe(bindings, dictionary, "a", nullptr); // nothing to disconnect: not recorded
    EXPECT_EQ(3U, dictionary.GetBindingRegistry().GetBindingCount());

    dictionary.RemoveObject("a");
    EXPECT_EQ((std::vector<std::string>{"first while present", "second while present"}), journal);
    // Gone with the id: a new object under it is not bound, and a second removal fires nothing.
    AddProbeObjects(dictionary, {"a"});
    dictionary.RemoveObject("a");
    int ownership = 0;
    delete dictionary.DetachObject("b", &ownership);
    EXPECT_EQ((std::vector<std::string>{"first while present", "second while present", "other while present"}),
              journal);
    EXPECT_EQ(0U, dictionary.GetBindingRegistry().GetBindingCount());
    EXPECT_EQ(3U, dictionary.GetBindingRegistry().GetVisitCount());
}

// Many models bound into one dictionary: a removal looks only at its own id's bindings.
TEST(ModelBindingsTest, ARemovalVisitsOnlyTheBindingsOfItsId) {
    constexpr int kModels = 2000;
    CDynamicObjectsDictionary dictionary;
    std::vector<std::string> ids;
    for (int index = 0; index < kModels; ++index)
        ids.push_back("item" + std::to_string(index));
    for (const std::string& id : ids)
        AddProbeObjects(dictionary, {id.c_str()});
    AddProbeObjects(dictionary, {"shared"});
    std::vector<std::string> journal;
    std::vector<std::unique_ptr<CBindingProbeTarget>> targets;
    std::vector<std::unique_ptr<CSkinModelBindings>> models;
    for (const std::string& id : ids) {
        targets.push_back(std::make_unique<CBindingProbeTarget>(journal, id, dictionary, id));
        models.push_back(std::make_unique<CSkinModelBindings>());
        BindProbe(*models.back(), dictionary, id.c_str(), targets.back().get());
        BindProbe(*models.back(), dictionary, "shared", targets.back().get());
    }
    SkinEngine::CSkinBindingRegistry& registry = dictionary.GetBindingRegistry();
    EXPECT_EQ(2U * kModels, registry.GetBindingCount());
    // Half the ids leave, then half the models go: each binding is looked at once at most.
    for (int index = 0; index < kModels; index += 2)
        dictionary.RemoveObject(ids[static_cast<std::size_t>(index)].c_str());
    EXPECT_EQ(static_cast<std::size_t>(kModels / 2), journal.size());
    EXPECT_EQ(static_cast<std::size_t>(kModels / 2), registry.GetVisitCount());
    for (int index = 1; index < kModels; index += 2)
        models[static_cast<std::size_t>(index)].reset();
    EXPECT_EQ(static_cast<std::size_t>(kModels / 2), registry.GetBindingCount());
    dictionary.RemoveObject("shared");
    EXPECT_EQ(static_cast<std::size_t>(kModels), journal.size());
    EXPECT_EQ(static_cast<std::size_t>(kModels), registry.GetVisitCount());
}

TEST(ModelBindingsTest, ADisconnectMayRemoveOtherIdsAndDestroyOtherModelsBindings) {
    CDynamicObjectsDictionary dictionary;
    AddProbeObjects(dictionary, {"source", "item.a", "item.b"});
    std::vector<std::string> journal;
    CBindingProbeTarget forEach(journal, "forEach", dictionary, "source");
    CBindingProbeTarget itemLink(journal, "itemLink", dictionary, "source");
    CBindingProbeTarget intoItem(journal, "intoItem", dictionary, "item.a");
    CSkinModelBindings parent;
    auto item = std::make_unique<CSkinModelBindings>();
    BindProbe(parent, dictionary, "source", &forEach);
    BindProbe(*item, dictionary, "source", &itemLink);
    BindProbe(parent, dictionary, "item.a", &intoItem);
    // Like a FOREACH losing its source: its items' ids leave and the items' models go, bindings
    // and all, while the ring of "source" is being walked.
    forEach.action = [&] {
        dictionary.RemoveObject("item.a");
        dictionary.RemoveObject("item.b");
        item.reset();
    };
    dictionary.RemoveObject("source");
    EXPECT_EQ((std::vector<std::string>{"forEach while present", "intoItem while present"}), journal);
    EXPECT_EQ(nullptr, dictionary.GetObject("source"));
    EXPECT_EQ(0U, dictionary.GetBindingRegistry().GetBindingCount());
}

TEST(ModelBindingsTest, BindingsGoWithTheirModelOrWithTheirDictionary) {
    std::vector<std::string> journal;
    auto dictionary = std::make_unique<CDynamicObjectsDictionary>();
    AddProbeObjects(*dictionary, {"a"});
    CBindingProbeTarget kept(journal, "kept", *dictionary, "a");
    auto gone = std::make_unique<CBindingProbeTarget>(journal, "gone", *dictionary, "a");
    auto goneModel = std::make_unique<CSkinModelBindings>();
    CSkinModelBindings outliving;
    BindProbe(*goneModel, *dictionary, "a", gone.get());
    BindProbe(outliving, *dictionary, "a", &kept);
    goneModel.reset();
    gone.reset(); // would be called into if its binding had stayed
    dictionary->RemoveObject("a");
    EXPECT_EQ((std::vector<std::string>{"kept while present"}), journal);

    // The dictionary goes first: the model that outlives it lets go of nothing it cannot reach.
    AddProbeObjects(*dictionary, {"b"});
    CBindingProbeTarget late(journal, "late", *dictionary, "b");
    BindProbe(outliving, *dictionary, "b", &late);
    dictionary.reset();
    EXPECT_EQ(1U, journal.size());
}

// A sub-model reading into its parent's dictionary records no binding to its own objects: it
// disconnects its targets itself right after its objects leave the parent.
TEST(ModelBindingsTest, ASubModelRecordsNoBindingToItsOwnObjects) {
    CDynamicObjectsDictionary parent;
    CDynamicObjectsDictionary own;
    auto* shared = new Runtime::CDynamicObject();
    ASSERT_TRUE(own.AddObject("item.gain", shared, CProbeOwnership::kOwned));
    ASSERT_TRUE(parent.AddObject("item.gain", shared, CProbeOwnership::kNotOwned));
    // An id the item also holds but the parent had first: the parent's object is bound.
    AddProbeObjects(own, {"taken"});
    AddProbeObjects(parent, {"taken", "master"});
    std::vector<std::string> journal;
    CBindingProbeTarget target(journal, "target", parent, "master");
    CSkinModelBindings bindings(&own);
    BindProbe(bindings, parent, "item.gain", &target);
    BindProbe(bindings, parent, "taken", &target);
    BindProbe(bindings, parent, "master", &target);
    EXPECT_EQ(2U, parent.GetBindingRegistry().GetBindingCount());
    parent.RemoveObject("item.gain");
    EXPECT_TRUE(journal.empty());
    parent.RemoveObject("taken");
    EXPECT_EQ(1U, journal.size());
}

} // namespace
