// The loudest each frequency of a spectrum was over the whole input, as an editor that redraws
// the plug-in's curves at every publication sees it. The plug-in publishes its curves on the
// streaming thread and fires each holder's value-changed event there; the only thing done on
// that thread is to raise a flag (no wait, no allocation). The copies of the curves are taken on
// the host's side, between deliveries, through the editor connection record's curve holders.
//
// A published spectrum is a table of levels on the analysis's bins, read between them through the
// table's spline. Each copy's samples raise a running maximum of their own, sample by sample, at a
// cost of the curve's own points; the spline is laid over that maximum only when the loudest
// levels are read. The spline passes through its samples, so the loudest levels at the bins are
// exactly the loudest of every publication's, and between them they are for a steady input too.
// A table of another layout (the analysis changed its size) first folds the maximum so far into
// the grid's levels; a curve that is no table is read point by point on the grid.
#pragma once

#include "SpectrumReport.h"

#include "Orvik/Audio/Plugin/PluginGUI.h"
#include "Orvik/Core/Command.h"
#include "Orvik/Math/LUTFunction.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace SondrelHost {

class CLoudestSpectrum {
public:
    // Follows the curves of `factories` (not owned; they must outlive this object) named in
    // `names`, on the multiples of `stepHz` in [lowHz, highHz]. False from IsComplete when one is
    // missing.
    CLoudestSpectrum(Orvik::Audio::Plugin::ICurveFactories& factories, const std::vector<std::string>& names,
                     double lowHz, double highHz, double stepHz);
    ~CLoudestSpectrum(); // stops listening
    CLoudestSpectrum(const CLoudestSpectrum&) = delete;
    CLoudestSpectrum& operator=(const CLoudestSpectrum&) = delete;

    bool IsComplete() const { return m_complete; }

    // On the host's side: when a publication happened since the last call (or always, with
    // `always`), reads a copy of each curve and raises the loudest levels to it.
    void Collect(bool always = false);

    // The loudest levels of the curve `names[index]` on the grid.
    SSampledCurve GetLoudest(std::size_t index) const;
    // The publications whose curves were read.
    int GetPublicationsRead() const { return m_publicationsRead; }

private:
    // Raises the shared flag: all that runs on the streaming thread.
    class CPublishedCommand final : public Orvik::Core::ICommand {
    public:
        explicit CPublishedCommand(std::atomic<bool>& flag) : m_flag(flag) {}
        void Execute() override { m_flag.store(true, std::memory_order_release); }

    private:
        std::atomic<bool>& m_flag;
    };

    using FFactory = Orvik::DataModel::TIConstCaptureObjectFactory<const Orvik::Math::IFunction&,
                                                                   Orvik::DataModel::Objects::IConstCurveInfo>;

    using CTable = Orvik::Math::CSplineLookupTable;

    // One followed curve: the grid's levels so far, and the running maximum of its table.
    struct SFollowed {
        FFactory* factory = nullptr;
        SSampledCurve grid;         // raised by earlier layouts and by curves that are no table
        CTable layout;              // count, range and guards of the tables followed now
        std::vector<float> loudest; // the loudest of each sample of that layout
        bool following = false;     // whether `layout` and `loudest` hold a table yet
    };

    static void RaiseToTable(SFollowed& followed, const CTable& table);
    // The grid raised to the spline of the running maximum.
    static void RaiseToLoudestTable(const SFollowed& followed, SSampledCurve& grid);

    std::vector<SFollowed> m_followed;
    std::atomic<bool> m_published{false};
    CPublishedCommand m_command{m_published};
    bool m_complete = true;
    int m_publicationsRead = 0;
};

} // namespace SondrelHost
