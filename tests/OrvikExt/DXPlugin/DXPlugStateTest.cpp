// The filter's host-state stream through IPersistStream (framing, size, round trip, damaged
// streams, undo states) and its static presets.
#include "OrvikExt/DXPlugin/DXPlug.h"

#include "OrvikExt/DXPlugin/DXPlugTestSupport.h"
#include "OrvikExt/DXPlugin/MediaParams.h"
#include "OrvikExt/DXPlugin/ParamEnvelope.h"

#include "Support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace OrvikExt::DXPlugin {
namespace {

using OrvikTest::LoadState;
using OrvikTest::StreamBytes;
using OrvikTest::THeld;

// Holds the one reference its query took until the end of the scope. Declare it after the filter's
// holder, so that it is destroyed, and its reference released, before the holder goes.
template <typename Interface> class TInterface {
public:
    TInterface(CDXPlug& filter, REFIID riid) {
        // The ASSERT macros return from the function and cannot be used in a constructor, so a
        // failed query is recorded as a failure and construction goes on.
        EXPECT_EQ(S_OK, filter.NonDelegatingQueryInterface(riid, reinterpret_cast<void**>(&m_pointer)));
    }
    ~TInterface() {
        // Null after a query that handed nothing out, in which case there is no reference to give
        // back.
        if (m_pointer != nullptr)
            m_pointer->Release();
    }
    // A copy would release the same reference a second time.
    TInterface(const TInterface&) = delete;
    TInterface& operator=(const TInterface&) = delete;
    // The pointer is lent: no reference is added for the caller.
    Interface* operator->() const { return m_pointer; }

private:
    Interface* m_pointer = nullptr;
};

// The twelve characters that open a state stream, each widened to a 16-bit unit with the low byte
// first: 24 bytes, with no terminator. The length field therefore starts at offset 24 and the text
// at offset 28.
std::vector<BYTE> VersionBlock() {
    std::vector<BYTE> bytes;
    for (const char c : std::string("00000000000 ")) {
        bytes.push_back(static_cast<BYTE>(c));
        bytes.push_back(0);
    }
    return bytes;
}

// The media parameters' values of "Bypass" and the core's inputs.
std::vector<MP_DATA> InputValues(CDXPlug& filter) {
    TInterface<IMediaParams> params(filter, IID_IMediaParams);
    std::vector<MP_DATA> values;
    const int count = filter.GetInternals().GetInputParamsInfo().GetCount();
    // The count comes from the internals and the values from the media parameters, which works
    // because both use the same indexes, with "Bypass" at 0.
    for (int i = 0; i < count; ++i) {
        MP_DATA value = 0;
        params->GetParam(static_cast<DWORD>(i), &value);
        values.push_back(value);
    }
    return values;
}

class DXPlugStateTest : public testing::Test {
protected:
    // Sets every core input to a value away from its default.
    static void ChangeEveryInput(CDXPlug& filter) {
        // The assertions below leave only this helper when they fail; the calling test goes on
        // with the failure recorded.
        TInterface<IMediaParams> params(filter, IID_IMediaParams);
        TInterface<IMediaParamInfo> infos(filter, IID_IMediaParamInfo);
        const int count = filter.GetInternals().GetInputParamsInfo().GetCount();
        // Starts at 1 because index 0 is "Bypass", which keeps its value.
        for (int i = 1; i < count; ++i) {
            MP_PARAMINFO info{};
            ASSERT_EQ(S_OK, infos->GetParamInfo(static_cast<DWORD>(i), &info));
            // The maximum, unless the default is already there, then the minimum: with a range of
            // 0 to 1, a default of 0 gives 1 and a default of 1 gives 0.
            const MP_DATA value = info.mpdNeutralValue == info.mpdMaxValue ? info.mpdMinValue : info.mpdMaxValue;
            ASSERT_EQ(S_OK, params->SetParam(static_cast<DWORD>(i), value)) << i;
        }
    }

    // A member of the fixture, so it is ready before the test body creates a filter and is still
    // there when the body's holders let theirs go.
    OrvikTest::CDXPlugEnvironment m_environment;
};

TEST_F(DXPlugStateTest, SavesTheVersionBlockTheLengthAndTheDocument) {
    THeld<CDXPlug> filter(OrvikTest::NewFilter());
    TInterface<IPersistStream> persist(*filter.Get(), IID_IPersistStream);
    IStream* stream = SHCreateMemStream(nullptr, 0);
    ASSERT_EQ(S_OK, persist->Save(stream, TRUE));
    // The bytes are copied out here, so the stream can be released before any assertion has a
    // chance to leave the test.
    const std::vector<BYTE> bytes = StreamBytes(stream);
    stream->Release();

    const std::vector<BYTE> version = VersionBlock();
    // Fatal, because the length at 24 to 27 and the first text byte at 28 are read next.
    ASSERT_GT(bytes.size(), 28u);
    EXPECT_TRUE(std::equal(version.begin(), version.end(), bytes.begin()));
    // Low byte first: 34 12 00 00 in hexadecimal is 0x1234, or 4660. The top byte is made unsigned
    // before its shift, since a value of 0x80 or more moved up 24 places would reach the sign bit
    // of an int.
    const std::uint32_t length =
        bytes[24] | bytes[25] << 8 | bytes[26] << 16 | static_cast<std::uint32_t>(bytes[27]) << 24;
    ASSERT_EQ(bytes.size(), 28u + length);
    // The length counts the terminating zero, which is why the text below takes one byte less.
    EXPECT_EQ(0, bytes.back());
    const std::string text(reinterpret_cast<const char*>(&bytes[28]), length - 1);
    EXPECT_NE(std::string::npos, text.find("<Preset>"));

    ULARGE_INTEGER size{};
    ASSERT_EQ(S_OK, persist->GetSizeMax(&size));
    // GetSizeMax gives an upper bound, so it may exceed what Save wrote but never fall below it.
    EXPECT_GE(size.QuadPart, bytes.size());
}

TEST_F(DXPlugStateTest, ARoundTripIntoAFreshFilterRestoresEveryParameter) {
    THeld<CDXPlug> saved(OrvikTest::NewFilter());
    ChangeEveryInput(*saved.Get());
    const std::vector<MP_DATA> values = InputValues(*saved.Get());
    std::vector<BYTE> bytes;
    ASSERT_EQ(S_OK, OrvikTest::SaveState(*saved->GetOwner(), bytes));

    THeld<CDXPlug> loaded(OrvikTest::NewFilter());
    // Shows that the fresh filter starts out different; otherwise the equality after the load
    // would prove nothing.
    ASSERT_NE(values, InputValues(*loaded.Get()));
    const int statesBefore = loaded->GetInternals().GetHistoryManager().GetStatesCount();
    ASSERT_EQ(S_OK, LoadState(*loaded->GetOwner(), bytes));
    EXPECT_EQ(values, InputValues(*loaded.Get()));
    // A load adds exactly one undo state, however many parameters it changes.
    EXPECT_EQ(statesBefore + 1, loaded->GetInternals().GetHistoryManager().GetStatesCount());
}

TEST_F(DXPlugStateTest, DamagedStreamsKeepTheStateAndStillStoreAnUndoState) {
    const std::string document = "<Preset><inputParams><paramCount>1</paramCount></inputParams></Preset>";
    // Writes the length exactly as given instead of taking it from the body, so a case can
    // announce more or fewer bytes than follow. A length of 6 becomes 06 00 00 00.
    auto framed = [](std::uint32_t length, const std::string& body) {
        std::vector<BYTE> bytes = VersionBlock();
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<BYTE>(length >> (8 * i)));
        bytes.insert(bytes.end(), body.begin(), body.end());
        return bytes;
    };
    // refreshes: the core takes a value the host set without telling it (its gain 1 becomes 3),
    // which a load does once it has read a body.
    struct SCase {
        const char* name;
        std::vector<BYTE> bytes;
        HRESULT expected;
        bool refreshes;
    };
    // The 6 of "not XML" is right for its body, five letters and the zero, so only the content is
    // at fault there. The two cases whose length exceeds the body expect S_OK: the end of the
    // stream ends the text, and what arrived is still a document.
    const SCase cases[] = {
        {"length 0", framed(0, document + '\0'), E_FAIL, false},
        {"not XML", framed(6, std::string("hello") + '\0'), E_FAIL, true},
        {"body shorter than its length", framed(static_cast<std::uint32_t>(document.size() + 50), document + '\0'),
         S_OK, true},
        {"length larger than any stream", framed(0xFFFFFFF0u, document + '\0'), S_OK, true},
        {"no length", VersionBlock(), E_FAIL, false},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        THeld<CDXPlug> filter(OrvikTest::NewFilter());
        // Moves the values off their defaults, so a failed load that reset them would be noticed.
        ChangeEveryInput(*filter.Get());
        const std::vector<MP_DATA> values = InputValues(*filter.Get());
        const int statesBefore = filter->GetInternals().GetHistoryManager().GetStatesCount();
        EXPECT_EQ(test.expected, LoadState(*filter->GetOwner(), test.bytes));
        EXPECT_EQ(values, InputValues(*filter.Get()));
        // The undo state is stored even when the load answers E_FAIL.
        EXPECT_EQ(statesBefore + 1, filter->GetInternals().GetHistoryManager().GetStatesCount());

        // A second filter takes the same stream, this time with a core whose gain can be read
        // directly. The raw pointer is kept for that and is not deleted here.
        auto* core = new OrvikTest::CRecordingCore();
        THeld<CDXPlug> recorded(OrvikTest::NewFilter(core));
        ASSERT_EQ(1.0f, core->gain);
        TInterface<IMediaParams> params(*recorded.Get(), IID_IMediaParams);
        ASSERT_EQ(S_OK, params->SetParam(1, 3.0f));
        // SetParam alone has not reached the core, so a gain of 3 after the load can only come
        // from the load's refresh.
        ASSERT_EQ(1.0f, core->gain);
        EXPECT_EQ(test.expected, LoadState(*recorded->GetOwner(), test.bytes));
        EXPECT_EQ(test.refreshes ? 3.0f : 1.0f, core->gain);
    }
}

TEST_F(DXPlugStateTest, RunningOutOfMemoryWhileLoadingIsEOutOfMemoryWithTheStateKept) {
    // A stream announcing a large document: its text is read into memory that cannot be had.
    constexpr std::uint32_t kLength = 4u << 20;
    std::vector<BYTE> bytes = VersionBlock();
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<BYTE>(kLength >> (8 * i)));
    const std::string document = "<Preset><inputParams><paramCount>1</paramCount></inputParams></Preset>";
    bytes.insert(bytes.end(), document.begin(), document.end());
    // Pads with spaces until the body is exactly as long as announced: 28 + 4194304 = 4194332
    // bytes in all. White space after the root element is legal XML, so the text stays a valid
    // document.
    bytes.resize(bytes.size() + kLength - document.size(), ' ');
    THeld<CDXPlug> filter(OrvikTest::NewFilter());
    ChangeEveryInput(*filter.Get());
    const std::vector<MP_DATA> values = InputValues(*filter.Get());
    TInterface<IPersistStream> persist(*filter.Get(), IID_IPersistStream);
    IStream* stream = SHCreateMemStream(bytes.data(), static_cast<UINT>(bytes.size()));
    ASSERT_NE(stream, nullptr);
    HRESULT result = S_OK;
    {
        // Covers the Load alone. The interface and the stream were obtained earlier, and the
        // checks wait until the block has ended, since they allocate too. The 4 MiB text is four
        // times the size given here.
        const OrvikTest::CAllocationFailure outOfMemory(1u << 20);
        result = persist->Load(stream);
    }
    stream->Release();
    EXPECT_EQ(result, E_OUTOFMEMORY);
    EXPECT_EQ(values, InputValues(*filter.Get()));
    // The filter still works: the same stream loads once memory is back.
    EXPECT_EQ(LoadState(*filter->GetOwner(), bytes), S_OK);
}

TEST_F(DXPlugStateTest, AFailedSaveIsEFail) {
    THeld<CDXPlug> filter(OrvikTest::NewFilter());
    TInterface<IPersistStream> persist(*filter.Get(), IID_IPersistStream);
    // Room for the 28 bytes before the text and 12 more, too few for a document with an opening
    // and a closing Preset tag, so the write fails partway.
    IStream* full = Platform::CreateLimitedMemoryStream(nullptr, 0, 40);
    EXPECT_EQ(E_FAIL, persist->Save(full, TRUE));
    full->Release();
}

TEST_F(DXPlugStateTest, StaticPresetsAreListedNamedAndSelectedByIndex) {
    THeld<CDXPlug> filter(OrvikTest::NewFilter(new OrvikTest::CPresetCore()));
    TInterface<IStaticFilterPreset> presets(*filter.Get(), IID_IStaticFilterPreset);
    EXPECT_EQ(E_INVALIDARG, presets->GetPresetCount(nullptr));
    // A start value that is no count shows that the call really wrote its answer.
    int count = -1;
    ASSERT_EQ(S_OK, presets->GetPresetCount(&count));
    ASSERT_EQ(2, count);

    WCHAR name[64];
    // The nearest index on either side of the valid range, here -1 and 2.
    for (const int index : {-1, count}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(E_INVALIDARG, presets->GetPresetName(index, name, 64));
        EXPECT_EQ(E_INVALIDARG, presets->SelectPreset(index));
    }
    ASSERT_EQ(S_OK, presets->GetPresetName(0, name, 64));
    EXPECT_EQ(std::u16string(u"Loud"), std::u16string(name));
    ASSERT_EQ(S_OK, presets->GetPresetName(1, name, 64));
    EXPECT_EQ(std::u16string(u"Unknown"), std::u16string(name));
    // One element more than the size passed below. "Lo" and its terminator fill the first three,
    // and the fourth must still hold its mark.
    WCHAR shortName[4] = {u'x', u'x', u'x', u'x'};
    ASSERT_EQ(S_OK, presets->GetPresetName(0, shortName, 3));
    EXPECT_EQ(std::u16string(u"Lo"), std::u16string(shortName)) << "cut to the buffer, still terminated";
    EXPECT_EQ(u'x', shortName[3]);

    const int statesBefore = filter->GetInternals().GetHistoryManager().GetStatesCount();
    EXPECT_EQ(S_OK, presets->SelectPreset(0));
    EXPECT_EQ(statesBefore + 1, filter->GetInternals().GetHistoryManager().GetStatesCount());
    const std::vector<MP_DATA> values = InputValues(*filter.Get());
    // "Bypass" and two core inputs; fatal because the indexes below depend on it.
    ASSERT_EQ(3u, values.size());
    EXPECT_FLOAT_EQ(3.0f, values[1]);
    EXPECT_FLOAT_EQ(1.0f, values[2]);
}

// Each envelope's segments, through the parameters object the filter hands out.
std::vector<std::string> EnvelopeSegments(CDXPlug& filter) {
    TInterface<IMediaParams> params(filter, IID_IMediaParams);
    // An unchecked downcast, valid only as long as the filter's IMediaParams is implemented by
    // CMediaParams.
    auto& object = static_cast<CMediaParams&>(*params.operator->());
    DWORD count = 0;
    EXPECT_EQ(S_OK, object.GetParamCount(&count));
    std::vector<std::string> segments; // each segment's bytes (the record has no padding)
    for (DWORD index = 0; index < count; ++index) {
        CParamEnvelope& envelope = object.GetEnvelope(index);
        for (int i = 0; i < envelope.GetSegmentCount(); ++i) {
            const MP_ENVELOPE_SEGMENT segment = envelope.GetSegment(i);
            // The record has no comparison operator, so its bytes go into a string. The explicit
            // size keeps the zero bytes inside it. The list runs by parameter, then by segment.
            segments.emplace_back(reinterpret_cast<const char*>(&segment), sizeof segment);
        }
    }
    return segments;
}

TEST_F(DXPlugStateTest, ComMethodsOutOfMemoryAnswerEOutOfMemoryWithTheStateKept) {
    // Enough segments that making room for them needs a block that cannot be had.
    constexpr DWORD kManySegments = 200000;
    // Filled before memory is cut off. At 32 bytes a record this is 6.4 million bytes, well over
    // the 1 MiB used below. The segments lie end to end: number 1 runs from 10 to 20.
    std::vector<MP_ENVELOPE_SEGMENT> many(kManySegments);
    for (DWORD i = 0; i < kManySegments; ++i)
        many[i] = {REFERENCE_TIME{i} * 10, REFERENCE_TIME{i} * 10 + 10, 0.0f, 1.0f, MP_CURVE_LINEAR, 0};
    MP_ENVELOPE_SEGMENT one{0, 1000, 0.0f, 1.0f, MP_CURVE_LINEAR, 0};
    struct SCase {
        const char* name;
        // A plain function pointer, which is enough because the lambdas capture nothing and get
        // the segments as an argument.
        HRESULT (*call)(CDXPlug& filter, std::vector<MP_ENVELOPE_SEGMENT>& many);
    };
    const SCase cases[] = {
        {"IMediaParams::AddEnvelope on one parameter",
         [](CDXPlug& filter, std::vector<MP_ENVELOPE_SEGMENT>& segments) {
             TInterface<IMediaParams> params(filter, IID_IMediaParams);
             return params->AddEnvelope(0, static_cast<DWORD>(segments.size()), segments.data());
         }},
        {"IMediaParams::AddEnvelope on every parameter",
         [](CDXPlug& filter, std::vector<MP_ENVELOPE_SEGMENT>& segments) {
             TInterface<IMediaParams> params(filter, IID_IMediaParams);
             return params->AddEnvelope(MediaParamsAllParameters, static_cast<DWORD>(segments.size()), segments.data());
         }},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        THeld<CDXPlug> filter(OrvikTest::NewFilter());
        ChangeEveryInput(*filter.Get());
        {
            TInterface<IMediaParams> params(*filter.Get(), IID_IMediaParams);
            // Gives each envelope one segment, so the comparison afterwards has something to lose.
            ASSERT_EQ(S_OK, params->AddEnvelope(MediaParamsAllParameters, 1, &one));
        }
        const std::vector<MP_DATA> values = InputValues(*filter.Get());
        const std::vector<std::string> segments = EnvelopeSegments(*filter.Get());
        HRESULT result = S_OK;
        {
            const OrvikTest::CAllocationFailure outOfMemory(1u << 20);
            result = test.call(*filter.Get(), many);
        }
        EXPECT_EQ(E_OUTOFMEMORY, result);
        EXPECT_EQ(values, InputValues(*filter.Get()));
        // Compares all envelopes, so an add to every parameter that stopped after the first few
        // would show up here.
        EXPECT_EQ(segments, EnvelopeSegments(*filter.Get()));
        // Once memory is back the same call succeeds.
        EXPECT_EQ(S_OK, test.call(*filter.Get(), many));
    }
}

} // namespace
} // namespace OrvikExt::DXPlugin
