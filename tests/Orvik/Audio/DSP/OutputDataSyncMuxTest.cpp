// Tests of the joint output data synchronisation of two inner filters.
#include "Orvik/Audio/DSP/OutputDataSyncMux.h"

#include "FakeCoreFilter.h"

#include <gtest/gtest.h>

#include <initializer_list>

using namespace Orvik::Audio::DSP;
using OrvikTest::CFakeCore;

namespace {

// Two filters, each with or without a synchronisation of its own at 48 kHz.
struct CTwoFilters {
    CFakeCore first;
    CFakeCore second;
    COutputDataSync firstSync;
    COutputDataSync secondSync;
    // Declared after the two filters because it takes their addresses: members are built in
    // declaration order and destroyed in reverse, so the filters exist for the whole life of the
    // mux.
    COutputDataSyncMux mux{&first, &second};

    CTwoFilters(bool firstHasSync, bool secondHasSync) {
        // Runs after the mux has been built, so the mux can't rely on what the filters offered at
        // its construction and has to ask them later.
        first.ownSync = firstHasSync ? &firstSync : nullptr;
        second.ownSync = secondHasSync ? &secondSync : nullptr;
        // Both objects are prepared, even one that no filter uses. At 25 Hz and 48000 samples per
        // second the period is 1920 samples. The reset comes last because setting a rate makes a
        // synchronisation due, and the tests need to start from "not due".
        for (COutputDataSync* sync : {&firstSync, &secondSync}) {
            sync->SetRefreshRate(25.0);
            sync->SetSamplingRate(48000.0);
            sync->ResetSync();
        }
    }
};

} // namespace

TEST(OutputDataSyncMux, FiltersWithoutSynchronisationGiveNoneOfTheirOwn) {
    CTwoFilters filters(false, false);
    EXPECT_EQ(filters.mux.GetSync(), nullptr);
    EXPECT_FALSE(filters.mux.IsSyncNeeded());
    EXPECT_EQ(filters.mux.GetRefreshRate(), 0.0);
    filters.mux.ResetSync(); // nothing to reset, nothing breaks
    filters.mux.SetRefreshRate(10.0);
    // The rate set above is not remembered by the mux itself: with no synchronisation to receive
    // it, the answer stays 0.
    EXPECT_EQ(filters.mux.GetRefreshRate(), 0.0);
}

TEST(OutputDataSyncMux, IsItsOwnSyncWhenEitherFilterHasOne) {
    // The remaining combination, neither filter having one, is covered by the test above.
    const bool cases[][2] = {{true, false}, {false, true}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c[0] << ", " << c[1]);
        CTwoFilters filters(c[0], c[1]);
        // Even with a single synchronisation the mux returns itself and not that inner object, so
        // the caller keeps going through the joint view.
        EXPECT_EQ(filters.mux.GetSync(), &filters.mux);
    }
}

TEST(OutputDataSyncMux, ReportsTheLargerRefreshRate) {
    CTwoFilters filters(true, true);
    filters.firstSync.SetRefreshRate(25.0);
    filters.secondSync.SetRefreshRate(50.0);
    EXPECT_EQ(filters.mux.GetRefreshRate(), 50.0);
    filters.firstSync.SetRefreshRate(-3.0); // a negative rate still leaves the larger one
    filters.secondSync.SetRefreshRate(-1.0);
    // The larger of -3 and -1 would be -1, so the result of 0 shows the lower limit.
    EXPECT_EQ(filters.mux.GetRefreshRate(), 0.0); // and never below 0
}

TEST(OutputDataSyncMux, SyncIsDueWhenEitherIsDueAndResetClearsBoth) {
    CTwoFilters filters(true, true);
    EXPECT_FALSE(filters.mux.IsSyncNeeded());
    // 48000 / 25 = 1920 samples, exactly one full period, and only for the second filter; one due
    // synchronisation is enough.
    filters.secondSync.AddSamples(48000 / 25);
    EXPECT_TRUE(filters.mux.IsSyncNeeded());
    // Makes the first one due as well, so that the reset has something to clear on both sides.
    filters.firstSync.AddSamples(48000 / 25);
    filters.mux.ResetSync();
    EXPECT_FALSE(filters.firstSync.IsSyncNeeded());
    EXPECT_FALSE(filters.secondSync.IsSyncNeeded());
    EXPECT_FALSE(filters.mux.IsSyncNeeded());
}

TEST(OutputDataSyncMux, SetsTheRefreshRateOnEveryExistingSynchronisation) {
    CTwoFilters filters(false, true);
    filters.mux.SetRefreshRate(100.0);
    EXPECT_EQ(filters.secondSync.GetRefreshRate(), 100.0);
    // 48000 / 100 = 480 samples, so the new rate also reached the period and not just the stored
    // value.
    EXPECT_EQ(filters.secondSync.GetPeriod(), 480);
    EXPECT_EQ(filters.firstSync.GetRefreshRate(), 25.0); // not the first filter's: it uses none
}

TEST(OutputDataSyncMux, FollowsASynchronisationThatAppearsLater) {
    CTwoFilters filters(false, false);
    EXPECT_EQ(filters.mux.GetSync(), nullptr);
    // Attached after the mux has already answered null, so the next GetSync has to look at the
    // filters again.
    filters.first.ownSync = &filters.firstSync;
    EXPECT_EQ(filters.mux.GetSync(), &filters.mux);
    EXPECT_EQ(filters.mux.GetRefreshRate(), 25.0);
}

TEST(OutputDataSyncMux, NullFiltersCountAsFiltersWithoutSynchronisation) {
    COutputDataSyncMux mux(nullptr, nullptr);
    EXPECT_EQ(mux.GetSync(), nullptr);
    EXPECT_FALSE(mux.IsSyncNeeded());
}
