// The plug-in module driven by the host's robustness run, one case per test in the bounded
// profile: every combination with short streams. A failure names the seed that replays it;
// ORVIK_VALIDATION_SEED chooses another seed.
#include "Validation.h"

#include "Support/CommaDecimalLocale.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#ifdef SONDREL_TEST_MODULE

namespace SondrelHost {
// Test names and messages show the case by its name.
void PrintTo(EValidationCase validationCase, std::ostream* stream) { *stream << GetValidationCaseName(validationCase); }
} // namespace SondrelHost

namespace {

constexpr unsigned int kDefaultSeed = 20261216;

unsigned int Seed() {
    const char* configured = std::getenv("ORVIK_VALIDATION_SEED");
    return configured != nullptr ? static_cast<unsigned int>(std::strtoul(configured, nullptr, 10)) : kDefaultSeed;
}

class RobustnessTest : public testing::TestWithParam<SondrelHost::EValidationCase> {
protected:
    void SetUp() override {
        setenv("ORVIK_REGISTRY_DIR", m_folder.Path().c_str(), 1);
        setenv("ORVIK_APPDATA_DIR", m_folder.Path().c_str(), 1);
    }
    void TearDown() override {
        unsetenv("ORVIK_REGISTRY_DIR");
        unsetenv("ORVIK_APPDATA_DIR");
    }

    OrvikTest::CTemporaryFolder m_folder;
};

TEST_P(RobustnessTest, HoldsWithoutADiscrepancy) {
    // The state case also runs under a comma-decimal locale, made here when none is installed.
    std::unique_ptr<OrvikTest::CCommaDecimalLocale> locale;
    if (GetParam() == SondrelHost::EValidationCase::State) {
        locale = std::make_unique<OrvikTest::CCommaDecimalLocale>();
        ASSERT_TRUE(locale->IsActive()) << "no comma-decimal locale could be made";
    }
    SondrelHost::SValidationOptions options;
    options.modulePath = SONDREL_TEST_MODULE;
    options.seed = Seed();
    SondrelHost::CValidationReport report;
    SondrelHost::RunValidationCase(GetParam(), options, report);
    std::printf("%s: %s\n", SondrelHost::GetValidationCaseName(GetParam()), report.CoverageLine().c_str());
    EXPECT_FALSE(report.Failed()) << report.Failure();
    EXPECT_FALSE(report.commaLocaleMissing);
}

INSTANTIATE_TEST_SUITE_P(Cases, RobustnessTest, testing::ValuesIn(SondrelHost::AllValidationCases()),
                         [](const testing::TestParamInfo<SondrelHost::EValidationCase>& info) {
                             std::string name = SondrelHost::GetValidationCaseName(info.param);
                             for (char& c : name)
                                 if (c == '-')
                                     c = '_';
                             return name;
                         });

} // namespace

#endif // SONDREL_TEST_MODULE
