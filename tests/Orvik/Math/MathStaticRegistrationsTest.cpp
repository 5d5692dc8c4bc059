// Tests of the load-time registrations: in this test binary and inside a shared module that links
// them whole as the plug-in module does, every flag is set, every pair is creatable, and the
// module exports each flag as a data symbol.
#include "Orvik/Math/MathStaticRegistrations.h"
#include "Orvik/Math/Function.h"
#include "Orvik/Runtime/ObjectsFactory.h"
#include "Orvik/Runtime/StaticRegistration.h"
#include "Orvik/Serialization/DataBuffer.h"
#include "Orvik/Serialization/Serializable.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

using namespace Orvik;
using Runtime::SStaticRegistration;

namespace {

std::vector<SStaticRegistration> AllRows() {
    std::vector<SStaticRegistration> rows;
    for (const auto& row : Runtime::GetFoundationStaticRegistrations())
        rows.push_back(row);
    for (const auto& row : Math::GetStaticRegistrations())
        rows.push_back(row);
    return rows;
}

std::string KeyOf(const SStaticRegistration& row) { return std::string(row.classId) + "-" + row.interfaceId; }

} // namespace

TEST(StaticRegistrations, EveryPairIsNewRegisteredAndCreatable) {
    const auto rows = AllRows();
    // The foundation's data buffer as itself; every math class as itself and as its interface.
    EXPECT_EQ(Math::GetStaticRegistrations().size(), 138u);
    std::set<std::string> keys;
    for (const SStaticRegistration& row : rows) {
        SCOPED_TRACE(KeyOf(row));
        EXPECT_TRUE(keys.insert(KeyOf(row)).second) << "registered twice";
        EXPECT_TRUE(*row.registered);
        void* object = Runtime::CreateObject(row.classId, row.interfaceId);
        ASSERT_NE(object, nullptr);
        row.release(object);
    }
}

TEST(StaticRegistrations, MathClassesComeBackAsTheirInterfacesWithTheirClassIds) {
    for (const SStaticRegistration& row : Math::GetStaticRegistrations()) {
        if (std::strcmp(row.interfaceId, Math::IFunction::InterfaceId) != 0)
            continue;
        SCOPED_TRACE(row.classId);
        auto* function = static_cast<Math::IFunction*>(Runtime::CreateObject(row.classId, row.interfaceId));
        ASSERT_NE(function, nullptr);
        EXPECT_STREQ(function->GetTypeId(), row.classId);
        delete function;
    }
}

TEST(StaticRegistrations, ClassesRegisteredOnlyAsThemselvesRefuseInterfaces) {
    const char* interfaces[] = {Math::IFunction::InterfaceId, Math::IBinaryFunction::InterfaceId,
                                Math::IConstant::InterfaceId};
    for (const char* interfaceId : interfaces)
        EXPECT_EQ(Runtime::CreateObject(Serialization::CDataBuffer::ClassId, interfaceId), nullptr) << interfaceId;
}

TEST(StaticRegistrations, ModuleHoldsItsOwnRegistrationsAndExportsEveryFlag) {
    // Loaded as a host loads the plug-in module: its symbols stay its own.
    void* module = dlopen(ORVIK_REGISTRATIONS_PROBE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    const auto rowCount = reinterpret_cast<int (*)()>(dlsym(module, "OrvikStaticRegistrationsProbeRowCount"));
    const auto failures = reinterpret_cast<int (*)()>(dlsym(module, "OrvikStaticRegistrationsProbeFailures"));
    const auto flagOf = reinterpret_cast<const bool* (*)(int)>(dlsym(module, "OrvikStaticRegistrationsProbeFlag"));
    ASSERT_TRUE(rowCount != nullptr && failures != nullptr && flagOf != nullptr);

    const auto rows = AllRows();
    ASSERT_EQ(rowCount(), static_cast<int>(rows.size()));
    EXPECT_EQ(failures(), 0);
    EXPECT_EQ(flagOf(static_cast<int>(rows.size())), nullptr);
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        SCOPED_TRACE(KeyOf(rows[static_cast<std::size_t>(i)]));
        const bool* flag = flagOf(i);
        ASSERT_NE(flag, nullptr);
        EXPECT_TRUE(*flag);
        EXPECT_NE(flag, rows[static_cast<std::size_t>(i)].registered); // the module's own copy
        Dl_info info{};
        ASSERT_NE(dladdr(flag, &info), 0);
        EXPECT_NE(std::strstr(info.dli_fname, "libStaticRegistrationsProbe"), nullptr) << info.dli_fname;
        // dladdr names only symbols of the dynamic table, that is, exported ones.
        ASSERT_NE(info.dli_sname, nullptr);
        EXPECT_EQ(info.dli_saddr, static_cast<const void*>(flag));
        EXPECT_NE(std::strstr(info.dli_sname, "TStaticFactory"), nullptr) << info.dli_sname;
        EXPECT_NE(std::strstr(info.dli_sname, "registered"), nullptr) << info.dli_sname;
    }
    dlclose(module);
}
