// Tests of the name-and-comment object description and its info-changed event.
#include "Orvik/DataModel/ObjectInfo.h"

#include <gtest/gtest.h>

using Orvik::DataModel::CObjectInfo;
using Orvik::DataModel::IConstObjectInfo;

namespace {

// Counts the info-changed events of one description while it lives.
class CChangeCounter : public Orvik::Core::ICommand {
public:
    // The counter registers its own address, so it must stay in place and be destroyed before the
    // description; the tests declare it after the description, which gives that order.
    explicit CChangeCounter(IConstObjectInfo& info) : m_info(info) { m_info.GetInfoChangedEvent().AddListener(this); }
    ~CChangeCounter() override { m_info.GetInfoChangedEvent().RemoveListener(this); }
    void Execute() override { ++changes; }

    int changes = 0;

private:
    IConstObjectInfo& m_info;
};

} // namespace

TEST(ObjectInfo, ANullNameReadsAsTheEmptyTextAndTheCommentStartsEmpty) {
    const CObjectInfo unnamed(nullptr);
    EXPECT_STREQ(unnamed.GetName(), "");
    EXPECT_STREQ(unnamed.GetComment(), "");
    const CObjectInfo named("Gain");
    EXPECT_STREQ(named.GetName(), "Gain");
    EXPECT_STREQ(named.GetComment(), "");
}

TEST(ObjectInfo, TextSettersStoreACopyAndAnnounceEveryCall) {
    CObjectInfo info("Gain");
    CChangeCounter counter(info);
    // A writable array, so that changing its first letter after SetName tells a stored copy
    // ("Level") from a kept pointer ("Xevel").
    char name[] = "Level";
    info.SetName(name);
    name[0] = 'X';
    EXPECT_STREQ(info.GetName(), "Level");
    info.SetName("Level"); // the same text is announced too
    info.SetComment("in dB");
    info.SetComment(nullptr);
    EXPECT_STREQ(info.GetComment(), "");
    // Two name writes and two comment writes make 2 + 2 = 4, so neither the repeated text nor the
    // null comment is filtered out.
    EXPECT_EQ(counter.changes, 4);
}

TEST(ObjectInfo, CopyFromTakesNameAndCommentWithOneEvent) {
    CObjectInfo source("Left");
    source.SetComment("first channel");
    CObjectInfo target("In");
    CChangeCounter counter(target);
    target.CopyFrom(source);
    EXPECT_STREQ(target.GetName(), "Left");
    EXPECT_STREQ(target.GetComment(), "first channel");
    // Both texts changed, yet one event arrives; going through SetName and SetComment would have
    // counted 2. The count is read before the self-copy below, so it says nothing about that call.
    EXPECT_EQ(counter.changes, 1);
    target.CopyFrom(target); // copying onto itself keeps the texts
    EXPECT_STREQ(target.GetName(), "Left");
    EXPECT_STREQ(target.GetComment(), "first channel");
}

TEST(ObjectInfo, ACopyHasTheTextsButNotTheListenersAndIsIndependent) {
    CObjectInfo source("Left");
    source.SetComment("first channel");
    CChangeCounter sourceCounter(source);
    CObjectInfo copy(source);
    EXPECT_STREQ(copy.GetName(), "Left");
    EXPECT_STREQ(copy.GetComment(), "first channel");
    copy.SetName("Right");
    EXPECT_STREQ(source.GetName(), "Left");
    // Had the copy taken over the source's listeners, renaming it would have reached this counter
    // and made it 1.
    EXPECT_EQ(sourceCounter.changes, 0);
}

TEST(ObjectInfo, AssignmentCopiesThroughCopyFrom) {
    const CObjectInfo source("Side");
    CObjectInfo target("Mid");
    CChangeCounter counter(target);
    target = source;
    EXPECT_STREQ(target.GetName(), "Side");
    EXPECT_EQ(counter.changes, 1);
}
