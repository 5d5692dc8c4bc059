// The loudest each frequency of a spectrum was over the whole input, as an editor that redraws
// the plug-in's curves at every publication sees it. The plug-in publishes its curves on the
// streaming thread and fires each holder's value-changed event there; the only thing done on
// that thread is to raise a flag (no wait, no allocation). The copies of the curves are taken on
// the host's side, between deliveries, through the editor connection record's curve holders.
#pragma once

#include "SpectrumReport.h"

#include "Orvik/Audio/Plugin/PluginGUI.h"
#include "Orvik/Core/Command.h"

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

    // The loudest levels of the curve `names[index]`.
    const SSampledCurve& GetLoudest(std::size_t index) const { return m_loudest[index]; }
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

    std::vector<FFactory*> m_factories;
    std::vector<SSampledCurve> m_loudest;
    std::atomic<bool> m_published{false};
    CPublishedCommand m_command{m_published};
    bool m_complete = true;
    int m_publicationsRead = 0;
};

} // namespace SondrelHost
