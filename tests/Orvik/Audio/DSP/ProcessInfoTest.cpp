// Tests of a filter's process information: its named audio inputs and outputs.
#include "Orvik/Audio/DSP/ProcessInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Orvik::Audio::DSP;

namespace {

// Checks that a process description built from channel counts names its inputs and outputs, that a
// copy shares nothing with its source, and that names survive renaming and growth. Names are
// changed through the writable side (GetInputs, GetOutputs) and read back through the constant
// lists. NamesOf flattens such a list into strings, so one comparison covers count, order and
// text.
template <class I> std::vector<std::string> NamesOf(const Orvik::Containers::IConstVector<I>& channels) {
    std::vector<std::string> names;
    for (int i = 0; i < channels.GetCount(); ++i)
        names.emplace_back(channels.GetAt(i)->GetName());
    return names;
}

} // namespace

TEST(ProcessInfo, NamesTheInputsFromTheGivenArray) {
    const CInputInfo stereo[] = {CInputInfo("Left"), CInputInfo("Right")};
    const CProcessInfo info(2, 0, stereo);
    EXPECT_EQ(NamesOf(info.GetInputsInfo()), (std::vector<std::string>{"Left", "Right"}));
    EXPECT_EQ(info.GetOutputsInfo().GetCount(), 0);
}

TEST(ProcessInfo, NamesChannelsInAndOutWithoutAnArray) {
    const CProcessInfo info(1, 2);
    EXPECT_EQ(NamesOf(info.GetInputsInfo()), (std::vector<std::string>{"In"}));
    EXPECT_EQ(NamesOf(info.GetOutputsInfo()), (std::vector<std::string>{"Out", "Out"}));
    EXPECT_STREQ(info.GetInputsInfo().GetAt(0)->GetComment(), "");
}

TEST(ProcessInfo, TakesTheCommentsOfTheGivenInputsToo) {
    CInputInfo named[1] = {CInputInfo("Side")};
    named[0].SetComment("difference of the channels");
    const CProcessInfo info(1, 1, named);
    EXPECT_STREQ(info.GetInputsInfo().GetAt(0)->GetComment(), "difference of the channels");
}

TEST(ProcessInfo, ACopyIsIndependentOfItsSource) {
    CProcessInfo source(2, 1);
    source.GetInputs().GetItems().data[0].SetName("Mid");
    source.GetOutputs().GetItems().data[0].SetName("Sum");
    CProcessInfo copy(source);
    EXPECT_EQ(NamesOf(copy.GetInputsInfo()), (std::vector<std::string>{"Mid", "In"}));
    EXPECT_EQ(NamesOf(copy.GetOutputsInfo()), (std::vector<std::string>{"Sum"}));
    // After the copy, the inputs are changed in the copy and the outputs in the source. Shared
    // storage would show in either direction: "Side" would turn up in the source or "Changed" in
    // the copy.
    copy.GetInputs().GetItems().data[1].SetName("Side");
    source.GetOutputs().GetItems().data[0].SetName("Changed");
    EXPECT_EQ(NamesOf(source.GetInputsInfo()), (std::vector<std::string>{"Mid", "In"}));
    EXPECT_EQ(NamesOf(copy.GetOutputsInfo()), (std::vector<std::string>{"Sum"}));
}

TEST(ProcessInfo, ChannelsAreRenamedThroughTheirWritableDescriptions) {
    CProcessInfo info(1, 1);
    IInputInfo* input = info.GetInputs().GetAt(0);
    // The run-time cast crosses from one interface to another and gives null unless the concrete
    // channel object implements both, hence the assertion before the pointer is used.
    auto* writable = dynamic_cast<Orvik::DataModel::IObjectInfo*>(input);
    ASSERT_NE(writable, nullptr);
    writable->SetName("Mono");
    EXPECT_STREQ(info.GetInputsInfo().GetAt(0)->GetName(), "Mono");
}

TEST(ProcessInfo, KeepsItsNamesWhenTheChannelVectorGrows) {
    CProcessInfo info(1, 0);
    info.GetInputs().GetItems().data[0].SetName("Left");
    // Growing from 1 item to 5 has to carry the renamed item 0 over and give the four new ones the
    // default input name.
    info.GetInputs().GetItems().SetSize(5, false);
    EXPECT_EQ(NamesOf(info.GetInputsInfo()), (std::vector<std::string>{"Left", "In", "In", "In", "In"}));
}
