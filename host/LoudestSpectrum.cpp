// The loudest levels of the plug-in's spectra over the input.
#include "LoudestSpectrum.h"

#include <limits>
#include <memory>

namespace SondrelHost {

CLoudestSpectrum::CLoudestSpectrum(Orvik::Audio::Plugin::ICurveFactories& factories,
                                   const std::vector<std::string>& names, double lowHz, double highHz, double stepHz) {
    for (const std::string& name : names) {
        FFactory* found = nullptr;
        for (int i = 0; i < factories.GetCount() && found == nullptr; ++i) {
            FFactory* factory = factories.GetAt(i);
            if (factory != nullptr && name == factory->GetInfo().GetName())
                found = factory;
        }
        if (found == nullptr) {
            m_complete = false;
            continue;
        }
        found->GetValueChangedEvent().AddListener(&m_command);
        m_factories.push_back(found);
        m_loudest.push_back(MakeAlignedCurveGrid(lowHz, highHz, stepHz, -std::numeric_limits<float>::infinity()));
    }
}

CLoudestSpectrum::~CLoudestSpectrum() {
    for (FFactory* factory : m_factories)
        factory->GetValueChangedEvent().RemoveListener(&m_command);
}

void CLoudestSpectrum::Collect(bool always) {
    if (!m_published.exchange(false, std::memory_order_acquire) && !always)
        return;
    for (std::size_t i = 0; i < m_factories.size(); ++i) {
        const std::unique_ptr<const Orvik::Math::IFunction> curve(m_factories[i]->CreateValue());
        if (curve != nullptr)
            RaiseToCurve([&curve](float x) { return curve->GetValue(x); }, m_loudest[i]);
    }
    ++m_publicationsRead;
}

} // namespace SondrelHost
