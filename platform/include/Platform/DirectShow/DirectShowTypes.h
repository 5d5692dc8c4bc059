// Records, identifiers and result codes of the streaming-filter architecture: media types, the
// audio format block, allocator properties, filter states and the setup records of filter
// registration. Include "Platform/Win32.h" rather than this file.
#pragma once

#include "Platform/Com/Com.h"

// Stream time in 100-ns units.
typedef LONGLONG REFERENCE_TIME;
// Converting to REFERENCE_TIME multiplies by 10,000,000: 1.5 here is 15,000,000 there.
typedef double REFTIME; // seconds

// ---------------------------------------------------------------------------------------------
// Result codes.

constexpr HRESULT VFW_S_NO_MORE_ITEMS = ResultCode(0x00040103);
// The severity bit is clear, so SUCCEEDED accepts this code; a caller that must notice the missing
// stop time has to compare for it explicitly.
constexpr HRESULT VFW_S_NO_STOP_TIME = ResultCode(0x00040270);
// From here on the top bit is set, so FAILED catches these codes.
constexpr HRESULT VFW_E_INVALIDMEDIATYPE = ResultCode(0x80040200);
constexpr HRESULT VFW_E_ENUM_OUT_OF_SYNC = ResultCode(0x80040203);
constexpr HRESULT VFW_E_ALREADY_CONNECTED = ResultCode(0x80040204);
constexpr HRESULT VFW_E_NO_ACCEPTABLE_TYPES = ResultCode(0x80040207);
constexpr HRESULT VFW_E_INVALID_DIRECTION = ResultCode(0x80040208);
constexpr HRESULT VFW_E_NOT_CONNECTED = ResultCode(0x80040209);
constexpr HRESULT VFW_E_NO_ALLOCATOR = ResultCode(0x8004020A);
constexpr HRESULT VFW_E_RUNTIME_ERROR = ResultCode(0x8004020B);
constexpr HRESULT VFW_E_BUFFER_NOTSET = ResultCode(0x8004020C);
constexpr HRESULT VFW_E_BUFFER_OVERFLOW = ResultCode(0x8004020D);
constexpr HRESULT VFW_E_BADALIGN = ResultCode(0x8004020E);
constexpr HRESULT VFW_E_ALREADY_COMMITTED = ResultCode(0x8004020F);
constexpr HRESULT VFW_E_BUFFERS_OUTSTANDING = ResultCode(0x80040210);
constexpr HRESULT VFW_E_NOT_COMMITTED = ResultCode(0x80040211);
constexpr HRESULT VFW_E_SIZENOTSET = ResultCode(0x80040212);
constexpr HRESULT VFW_E_NOT_FOUND = ResultCode(0x80040216);
constexpr HRESULT VFW_E_NOT_STOPPED = ResultCode(0x80040224);
constexpr HRESULT VFW_E_WRONG_STATE = ResultCode(0x80040227);
constexpr HRESULT VFW_E_TYPE_NOT_ACCEPTED = ResultCode(0x8004022A);
constexpr HRESULT VFW_E_INVALID_FILE_FORMAT = ResultCode(0x8004022F);
constexpr HRESULT VFW_E_SAMPLE_TIME_NOT_SET = ResultCode(0x80040249);
constexpr HRESULT VFW_E_MEDIA_TIME_NOT_SET = ResultCode(0x80040251);
constexpr HRESULT VFW_E_NOT_IN_GRAPH = ResultCode(0x8004025F);
constexpr HRESULT VFW_E_TIMEOUT = ResultCode(0x8004025E);

// ---------------------------------------------------------------------------------------------
// Media types.

struct AM_MEDIA_TYPE {
    GUID majortype;
    GUID subtype;
    BOOL bFixedSizeSamples;
    BOOL bTemporalCompression;
    ULONG lSampleSize;
    GUID formattype;
    IUnknown* pUnk; // always null here
    // Length in bytes of the block at pbFormat; the two change together. Plain assignment of the
    // record copies only the pointer, so an independent copy needs its own allocation, or two
    // records would free the same block.
    ULONG cbFormat;
    BYTE* pbFormat; // task memory owned by the record
};

// The audio format block, 18 bytes without padding, as stored data and hosts lay it out.
#pragma pack(push, 1)
struct WAVEFORMATEX {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    // For PCM this is nSamplesPerSec * nBlockAlign: 44100 Hz, stereo, 16 bits gives a block of 2 *
    // 16 / 8 = 4 bytes and 176400 bytes per second.
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize; // bytes of format-specific data that follow
};
struct WAVEFORMATEXTENSIBLE {
    // Comes first, so a WAVEFORMATEX pointer can be read as this larger record once wFormatTag is
    // WAVE_FORMAT_EXTENSIBLE and cbSize is at least 22 (40 - 18).
    WAVEFORMATEX Format;
    // One WORD with three readings; for PCM it holds the valid bits, such as 24 in a 32-bit
    // container.
    union {
        WORD wValidBitsPerSample;
        WORD wSamplesPerBlock;
        WORD wReserved;
    } Samples;
    // One bit per speaker: front left and right together give 0x1 | 0x2 = 0x3.
    DWORD dwChannelMask;
    // Tells the real sample format, since wFormatTag then says only that the record is extended.
    GUID SubFormat;
};
#pragma pack(pop)
// Guards the packing: with natural alignment the sizes would be 20 and 44, and format blocks
// exchanged with hosts would be misread.
static_assert(sizeof(WAVEFORMATEX) == 18 && sizeof(WAVEFORMATEXTENSIBLE) == 40);

constexpr WORD WAVE_FORMAT_PCM = 0x0001;
constexpr WORD WAVE_FORMAT_IEEE_FLOAT = 0x0003;
constexpr WORD WAVE_FORMAT_EXTENSIBLE = 0xFFFE;
constexpr DWORD SPEAKER_FRONT_LEFT = 0x1;
constexpr DWORD SPEAKER_FRONT_RIGHT = 0x2;

inline constexpr GUID MEDIATYPE_Audio = {0x73647561, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
// The first field equals the wave format tag (1 for PCM, 3 for float) and the rest is the same for
// both, so tag and subtype convert directly.
inline constexpr GUID MEDIASUBTYPE_PCM = {0x00000001, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
inline constexpr GUID MEDIASUBTYPE_IEEE_FLOAT = {
    0x00000003, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
// Same value as the media subtype, so SubFormat can be compared with a media type's subtype
// without translation.
inline constexpr GUID KSDATAFORMAT_SUBTYPE_PCM = MEDIASUBTYPE_PCM;
inline constexpr GUID KSDATAFORMAT_SUBTYPE_IEEE_FLOAT = MEDIASUBTYPE_IEEE_FLOAT;
inline constexpr GUID FORMAT_WaveFormatEx = {
    0x05589F81, 0xC356, 0x11CE, {0xBF, 0x01, 0x00, 0xAA, 0x00, 0x55, 0x59, 0x5A}};
inline constexpr GUID TIME_FORMAT_NONE = GUID_NULL;
inline constexpr GUID TIME_FORMAT_MEDIA_TIME = {
    0x7B785574, 0x8C82, 0x11CF, {0xBC, 0x0C, 0x00, 0xAA, 0x00, 0xAC, 0x74, 0xF6}};

// ---------------------------------------------------------------------------------------------
// Filters, pins and buffers.

enum FILTER_STATE : std::int32_t { State_Stopped = 0, State_Paused = 1, State_Running = 2 };
enum PIN_DIRECTION : std::int32_t { PINDIR_INPUT = 0, PINDIR_OUTPUT = 1 };

constexpr int MAX_PIN_NAME = 128;
constexpr int MAX_FILTER_NAME = 128;

// Declared only, because the records below hold just pointers to them.
struct IBaseFilter;
struct IFilterGraph;

struct PIN_INFO {
    IBaseFilter* pFilter; // with a reference for the caller
    PIN_DIRECTION dir;
    // The length counts the terminator, leaving 127 characters for the name.
    WCHAR achName[MAX_PIN_NAME];
};

struct FILTER_INFO {
    WCHAR achName[MAX_FILTER_NAME];
    IFilterGraph* pGraph; // with a reference for the caller, may be null
};

struct ALLOCATOR_PROPERTIES {
    LONG cBuffers;
    // Usable bytes per buffer, not counting the cbPrefix bytes in front.
    LONG cbBuffer;
    LONG cbAlign;
    LONG cbPrefix;
};

// GetBuffer flags.
constexpr DWORD AM_GBF_PREVFRAMESKIPPED = 1;
constexpr DWORD AM_GBF_NOTASYNCPOINT = 2;
constexpr DWORD AM_GBF_NOWAIT = 4;

enum QualityMessageType : std::int32_t { Famine = 0, Flood = 1 };
struct Quality {
    QualityMessageType Type;
    LONG Proportion;
    REFERENCE_TIME Late;
    REFERENCE_TIME TimeStamp;
};

// Seeking capabilities and position flags.
constexpr DWORD AM_SEEKING_CanSeekAbsolute = 0x1;
constexpr DWORD AM_SEEKING_CanSeekForwards = 0x2;
constexpr DWORD AM_SEEKING_CanSeekBackwards = 0x4;
constexpr DWORD AM_SEEKING_CanGetCurrentPos = 0x8;
constexpr DWORD AM_SEEKING_CanGetStopPos = 0x10;
constexpr DWORD AM_SEEKING_CanGetDuration = 0x20;
constexpr DWORD AM_SEEKING_NoPositioning = 0x0;
// A flag for SetPositions, not a capability, although it shares the value 0x1 with
// AM_SEEKING_CanSeekAbsolute.
constexpr DWORD AM_SEEKING_AbsolutePositioning = 0x1;

// ---------------------------------------------------------------------------------------------
// Setup records that describe a filter for registration.

struct AMOVIESETUP_MEDIATYPE {
    // CLSID is just another name for GUID, so the address of a MEDIATYPE or MEDIASUBTYPE constant
    // fits here.
    const CLSID* clsMajorType;
    const CLSID* clsMinorType;
};
typedef AMOVIESETUP_MEDIATYPE REGPINTYPES;

struct AMOVIESETUP_PIN {
    const WCHAR* strName;
    BOOL bRendered;
    BOOL bOutput;
    BOOL bZero;
    BOOL bMany;
    const CLSID* clsConnectsToFilter;
    const WCHAR* strConnectsToPin;
    // Number of entries in the array at lpMediaType.
    UINT nMediaTypes;
    const AMOVIESETUP_MEDIATYPE* lpMediaType;
};
typedef AMOVIESETUP_PIN REGFILTERPINS;

// The setup records only point at their identifiers, names and arrays, so these must outlive every
// use of the record; static constants do.
struct AMOVIESETUP_FILTER {
    const CLSID* clsID;
    const WCHAR* strName;
    DWORD dwMerit;
    UINT nPins;
    const AMOVIESETUP_PIN* lpPin;
};
typedef AMOVIESETUP_FILTER* LPAMOVIESETUP_FILTER;

// Higher merit is tried first when a graph is built automatically. The steps of 0x200000 leave
// room for values between, such as MERIT_NORMAL + 1 to rank just above normal filters.
constexpr DWORD MERIT_PREFERRED = 0x800000;
constexpr DWORD MERIT_NORMAL = 0x600000;
constexpr DWORD MERIT_UNLIKELY = 0x400000;
constexpr DWORD MERIT_DO_NOT_USE = 0x200000;
