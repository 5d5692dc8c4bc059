// Small filters on the core filter base for the tests of composite filters (aggregates, chains,
// stereo and mid/side adapters): they scale and offset their input, and record what they were given.
#pragma once

#include "Orvik/Audio/DSP/BaseCoreDSPFilter.h"
#include "Orvik/Audio/DSP/OutputDataSync.h"
#include "Orvik/Audio/DSP/ParamsValues.h"
#include "Orvik/Audio/DSP/ProcessInfo.h"
#include "Orvik/Containers/PointersValueVector.h"
#include "Orvik/Core/Dirty.h"
#include "Orvik/CoreUtilities/DynamicCollection.h"
#include "Orvik/DataModel/Objects/ProductInfo.h"
#include "Orvik/Math/ConstantFunction.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace CompositeTests {

namespace DSP = Orvik::Audio::DSP;
namespace Objects = Orvik::DataModel::Objects;

// Provides a core filter whose output is simple to predict, so that a test can tell from samples
// and recordings how a composite drove it. The setup fixes the channel, parameter, value and curve
// counts, and the constructor turns it into the info collections of the base class. ProcessAudio
// counts the call, records the block if asked, then writes the scaled samples. Gain and offset are
// read from the stored setup while a block runs, so a setter called between blocks acts on the
// next one.
struct CFakeParam {
    std::string name;
    float defaultValue = 0.0f;
};

// What a fake filter has. Its output is input × gain + offset, per channel; with more outputs
// than inputs the extra outputs carry the offset alone. It writes only its declared outputs.
struct CFakeSetup {
    int inputs = 1;
    int outputs = 1;
    std::vector<CFakeParam> params;
    int outputParams = 0;
    int curves = 0;
    // When false, GetOutputDataSync returns null although the filter still holds a sync object,
    // which GetSync reaches either way.
    bool ownSync = false;
    int latency = 0;
    int tail = 0;
    float gain = 1.0f;
    float offset = 0.0f;
};

class CFakeFilter : public DSP::CBaseCoreDSPFilter {
public:
    // The curve count sizes three members alike: the function objects, the vector of pointers to
    // them and the dirty flags. An index below setup.curves is therefore valid in all three.
    explicit CFakeFilter(const CFakeSetup& setup)
        : m_setup(setup), m_productInfo("Fake", "1.0", "", ""), m_processInfo(setup.inputs, setup.outputs),
          m_outputValues(setup.outputParams), m_curveValues(setup.curves),
          m_curveFunctions(static_cast<std::size_t>(setup.curves)), m_curveFlags(setup.curves) {
        m_inputParamsInfo.GetItems().SetSize(static_cast<int>(setup.params.size()), false);
        for (std::size_t i = 0; i < setup.params.size(); ++i) {
            Objects::CParamInfo& info = m_inputParamsInfo.GetItems().data[i];
            info.SetName(setup.params[i].name.c_str());
            // The setup gives a parameter just its name and default; the range is the same for
            // all, and a default outside it is not checked here.
            info.SetMin(-1000.0f);
            info.SetMax(1000.0f);
            info.SetDefault(setup.params[i].defaultValue);
        }
        m_outputParamsInfo.GetItems().SetSize(setup.outputParams, false);
        for (int i = 0; i < setup.outputParams; ++i)
            m_outputParamsInfo.GetItems().data[i].SetName(("Level " + std::to_string(i)).c_str());
        m_outputCurvesInfo.GetItems().SetSize(setup.curves, false);
        for (int i = 0; i < setup.curves; ++i)
            m_outputCurvesInfo.GetItems().data[i].SetName(("Curve " + std::to_string(i)).c_str());
        PublishCurves();
        SetLatency(setup.latency);
        SetTailSize(setup.tail);
    }

    // Everything but the recordings (whether it records is copied); the curves are the copy's own
    // objects.
    CFakeFilter(const CFakeFilter& other)
        : IFilter(other), CBaseCoreDSPFilter(other), m_setup(other.m_setup), m_productInfo(other.m_productInfo),
          m_processInfo(other.m_processInfo), m_outputValues(other.m_outputValues), m_curveValues(other.m_setup.curves),
          m_curveFunctions(other.m_curveFunctions), m_curveFlags(other.m_curveFlags), m_params(other.m_params) {
        // The counters, the last recordings, the journal and the label keep their initial values,
        // so a clone starts at zero calls and journals nothing until a test sets its journal.
        record = other.record;
        // The copied setup has the curve count, but the new pointer vector still has to be pointed
        // at this object's functions, not at those of the source.
        PublishCurves();
    }

    DSP::IFilter* Clone() const override { return new CFakeFilter(*this); }
    const Objects::IConstProductInfo& GetProductInfo() const override { return m_productInfo; }
    const DSP::IProcessInfo& GetProcessInfo() const override { return m_processInfo; }

    // Takes however many values arrive, without comparing them with the declared parameters. They
    // do not affect the audio, which depends on gain and offset alone.
    void UpdateParams(const Orvik::Containers::IConstValueVector<float>& values) override {
        m_params.clear();
        for (int i = 0; i < values.GetCount(); ++i)
            m_params.push_back(values.GetValue(i));
        ++updateParamsCalls;
    }

    // The count rises even if the base class then decides not to run ProcessAudio, so it can
    // differ from processCalls.
    bool ProcessEmptyInput(const DSP::CProcessData& data) override {
        ++emptyInputCalls;
        return CBaseCoreDSPFilter::ProcessEmptyInput(data);
    }

    DSP::IOutputDataSync* GetOutputDataSync() override { return m_setup.ownSync ? &m_sync : nullptr; }
    const Orvik::Containers::IConstValueVector<float>& GetOutputParamsValues() const override { return m_outputValues; }
    const Orvik::Containers::IConstValueVector<const Orvik::Math::IFunction&>& GetOutputCurves() const override {
        return m_curveValues;
    }
    Orvik::Containers::IVector<Orvik::Core::IDirty>& GetOutputCurvesDirtyFlags() override { return m_curveFlags; }

    // The values of the last UpdateParams.
    const std::vector<float>& GetParams() const { return m_params; }
    // The index is not checked. The reference is to the same object that GetOutputCurves
    // publishes, so a change made through it shows there at once.
    Orvik::Math::CConstantFunction& GetCurve(int index) { return m_curveFunctions[static_cast<std::size_t>(index)]; }
    Orvik::Core::CDirty& GetCurveFlag(int index) { return m_curveFlags.GetItems().data[index]; }
    DSP::COutputDataSync& GetSync() { return m_sync; }
    void SetTail(int tail) { SetTailSize(tail); }
    void SetLatencyValue(int latency) { SetLatency(latency); }
    void SetGain(float gain) { m_setup.gain = gain; }
    void SetOffset(float offset) { m_setup.offset = offset; }

    // Recordings.
    int processCalls = 0; // ProcessAudio, from Process or from the empty-input path
    int emptyInputCalls = 0;
    int updateParamsCalls = 0;
    int updateOutputsCalls = 0;
    // With recording off, this and the other last-block fields keep what the last recorded block
    // left in them.
    std::vector<std::vector<float>> lastInputs;     // every input stream of the last block
    bool lastHadVariations = false;                 // the last block carried a variations object
    std::vector<std::vector<float>> lastVariations; // and what it held
    // Stays -1 until a block is recorded, which tells "not called" from "called with no channels".
    int lastInputCount = -1;
    int lastOutputCount = -1;
    // Off for tests that count allocations: the recordings allocate.
    bool record = true;
    // Where every fake records the order of the calls it gets, when set.
    std::vector<std::string>* journal = nullptr;
    // Pushed to the journal once per recorded block, so filters that share a journal need
    // different labels to be told apart. With record off nothing is journalled.
    std::string label;

protected:
    void ProcessAudio(const Orvik::Containers::IConstVector<DSP::IAudioStream>& inputs,
                      Orvik::Containers::IVector<DSP::IAudioStream>& outputs, int samplesCount,
                      const DSP::IParamsVariations* paramsVariations) override {
        ++processCalls;
        // Recording comes before the output loop, so if a block is processed in place, lastInputs
        // still holds the samples as they were given.
        if (record)
            Record(inputs, outputs, samplesCount, paramsVariations);
        // Like a real core, it writes only the channels it declares.
        const int written = std::min(outputs.GetCount(), m_setup.outputs);
        for (int k = 0; k < written; ++k) {
            DSP::IAudioStream& output = *outputs.GetAt(k);
            for (int n = 0; n < samplesCount; ++n) {
                // An output without an input reads 0. With 1 input, 2 outputs, gain 2, offset 0.5
                // and an input sample of 3, output 0 gets 6.5 and output 1 gets 0.5.
                const float in = k < inputs.GetCount() ? Read(*inputs.GetAt(k), n) : 0.0f;
                output.GetBuffer()[static_cast<std::ptrdiff_t>(n) * output.GetStride()] =
                    in * m_setup.gain + m_setup.offset;
            }
        }
    }

    // The values encode both the call and the index: the first call gives 10, 11, 12 and the
    // second 20, 21, 22. Beyond ten values the ranges overlap, as index 10 of the first call is
    // also 20.
    void UpdateOutputParamsValues() override {
        ++updateOutputsCalls;
        for (int i = 0; i < m_outputValues.GetCount(); ++i)
            m_outputValues.SetValue(i, static_cast<float>(updateOutputsCalls * 10 + i));
    }

private:
    void Record(const Orvik::Containers::IConstVector<DSP::IAudioStream>& inputs,
                const Orvik::Containers::IVector<DSP::IAudioStream>& outputs, int samplesCount,
                const DSP::IParamsVariations* paramsVariations) {
        if (journal != nullptr)
            journal->push_back(label);
        lastInputCount = inputs.GetCount();
        lastOutputCount = outputs.GetCount();
        // Replaces the previous block's lists with empty ones, so the samples pushed below do not
        // pile up over several blocks.
        lastInputs.assign(static_cast<std::size_t>(inputs.GetCount()), {});
        for (int k = 0; k < inputs.GetCount(); ++k)
            for (int n = 0; n < samplesCount; ++n)
                lastInputs[static_cast<std::size_t>(k)].push_back(Read(*inputs.GetAt(k), n));
        lastHadVariations = paramsVariations != nullptr;
        lastVariations.clear();
        if (paramsVariations != nullptr)
            for (int i = 0; i < paramsVariations->GetCount(); ++i) {
                // A list is added even for an entry with no values, which keeps the outer index
                // equal to the index in the variations object.
                lastVariations.emplace_back();
                for (int j = 0; j < paramsVariations->Get(i)->GetCount(); ++j)
                    lastVariations.back().push_back(paramsVariations->Get(i)->GetValue(j));
            }
    }

    // Goes through the const GetBuffer, so it can also read a silent stream, whose writable buffer
    // is null and whose stride of 0 maps each n to the same sample.
    static float Read(const DSP::IAudioStream& stream, int n) {
        return stream.GetBuffer()[static_cast<std::ptrdiff_t>(n) * stream.GetStride()];
    }

    // The vector stores plain pointers into m_curveFunctions. They stay valid because that vector
    // gets its size at construction and is not resized afterwards.
    void PublishCurves() {
        for (int i = 0; i < m_setup.curves; ++i)
            m_curveValues.SetPointer(i, &m_curveFunctions[static_cast<std::size_t>(i)]);
    }

    // Gain and offset may change after construction, but curves must not: PublishCurves uses it as
    // the bound for members that are already sized.
    CFakeSetup m_setup;
    Objects::CProductInfo m_productInfo;
    DSP::CProcessInfo m_processInfo;
    DSP::CParamsValues m_outputValues;
    Orvik::Containers::TPointersValueVector<const Orvik::Math::IFunction> m_curveValues;
    std::vector<Orvik::Math::CConstantFunction> m_curveFunctions;
    Orvik::CoreUtilities::TDynamicCollection<Orvik::Core::CDirty, Orvik::Core::IDirty> m_curveFlags;
    // Not passed on by the copy constructor, so a clone has a fresh sync object of its own.
    DSP::COutputDataSync m_sync;
    std::vector<float> m_params;
};

} // namespace CompositeTests
