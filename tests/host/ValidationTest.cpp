// Tests of the `validate` sub-command's command line: every value is checked before a run starts.
#include "HostProgramRun.h"

#include <gtest/gtest.h>

namespace {

using HostTest::RunHostProgram;

TEST(ValidateCommandTest, RefusesWrongOptionValuesWithTheOptionAndItsRange) {
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } kCases[] = {
        {{"--seed", "abc"}, "invalid value 'abc' for --seed: a whole number from 0 to 4294967295"},
        {{"--seed", "-1"}, "invalid value '-1' for --seed: a whole number from 0 to 4294967295"},
        {{"--seed", "4294967296"}, "invalid value '4294967296' for --seed: a whole number from 0 to 4294967295"},
        {{"--seed", "1.5"}, "invalid value '1.5' for --seed: a whole number from 0 to 4294967295"},
        {{"--seed", ""}, "invalid value '' for --seed"},
        {{"--seed"}, "option --seed needs a value"},
        {{"--duration", "nan"}, "invalid value 'nan' for --duration: a duration from 0 s to 24 h"},
        {{"--duration", "1e400"}, "invalid value '1e400' for --duration"},
        {{"--duration", "-1"}, "invalid value '-1' for --duration"},
        {{"--duration", "90000"}, "invalid value '90000' for --duration"},
        {{"--duration"}, "option --duration needs a value"},
        {{"--module"}, "option --module needs a value"},
        {{"--module", ""}, "invalid value '' for --module: an empty value"},
        {{"--speed", "1"}, "unknown argument '--speed'"},
    };
    for (const auto& testCase : kCases) {
        std::vector<std::string> arguments = {"validate"};
        arguments.insert(arguments.end(), testCase.arguments.begin(), testCase.arguments.end());
        SCOPED_TRACE(arguments.size() > 1 ? arguments[1] + " " + (arguments.size() > 2 ? arguments[2] : "") : "");
        const HostTest::SProgramRun run = RunHostProgram(arguments);
        EXPECT_EQ(run.exitCode, SondrelHost::kExitUsage);
        EXPECT_NE(run.err.find(std::string("sondrel-host validate: ") + testCase.message), std::string::npos)
            << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
}

} // namespace
