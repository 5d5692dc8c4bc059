// Test helper: a test whose host keeps its settings and registry in a temporary folder of its own.
#pragma once

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace HostTest {

class CHostFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("ORVIK_APPDATA_DIR", m_folder.Path().c_str(), 1);
        setenv("ORVIK_REGISTRY_DIR", m_folder.Path().c_str(), 1);
    }
    void TearDown() override {
        unsetenv("ORVIK_APPDATA_DIR");
        unsetenv("ORVIK_REGISTRY_DIR");
    }

    OrvikTest::CTemporaryFolder m_folder;
};

} // namespace HostTest
