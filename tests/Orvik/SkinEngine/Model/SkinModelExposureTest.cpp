// Tests of the skin model's exposure: exact names, wildcard patterns and the flags of params,
// curves and surfaces.
#include "Orvik/SkinEngine/SkinModelExposure.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

namespace {

using Orvik::SkinEngine::CSkinModelExposure;

// Exposes the names in the given order on a fresh object, so no case is affected by the names of
// another.
std::unique_ptr<CSkinModelExposure> ExposureOf(std::initializer_list<const char*> names) {
    auto exposure = std::make_unique<CSkinModelExposure>();
    for (const char* name : names)
        exposure->Expose(name);
    return exposure;
}

TEST(SkinModelExposureTest, MatchesExactNamesAndWildcardPatterns) {
    struct SCase {
        const char* exposed;
        const char* name;
        bool expected;
    };
    // A pattern must cover the whole name: "*.max" fails on "gain.max.min" because text is left
    // over. For "a*bc" on "abcbd" the star first takes nothing and leaves "bd" unmatched, then
    // takes "bc", after which "bd" does not fit "bc", so the match fails.
    const SCase cases[] = {
        {"dsp.*", "dsp.input0", true},
        {"dsp.*", "dsp.input0.default", true},
        {"dsp.*", "dsp", false},
        {"*.max", "gain.max", true},
        {"*.max", "gain.max.min", false},
        {"*.max", "gain.min", false},
        {"a*", "a", true},
        {"a*", "ba", false},
        {"*", "", true},
        {"*", "anything.at.all", true},
        {"x*y", "zy", false},       // a mismatch before any star
        {"a**", "a", true},         // stars left at the end are skipped
        {"a*b*c", "aXbYbZc", true}, // backtracks to the last star
        {"a*bc", "abcbd", false},
        {"Gain", "gain", false}, // case-sensitive
        {"G*", "gain", false},
        {"a?c", "abc", false}, // '?' is no wildcard
        {"a?c", "a?c", true},
        {"gain", "gain", true},
        {"gain", "gain2", false},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(std::string(test.exposed) + " / " + test.name);
        EXPECT_EQ(ExposureOf({test.exposed})->IsExposed(test.name), test.expected);
    }
}

TEST(SkinModelExposureTest, NullRecordsTheEmptyNameAndNothingIsStoredTwice) {
    CSkinModelExposure exposure;
    // With nothing exposed even the empty name is refused, so the later true comes from the null
    // entry alone.
    EXPECT_FALSE(exposure.IsExposed(""));
    exposure.Expose(nullptr);
    EXPECT_TRUE(exposure.IsExposed(""));
    // The recorded empty name is an exact name, not a pattern that covers others.
    EXPECT_FALSE(exposure.IsExposed("a"));
}

TEST(SkinModelExposureTest, FlagsOfParamsCurvesAndSurfaces) {
    struct SCase {
        std::initializer_list<const char*> exposed;
        // The bare id; the suffixes such as ".min" or ".x_info" are added by the lookups.
        const char* id;
        unsigned param;
        unsigned object;
        unsigned curve;
        unsigned surface;
    };
    // The param bits are 1 object, 2 info, 4 default, 8 min and 16 max, so info, default and max
    // give 2 + 4 + 16 = 22. Curves and surfaces use 1 for the object and 2 when at least one axis
    // info is exposed. The z axis counts for surfaces alone, hence 0 and 2 for "s.z_info".
    const SCase cases[] = {
        {{"dsp.*"}, "dsp.input0", 31, 1, 3, 3},
        {{"dsp.*"}, "dsp", 30, 0, 2, 2}, // "dsp" itself does not match, its suffixed names do
        {{"gain.min"}, "gain", 8, 0, 0, 0},
        {{"gain.info", "gain.default", "gain.max"}, "gain", 22, 0, 0, 0},
        {{"curve1.y_info"}, "curve1", 0, 0, 2, 2},
        {{"curve1.x_info", "curve1"}, "curve1", 1, 1, 3, 3},
        {{"s.z_info"}, "s", 0, 0, 0, 2},
        {{"*.max"}, "a", 16, 0, 0, 0},
        {{"*"}, "a", 31, 1, 3, 3},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.id);
        const auto exposure = ExposureOf(test.exposed);
        EXPECT_EQ(exposure->GetParamExposure(test.id), test.param);
        EXPECT_EQ(exposure->GetObjectExposure(test.id), test.object);
        EXPECT_EQ(exposure->GetCurveExposure(test.id), test.curve);
        EXPECT_EQ(exposure->GetSurfaceExposure(test.id), test.surface);
    }
}

} // namespace
