// The media parameters: records, texts, values, envelopes, captures, COM identity and the
// notifications to the filter.
#include "OrvikExt/DXPlugin/MediaParams.h"

#include "OrvikExt/DXPlugin/DXParamsAdapter.h"

#include "Orvik/DataModel/Objects/ParamInfo.h"
#include "Orvik/Serialization/MemDataObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace OrvikExt::DXPlugin {
namespace {

using Orvik::DataModel::Objects::CParamInfo;
using Orvik::DataModel::Objects::IConstParamInfo;

// Owns the descriptions it lists. The parameters and adapters are built on these lists, so the
// fixture keeps the lists alive longer than both.
class CMediaParamsInfoList : public Orvik::Containers::IConstVector<IConstParamInfo> {
public:
    void Add(int type, float min, float max, float defaultValue, const char* name, const char* unit) {
        // Each description is allocated on its own, so pointers from GetAt stay valid when the
        // vector grows.
        m_infos.push_back(std::make_unique<CParamInfo>(type, min, max, defaultValue, name, unit));
    }
    int GetCount() const override { return static_cast<int>(m_infos.size()); }
    // The index is not checked; callers keep it from 0 to GetCount() - 1.
    const IConstParamInfo* GetAt(int index) const override { return m_infos[static_cast<std::size_t>(index)].get(); }

private:
    std::vector<std::unique_ptr<CParamInfo>> m_infos;
};

// The filter's controlling IUnknown: counts what the media parameters forward to it.
class CMediaParamsFakeOwner : public IUnknown {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
        // Keeps the id, so a test can see that the query was passed on unchanged.
        lastQuery = riid;
        *object = this;
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references; }
    // Only counts and does not delete, because the owner is a member of the fixture.
    STDMETHODIMP_(ULONG) Release() override { return --references; }
    // Starts at 1 for the fixture's own hold; a test that still finds 1 knows that no reference
    // was passed on.
    ULONG references = 1;
    IID lastQuery{};
};

class CMediaParamsFakeClient : public IMediaParamsClient {
public:
    void RefreshParamsAndOutputs() override { ++refreshes; }
    int refreshes = 0;
};

// Records which media parameter's adapter announced a change.
class CMediaParamsChangeRecorder : public Orvik::Core::ICommand {
public:
    // Keeps a reference to the caller's vector. All recorders of a fixture share one, so it shows
    // the order of notices as well as repeats.
    CMediaParamsChangeRecorder(std::vector<DWORD>& changed, DWORD index) : m_changed(changed), m_index(index) {}
    void Execute() override { m_changed.push_back(m_index); }

private:
    std::vector<DWORD>& m_changed;
    DWORD m_index;
};

// Records what the media parameters report to a host. It lives on a test's stack and does not
// delete itself, so the tests detach it with SetParamsUICallback(nullptr) before it goes out of
// scope.
class CMediaParamsFakeHostCallback : public IMediaParamsUICallback {
public:
    STDMETHODIMP QueryInterface(REFIID, void** object) override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references; }
    STDMETHODIMP_(ULONG) Release() override { return --references; }
    STDMETHODIMP ParamsBeginCapture(DWORD* indices, DWORD count) override {
        // Copies the indices, since the array belongs to the caller. One entry per call keeps the
        // grouping visible.
        begins.emplace_back(indices, indices + count);
        return S_OK;
    }
    STDMETHODIMP ParamsEndCapture(DWORD* indices, DWORD count) override {
        ends.emplace_back(indices, indices + count);
        return S_OK;
    }
    STDMETHODIMP ParamsChanged(DWORD* indices, DWORD count, MP_DATA* values) override {
        for (DWORD i = 0; i < count; ++i)
            changes.emplace_back(indices[i], values[i]);
        // Differs from the S_OK of the other methods, so a test can tell whether the host's own
        // result is handed back.
        return S_FALSE;
    }
    // Starts at 0, so the count is exactly the references the media parameters hold.
    ULONG references = 0;
    std::vector<std::vector<DWORD>> begins, ends;
    std::vector<std::pair<DWORD, float>> changes;
};

// Sets up four media parameters: 0 "Bypass", 1 "Gain", 2 "Steps" and 3 the output value "Level".
// The first three have writable adapters at the same indices; "Level" has the single output
// adapter at index 0. One recorder listens to each adapter and puts the media parameter's index
// into changed.
class MediaParamsTest : public testing::Test {
protected:
    MediaParamsTest() {
        m_inputs.Add(2, -20, 20, 0, "Gain", "dB");
        m_inputs.Add(1, 0, 10, 3, "Steps", "");
        m_outputs.Add(2, 0, 1, 0, "Level", "dB");
        // "Bypass" goes first, so that a position in this list equals the media parameter's index:
        // input i lands at i + 1.
        m_writableInfos.Add(0, 0, 1, 0, "Bypass", "");
        for (int i = 0; i < m_inputs.GetCount(); ++i) {
            const IConstParamInfo& info = *m_inputs.GetAt(i);
            m_writableInfos.Add(info.GetType(), info.GetMin(), info.GetMax(), info.GetDefault(), info.GetName(),
                                info.GetUnit());
        }
        // Gets the inputs without "Bypass", which the media parameters put in front themselves.
        // EXPECT is used because ASSERT cannot return from a constructor.
        EXPECT_EQ(CMediaParams::Create(&m_owner, &m_client, m_inputs, m_outputs, m_params), S_OK);
        m_writable = std::make_unique<CDXParamsAdapter>(m_writableInfos);
        // The 3 is the media parameter index of the first output value: one bypass plus two
        // inputs.
        m_outputAdapters = std::make_unique<CConstDXParamsAdapter>(m_outputs, 3);
        m_writable->Connect(m_params.get());
        m_outputAdapters->Connect(m_params.get());
        // The links run both ways: Connect lets the adapters pass changes to the media parameters,
        // and this call lets the media parameters notify the adapters. Both adapter sets must
        // exist by now.
        m_params->SetAdapters(m_writable.get(), m_outputAdapters.get());
        for (DWORD index = 0; index < 4; ++index) {
            m_recorders.push_back(std::make_unique<CMediaParamsChangeRecorder>(changed, index));
            // Indices 0 to 2 pick the writable adapter of the same index, and 3 picks the output
            // adapter at 0.
            Orvik::Core::IEventProvider& event =
                index < 3 ? m_writable->GetAt(static_cast<int>(index))->GetValueChangedEvent()
                          : m_outputAdapters->GetAt(0)->GetValueChangedEvent();
            event.AddListener(*m_recorders.back());
        }
    }

    // Returns label and unit joined by a bar, such as "Gain|dB", after checking the closing double
    // NUL. It also frees the text, which the caller of GetParamText owns.
    std::u16string Text(DWORD index) {
        WCHAR* text = nullptr;
        EXPECT_EQ(m_params->GetParamText(index, &text), S_OK);
        // Label, NUL, unit, NUL, NUL.
        std::u16string result(text);
        result += u'|';
        // The bar takes the place of the label's NUL, so the size of result is already the offset
        // of the unit: for "Gain" that is 5.
        result += text + result.size();
        // Offset of the NUL after the unit. For "Gain" and "dB" it is 4 + 1 + 2 = 7, so the
        // closing NUL is expected at 8.
        const std::size_t unitEnd =
            std::char_traits<char16_t>::length(text) + 1 +
            std::char_traits<char16_t>::length(text + std::char_traits<char16_t>::length(text) + 1);
        EXPECT_EQ(text[unitEnd + 1], 0);
        CoTaskMemFree(text);
        return result;
    }

    // Members are destroyed in reverse order, so the lists, the owner and the client declared here
    // outlive the media parameters and adapters below.
    CMediaParamsInfoList m_inputs, m_outputs, m_writableInfos;
    CMediaParamsFakeOwner m_owner;
    CMediaParamsFakeClient m_client;
    std::unique_ptr<CMediaParams> m_params;
    std::unique_ptr<CDXParamsAdapter> m_writable;
    std::unique_ptr<CConstDXParamsAdapter> m_outputAdapters;
    std::vector<DWORD> changed;
    std::vector<std::unique_ptr<CMediaParamsChangeRecorder>> m_recorders;
};

TEST_F(MediaParamsTest, ListsBypassThenInputsThenOutputValues) {
    DWORD count = 0;
    ASSERT_EQ(m_params->GetParamCount(&count), S_OK);
    EXPECT_EQ(count, 4u);
    // Output values carry the prefix "OUT:" in their label. The bool parameter has capability
    // value 1, the others 15, and the neutral value is the default from the description.
    const struct {
        DWORD index;
        MP_TYPE type;
        MP_CAPS caps;
        float min, max, neutral;
        const char16_t* text;
    } cases[] = {{0, MPT_BOOL, 1, 0, 1, 0, u"Bypass|"},
                 {1, MPT_FLOAT, 15, -20, 20, 0, u"Gain|dB"},
                 {2, MPT_INT, 15, 0, 10, 3, u"Steps|"},
                 {3, MPT_FLOAT, 15, 0, 1, 0, u"OUT:Level|dB"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        MP_PARAMINFO info{};
        ASSERT_EQ(m_params->GetParamInfo(c.index, &info), S_OK);
        EXPECT_EQ(info.mpType, c.type);
        EXPECT_EQ(info.mopCaps, c.caps);
        EXPECT_EQ(info.mpdMinValue, c.min);
        EXPECT_EQ(info.mpdMaxValue, c.max);
        EXPECT_EQ(info.mpdNeutralValue, c.neutral);
        EXPECT_EQ(Text(c.index), c.text);
        // None of the neutral values is -1, so a call that wrote nothing would be noticed. The
        // check below also shows that parameters start at their neutral value.
        MP_DATA value = -1;
        ASSERT_EQ(m_params->GetParam(c.index, &value), S_OK);
        EXPECT_EQ(value, c.neutral);
    }
    MP_PARAMINFO info{};
    // 4 is the first index past the end.
    EXPECT_EQ(m_params->GetParamInfo(4, &info), E_INVALIDARG);
    EXPECT_EQ(m_params->GetParamInfo(0, nullptr), E_POINTER);
    WCHAR* text = nullptr;
    EXPECT_EQ(m_params->GetParamText(4, &text), E_INVALIDARG);
}

TEST(MediaParamsRecordTest, MapsFrameworkTypesAndCutsTextsTo31Characters) {
    // Types 0 and 3 both become bool, and 7 becomes float just like 2.
    const struct {
        int type;
        MP_TYPE mpType;
        MP_CAPS caps;
    } cases[] = {{0, MPT_BOOL, 1}, {1, MPT_INT, 15}, {2, MPT_FLOAT, 15}, {3, MPT_BOOL, 1}, {7, MPT_FLOAT, 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const CParamInfo info(c.type, 0, 1, 0, "A name that runs well past thirty-one characters", "u");
        const MP_PARAMINFO record = MakeParamInfo(info, "OUT:");
        EXPECT_EQ(record.mpType, c.mpType);
        EXPECT_EQ(record.mopCaps, c.caps);
        // The prefix counts toward the limit: 4 characters of "OUT:" leave 27 for the name,
        // trailing space included. With the NUL that fills the 32 characters of szLabel.
        EXPECT_EQ(std::u16string(record.szLabel), u"OUT:A name that runs well past ");
        EXPECT_EQ(std::u16string(record.szLabel).size(), 31u);
    }
}

TEST_F(MediaParamsTest, SetParamClampsAndNotifiesOnlyChanges) {
    const struct {
        DWORD index;
        float given, stored;
    } cases[] = {{1, 50, 20}, {1, -50, -20}, {1, 5, 5}, {0, 0.5f, 0.5f}, {2, 11, 10}};
    // The rows build on each other: "Gain" goes from 0 to 20, -20 and 5, so each first call is a
    // real change. The bool parameter keeps 0.5 without rounding.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        changed.clear();
        ASSERT_EQ(m_params->SetParam(c.index, c.given), S_OK);
        MP_DATA value = 0;
        m_params->GetParam(c.index, &value);
        EXPECT_EQ(value, c.stored);
        EXPECT_EQ(changed, std::vector<DWORD>{c.index});
        // The comparison must use the clamped value: a second 50 becomes 20 again and equals what
        // is stored, so no notice follows.
        m_params->SetParam(c.index, c.given);
        EXPECT_EQ(changed.size(), 1u); // unchanged: no second notice
    }
    EXPECT_EQ(m_params->SetParam(4, 0), E_INVALIDARG);
    EXPECT_EQ(m_params->GetParam(0, nullptr), E_POINTER);
}

TEST_F(MediaParamsTest, CountsTheChangesOfTheInputParametersAndOfBypassApart) {
    // The processor skips reading the inputs' states, or the bypass value, while its count stands
    // still; the bypass count moves with the "Bypass" envelope's own.
    const struct {
        DWORD index;
        float value;
        bool inputCounted;
        bool bypassCounted;
    } cases[] = {{0, 1.0f, false, true}, {3, 0.5f, false, false}, {1, 7.0f, true, false}, {2, 9.0f, true, false}};
    // Each value differs from the parameter's default, so each row is a real change. Output values
    // move neither count.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        changed.clear();
        const std::uint64_t before = m_params->GetInputChangeCount();
        const std::uint64_t bypassBefore = m_params->GetBypassChangeCount();
        const std::uint64_t envelopeBefore = m_params->GetEnvelope(0).GetChangeCount();
        ASSERT_EQ(m_params->SetParam(c.index, c.value), S_OK);
        // Proves that the value did change, so a count that stands still means "not counted" and
        // not "nothing happened".
        ASSERT_EQ(changed, std::vector<DWORD>{c.index});
        EXPECT_EQ(m_params->GetInputChangeCount() != before, c.inputCounted);
        EXPECT_EQ(m_params->GetBypassChangeCount() != bypassBefore, c.bypassCounted);
        // Compares the steps and not just whether there was one: the bypass count has to advance
        // by as much as the envelope's.
        EXPECT_EQ(m_params->GetBypassChangeCount() - bypassBefore,
                  m_params->GetEnvelope(0).GetChangeCount() - envelopeBefore);
    }
    const std::uint64_t before = m_params->GetInputChangeCount();
    MP_ENVELOPE_SEGMENT segment{0, 10000, 0, 1, MP_CURVE_LINEAR, 0};
    ASSERT_EQ(m_params->AddEnvelope(2, 1, &segment), S_OK);
    // "Steps" stands at 9 from the loop above and the envelope starts at 0, so evaluating position
    // 0 changes it.
    m_params->UpdateParamsAt(0);
    EXPECT_NE(m_params->GetInputChangeCount(), before);
    // Taken before the segment is added, so the check below covers adding and evaluating together.
    const std::uint64_t bypassBefore = m_params->GetBypassChangeCount();
    ASSERT_EQ(m_params->AddEnvelope(0, 1, &segment), S_OK);
    m_params->UpdateParamsAt(5000);
    EXPECT_NE(m_params->GetBypassChangeCount(), bypassBefore); // an envelope moves it too
}

TEST_F(MediaParamsTest, AddAndFlushCheckTheirArguments) {
    MP_ENVELOPE_SEGMENT segment{0, 10000, 0, 1, MP_CURVE_LINEAR, 0};
    EXPECT_EQ(m_params->AddEnvelope(4, 1, &segment), E_INVALIDARG);
    // A null array is fine when the count is 0 and adds nothing; with a count of 1 it gives
    // E_POINTER.
    EXPECT_EQ(m_params->AddEnvelope(1, 0, nullptr), S_OK);
    EXPECT_EQ(m_params->GetEnvelope(1).GetSegmentCount(), 0);
    EXPECT_EQ(m_params->AddEnvelope(1, 1, nullptr), E_POINTER);
    // This one index adds the segment to all four envelopes, "Bypass" and the output value
    // included.
    EXPECT_EQ(m_params->AddEnvelope(MediaParamsAllParameters, 1, &segment), S_OK);
    for (DWORD i = 0; i < 4; ++i)
        EXPECT_EQ(m_params->GetEnvelope(i).GetSegmentCount(), 1);
    // The start lies after the end, which is refused before anything is removed.
    EXPECT_EQ(m_params->FlushEnvelope(1, 10, 5), E_INVALIDARG);
    EXPECT_EQ(m_params->FlushEnvelope(4, 0, 5), E_INVALIDARG);
    // The range 0 to 5 merely touches the start of the segment, which runs to 10000, yet the whole
    // segment is removed.
    EXPECT_EQ(m_params->FlushEnvelope(1, 0, 5), S_OK);
    EXPECT_EQ(m_params->GetEnvelope(1).GetSegmentCount(), 0);
    // The widest range of times, applied to all parameters, empties the envelopes.
    EXPECT_EQ(m_params->FlushEnvelope(MediaParamsAllParameters, std::numeric_limits<REFERENCE_TIME>::min(),
                                      std::numeric_limits<REFERENCE_TIME>::max()),
              S_OK);
    EXPECT_EQ(m_params->GetEnvelope(3).GetSegmentCount(), 0);
}

TEST_F(MediaParamsTest, EvaluatesEnvelopesAtASamplePositionAndNotifiesChanges) {
    // 0 → 20 over one second on "Gain".
    MP_ENVELOPE_SEGMENT segment{0, 10000000, 0, 20, MP_CURVE_LINEAR, 0};
    ASSERT_EQ(m_params->AddEnvelope(1, 1, &segment), S_OK);
    changed.clear();
    // Positions are in samples. At 44100 per second 22050 is half a second, halfway from 0 to 20,
    // which gives 10.
    ASSERT_EQ(m_params->UpdateParamsAt(22050), S_OK);
    MP_DATA value = 0;
    m_params->GetParam(1, &value);
    EXPECT_NEAR(value, 10.0f, 1e-3);
    EXPECT_EQ(changed, std::vector<DWORD>{1});
}

TEST_F(MediaParamsTest, ListsEnvelopeEdgesInsideABlockSortedWithRepeats) {
    // Runs from second 1 to second 2, so its edges lie at samples 44100 and 88200.
    MP_ENVELOPE_SEGMENT segment{10000000, 20000000, 0, 1, MP_CURVE_LINEAR, 0};
    std::vector<std::int64_t> points;
    m_params->GetEnvelopePoints(0, 512, points);
    EXPECT_TRUE(points.empty());
    m_params->AddEnvelope(1, 1, &segment);
    m_params->AddEnvelope(2, 1, &segment);
    m_params->GetEnvelopePoints(0, 512, points);
    EXPECT_TRUE(points.empty());
    m_params->GetEnvelopePoints(44000, 44200, points);
    // Both parameters have an edge at this sample, and each is listed; repeats are not merged.
    EXPECT_EQ(points, (std::vector<std::int64_t>{44100, 44100}));
    points.clear();
    // Starts one sample past the first edge and stops at the second, so neither is inside.
    m_params->GetEnvelopePoints(44101, 88200, points); // the end is outside [from, to)
    EXPECT_TRUE(points.empty());
}

// Blocks skip the envelopes while none has segments; every way of gaining or losing them counts.
TEST_F(MediaParamsTest, EnvelopesCountAgainAfterAllWereFlushed) {
    MP_ENVELOPE_SEGMENT segment{0, 10000000, 0, 10, MP_CURVE_LINEAR, 0}; // within both ranges
    std::vector<std::int64_t> points;
    // The second round starts with all envelopes empty again, so it checks that the skipping ends
    // once segments return.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(m_params->AddEnvelope(1, 1, &segment), S_OK);
        // Goes straight to the envelope, so the media parameters must notice the segment without
        // AddEnvelope being called.
        m_params->GetEnvelope(2).AddSegments(&segment, 1, 44100); // not through the interface
        ASSERT_EQ(m_params->UpdateParamsAt(22050), S_OK);
        for (const DWORD index : {1u, 2u}) {
            MP_DATA value = 0;
            m_params->GetParam(index, &value);
            // Half a second into a ramp from 0 to 10 over one second.
            EXPECT_NEAR(value, 5.0f, 1e-3);
        }
        points.clear();
        m_params->GetEnvelopePoints(44000, 44200, points);
        // The segments start at sample 0, outside this window, so only their ends at 44100 are
        // listed, once for each parameter.
        EXPECT_EQ(points, (std::vector<std::int64_t>{44100, 44100}));
        ASSERT_EQ(m_params->FlushEnvelope(1, 0, 10000000), S_OK);
        points.clear();
        m_params->GetEnvelopePoints(44000, 44200, points);
        EXPECT_EQ(points, std::vector<std::int64_t>{44100}); // parameter 2's edge still counts
        // Also flushed directly on the envelope. After this none has segments, and the edges must
        // be gone.
        m_params->GetEnvelope(2).Flush(0, 10000000);
        points.clear();
        m_params->GetEnvelopePoints(44000, 44200, points);
        EXPECT_TRUE(points.empty());
    }
}

TEST_F(MediaParamsTest, ForwardsEveryCaptureToTheHostUnlessAnIndexIsOutOfRange) {
    CMediaParamsFakeHostCallback host;
    ASSERT_EQ(m_params->SetParamsUICallback(&host), S_OK);
    EXPECT_EQ(host.references, 1u);
    DWORD indices[] = {1, 3};
    EXPECT_EQ(m_params->ParamsBeginCapture(indices, 2), S_OK);
    // Parameter 1 is captured already, yet the host is told again. Merging repeated begins is left
    // to the adapters.
    EXPECT_EQ(m_params->ParamsBeginCapture(indices, 1), S_OK);
    EXPECT_EQ(host.begins.size(), 2u);
    EXPECT_TRUE(m_params->GetEnvelope(3).GetState().captured);
    DWORD bad[] = {1, 9};
    // One index out of range keeps the whole call from the host, while the valid ones still change
    // their own state.
    EXPECT_EQ(m_params->ParamsEndCapture(bad, 2), E_FAIL);
    EXPECT_TRUE(host.ends.empty());
    EXPECT_FALSE(m_params->GetEnvelope(1).GetState().captured); // the valid index was still handled
    // Parameter 1 was released by the call before, but the host still gets both indices.
    EXPECT_EQ(m_params->ParamsEndCapture(indices, 2), S_OK);
    EXPECT_EQ(host.ends, (std::vector<std::vector<DWORD>>{{1, 3}}));
    ASSERT_EQ(m_params->SetParamsUICallback(nullptr), S_OK);
    // Clearing the callback gives back the reference taken when it was set.
    EXPECT_EQ(host.references, 0u);
}

TEST_F(MediaParamsTest, ParamsChangedSetsRefreshesAndReportsToTheHost) {
    DWORD indices[] = {0, 1};
    MP_DATA values[] = {1, 40};
    EXPECT_EQ(m_params->ParamsChanged(indices, 2, values), S_OK); // no host: the last SetParam's
    // One refresh for the call, not one for each of the two parameters.
    EXPECT_EQ(m_client.refreshes, 1);
    MP_DATA value = 0;
    m_params->GetParam(1, &value);
    // The given 40 is clamped to the maximum of "Gain".
    EXPECT_EQ(value, 20.0f);

    CMediaParamsFakeHostCallback host;
    m_params->SetParamsUICallback(&host);
    EXPECT_EQ(m_params->ParamsChanged(indices, 2, values), S_FALSE); // the host's result
    // The host gets the values as they were passed in: 40, not the stored 20.
    EXPECT_EQ(host.changes, (std::vector<std::pair<DWORD, float>>{{0, 1.0f}, {1, 40.0f}}));
    DWORD bad[] = {7};
    // A bad index also skips the refresh: the count stays at 2, one for each of the two good
    // calls.
    EXPECT_EQ(m_params->ParamsChanged(bad, 1, values), E_INVALIDARG);
    EXPECT_EQ(m_client.refreshes, 2);
    m_params->SetParamsUICallback(nullptr);
}

TEST_F(MediaParamsTest, EveryInterfaceSharesTheFiltersIdentityAndLifetime) {
    // Three base pointers to one object. The returned counts run 2, 3, 2, 1, which shows a single
    // count behind all of them.
    IMediaParams* params = m_params.get();
    IMediaParamInfo* info = m_params.get();
    IMediaParamsUICallback* callback = m_params.get();
    EXPECT_EQ(params->AddRef(), 2u);
    EXPECT_EQ(info->AddRef(), 3u);
    EXPECT_EQ(callback->Release(), 2u);
    EXPECT_EQ(info->Release(), 1u);
    // References to the media parameters are counted there and do not reach the owner; queries do,
    // as the next call shows.
    EXPECT_EQ(m_owner.references, 1u);
    void* object = nullptr;
    EXPECT_EQ(params->QueryInterface(IID_IMediaParamInfo, &object), S_OK);
    // The owner answers with its own pointer, so getting it back proves that the query was
    // forwarded.
    EXPECT_EQ(object, static_cast<IUnknown*>(&m_owner));
    EXPECT_EQ(m_owner.lastQuery, IID_IMediaParamInfo);
}

TEST_F(MediaParamsTest, ReportsTheReferenceTimeFormatOnly) {
    DWORD count = 0;
    EXPECT_EQ(m_params->GetNumTimeFormats(&count), S_OK);
    EXPECT_EQ(count, 1u);
    GUID format{};
    EXPECT_EQ(m_params->GetSupportedTimeFormat(0, &format), S_OK);
    EXPECT_EQ(format, GUID_TIME_REFERENCE);
    EXPECT_EQ(m_params->GetSupportedTimeFormat(1, &format), E_INVALIDARG);
    EXPECT_EQ(m_params->SetTimeFormat(GUID_TIME_REFERENCE, 0), S_OK);
    // An interface id serves here as a GUID that is not the supported time format.
    EXPECT_EQ(m_params->SetTimeFormat(IID_IUnknown, 0), E_INVALIDARG);
    EXPECT_EQ(m_params->GetCurrentTimeFormat(nullptr, nullptr), E_POINTER);
}

TEST_F(MediaParamsTest, OutputValuesNotifyTheirOwnAdapter) {
    changed.clear();
    m_params->SetParam(3, 0.5f);
    EXPECT_EQ(changed, std::vector<DWORD>{3});
    // Media parameter 3 is output adapter 0, because the adapters were created with 3 as their
    // first index.
    EXPECT_EQ(m_outputAdapters->GetAt(0)->GetValue(), 0.5f);
    // The adapter shows the original description; the prefix "OUT:" exists only in the media
    // parameter's label.
    EXPECT_STREQ(m_outputAdapters->GetAt(0)->GetInfo().GetName(), "Level");
}

TEST_F(MediaParamsTest, SettingBypassThroughItsAdapterReportsMediaParameterZero) {
    CMediaParamsFakeHostCallback host;
    m_params->SetParamsUICallback(&host);
    // Setting a value through an adapter has the effects of ParamsChanged: the value is stored,
    // the filter refreshed once and the host told.
    m_writable->GetAt(0)->SetValue(1.0f);
    EXPECT_EQ(host.changes, (std::vector<std::pair<DWORD, float>>{{0, 1.0f}}));
    EXPECT_EQ(m_writable->GetAt(0)->GetValue(), 1.0f);
    EXPECT_EQ(m_client.refreshes, 1);
    m_params->SetParamsUICallback(nullptr);
}

TEST_F(MediaParamsTest, AnAdapterReportsOneCaptureForTwoBegins) {
    CMediaParamsFakeHostCallback host;
    m_params->SetParamsUICallback(&host);
    CDXParamObject& gain = *m_writable->GetAt(1);
    gain.EndCapture(); // without a begin: nothing
    EXPECT_TRUE(host.ends.empty());
    gain.BeginCapture();
    // The adapter remembers that it is capturing, so the second begin does not reach the host. The
    // second end further down is dropped in the same way.
    gain.BeginCapture();
    EXPECT_EQ(host.begins, (std::vector<std::vector<DWORD>>{{1}}));
    EXPECT_TRUE(gain.IsCapturing());
    EXPECT_TRUE(m_params->GetEnvelope(1).GetState().captured);
    gain.EndCapture();
    gain.EndCapture();
    EXPECT_EQ(host.ends, (std::vector<std::vector<DWORD>>{{1}}));
    EXPECT_FALSE(gain.IsCapturing());
    m_params->SetParamsUICallback(nullptr);
}

TEST_F(MediaParamsTest, SavesAndLoadsTheCoreParametersByValue) {
    m_params->SetParam(0, 1.0f);
    m_params->SetParam(1, 7.5f);
    m_params->SetParam(2, 4.0f);
    Orvik::Serialization::CMemDataObject stored;
    ASSERT_TRUE(m_writable->Serialize(stored));
    int count = 0;
    // Stored names count from the first core parameter: "param0" is "Gain", media parameter 1, and
    // "param1" is "Steps", media parameter 2.
    EXPECT_TRUE(stored.ReadInt("paramCount", count));
    EXPECT_EQ(count, 2); // "Bypass" is not stored
    EXPECT_FALSE(stored.HasValue("param2"));

    // Moves all three away from the saved values, so that whatever comes back was loaded.
    m_params->SetParam(0, 0.0f);
    m_params->SetParam(1, 0.0f);
    m_params->SetParam(2, 0.0f);
    ASSERT_TRUE(m_writable->DeSerialize(stored));
    // Stays at the 0 set above although it was 1 when saving, because loading does not touch
    // "Bypass".
    EXPECT_EQ(m_writable->GetAt(0)->GetValue(), 0.0f);
    EXPECT_EQ(m_writable->GetAt(1)->GetValue(), 7.5f);
    EXPECT_EQ(m_writable->GetAt(2)->GetValue(), 4.0f);
}

TEST_F(MediaParamsTest, LoadingSetsOnlyTheParametersBothSidesHave) {
    // The smaller of the stored count and the two core parameters decides. With 1, "Steps" keeps
    // the 3 set before the load although "param1" is present; with 9, the surplus is ignored and
    // loading still succeeds.
    const struct {
        int storedCount;
        float gain, steps;
    } cases[] = {{1, 5.0f, 3.0f}, {2, 5.0f, 6.0f}, {9, 5.0f, 6.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.storedCount);
        // Puts both parameters back to known values, since the previous row loaded into them.
        m_params->SetParam(1, 0.0f);
        m_params->SetParam(2, 3.0f);
        Orvik::Serialization::CMemDataObject stored;
        stored.WriteInt("paramCount", c.storedCount);
        stored.WriteFloat("param0", 5.0f);
        stored.WriteFloat("param1", 6.0f);
        stored.WriteFloat("param2", 9.0f);
        EXPECT_TRUE(m_writable->DeSerialize(stored));
        EXPECT_EQ(m_writable->GetAt(1)->GetValue(), c.gain);
        EXPECT_EQ(m_writable->GetAt(2)->GetValue(), c.steps);
    }
    Orvik::Serialization::CMemDataObject empty;
    // Without "paramCount" there is nothing to go by, and the load reports failure.
    EXPECT_FALSE(m_writable->DeSerialize(empty));
}

} // namespace
} // namespace OrvikExt::DXPlugin
