// Tests of the automation setting: its default, stored form, notifications and list copy.
#include "Orvik/Audio/Plugin/AutomationSetting.h"

#include "Orvik/Audio/Plugin/PluginTestSupport.h"
#include "Orvik/DataModel/EventCounter.h"
#include "Orvik/Serialization/XmlDataObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Orvik::Audio::Plugin;
using Orvik::Serialization::CXmlDataObject;
using OrvikTest::CEventCounter;

// The expected entries fix the names, the text of the values and the order, so a changed stored
// form fails here. The setting is const, so reading the switch and writing it out must both work
// without modifying it.
TEST(AutomationSetting, NewSettingIsEnabledAndStoredAsVersionThenEnabled) {
    const CAutomationSetting setting;
    EXPECT_TRUE(setting.IsEnabled());
    OrvikTest::CRecordingStream stream;
    EXPECT_TRUE(setting.Serialize(stream));
    EXPECT_EQ(stream.entries, (std::vector<std::string>{"version=1", "enabled=true"}));
}

TEST(AutomationSetting, SwitchingNotifiesEnableChangedThenChangedOnlyOnChange) {
    CAutomationSetting setting;
    std::vector<std::string> order;
    // Both counters append to one shared vector, which shows the order across the two events as
    // separate counts could not. The listener for "changed" is attached first but expected last,
    // so the order has to come from the setting and not from the order of attaching.
    CEventCounter changed(setting.GetChangedEvent(), [&] { order.push_back("changed"); });
    CEventCounter enabledChanged(setting.GetEnabledChangedEvent(), [&] { order.push_back("enabled"); });
    // A new setting is already on, so this call changes nothing and neither event may fire.
    setting.SetEnabled(true);
    EXPECT_TRUE(order.empty());
    setting.SetEnabled(false);
    EXPECT_FALSE(setting.IsEnabled());
    EXPECT_EQ(order, (std::vector<std::string>{"enabled", "changed"}));
}

TEST(AutomationSetting, ReadsItsStoredForm) {
    struct SCase {
        const char* values;
        bool before;
        bool after;
        bool result;
        int notifications;
    };
    // In the third row the missing version makes the result false, yet the stored switch is still
    // taken over (true to false) and each event fires once. The fourth row also fails but leaves
    // the switch alone. In the last row the text "on" counts as read, and the switch stays off.
    const SCase cases[] = {
        {"<version>1</version><enabled>0</enabled>", true, false, true, 1},
        {"<version>1</version><enabled>1</enabled>", true, true, true, 0},
        {"<enabled>0</enabled>", true, false, false, 1},
        {"<version>1</version>", false, false, false, 0},
        {"<version>1</version><enabled>on</enabled>", false, false, true, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.values);
        CAutomationSetting setting;
        // Done before the counters are attached, so that this preparing change is not counted as a
        // notification of the read.
        setting.SetEnabled(c.before);
        CEventCounter changed(setting.GetChangedEvent());
        CEventCounter enabledChanged(setting.GetEnabledChangedEvent());
        CXmlDataObject document("setting");
        const std::string text = std::string("<setting>") + c.values + "</setting>";
        ASSERT_TRUE(document.LoadFromText(text.c_str(), static_cast<int>(text.size())));
        EXPECT_EQ(setting.DeSerialize(document), c.result);
        EXPECT_EQ(setting.IsEnabled(), c.after);
        EXPECT_EQ(changed.count, c.notifications);
        EXPECT_EQ(enabledChanged.count, c.notifications);
    }
}

TEST(AutomationSetting, CopiesTakeTheSwitchButNotTheListeners) {
    CAutomationSetting original;
    original.SetEnabled(false);
    CEventCounter listener(original.GetChangedEvent());
    CAutomationSetting copy(original);
    const IAutomationSetting& asInterface = original;
    CAutomationSetting fromInterface(asInterface);
    EXPECT_FALSE(copy.IsEnabled());
    EXPECT_FALSE(fromInterface.IsEnabled());
    // This changes the copy's switch, so a listener carried over by copying would raise the count
    // to 1.
    copy.SetEnabled(true);
    EXPECT_EQ(listener.count, 0);
    CAutomationSetting target;
    CEventCounter targetListener(target.GetChangedEvent());
    // The target starts on and the original is off, so the assignment below really changes the
    // switch, and must still notify nobody.
    EXPECT_FALSE(target == original);
    target = original;
    EXPECT_TRUE(target == original);
    EXPECT_EQ(targetListener.count, 0);
}

TEST(AutomationSetting, ListCopyWritesOnlyTheItemsBothListsHave) {
    // Copying 3 into 5 turns items 0 to 2 off and leaves 3 and 4 at their default, on. Copying 5
    // into 3 turns all three off and drops the two extra items; the destination keeps its count.
    for (const auto& [sourceCount, destinationCount] : {std::pair{3, 5}, std::pair{5, 3}}) {
        SCOPED_TRACE(std::to_string(sourceCount) + " into " + std::to_string(destinationCount));
        CAutomationSettings source(sourceCount);
        for (int i = 0; i < sourceCount; ++i)
            source.GetAt(i)->SetEnabled(false);
        CAutomationSettings destination(destinationCount);
        CopyAutomationSettingsList(source, destination);
        ASSERT_EQ(destination.GetCount(), destinationCount);
        for (int i = 0; i < destinationCount; ++i)
            EXPECT_EQ(destination.GetAt(i)->IsEnabled(), i >= sourceCount) << i;
    }
}
