// The MFX/DXi interfaces between a soft-synth plug-in and its host: MIDI input and output, the
// host's time services, instrument and name lists, custom data and static presets, and the
// host's media-sample flag. Method orders are the binary contract with hosts.
// Include "Platform/Win32.h" rather than this file.
#pragma once

#include "Platform/Com/Com.h"

// ---------------------------------------------------------------------------------------------
// Records.

// A time in one of the host's formats; converted in place by the host's time converter.
constexpr LONG MFX_TIME_SAMPLES = 2;
constexpr LONG MFX_TIME_TICKS = 3;
struct MFX_TIME {
    LONG timeFormat; // MFX_TIME_SAMPLES or MFX_TIME_TICKS
    LONG reserved0;
    LONG value; // at offset 8
    LONG reserved1;
};
static_assert(offsetof(MFX_TIME, value) == 8);

// A MIDI event of the host's event queue, and the record sent to its MIDI output sink.
constexpr BYTE MFX_EVENT_CONTROL_CHANGE = 2;
struct MFX_EVENT {
    LONG time; // ticks
    BYTE reserved0;
    BYTE channel; // 0 to 15
    BYTE type;    // MFX_EVENT_CONTROL_CHANGE is the only type the plug-in reads or sends
    BYTE reserved1[3];
    BYTE controller; // at offset 10
    BYTE value;      // at offset 11
    BYTE reserved2[6];
};
static_assert(offsetof(MFX_EVENT, controller) == 10 && offsetof(MFX_EVENT, value) == 11 && sizeof(MFX_EVENT) >= 18);

// A short MIDI message of a data queue: 8 bytes.
struct MFX_DATA {
    LONG time;
    BYTE status;
    BYTE data1;
    BYTE data2;
    BYTE spare;
};
static_assert(sizeof(MFX_DATA) == 8);

// An iteration position in a name list; opaque to the caller.
typedef void* MFX_POSITION;

// ---------------------------------------------------------------------------------------------
// Queues and ports.

// The host's queue of MIDI events handed to QueueEvents: read-only for the plug-in.
struct IMfxEventQueue : public IUnknown {
    STDMETHOD(GetCount)(int* count) PURE;
    STDMETHOD(GetAt)(int index, MFX_EVENT* event) PURE;

protected:
    ~IMfxEventQueue() = default;
};

struct IMfxDataQueue : public IUnknown {
    STDMETHOD(Add)(const MFX_DATA* data) PURE;
    STDMETHOD(GetCount)(int* count) PURE;
    STDMETHOD(GetAt)(int index, MFX_DATA* data) PURE; // E_FAIL past the end

protected:
    ~IMfxDataQueue() = default;
};

struct IMfxInputPort : public IUnknown {
    STDMETHOD(SetOutputPort)(IMfxInputPort* port) PURE;
    STDMETHOD(GetOutputPort)(IMfxInputPort** port) PURE;

protected:
    ~IMfxInputPort() = default;
};

// ---------------------------------------------------------------------------------------------
// Name lists and the instrument.

struct IMfxNameList : public IUnknown {
    STDMETHOD(GetTitle)(char* buffer, int size) PURE;
    STDMETHOD(GetKeyRange)(int* range) PURE;
    STDMETHOD(GetName)(int key, char* buffer, int size) PURE;
    STDMETHOD(GetNamesCount)(int* count) PURE;

protected:
    ~IMfxNameList() = default;
};

struct IMfxNameList2 : public IMfxNameList {
    STDMETHOD(GetFirstPosition)(MFX_POSITION* position) PURE;
    STDMETHOD(GetNext)(MFX_POSITION* position, int* key, char* buffer, int size) PURE;
    STDMETHOD(FindName)(int key, char* buffer, int size) PURE;

protected:
    ~IMfxNameList2() = default;
};

struct IMfxInstrument : public IUnknown {
    STDMETHOD(GetName)(char* buffer, int size) PURE;
    STDMETHOD(GetBankList)(int** banks, int* count) PURE; // task memory
    STDMETHOD(IsDrumPatch)(int bank, int patch) PURE;
    STDMETHOD(IsPatchValid)(int bank, int patch) PURE;
    STDMETHOD(GetPatchNames)(int bank, IMfxNameList** list) PURE;
    STDMETHOD(GetNoteNames)(int bank, int patch, IMfxNameList** list) PURE;
    STDMETHOD(GetControllerNames)(IMfxNameList** list) PURE;
    STDMETHOD(GetRpnNames)(IMfxNameList** list) PURE;
    STDMETHOD(GetNrpnNames)(IMfxNameList** list) PURE;

protected:
    ~IMfxInstrument() = default;
};

// ---------------------------------------------------------------------------------------------
// The soft synth and the host services it asks for.

struct IMfxSoftSynth : public IUnknown {
    // `context` answers the host's services below.
    STDMETHOD(ConnectSoftSynth)(IUnknown* context) PURE;
    STDMETHOD(DisconnectSoftSynth)() PURE;
    STDMETHOD(OnStart)(LONG time) PURE;
    STDMETHOD(OnLoop)(LONG firstTime, LONG secondTime) PURE;
    STDMETHOD(OnStop)() PURE;
    // The host hands its events ahead of playback; the time range is the host's own.
    STDMETHOD(QueueEvents)(LONG fromTime, LONG thruTime, IMfxEventQueue* queue) PURE;
    STDMETHOD(OnInput)(IMfxInputPort* source, IMfxDataQueue* queue) PURE;
    STDMETHOD(GetBankList)(int** banks, int* count) PURE;
    STDMETHOD(IsDrumPatch)(int bank, int patch) PURE;
    STDMETHOD(IsPatchValid)(int bank, int patch) PURE;
    STDMETHOD(GetPatchNames)(int bank, IMfxNameList** list) PURE;
    STDMETHOD(GetNoteNames)(int bank, int patch, IMfxNameList** list) PURE;
    STDMETHOD(GetControllerNames)(IMfxNameList** list) PURE;
    STDMETHOD(GetRpnNames)(IMfxNameList** list) PURE;
    STDMETHOD(GetNrpnNames)(IMfxNameList** list) PURE;

protected:
    ~IMfxSoftSynth() = default;
};

// The host's sink for MIDI the plug-in sends.
struct IMfxMidiOutputSink : public IUnknown {
    STDMETHOD(SendEvent)(IMfxInputPort* sendingPort, const MFX_EVENT* event) PURE;

protected:
    ~IMfxMidiOutputSink() = default;
};

// Converts a time record in place to another format.
struct IMfxTimeConverter : public IUnknown {
    STDMETHOD(ConvertMfxTime)(MFX_TIME* time, LONG targetFormat) PURE;

protected:
    ~IMfxTimeConverter() = default;
};

struct IMfxTempoMap : public IUnknown {
    STDMETHOD_(LONG, TicksToMsecs)(LONG ticks) PURE;
    STDMETHOD_(LONG, MsecsToTicks)(LONG milliseconds) PURE;

protected:
    ~IMfxTempoMap() = default;
};

// ---------------------------------------------------------------------------------------------
// Plug-in side extras.

// The plug-in's own objects for its property page: the editor connections and the editor. The
// pointers are the plug-in framework's interfaces, typed by the plug-in, not by the platform.
struct IDXCustomData : public IUnknown {
    STDMETHOD_(void*, GetGUIConnections)() PURE;
    STDMETHOD_(void*, GetPluginGUI)() PURE;

protected:
    ~IDXCustomData() = default;
};

struct IStaticFilterPreset : public IUnknown {
    STDMETHOD(GetPresetCount)(int* count) PURE;
    STDMETHOD(GetPresetName)(int index, WCHAR* name, int size) PURE;
    STDMETHOD(SelectPreset)(int index) PURE;

protected:
    ~IStaticFilterPreset() = default;
};

// A host's media sample that keeps its own "not yet written" state: a sample that answers it
// is never cleared by the plug-in.
struct IHostSampleFlag : public IUnknown {
    STDMETHOD_(BOOL, GetFlag)() PURE;
    STDMETHOD(SetFlag)(BOOL flag) PURE;

protected:
    ~IHostSampleFlag() = default;
};

inline constexpr IID IID_IMfxInputPort = {0x49C2EE08, 0x7DCA, 0x4DF3, {0x9A, 0x41, 0x35, 0xCF, 0xDB, 0x44, 0xF1, 0x2E}};
inline constexpr IID IID_IMfxSoftSynth = {0x5BBDF239, 0x3046, 0x4DAA, {0x8A, 0xDD, 0x3B, 0x93, 0x73, 0x54, 0x5B, 0x74}};
inline constexpr IID IID_IMfxInstrument = {
    0x2AC171DF, 0x81E3, 0x496C, {0xBA, 0x7A, 0x92, 0xEF, 0x10, 0xB4, 0x17, 0xD9}};
inline constexpr IID IID_IMfxNameList = {0x857F3281, 0x02A9, 0x11D2, {0xA8, 0xE0, 0x00, 0x00, 0xA0, 0x09, 0x0B, 0x97}};
inline constexpr IID IID_IMfxNameList2 = {0xBADA6CF9, 0x77A5, 0x4F48, {0xB6, 0xFA, 0x66, 0x15, 0x4E, 0x4B, 0x16, 0x3B}};
inline constexpr IID IID_IMfxMidiOutputSink = {
    0xFA1B1A27, 0x8B1E, 0x4C4C, {0x9E, 0xAE, 0xF8, 0xC6, 0x0E, 0x05, 0x38, 0x1D}};
inline constexpr IID IID_IMfxTimeConverter = {
    0xFF94ABA0, 0x4DF9, 0x4120, {0x94, 0x7D, 0x5E, 0x30, 0x3E, 0x49, 0xB8, 0x1F}};
inline constexpr IID IID_IMfxTempoMap = {0xFF76F7C3, 0xF166, 0x11D1, {0xA8, 0xE0, 0x00, 0x00, 0xA0, 0x09, 0x0D, 0xAF}};
inline constexpr IID IID_IDXCustomData = {0x211042CE, 0x9592, 0x4B18, {0xA3, 0xCA, 0x1D, 0x7E, 0x1C, 0x72, 0x36, 0x20}};
inline constexpr IID IID_IStaticFilterPreset = {
    0x36A22460, 0x0CC9, 0x11D0, {0x85, 0x74, 0x00, 0xA0, 0xC9, 0x05, 0x39, 0x12}};
inline constexpr IID IID_IHostSampleFlag = {
    0x447DA113, 0x4AC8, 0x4833, {0x84, 0x9A, 0x2B, 0xA2, 0x85, 0xE1, 0xE5, 0x2B}};
