// The filter as a MIDI soft synth, with fake host objects: control changes mapped onto the
// parameters, queued ahead of playback and applied block by block, loop and start offsets, and
// output values sent as control changes.
#include "OrvikExt/DXPlugin/DXPlug.h"

#include "OrvikExt/DXPlugin/DXPlugTestSupport.h"

#include "Orvik/Audio/Plugin/MIDICCSetting.h"
#include "Orvik/Math/ResponseCurve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace OrvikExt::DXPlugin {
namespace {

using Orvik::Audio::Plugin::SMIDICCSettingData;
using OrvikTest::CFilterGraph;
using OrvikTest::COutputCore;
using OrvikTest::THeld;

// The tests drive the filter through its MIDI interfaces with fake host objects and read the
// result back as parameter values. OnInput applies control changes at once, while QueueEvents
// stores them until a delivered block covers their time; SendMIDIOutput goes the other way, into
// the events recorded by CFakeHost. Queued playback needs its calls in order: connect the host,
// connect and pause the graph, call OnStart, then queue events and deliver blocks. This helper
// gives each setting a linear curve, so expected values follow by simple proportion between min
// and max.
SMIDICCSettingData Setting(int channel, int controller, bool enabled, float min, float max) {
    SMIDICCSettingData data;
    data.channel = channel;
    data.controller = controller;
    data.enabled = enabled;
    data.min = min;
    data.max = max;
    data.curve = Orvik::Math::kLinearResponseCurve;
    return data;
}

// The host's services in one object: a time converter whose ticks are samples, and a MIDI output
// sink that records what it is sent. Counted, as a host's objects are.
class CFakeHost final : public IMfxTimeConverter, public IMfxMidiOutputSink {
public:
    // The two flags let a test play a host that lacks a service. IUnknown is answered whatever
    // they say, and through the same base each time, since COM expects one identity pointer per
    // object and this class inherits IUnknown twice.
    STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
        if (riid == IID_IMfxTimeConverter && answersTime) {
            *object = static_cast<IMfxTimeConverter*>(this);
        } else if (riid == IID_IMfxMidiOutputSink && answersSink) {
            *object = static_cast<IMfxMidiOutputSink*>(this);
        } else if (riid == IID_IUnknown) {
            *object = static_cast<IMfxTimeConverter*>(this);
        } else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references; }
    // Does not delete at zero, because the host is a member of a fixture. The count is there for
    // tests to compare.
    STDMETHODIMP_(ULONG) Release() override { return --references; }
    // Changes the format and leaves the number as it is, so an event time of 3000 is also sample
    // 3000.
    STDMETHODIMP ConvertMfxTime(MFX_TIME* time, LONG targetFormat) override {
        time->timeFormat = targetFormat;
        return S_OK;
    }
    STDMETHODIMP SendEvent(IMfxInputPort* port, const MFX_EVENT* event) override {
        sendingPorts.push_back(port);
        // Copies the event, so the record does not depend on the sender's memory after the call.
        sent.push_back(*event);
        return S_OK;
    }

    // The context a host hands to ConnectSoftSynth.
    IUnknown* Context() { return static_cast<IMfxTimeConverter*>(this); }

    bool answersTime = true;
    bool answersSink = true;
    // Starts at 1 for the fixture itself; a filter that released all it took brings the count back
    // to 1.
    ULONG references = 1;
    std::vector<MFX_EVENT> sent;
    std::vector<IMfxInputPort*> sendingPorts;
};

// Lives on a test's stack, so its reference counts are constants and do not keep it alive.
class CFakeEventQueue final : public IMfxEventQueue {
public:
    STDMETHODIMP QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    STDMETHODIMP_(ULONG) AddRef() override { return 1; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP GetCount(int* count) override {
        *count = static_cast<int>(events.size());
        return S_OK;
    }
    STDMETHODIMP GetAt(int index, MFX_EVENT* event) override {
        *event = events[static_cast<std::size_t>(index)];
        return S_OK;
    }
    // The channel is counted from 0 here and from 1 in the settings: channel 2 in an event matches
    // a setting for channel 3. Fields not set below stay zero.
    void AddControlChange(LONG time, int channel, int controller, int value) {
        MFX_EVENT event{};
        event.time = time;
        event.channel = static_cast<BYTE>(channel);
        event.type = MFX_EVENT_CONTROL_CHANGE;
        event.controller = static_cast<BYTE>(controller);
        event.value = static_cast<BYTE>(value);
        events.push_back(event);
    }
    std::vector<MFX_EVENT> events;
};

class CFakeDataQueue final : public IMfxDataQueue {
public:
    STDMETHODIMP QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    STDMETHODIMP_(ULONG) AddRef() override { return 1; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP Add(const MFX_DATA* data) override {
        records.push_back(*data);
        return S_OK;
    }
    STDMETHODIMP GetCount(int* count) override {
        *count = static_cast<int>(records.size());
        return S_OK;
    }
    STDMETHODIMP GetAt(int index, MFX_DATA* data) override {
        // A negative index turns into a very large unsigned value, so this one comparison covers
        // both ends.
        if (static_cast<std::size_t>(index) >= records.size())
            return E_FAIL;
        *data = records[static_cast<std::size_t>(index)];
        return S_OK;
    }
    std::vector<MFX_DATA> records;
};

// Records what the filter reports to the host's user interface.
class CFakeUICallback final : public IMediaParamsUICallback {
public:
    STDMETHODIMP QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    STDMETHODIMP_(ULONG) AddRef() override { return 1; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    // Indices pile up over all calls, so a test that wants only later ones clears the list first.
    STDMETHODIMP ParamsBeginCapture(DWORD* indices, DWORD count) override {
        begun.insert(begun.end(), indices, indices + count);
        return S_OK;
    }
    STDMETHODIMP ParamsEndCapture(DWORD* indices, DWORD count) override {
        ended.insert(ended.end(), indices, indices + count);
        return S_OK;
    }
    STDMETHODIMP ParamsChanged(DWORD* indices, DWORD count, MP_DATA*) override {
        changed.insert(changed.end(), indices, indices + count);
        return S_OK;
    }
    std::vector<DWORD> begun, ended, changed;
};

// Each setting's position is that of the parameter it drives. All three listen to controller 20,
// so a single message shows which channels match, and the lower end of 0.5 for "Gain" shows that
// the minimum is added and not just the range scaled.
class DXPlugMIDITest : public testing::Test {
protected:
    DXPlugMIDITest() : m_filter(OrvikTest::NewFilter(new OrvikTest::CRecordingCore())) {
        auto& settings = m_filter->GetInternals().GetMIDIController().GetInputCCSettings();
        settings.GetAt(0)->SetData(Setting(4, 20, true, 0.0f, 1.0f)); // "Bypass", on another channel
        settings.GetAt(1)->SetData(Setting(3, 20, true, 0.5f, 3.5f)); // "Gain", on channel 3
        settings.GetAt(2)->SetData(Setting(0, 20, true, 0.0f, 3.0f)); // "Mode", on any channel
    }

    MP_DATA Param(DWORD index) {
        // Stays -1 if the filter writes nothing, a value that none of the tests expects.
        MP_DATA value = -1;
        IMediaParams* params = nullptr;
        m_filter->NonDelegatingQueryInterface(IID_IMediaParams, reinterpret_cast<void**>(&params));
        params->GetParam(index, &value);
        params->Release();
        return value;
    }
    // The status byte carries the kind in its high half and the channel, counted from 0, in its
    // low half: 0xB2 is a control change on channel 3 and 0x92 a note-on on the same channel.
    static MFX_DATA Message(int status, int data1, int data2) {
        return {0, static_cast<BYTE>(status), static_cast<BYTE>(data1), static_cast<BYTE>(data2), 0};
    }

    OrvikTest::CDXPlugEnvironment m_environment;
    THeld<CDXPlug> m_filter;
    // Needs the filter to exist, so it is declared after it. A frame of two 16-bit channels takes
    // 4 bytes, so the 4096-byte buffer holds 1024 frames.
    CFilterGraph m_graph{m_filter.Get(), Platform::MakeWaveFormat(WAVE_FORMAT_PCM, 2, 44100, 16), 4096};
};

TEST_F(DXPlugMIDITest, AControlChangeDrivesEveryMatchingSettingOverItsRange) {
    CFakeDataQueue queue;
    queue.records = {Message(0xB2, 20, 127)}; // channel 3
    EXPECT_EQ(S_OK, m_filter->OnInput(nullptr, &queue));
    EXPECT_FLOAT_EQ(3.5f, Param(1));
    EXPECT_FLOAT_EQ(3.0f, Param(2));
    EXPECT_FLOAT_EQ(0.0f, Param(0)) << "the setting on channel 4 ignores channel 3";
    // Value 0 gives the lower ends, 0.5 and 0, as 127 gave the upper ends, 3.5 and 3.
    queue.records = {Message(0xB2, 20, 0)};
    EXPECT_EQ(S_OK, m_filter->OnInput(nullptr, &queue));
    EXPECT_FLOAT_EQ(0.5f, Param(1));
    EXPECT_FLOAT_EQ(0.0f, Param(2));
    // No setting listens to controller 21, so the values from the message before must stay.
    queue.records = {Message(0xB2, 21, 127)};
    EXPECT_EQ(S_OK, m_filter->OnInput(nullptr, &queue));
    EXPECT_FLOAT_EQ(0.5f, Param(1)) << "another controller";
    EXPECT_EQ(E_POINTER, m_filter->OnInput(nullptr, nullptr));
}

TEST_F(DXPlugMIDITest, ControlChangesSetTheLastMessageAndTheDirtyFlagNoteOnsDoNothing) {
    IPersistStream* persist = nullptr;
    ASSERT_EQ(S_OK, m_filter->NonDelegatingQueryInterface(IID_IPersistStream, reinterpret_cast<void**>(&persist)));
    EXPECT_EQ(S_FALSE, persist->IsDirty());
    CFakeDataQueue queue;
    // Channel and data bytes would match "Gain" and drive it to 3.5 if the kind of message were
    // ignored; it has to keep its default of 1.
    queue.records = {Message(0x92, 20, 127)}; // a note-on
    m_filter->OnInput(nullptr, &queue);
    EXPECT_FLOAT_EQ(1.0f, Param(1));
    // Channel 0 means that no control change has been recorded yet.
    EXPECT_EQ(0, m_filter->GetInternals().GetMIDIController().GetLastMessage().GetChannel());
    EXPECT_EQ(S_FALSE, persist->IsDirty());

    // The first record fits no setting, and the second replaces it as the last message. 0xB2 is
    // reported as channel 3, counted from 1.
    queue.records = {Message(0xB4, 99, 5), Message(0xB2, 20, 64)};
    m_filter->OnInput(nullptr, &queue);
    const auto last = m_filter->GetInternals().GetMIDIController().GetLastMessage().GetData();
    EXPECT_EQ(3, last.channel);
    EXPECT_EQ(20, last.controller);
    EXPECT_EQ(64, last.value);
    EXPECT_EQ(S_OK, persist->IsDirty());
    persist->Release();
}

TEST_F(DXPlugMIDITest, AControlChangeCapturesItsParameterUntilStop) {
    CFakeUICallback callback;
    IMediaParamsSetUICallback* setter = nullptr;
    ASSERT_EQ(S_OK,
              m_filter->NonDelegatingQueryInterface(IID_IMediaParamsSetUICallback, reinterpret_cast<void**>(&setter)));
    setter->SetParamsUICallback(&callback);
    ASSERT_EQ(S_OK, m_graph.Connect());
    ASSERT_EQ(S_OK, m_graph.Graph().Pause());
    // Drops captures reported while the graph was connected and paused, so that the comparison
    // below sees those of the control change alone.
    callback.begun.clear();
    CFakeDataQueue queue;
    queue.records = {Message(0xB2, 20, 100)};
    m_filter->OnInput(nullptr, &queue);
    // "Gain" and "Mode" match; "Bypass" listens on channel 4 and must be missing.
    EXPECT_EQ((std::vector<DWORD>{1, 2}), callback.begun);
    EXPECT_EQ((std::vector<DWORD>{1, 2}), callback.changed);
    EXPECT_TRUE(callback.ended.empty()) << "no end capture is reported with the change";
    ASSERT_EQ(S_OK, m_graph.Graph().Stop());
    // Looks for "Gain" among the ended captures without fixing the rest of the list.
    EXPECT_NE(callback.ended.end(), std::find(callback.ended.begin(), callback.ended.end(), 1u));
    // The callback is a local and its reference count holds nothing, so the filter must let go of
    // it before the test ends.
    setter->SetParamsUICallback(nullptr);
    setter->Release();
}

TEST_F(DXPlugMIDITest, BankAndNameQuestionsGoToTheInstrumentDefault) {
    int* banks = nullptr;
    int count = 0;
    ASSERT_EQ(S_OK, m_filter->GetBankList(&banks, &count));
    ASSERT_EQ(1, count);
    EXPECT_EQ(0, banks[0]);
    // The bank list is allocated for the caller, who frees it with the COM allocator.
    CoTaskMemFree(banks);
    EXPECT_EQ(S_FALSE, m_filter->IsDrumPatch(0, 0));
    EXPECT_EQ(S_OK, m_filter->IsPatchValid(0, 127));
    // Bank numbers have 14 bits, so 16383 is the highest and 16384 the first one out of range.
    EXPECT_EQ(E_INVALIDARG, m_filter->IsPatchValid(16384, 0));
    EXPECT_EQ(E_POINTER, m_filter->GetControllerNames(nullptr));

    IMfxNameList* patches = nullptr;
    ASSERT_EQ(S_OK, m_filter->GetPatchNames(5, &patches));
    char title[64];
    ASSERT_EQ(S_OK, patches->GetTitle(title, 64));
    EXPECT_STREQ("Default Patches", title);
    patches->Release();
    IMfxNameList* notes = nullptr;
    // S_FALSE still comes with a list, which has to be released like the others.
    ASSERT_EQ(S_FALSE, m_filter->GetNoteNames(0, 0, &notes));
    notes->Release();
    // The three methods share one signature, so pointers to them can go through the same check.
    for (auto get : {&CDXPlug::GetControllerNames, &CDXPlug::GetRpnNames, &CDXPlug::GetNrpnNames}) {
        IMfxNameList* list = nullptr;
        ASSERT_EQ(S_OK, (m_filter.Get()->*get)(&list));
        list->Release();
    }
}

class DXPlugQueueTest : public DXPlugMIDITest {
protected:
    // The host comes first so that its services are there when event times are converted, and
    // OnStart(0) comes last so that each test begins at sample 0.
    void SetUp() override {
        ASSERT_EQ(S_OK, m_filter->ConnectSoftSynth(m_host.Context()));
        ASSERT_EQ(S_OK, m_graph.Connect());
        ASSERT_EQ(S_OK, m_graph.Graph().Pause());
        ASSERT_EQ(S_OK, m_filter->OnStart(0));
    }
    // The host belongs to this derived fixture and is destroyed before the filter in the base, so
    // the filter must release the host's interfaces here.
    void TearDown() override { m_filter->DisconnectSoftSynth(); }
    // One untimed block of 1024 frames; returns "Gain" after it.
    MP_DATA Block() {
        const std::vector<BYTE> silence(4096);
        // The null pointers leave the block without start and end times, so its place follows from
        // the frames delivered before it.
        EXPECT_EQ(S_OK, m_graph.Source().DeliverBlock(silence.data(), 4096, nullptr, nullptr, 0));
        return Param(1);
    }
    // "Gain" for a controller value: 0.5 + 3 × value / 127.
    static float Gain(int value) { return 0.5f + 3.0f * static_cast<float>(value) / 127.0f; }

    CFakeHost m_host;
};

TEST_F(DXPlugQueueTest, QueuedControlChangesActInTheBlockThatHoldsTheirTime) {
    CFakeEventQueue queue;
    queue.AddControlChange(3000, 2, 20, 90);
    queue.AddControlChange(100, 2, 20, 30); // queued behind a later one: still gets its own block
    // The blocks cover samples 0 to 1023, 1024 to 2047 and 2048 to 3071. The event at 100 falls in
    // the first and gives 0.5 + 90/127, about 1.21; the second block has no event and keeps that
    // value.
    ASSERT_EQ(S_OK, m_filter->QueueEvents(0, 4000, &queue));
    EXPECT_FLOAT_EQ(Gain(30), Block());
    EXPECT_FLOAT_EQ(Gain(30), Block());
    EXPECT_FLOAT_EQ(Gain(90), Block()) << "3000 lies in the third block";
    EXPECT_EQ(3 * 1024, m_filter->GetMIDIPosition());
}

TEST_F(DXPlugQueueTest, RecordsWhoseTimeHasPassedAreDropped) {
    Block();
    Block();
    CFakeEventQueue queue;
    queue.AddControlChange(10, 2, 20, 127);  // passed
    queue.AddControlChange(2100, 2, 20, 60); // in the next block
    // Two blocks have moved the position to 2048. Time 10 lies behind it, while 2100 falls in the
    // block from 2048 to 3071.
    ASSERT_EQ(S_OK, m_filter->QueueEvents(0, 4000, &queue));
    EXPECT_FLOAT_EQ(Gain(60), Block());
}

TEST_F(DXPlugQueueTest, OtherEventTypesAreNotQueued) {
    CFakeEventQueue queue;
    queue.AddControlChange(10, 2, 20, 127);
    // Changes the type and nothing else, so the event would still match "Gain" if the type were
    // not looked at.
    queue.events[0].type = 1;
    ASSERT_EQ(S_OK, m_filter->QueueEvents(0, 4000, &queue));
    EXPECT_FLOAT_EQ(1.0f, Block());
}

TEST_F(DXPlugQueueTest, StartAndLoopOffsetsShiftQueuedEvents) {
    ASSERT_EQ(S_OK, m_filter->OnStart(500));
    CFakeEventQueue queue;
    queue.AddControlChange(600, 2, 20, 40); // 100 samples after the start
    // The start at 500 is taken off the event time: 600 becomes 100, inside the first block.
    ASSERT_EQ(S_OK, m_filter->QueueEvents(0, 4000, &queue));
    EXPECT_FLOAT_EQ(Gain(40), Block());

    // Puts the position back to 0 after the block above. If it stayed at 1024, the event below
    // would act one block too early.
    ASSERT_EQ(S_OK, m_filter->OnStart(0));
    ASSERT_EQ(S_OK, m_filter->OnLoop(1000, 3048)); // the loop moves later events 2048 samples on
    // The queue is used again, and its old event must not be queued a second time.
    queue.events.clear();
    queue.AddControlChange(10, 2, 20, 80);
    // The loop adds 3048 - 1000 = 2048, so time 10 becomes 2058, in the third block. Until then
    // "Gain" keeps the value set before the restart.
    ASSERT_EQ(S_OK, m_filter->QueueEvents(0, 4000, &queue));
    EXPECT_FLOAT_EQ(Gain(40), Block());
    EXPECT_FLOAT_EQ(Gain(40), Block());
    EXPECT_FLOAT_EQ(Gain(80), Block());
}

// Needs no graph, since the tests call SendMIDIOutput directly. The host is declared after the
// filter and destroyed before it, so a test that connects it also disconnects it before it ends.
class DXPlugOutputTest : public testing::Test {
protected:
    DXPlugOutputTest() : m_filter(OrvikTest::NewFilter(new COutputCore())) {}
    // Sets up the first output setting with a range of 0 to 10; the channel is counted from 1.
    void Enable(int channel, int controller = 7) {
        m_filter->GetInternals().GetMIDIController().GetOutputCCSettings().GetAt(0)->SetData(
            Setting(channel, controller, true, 0.0f, 10.0f));
    }
    OrvikTest::CDXPlugEnvironment m_environment;
    THeld<CDXPlug> m_filter;
    CFakeHost m_host;
};

TEST_F(DXPlugOutputTest, OutputValuesAreSentAsRoundedControlChanges) {
    ASSERT_EQ(S_OK, m_filter->ConnectSoftSynth(m_host.Context()));
    Enable(2);
    const DWORD media = 3; // "Bypass", "Gain", "Mode", then "OUT:Level"
    for (const float value : {10.0f, -1.0f, 5.0f, 20.0f})
        m_filter->SendMIDIOutput(0, media, value);
    ASSERT_EQ(4u, m_host.sent.size());
    // 5 is half of the range, 63.5, and rounds up to 64. The values -1 and 20 lie outside the
    // range and are held at its ends, 0 and 127.
    const int expected[] = {127, 0, 64, 127};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i], m_host.sent[i].value);
        // Setting channel 2 goes out as 1, because events count channels from 0.
        EXPECT_EQ(1, m_host.sent[i].channel);
        EXPECT_EQ(7, m_host.sent[i].controller);
        EXPECT_EQ(MFX_EVENT_CONTROL_CHANGE, m_host.sent[i].type);
        // The filter names its own input port as the sender.
        EXPECT_EQ(static_cast<IMfxInputPort*>(m_filter.Get()), m_host.sendingPorts[i]);
    }
    m_filter->DisconnectSoftSynth();
}

TEST_F(DXPlugOutputTest, NothingIsSentWithoutASinkWhenDisabledOrOnAChannelOutsideOneToSixteen) {
    m_filter->SendMIDIOutput(0, 3, 5.0f); // no sink
    ASSERT_EQ(S_OK, m_filter->ConnectSoftSynth(m_host.Context()));
    m_filter->SendMIDIOutput(0, 3, 5.0f); // disabled
    // For an input setting channel 0 stands for any channel, but an output needs one definite
    // channel, so 0 sends nothing, and neither does 17.
    for (const int channel : {0, 17}) {
        Enable(channel);
        m_filter->SendMIDIOutput(0, 3, 5.0f);
    }
    EXPECT_TRUE(m_host.sent.empty());
    m_filter->DisconnectSoftSynth();
    EXPECT_EQ(1u, m_host.references) << "every host interface released";
}

TEST_F(DXPlugOutputTest, WithoutTheHostsTimeServicesTimesAreZero) {
    // Set before connecting, so the filter is refused the time converter from the start.
    // Connecting still succeeds, and conversions then give 0 for any of these inputs.
    m_host.answersTime = false;
    ASSERT_EQ(S_OK, m_filter->ConnectSoftSynth(m_host.Context()));
    EXPECT_EQ(0, m_filter->SamplesToHostTime(44100));
    EXPECT_EQ(0, m_filter->HostTimeToSamples(960));
    m_filter->DisconnectSoftSynth();
}

TEST_F(DXPlugOutputTest, TheOutputPortIsHeldAndHandedBack) {
    IMfxInputPort** none = nullptr;
    EXPECT_EQ(E_POINTER, m_filter->GetOutputPort(none));
    // A value that is neither null nor a real port, so the null found afterwards proves that the
    // call wrote it.
    IMfxInputPort* port = reinterpret_cast<IMfxInputPort*>(1);
    EXPECT_EQ(S_FALSE, m_filter->GetOutputPort(&port));
    EXPECT_EQ(nullptr, port);
    IMfxInputPort* own = static_cast<IMfxInputPort*>(m_filter.Get());
    ASSERT_EQ(S_OK, m_filter->SetOutputPort(own));
    ASSERT_EQ(S_OK, m_filter->GetOutputPort(&port));
    EXPECT_EQ(own, port);
    // GetOutputPort hands out a reference of its own, which the caller gives back.
    port->Release();
    // The held port is the filter itself, so without this call the filter would keep a reference
    // to itself and never be freed.
    ASSERT_EQ(S_OK, m_filter->SetOutputPort(nullptr)); // releases the held one
}

} // namespace
} // namespace OrvikExt::DXPlugin
