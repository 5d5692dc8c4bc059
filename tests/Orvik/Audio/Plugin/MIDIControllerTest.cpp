// Tests of the MIDI controller: list sizes and defaults, and that its lists are the live items.
#include "Orvik/Audio/Plugin/MIDIController.h"

#include <gtest/gtest.h>

using namespace Orvik::Audio::Plugin;

TEST(MIDIController, HoldsOneSettingPerParameterAndAFreshLastMessage) {
    // The two counts differ so that an input list sized from the output count, or the reverse,
    // shows up in the checks below.
    CMIDIController controller(5, 2);
    const IMIDIController& constController = controller;
    EXPECT_EQ(constController.GetInputCCSettings().GetCount(), 5);
    EXPECT_EQ(constController.GetOutputCCSettings().GetCount(), 2);
    EXPECT_EQ(constController.GetOutputAutomationSettings().GetCount(), 2);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(constController.GetInputCCSettings().GetAt(i)->GetData(), SMIDICCSettingData()) << i;
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(constController.GetOutputCCSettings().GetAt(i)->GetData(), SMIDICCSettingData()) << i;
        // The automation settings are checked by their flag alone: they start enabled, with
        // nothing set on them here.
        EXPECT_TRUE(constController.GetOutputAutomationSettings().GetAt(i)->IsEnabled()) << i;
    }
    EXPECT_EQ(controller.GetLastMessage().GetData(), SMIDICCMessageData());
}

TEST(MIDIController, ConstAndMutableViewsShareTheItems) {
    CMIDIController controller(2, 1);
    const IMIDIController& constController = controller;
    // Writes go through the concrete controller and reads through the const interface. A getter
    // that handed out a copy would leave the defaults in place, and the values 33, 4 and false
    // would not come back.
    controller.GetInputCCSettings().GetAt(1)->SetController(33);
    controller.GetOutputCCSettings().GetAt(0)->SetChannel(4);
    controller.GetOutputAutomationSettings().GetAt(0)->SetEnabled(false);
    EXPECT_EQ(constController.GetInputCCSettings().GetAt(1)->GetController(), 33);
    EXPECT_EQ(constController.GetOutputCCSettings().GetAt(0)->GetChannel(), 4);
    EXPECT_FALSE(constController.GetOutputAutomationSettings().GetAt(0)->IsEnabled());
}

TEST(MIDIController, EmptyPluginHasEmptyLists) {
    // Zero is a valid size for both counts: the lists exist and report a count of 0.
    CMIDIController controller(0, 0);
    EXPECT_EQ(controller.GetInputCCSettings().GetCount(), 0);
    EXPECT_EQ(controller.GetOutputCCSettings().GetCount(), 0);
    EXPECT_EQ(controller.GetOutputAutomationSettings().GetCount(), 0);
}
