// Tests that the framework foundation's load-time registrations ran in this binary and that the
// registry creates every registered class under its pair.
#include "Orvik/Runtime/StaticRegistration.h"

#include <gtest/gtest.h>

#include <string>

using namespace Orvik::Runtime;

TEST(StaticRegistration, FoundationRowsAreRegisteredAndCreatable) {
    const auto rows = GetFoundationStaticRegistrations();
    ASSERT_FALSE(rows.empty());
    for (const SStaticRegistration& row : rows) {
        SCOPED_TRACE(std::string(row.classId) + "-" + row.interfaceId);
        EXPECT_TRUE(*row.registered);
        void* object = CreateObject(row.classId, row.interfaceId);
        EXPECT_NE(object, nullptr);
        if (object != nullptr)
            row.release(object);
    }
}
