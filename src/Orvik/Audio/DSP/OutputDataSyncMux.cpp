// The joint output data synchronisation of two inner filters.
#include "Orvik/Audio/DSP/OutputDataSyncMux.h"

#include <initializer_list>

namespace Orvik::Audio::DSP {

namespace {

// A null filter and a filter without a synchronisation both come out as null, so callers need one
// test for either case.
IOutputDataSync* SyncOf(IFilter* filter) { return filter != nullptr ? filter->GetOutputDataSync() : nullptr; }

} // namespace

IOutputDataSync* COutputDataSyncMux::GetFirstSync() const { return SyncOf(m_first); }
IOutputDataSync* COutputDataSyncMux::GetSecondSync() const { return SyncOf(m_second); }

bool COutputDataSyncMux::IsSyncNeeded() const {
    IOutputDataSync* first = GetFirstSync();
    IOutputDataSync* second = GetSecondSync();
    // Both answers are stored before they are combined: writing the two calls directly around ||
    // would skip the second whenever the first is due.
    const bool firstDue = first != nullptr && first->IsSyncNeeded();
    const bool secondDue = second != nullptr && second->IsSyncNeeded();
    return firstDue || secondDue;
}

// Both counters restart together, including one that was not yet due, so the two filters begin
// their next period at the same moment.
void COutputDataSyncMux::ResetSync() {
    for (IOutputDataSync* sync : {GetFirstSync(), GetSecondSync()}) {
        if (sync != nullptr)
            sync->ResetSync();
    }
}

void COutputDataSyncMux::SetRefreshRate(double rate) {
    for (IOutputDataSync* sync : {GetFirstSync(), GetSecondSync()}) {
        if (sync != nullptr)
            sync->SetRefreshRate(rate);
    }
}

double COutputDataSyncMux::GetRefreshRate() const {
    // Starting at 0 with a strict comparison means a negative or NaN rate is never picked: -5 and
    // 30 give 30, -5 alone gives 0.
    double rate = 0.0;
    for (const IOutputDataSync* sync : {GetFirstSync(), GetSecondSync()}) {
        if (sync != nullptr && sync->GetRefreshRate() > rate)
            rate = sync->GetRefreshRate();
    }
    return rate;
}

IOutputDataSync* COutputDataSyncMux::GetSync() {
    return GetFirstSync() != nullptr || GetSecondSync() != nullptr ? this : nullptr;
}

} // namespace Orvik::Audio::DSP
