// The loudest levels of the plug-in's spectra over the input.
#include "LoudestSpectrum.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace SondrelHost {

namespace {

// The identity of std::max: a real level replaces it, and a frequency that nothing has raised
// still reads minus infinity.
constexpr float kNothingYet = -std::numeric_limits<float>::infinity();

} // namespace

CLoudestSpectrum::CLoudestSpectrum(Orvik::Audio::Plugin::ICurveFactories& factories,
                                   const std::vector<std::string>& names, double lowHz, double highHz, double stepHz) {
    for (const std::string& name : names) {
        FFactory* found = nullptr;
        for (int i = 0; i < factories.GetCount() && found == nullptr; ++i) {
            FFactory* factory = factories.GetAt(i);
            if (factory != nullptr && name == factory->GetInfo().GetName())
                found = factory;
        }
        // A missing name adds no entry, so later ones move up: with the second of three names
        // missing, index 1 is the third. Indexes match `names` only while IsComplete() is true.
        if (found == nullptr) {
            m_complete = false;
            continue;
        }
        found->GetValueChangedEvent().AddListener(&m_command);
        SFollowed& followed = m_followed.emplace_back();
        followed.factory = found;
        followed.grid = MakeAlignedCurveGrid(lowHz, highHz, stepHz, kNothingYet);
    }
}

CLoudestSpectrum::~CLoudestSpectrum() {
    for (const SFollowed& followed : m_followed)
        followed.factory->GetValueChangedEvent().RemoveListener(&m_command);
}

// The flag is cleared before the curves are read, so a publication during the copying raises it
// again for the next call. The exchange stands first in the condition so that a forced call clears
// it too.
void CLoudestSpectrum::Collect(bool always) {
    if (!m_published.exchange(false, std::memory_order_acquire) && !always)
        return;
    for (SFollowed& followed : m_followed) {
        const std::unique_ptr<const Orvik::Math::IFunction> curve(followed.factory->CreateValue());
        if (curve == nullptr)
            continue;
        if (const auto* table = dynamic_cast<const Orvik::Math::TLUTFunction<CTable>*>(curve.get()))
            RaiseToTable(followed, table->GetTable());
        else
            RaiseToCurve([&curve](float x) { return curve->GetValue(x); }, followed.grid);
    }
    // Goes up once per pass, forced ones included, however many publications one raised flag stood
    // for.
    ++m_publicationsRead;
}

// Works on a copy of the grid, so collecting can go on afterwards. The index is not checked.
SSampledCurve CLoudestSpectrum::GetLoudest(std::size_t index) const {
    const SFollowed& followed = m_followed[index];
    SSampledCurve loudest = followed.grid;
    RaiseToLoudestTable(followed, loudest);
    return loudest;
}

void CLoudestSpectrum::RaiseToTable(SFollowed& followed, const CTable& table) {
    // The fold must come first, as it needs the old layout together with its maximum. For the
    // first table it returns at once.
    if (!followed.following || !followed.layout.HasLayoutOf(table)) {
        RaiseToLoudestTable(followed, followed.grid);
        followed.layout.AssignFrom(table);
        followed.loudest.assign(static_cast<std::size_t>(table.GetCount()), kNothingYet);
        followed.following = true;
    }
    // A NaN sample never replaces a level, as on the grid.
    const float* samples = table.GetSamples();
    float* loudest = followed.loudest.data();
    // The running level is the first argument because std::max returns that one when a comparison
    // with NaN is false: -20 against NaN stays -20, against -12 it becomes -12.
    for (std::size_t i = 0; i < followed.loudest.size(); ++i)
        loudest[i] = std::max(loudest[i], samples[i]);
}

void CLoudestSpectrum::RaiseToLoudestTable(const SFollowed& followed, SSampledCurve& grid) {
    if (!followed.following)
        return;
    CTable table(followed.layout);
    table.SetSamples(followed.loudest.data());
    for (std::size_t i = 0; i < grid.levels.size(); ++i)
        grid.levels[i] = std::max(grid.levels[i], table.GetValue(static_cast<float>(grid.FrequencyAt(i))));
}

} // namespace SondrelHost
