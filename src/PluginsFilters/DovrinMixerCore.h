// The multiband mixer core: the multiband splitter with one mixer channel per band, and the
// curves that show what the mixer does to the spectrum: per band, the band's crossover response
// times the channel's gain curve, and over all bands the sum of those products, in dB.
#pragma once

#include "Orvik/Audio/DSP/Algorithm/TodBFunction.h"
#include "Orvik/Audio/DSP/MultibandFromFilterBase.h"
#include "Orvik/Core/Dirty.h"
#include "Orvik/CoreUtilities/DynamicCollection.h"
#include "Orvik/DataModel/Objects/CurveInfo.h"
#include "Orvik/DataModel/Objects/ProductInfo.h"
#include "Orvik/Math/FunctionsAggregate.h"
#include "PluginsFilters/StereoMixerChannel.h"

#include <string>
#include <vector>

namespace PluginsFilters {

// Curves: first the totals l (l < T) of channel curve c2_l, then per band set i (i < L) the curve
// of band j at F + j + i B for channel curve c1_i. A bypassed band shows its crossover response
// alone; a muted band, or one beyond the band count, contributes 0 (-200 dB).
template <class T>
class TDovrinMixerCore : public Orvik::Audio::DSP::TMultibandFromFilterBase<T>,
                         public virtual Orvik::Audio::DSP::IFilter {
public:
    using CBase = Orvik::Audio::DSP::TMultibandFromFilterBase<T>;

    static constexpr int kMaxBands = 5;
    static constexpr int kMaxOrder = 8;

    // Five bands at most, three in use, crossovers at 150 Hz, 1 kHz, 4 kHz and 10 kHz of order 2
    // (Linkwitz-Riley of order 4); totals of the channels' three curves and per band the curve of
    // its overall gain.
    TDovrinMixerCore() : CBase(Layout()), m_perBandSources{0}, m_totalSources{0, 1, 2} {
        m_firstPerBand = static_cast<int>(m_totalSources.size());
        this->SetOutputCurves(CurvesInfo());
        Link();
    }
    // The splitter's copy, fresh function objects linked to the copy's own band channels and
    // band responses, and every curve flagged.
    TDovrinMixerCore(const TDovrinMixerCore& other)
        : Orvik::Audio::DSP::IFilter(), CBase(other), m_perBandSources(other.m_perBandSources),
          m_totalSources(other.m_totalSources), m_firstPerBand(other.m_firstPerBand) {
        Link();
    }
    TDovrinMixerCore& operator=(const TDovrinMixerCore&) = delete;
    ~TDovrinMixerCore() override = default;

    Orvik::Audio::DSP::IFilter* Clone() const override { return new TDovrinMixerCore(*this); }
    // "Dovrin Mixer Core", version "1.0".
    const Orvik::DataModel::Objects::IConstProductInfo& GetProductInfo() const override {
        static const Orvik::DataModel::Objects::CProductInfo info("Dovrin Mixer Core", "1.0", kDovrinCopyright, "");
        return info;
    }

    // After the splitter's update: when the band responses were rebuilt, every product is
    // relinked (bypass, mute and band count) and every curve flagged; otherwise the curves fed by
    // a band curve that changed are flagged, totals included.
    void UpdateOutputs() override {
        const bool rebuilt = this->AreResponsesDirty();
        CBase::UpdateOutputs();
        const int bands = this->GetMaxBandsCount();
        // The band flags as they stand now: a band curve that feeds both a per-band curve and a
        // total must flag both, although the first to see it clears it.
        for (int j = 0; j < bands; ++j) {
            auto& flags = this->GetBand(j).GetOutputCurvesDirtyFlags();
            for (int c = 0; c < T::kCurvesCount; ++c)
                m_changed[static_cast<std::size_t>(j * T::kCurvesCount + c)] = flags.GetAt(c)->IsDirty();
        }
        auto& ownFlags = m_dirtyFlags.GetItems();
        for (int j = 0; j < bands; ++j) {
            for (std::size_t i = 0; i < m_perBandSources.size(); ++i) {
                const int x = j + static_cast<int>(i) * bands;
                const int source = m_perBandSources[i];
                if (rebuilt)
                    Relink(m_bandProducts[static_cast<std::size_t>(x)], j, source);
                if (rebuilt || Changed(j, source)) {
                    this->GetBand(j).GetOutputCurvesDirtyFlags().GetAt(source)->ClearDirty();
                    ownFlags.data[m_firstPerBand + x].SetDirty();
                }
            }
            if (rebuilt)
                for (std::size_t l = 0; l < m_totalSources.size(); ++l)
                    Relink(m_totalProducts[static_cast<std::size_t>(j) + l * static_cast<std::size_t>(bands)], j,
                           m_totalSources[l]);
        }
        for (std::size_t l = 0; l < m_totalSources.size(); ++l) {
            bool any = false;
            for (int k = 0; k < bands; ++k) {
                if (Changed(k, m_totalSources[l])) {
                    this->GetBand(k).GetOutputCurvesDirtyFlags().GetAt(m_totalSources[l])->ClearDirty();
                    any = true;
                }
            }
            if (any || rebuilt)
                ownFlags.data[l].SetDirty();
        }
    }

    Orvik::Containers::IVector<Orvik::Core::IDirty>& GetOutputCurvesDirtyFlags() override { return m_dirtyFlags; }

    int GetTotalsCount() const { return static_cast<int>(m_totalSources.size()); }
    int GetPerBandSetsCount() const { return static_cast<int>(m_perBandSources.size()); }
    // Output curve index of band `band`'s curve in per-band set `set`.
    int PerBandCurveIndex(int band, int set) const { return m_firstPerBand + band + set * this->GetMaxBandsCount(); }

private:
    using CProduct = Orvik::Math::TFunctionsOperation<Orvik::Math::FunctionsLibrary::Product>;
    using CSum = Orvik::Math::TFunctionsOperation<Orvik::Math::FunctionsLibrary::Sum>;
    using CDirtyFlags = Orvik::CoreUtilities::TDynamicCollection<Orvik::Core::CDirty, Orvik::Core::IDirty>;

    static Orvik::Audio::DSP::SMultibandLayout Layout() {
        static constexpr float kCrossovers[kMaxBands] = {150.0f, 1000.0f, 4000.0f, 10000.0f, 20000.0f};
        Orvik::Audio::DSP::SMultibandLayout layout;
        layout.maxBands = kMaxBands;
        layout.maxOrder = kMaxOrder;
        layout.bankBands = kMaxBands;
        layout.defaultBands = 3.0f;
        layout.defaultOrder = 2.0f;
        layout.defaultCrossovers = kCrossovers;
        return layout;
    }

    // Totals first, then band after band; all in dB over Hz.
    static const Orvik::CoreUtilities::TDynamicCollection<Orvik::DataModel::Objects::CCurveInfo,
                                                          Orvik::DataModel::Objects::IConstCurveInfo>&
    CurvesInfo() {
        using Orvik::DataModel::Objects::CParamInfo;
        using Orvik::DataModel::Objects::kParamTypeFloat;
        static const auto info = [] {
            const CParamInfo frequency(kParamTypeFloat, 20, 22000, 20, "Frequency", "Hz", "");
            const CParamInfo gain(kParamTypeFloat, -40, 40, 0, "Gain", "dB", "");
            const char* const kTotals[] = {"Frequency Response (Gain)", "Frequency Response (Gain) 1",
                                           "Frequency Response (Gain) 2"};
            Orvik::CoreUtilities::TDynamicCollection<Orvik::DataModel::Objects::CCurveInfo,
                                                     Orvik::DataModel::Objects::IConstCurveInfo>
                collection(3 + kMaxBands);
            for (int l = 0; l < 3; ++l)
                collection.GetItems().data[l] = Orvik::DataModel::Objects::CCurveInfo(kTotals[l], frequency, gain);
            for (int j = 0; j < kMaxBands; ++j) {
                const std::string name = "Band " + std::to_string(j + 1) + " Frequency Response (Gain)";
                collection.GetItems().data[3 + j] =
                    Orvik::DataModel::Objects::CCurveInfo(name.c_str(), frequency, gain);
            }
            return collection;
        }();
        return info;
    }

    bool Changed(int band, int curve) const {
        return m_changed[static_cast<std::size_t>(band * T::kCurvesCount + curve)] != 0;
    }

    // Band `band`'s curve `curve` (unity while the band is bypassed) times its response (0 while
    // it is muted or beyond the band count).
    void Relink(CProduct& product, int band, int curve) {
        const Orvik::Math::IFunction* gain = &Orvik::Audio::DSP::CMultibandSplitter::GetConstantOne();
        if (this->GetBandBypass(band).IsActive())
            gain = &this->GetBand(band).GetOutputCurves().GetValue(curve);
        const Orvik::Math::IFunction* response = &Orvik::Audio::DSP::CMultibandSplitter::GetConstantZero();
        if (band < this->GetBandsCount() && !this->GetBandMute(band).active)
            response = band < this->GetBandResponsesCount() ? &this->GetBandResponse(band) : nullptr;
        product.SetFunction(0, gain);
        product.SetFunction(1, response);
    }

    void Link() {
        const int bands = this->GetMaxBandsCount();
        const std::size_t sets = m_perBandSources.size();
        const std::size_t totals = m_totalSources.size();
        const int curves = m_firstPerBand + static_cast<int>(sets) * bands;
        m_bandProducts = std::vector<CProduct>(sets * static_cast<std::size_t>(bands));
        m_totalProducts = std::vector<CProduct>(totals * static_cast<std::size_t>(bands));
        m_totalSums = std::vector<CSum>(totals);
        m_compositions = std::vector<Orvik::Math::CFunctionsComposition>(static_cast<std::size_t>(curves));
        m_dirtyFlags.GetItems().SetSize(curves, false);
        m_changed.assign(static_cast<std::size_t>(bands * T::kCurvesCount), 0);
        auto& curveVector = this->GetCurvesVector();
        auto link = [&](CProduct& product, int band, int curve) {
            product.SetCount(2);
            product.SetFunction(0, &this->GetBand(band).GetOutputCurves().GetValue(curve));
            product.SetFunction(1, band < this->GetBandResponsesCount() ? &this->GetBandResponse(band) : nullptr);
        };
        auto compose = [&](int index, const Orvik::Math::IFunction& function) {
            Orvik::Math::CFunctionsComposition& composition = m_compositions[static_cast<std::size_t>(index)];
            composition.SetCount(2);
            composition.SetFunction(0, &function);
            composition.SetFunction(1, &m_converter);
            curveVector.SetPointer(index, &composition);
        };
        for (std::size_t i = 0; i < sets; ++i) {
            for (int j = 0; j < bands; ++j) {
                const std::size_t x = static_cast<std::size_t>(j) + i * static_cast<std::size_t>(bands);
                link(m_bandProducts[x], j, m_perBandSources[i]);
                compose(m_firstPerBand + static_cast<int>(x), m_bandProducts[x]);
            }
        }
        for (std::size_t l = 0; l < totals; ++l) {
            CSum& sum = m_totalSums[l];
            sum.SetCount(bands);
            compose(static_cast<int>(l), sum);
            for (int k = 0; k < bands; ++k) {
                CProduct& product = m_totalProducts[static_cast<std::size_t>(k) + l * static_cast<std::size_t>(bands)];
                link(product, k, m_totalSources[l]);
                sum.SetFunction(k, &product);
            }
        }
        for (int c = 0; c < curves; ++c)
            m_dirtyFlags.GetItems().data[c].SetDirty();
    }

    std::vector<int> m_perBandSources; // c1
    std::vector<int> m_totalSources;   // c2
    int m_firstPerBand = 0;            // F
    CDirtyFlags m_dirtyFlags;
    std::vector<CProduct> m_bandProducts;
    std::vector<CProduct> m_totalProducts;
    std::vector<CSum> m_totalSums;
    std::vector<Orvik::Math::CFunctionsComposition> m_compositions;
    Orvik::Audio::DSP::Algorithm::CTodBFunction m_converter; // -200 dB to +200 dB
    std::vector<char> m_changed;                             // per band and channel curve, during UpdateOutputs
};

using CDovrinMixerCore = TDovrinMixerCore<CStereoMixerChannel>;

} // namespace PluginsFilters
