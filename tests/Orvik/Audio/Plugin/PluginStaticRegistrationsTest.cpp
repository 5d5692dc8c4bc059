// Tests of the plug-in framework's load-time registrations: every row is registered once, set
// its flag and creates its class.
#include "Orvik/Audio/Plugin/PluginStaticRegistrations.h"

#include "Orvik/Audio/Plugin/MIDICCSetting.h"
#include "Orvik/Runtime/ObjectsFactory.h"

#include <gtest/gtest.h>

#include <string>

using namespace Orvik;

TEST(PluginStaticRegistrations, MIDICCSettingIsRegisteredAsItself) {
    const auto rows = Audio::Plugin::GetStaticRegistrations();
    ASSERT_EQ(rows.size(), 1u);
    const Runtime::SStaticRegistration& row = rows[0];
    EXPECT_STREQ(row.classId, Audio::Plugin::CMIDICCSetting::ClassId);
    EXPECT_STREQ(row.interfaceId, Audio::Plugin::CMIDICCSetting::ClassId);
    EXPECT_TRUE(*row.registered);
    void* object = Runtime::CreateObject(row.classId, row.interfaceId);
    ASSERT_NE(object, nullptr);
    row.release(object);
}
