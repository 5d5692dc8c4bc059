// The filter's media parameters: descriptions, values, envelopes and the UI-callback path.
#include "OrvikExt/DXPlugin/MediaParams.h"

#include "OrvikExt/DXPlugin/DXParamsAdapter.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

namespace OrvikExt::DXPlugin {

namespace {

// Both text fields of MP_PARAMINFO that CopyText and TextLength take must have exactly this size,
// because they are passed as references to arrays; a field of another length would not compile.
constexpr std::size_t kTextCapacity = 32; // UTF-16 units, NUL included

// Converts an ANSI text into a fixed field, at most 31 characters and always NUL-terminated.
void CopyText(const std::string& text, WCHAR (&field)[kTextCapacity]) {
    // Zeroing the whole field first supplies the terminator: the copy below writes at most 31
    // units, so the last one stays 0 even for a cut text. An empty or unconvertible text leaves an
    // empty string.
    std::fill(std::begin(field), std::end(field), WCHAR{0});
    if (text.empty())
        return;
    const int bytes = static_cast<int>(text.size());
    // The first call only measures. As the length is passed explicitly, the count includes no NUL,
    // and the second call fills a buffer of exactly that size.
    const int needed = MultiByteToWideChar(CP_ACP, 0, text.data(), bytes, nullptr, 0);
    if (needed <= 0)
        return;
    std::u16string wide(static_cast<std::size_t>(needed), u'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), bytes, wide.data(), needed);
    // The text is converted whole and cut afterwards, since converting straight into a field that
    // is too small would fail instead of shortening the text.
    std::copy_n(wide.begin(), std::min(wide.size(), kTextCapacity - 1), field);
}

// Without a NUL in the field the search ends at its end and gives 32, so the length never reaches
// past the array.
std::size_t TextLength(const WCHAR (&field)[kTextCapacity]) {
    return static_cast<std::size_t>(std::find(std::begin(field), std::end(field), WCHAR{0}) - std::begin(field));
}

} // namespace

// The prefix counts towards the 31 characters of the label: with "OUT:" in front, 27 remain for
// the name. A null unit or name is treated as empty.
MP_PARAMINFO MakeParamInfo(const Orvik::DataModel::Objects::IConstParamInfo& info, const char* labelPrefix) {
    MP_PARAMINFO result{};
    using namespace Orvik::DataModel::Objects;
    const int type = info.GetType();
    const bool onOff = type == kParamTypeBoolean || type == kParamTypeTrigger;
    // Boolean and trigger parameters both become MPT_BOOL, and a type that is neither of these nor
    // an integer is described as a float.
    result.mpType = onOff ? MPT_BOOL : type == kParamTypeInteger ? MPT_INT : MPT_FLOAT;
    // An on/off parameter has no values between its ends, so only the jump curve is offered for
    // it.
    result.mopCaps = onOff ? MP_CAPS_CURVE_JUMP
                           : MP_CAPS_CURVE_JUMP | MP_CAPS_CURVE_LINEAR | MP_CAPS_CURVE_SQUARE | MP_CAPS_CURVE_INVSQUARE;
    result.mpdMinValue = info.GetMin();
    result.mpdMaxValue = info.GetMax();
    result.mpdNeutralValue = info.GetDefault();
    const char* unit = info.GetUnit();
    CopyText(unit != nullptr ? unit : "", result.szUnitText);
    const char* name = info.GetName();
    CopyText(std::string(labelPrefix) + (name != nullptr ? name : ""), result.szLabel);
    return result;
}

// The unit text stays empty through the zero initialisation of the record.
MP_PARAMINFO MakeBypassParamInfo() {
    MP_PARAMINFO result{};
    result.mpType = MPT_BOOL;
    result.mopCaps = MP_CAPS_CURVE_JUMP;
    result.mpdMinValue = 0.0f;
    result.mpdMaxValue = 1.0f;
    result.mpdNeutralValue = 0.0f;
    CopyText("Bypass", result.szLabel);
    return result;
}

// Allocation failure in the constructor, including that of the envelopes, ends here as
// E_OUTOFMEMORY with `result` empty, so the caller never holds a partly built object.
HRESULT CMediaParams::Create(IUnknown* owner, IMediaParamsClient* client, const CInfoVector& inputs,
                             const CInfoVector& outputs, std::unique_ptr<CMediaParams>& result) {
    try {
        result = std::make_unique<CMediaParams>(owner, client, inputs, outputs);
        return S_OK;
    } catch (const std::bad_alloc&) {
        result.reset();
        return E_OUTOFMEMORY;
    }
}

// The order of the pushes fixes the parameter indices: with 3 inputs and 2 outputs, index 0 is
// "Bypass", 1 to 3 are the inputs and 4 to 5 the outputs. The envelopes keep pointers to the
// counters of this object, which are declared before m_envelopes and therefore outlive them. No
// adapters are set yet, so the defaults set at the end notify nobody.
CMediaParams::CMediaParams(IUnknown* owner, IMediaParamsClient* client, const CInfoVector& inputs,
                           const CInfoVector& outputs)
    : m_owner(owner), m_client(client) {
    m_envelopes.reserve(static_cast<std::size_t>(1 + inputs.GetCount() + outputs.GetCount()));
    m_envelopes.push_back(
        std::make_unique<CParamEnvelope>(MakeBypassParamInfo(), &m_envelopesWithSegments, &m_bypassChanges));
    for (int i = 0; i < inputs.GetCount(); ++i)
        m_envelopes.push_back(std::make_unique<CParamEnvelope>(MakeParamInfo(*inputs.GetAt(i), ""),
                                                               &m_envelopesWithSegments, &m_inputChanges));
    // Output envelopes get no shared change counter, which keeps their changes out of
    // GetInputChangeCount.
    for (int j = 0; j < outputs.GetCount(); ++j)
        m_envelopes.push_back(
            std::make_unique<CParamEnvelope>(MakeParamInfo(*outputs.GetAt(j), "OUT:"), &m_envelopesWithSegments));
    // Every parameter starts set to its default.
    for (DWORD index = 0; index < GetCount(); ++index)
        SetParam(index, m_envelopes[index]->GetDescription().mpdNeutralValue);
}

CMediaParams::~CMediaParams() {
    // This is the reference taken in SetParamsUICallback. The owner is held without a reference:
    // since AddRef is forwarded to it, counting it here would only make it keep itself alive.
    if (m_hostCallback != nullptr)
        m_hostCallback->Release();
}

STDMETHODIMP CMediaParams::QueryInterface(REFIID riid, void** object) { return m_owner->QueryInterface(riid, object); }

STDMETHODIMP_(ULONG) CMediaParams::AddRef() { return m_owner->AddRef(); }

STDMETHODIMP_(ULONG) CMediaParams::Release() { return m_owner->Release(); }

STDMETHODIMP CMediaParams::GetParam(DWORD index, MP_DATA* value) {
    if (index >= GetCount())
        return E_INVALIDARG;
    if (value == nullptr)
        return E_POINTER;
    *value = m_envelopes[index]->GetCurrentValue();
    return S_OK;
}

// SetValue clamps and stores the value under the envelope's lock and has released it when it
// returns, so the listeners told by NotifyParamChanged may call back into this object. They are
// told only when the value a reader gets has changed.
STDMETHODIMP CMediaParams::SetParam(DWORD index, MP_DATA value) {
    if (index >= GetCount())
        return E_INVALIDARG;
    // The change reaches the plug-in's parameter, whose listeners run framework code.
    return CallAtComBoundary([&] {
        if (m_envelopes[index]->SetValue(value))
            NotifyParamChanged(index);
        return S_OK;
    });
}

// The all-parameters index is tested before the range check, which would otherwise refuse it. An
// empty list succeeds even with a null pointer.
STDMETHODIMP CMediaParams::AddEnvelope(DWORD index, DWORD segmentCount, MP_ENVELOPE_SEGMENT* segments) {
    if (index != MediaParamsAllParameters && index >= GetCount())
        return E_INVALIDARG;
    if (segmentCount == 0)
        return S_OK;
    if (segments == nullptr)
        return E_POINTER;
    // Every envelope that takes the segments gets room for them first: out of memory, none changed.
    return CallAtComBoundary([&] {
        if (index != MediaParamsAllParameters) {
            // A single envelope needs no separate reservation, because AddSegments reserves its
            // room before it changes anything.
            m_envelopes[index]->AddSegments(segments, segmentCount, m_sampleRate);
            return S_OK;
        }
        // The two loops must stay apart: in a joint loop, a failed allocation at a later envelope
        // would leave the earlier ones already changed.
        for (const auto& envelope : m_envelopes)
            envelope->ReserveSegments(segmentCount);
        for (const auto& envelope : m_envelopes)
            envelope->AddSegments(segments, segmentCount, m_sampleRate);
        return S_OK;
    });
}

// An interval with equal ends is accepted; it removes the segments that strictly contain that
// instant.
STDMETHODIMP CMediaParams::FlushEnvelope(DWORD index, REFERENCE_TIME start, REFERENCE_TIME end) {
    if ((index != MediaParamsAllParameters && index >= GetCount()) || end < start)
        return E_INVALIDARG;
    if (index != MediaParamsAllParameters) {
        m_envelopes[index]->Flush(start, end);
    } else {
        for (const auto& envelope : m_envelopes)
            envelope->Flush(start, end);
    }
    return S_OK;
}

// Reference time is the only format, so there is nothing to store and the time data is ignored.
STDMETHODIMP CMediaParams::SetTimeFormat(GUID format, MP_TIMEDATA /*timeData*/) {
    return format == GUID_TIME_REFERENCE ? S_OK : E_INVALIDARG;
}

STDMETHODIMP CMediaParams::GetParamCount(DWORD* count) {
    if (count == nullptr)
        return E_POINTER;
    *count = GetCount();
    return S_OK;
}

STDMETHODIMP CMediaParams::GetParamInfo(DWORD index, MP_PARAMINFO* info) {
    if (index >= GetCount())
        return E_INVALIDARG;
    if (info == nullptr)
        return E_POINTER;
    *info = m_envelopes[index]->GetDescription();
    return S_OK;
}

// The block comes from CoTaskMemAlloc because the caller frees it with CoTaskMemFree. For label
// "Gain" and unit "dB" it holds 4 + 1 + 2 + 1 + 1 = 9 units, 18 bytes.
STDMETHODIMP CMediaParams::GetParamText(DWORD index, WCHAR** text) {
    if (index >= GetCount())
        return E_INVALIDARG;
    if (text == nullptr)
        return E_POINTER;
    // Label, NUL, unit, NUL, then the final NUL (no parameter here has enumeration values).
    const MP_PARAMINFO& info = m_envelopes[index]->GetDescription();
    const std::size_t labelLength = TextLength(info.szLabel);
    const std::size_t unitLength = TextLength(info.szUnitText);
    const std::size_t units = labelLength + 1 + unitLength + 1 + 1;
    auto* block = static_cast<WCHAR*>(CoTaskMemAlloc(units * sizeof(WCHAR)));
    if (block == nullptr)
        return E_OUTOFMEMORY;
    WCHAR* out = std::copy_n(info.szLabel, labelLength, block);
    *out++ = 0;
    out = std::copy_n(info.szUnitText, unitLength, out);
    *out++ = 0;
    *out = 0;
    *text = block;
    return S_OK;
}

STDMETHODIMP CMediaParams::GetNumTimeFormats(DWORD* count) {
    if (count == nullptr)
        return E_POINTER;
    *count = 1;
    return S_OK;
}

STDMETHODIMP CMediaParams::GetSupportedTimeFormat(DWORD index, GUID* format) {
    if (index != 0)
        return E_INVALIDARG;
    if (format == nullptr)
        return E_POINTER;
    *format = GUID_TIME_REFERENCE;
    return S_OK;
}

STDMETHODIMP CMediaParams::GetCurrentTimeFormat(GUID* format, MP_TIMEDATA* /*timeData*/) {
    if (format == nullptr)
        return E_POINTER;
    *format = GUID_TIME_REFERENCE;
    return S_OK;
}

// The new callback is referenced before the old one is released, so that setting the same pointer
// again cannot drop its last reference in between. Null removes the callback.
STDMETHODIMP CMediaParams::SetParamsUICallback(IMediaParamsUICallback* callback) {
    if (callback != nullptr)
        callback->AddRef();
    if (m_hostCallback != nullptr)
        m_hostCallback->Release();
    m_hostCallback = callback;
    return S_OK;
}

// An index out of range does not stop the loop: the valid ones still take the new state, and the
// result is E_FAIL.
HRESULT CMediaParams::SetCaptured(const DWORD* indices, DWORD count, bool captured) {
    if (count != 0 && indices == nullptr)
        return E_POINTER;
    HRESULT result = S_OK;
    for (DWORD i = 0; i < count; ++i) {
        if (indices[i] < GetCount())
            m_envelopes[indices[i]]->SetCaptured(captured);
        else
            result = E_FAIL;
    }
    return result;
}

STDMETHODIMP CMediaParams::ParamsBeginCapture(DWORD* indices, DWORD count) {
    const HRESULT result = SetCaptured(indices, count, true);
    // The host hears of the capture only when all indices were valid; its own answer is ignored,
    // as the state here is already changed.
    if (m_hostCallback != nullptr && SUCCEEDED(result))
        m_hostCallback->ParamsBeginCapture(indices, count);
    return result;
}

STDMETHODIMP CMediaParams::ParamsEndCapture(DWORD* indices, DWORD count) {
    const HRESULT result = SetCaptured(indices, count, false);
    if (m_hostCallback != nullptr && SUCCEEDED(result))
        m_hostCallback->ParamsEndCapture(indices, count);
    return result;
}

STDMETHODIMP CMediaParams::ParamsChanged(DWORD* indices, DWORD count, MP_DATA* values) {
    if (count != 0 && (indices == nullptr || values == nullptr))
        return E_POINTER;
    return CallAtComBoundary([&] { return ApplyChangedParams(indices, count, values); });
}

// Values are set first, so that the refresh and the host both see the new ones. The first failing
// index ends the call: values before it stay set, and neither the client nor the host is told.
// With a callback present, its answer becomes the result.
HRESULT CMediaParams::ApplyChangedParams(DWORD* indices, DWORD count, MP_DATA* values) {
    HRESULT result = S_OK;
    for (DWORD i = 0; i < count; ++i) {
        result = SetParam(indices[i], values[i]);
        if (FAILED(result))
            return result;
    }
    if (m_client != nullptr)
        m_client->RefreshParamsAndOutputs();
    if (m_hostCallback != nullptr)
        return m_hostCallback->ParamsChanged(indices, count, values);
    return result;
}

// All envelopes are evaluated at one and the same time, e.g. sample 44100 at 44100 Hz gives 10 000
// 000 units. The shared counter spares a block without segments a walk over the envelopes.
HRESULT CMediaParams::UpdateParamsAt(std::int64_t position) {
    if (!HasEnvelopeSegments())
        return S_OK;
    const REFERENCE_TIME t = SamplesToReferenceTime(position, m_sampleRate);
    for (DWORD index = 0; index < GetCount(); ++index) {
        // The envelope's lock is released before anyone is told.
        if (m_envelopes[index]->UpdateValueAt(t, m_sampleRate))
            NotifyParamChanged(index);
    }
    return S_OK;
}

HRESULT CMediaParams::GetEnvelopePoints(std::int64_t from, std::int64_t to, std::vector<std::int64_t>& points) {
    if (!HasEnvelopeSegments())
        return S_OK;
    const std::size_t before = points.size();
    for (const auto& envelope : m_envelopes)
        envelope->AppendEdges(from, to, m_sampleRate, points);
    // The whole vector is sorted, including points the caller already had in it. Duplicates
    // remain: where one segment ends as another starts, the position appears twice.
    if (points.size() != before)
        std::sort(points.begin(), points.end());
    return S_OK;
}

// The pointers are used by later notifications, so they must be replaced, or set to null, before
// the adapters are destroyed.
void CMediaParams::SetAdapters(CDXParamsAdapter* writable, CConstDXParamsAdapter* outputs) {
    m_writableAdapters = writable;
    m_outputAdapters = outputs;
}

// The output adapters count from 0 again: with 4 writable adapters, index 5 goes to output adapter
// 1. An index beyond both groups is ignored.
void CMediaParams::NotifyParamChanged(DWORD index) {
    const int writableCount = m_writableAdapters != nullptr ? m_writableAdapters->GetCount() : 0;
    const auto position = static_cast<std::int64_t>(index);
    if (position < writableCount) {
        m_writableAdapters->NotifyParamChanged(static_cast<int>(position));
    } else if (m_outputAdapters != nullptr && position - writableCount < m_outputAdapters->GetCount()) {
        m_outputAdapters->NotifyParamChanged(static_cast<int>(position - writableCount));
    }
}

} // namespace OrvikExt::DXPlugin
