// The joint output data synchronisation of two inner filters, as filters made of two filters (the
// stereo and mid/side adapters) report it.
#pragma once

#include "Orvik/Audio/DSP/Filter.h"
#include "Orvik/Audio/DSP/OutputDataSync.h"

namespace Orvik::Audio::DSP {

// Every operation asks each filter for its synchronisation anew and skips a filter that has none
// (or is null), so it follows filters whose synchronisation appears or goes.
class COutputDataSyncMux : public virtual IOutputDataSync {
public:
    // Both filters are borrowed and must outlive the mux.
    COutputDataSyncMux(IFilter* first, IFilter* second) : m_first(first), m_second(second) {}
    // A copy would still watch the source's filters: an owner that is copied builds a new mux
    // over its own copies.
    COutputDataSyncMux(const COutputDataSyncMux&) = delete;
    COutputDataSyncMux& operator=(const COutputDataSyncMux&) = delete;

    // True when either synchronisation is due; both are asked.
    bool IsSyncNeeded() const override;
    void ResetSync() override;
    void SetRefreshRate(double rate) override;
    // The larger of the two rates, and at least 0 (0 when neither filter has a synchronisation).
    double GetRefreshRate() const override;

    // This mux when at least one filter has a synchronisation, else null, so that a composite of
    // two filters that both use the host's default synchronisation reports none of its own.
    IOutputDataSync* GetSync();

private:
    IOutputDataSync* GetFirstSync() const;
    IOutputDataSync* GetSecondSync() const;

    IFilter* m_first;
    IFilter* m_second;
};

} // namespace Orvik::Audio::DSP
