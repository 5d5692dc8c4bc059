// Media parameters: the automation interfaces through which a host reads a plug-in's parameter
// descriptions, sets values and sends envelopes, and through which parameter edits are reported
// back to the host's user interface. Include "Platform/Win32.h" rather than this file.
#pragma once

#include "Platform/DirectShow/DirectShowTypes.h"

typedef float MP_DATA;
typedef DWORD MP_CAPS;
typedef DWORD MP_TIMEDATA;
typedef DWORD MP_FLAGS;

enum MP_TYPE : std::int32_t { MPT_INT = 0, MPT_FLOAT = 1, MPT_BOOL = 2, MPT_ENUM = 3, MPT_MAX = 4 };

// Curve shapes of envelope segments, also used as capability bits.
enum MP_CURVE_TYPE : std::int32_t {
    MP_CURVE_JUMP = 0x1,
    MP_CURVE_LINEAR = 0x2,
    MP_CURVE_SQUARE = 0x4,
    MP_CURVE_INVSQUARE = 0x8,
    MP_CURVE_SINE = 0x10
};
constexpr MP_CAPS MP_CAPS_CURVE_JUMP = MP_CURVE_JUMP;
constexpr MP_CAPS MP_CAPS_CURVE_LINEAR = MP_CURVE_LINEAR;
constexpr MP_CAPS MP_CAPS_CURVE_SQUARE = MP_CURVE_SQUARE;
constexpr MP_CAPS MP_CAPS_CURVE_INVSQUARE = MP_CURVE_INVSQUARE;
constexpr MP_CAPS MP_CAPS_CURVE_SINE = MP_CURVE_SINE;

constexpr MP_FLAGS MPF_ENVLP_STANDARD = 0x0;
constexpr MP_FLAGS MPF_ENVLP_BEGIN_CURRENTVAL = 0x1;
constexpr MP_FLAGS MPF_ENVLP_BEGIN_NEUTRALVAL = 0x2;

// Every parameter of a plug-in, its index (DWORD) in all calls.
constexpr DWORD MediaParamsAllParameters = 0xFFFFFFFF;

// The description of one parameter: 148 bytes.
struct MP_PARAMINFO {
    MP_TYPE mpType;
    MP_CAPS mopCaps;
    MP_DATA mpdMinValue;
    MP_DATA mpdMaxValue;
    MP_DATA mpdNeutralValue;
    WCHAR szUnitText[32];
    WCHAR szLabel[32];
};
static_assert(sizeof(MP_PARAMINFO) == 148);

// One envelope segment: 32 bytes, times in 100-ns units.
struct MP_ENVELOPE_SEGMENT {
    REFERENCE_TIME rtStart;
    REFERENCE_TIME rtEnd;
    MP_DATA valStart;
    MP_DATA valEnd;
    MP_CURVE_TYPE iCurve;
    MP_FLAGS flags;
};
static_assert(sizeof(MP_ENVELOPE_SEGMENT) == 32);

// The time format of reference time (100-ns units).
inline constexpr GUID GUID_TIME_REFERENCE = {
    0x93AD712B, 0xDAA0, 0x4FFE, {0xBC, 0x81, 0xB0, 0xCE, 0x50, 0x0F, 0xCD, 0xD9}};

struct IMediaParamInfo : public IUnknown {
    STDMETHOD(GetParamCount)(DWORD* count) PURE;
    STDMETHOD(GetParamInfo)(DWORD index, MP_PARAMINFO* info) PURE;
    // Label, NUL, unit, NUL, enumeration values each followed by NUL, and a final NUL, in task
    // memory that the caller frees.
    STDMETHOD(GetParamText)(DWORD index, WCHAR** text) PURE;
    STDMETHOD(GetNumTimeFormats)(DWORD* count) PURE;
    STDMETHOD(GetSupportedTimeFormat)(DWORD index, GUID* format) PURE;
    STDMETHOD(GetCurrentTimeFormat)(GUID* format, MP_TIMEDATA* timeData) PURE;

protected:
    ~IMediaParamInfo() = default;
};

struct IMediaParams : public IUnknown {
    STDMETHOD(GetParam)(DWORD index, MP_DATA* value) PURE;
    STDMETHOD(SetParam)(DWORD index, MP_DATA value) PURE;
    STDMETHOD(AddEnvelope)(DWORD index, DWORD segmentCount, MP_ENVELOPE_SEGMENT* segments) PURE;
    STDMETHOD(FlushEnvelope)(DWORD index, REFERENCE_TIME start, REFERENCE_TIME end) PURE;
    STDMETHOD(SetTimeFormat)(GUID format, MP_TIMEDATA timeData) PURE;

protected:
    ~IMediaParams() = default;
};

// Reports of parameter edits: a capture brackets a user gesture, changes carry new values.
struct IMediaParamsUICallback : public IUnknown {
    STDMETHOD(ParamsBeginCapture)(DWORD* indices, DWORD count) PURE;
    STDMETHOD(ParamsEndCapture)(DWORD* indices, DWORD count) PURE;
    STDMETHOD(ParamsChanged)(DWORD* indices, DWORD count, MP_DATA* values) PURE;

protected:
    ~IMediaParamsUICallback() = default;
};

struct IMediaParamsSetUICallback : public IUnknown {
    STDMETHOD(SetParamsUICallback)(IMediaParamsUICallback* callback) PURE;

protected:
    ~IMediaParamsSetUICallback() = default;
};

inline constexpr IID IID_IMediaParamInfo = {
    0x6D6CBB60, 0xA223, 0x44AA, {0x84, 0x2F, 0xA2, 0xF0, 0x67, 0x50, 0xBE, 0x6D}};
inline constexpr IID IID_IMediaParams = {0x6D6CBB61, 0xA223, 0x44AA, {0x84, 0x2F, 0xA2, 0xF0, 0x67, 0x50, 0xBE, 0x6E}};
// The two UI-callback identifiers are this build's own: no value was at hand for them.
inline constexpr IID IID_IMediaParamsUICallback = {
    0xE25DC021, 0x424D, 0x4829, {0xB7, 0xA8, 0x96, 0xCD, 0xC3, 0xCB, 0xE0, 0xB5}};
inline constexpr IID IID_IMediaParamsSetUICallback = {
    0xA085127B, 0x9BA9, 0x4F2B, {0xBD, 0x8B, 0x43, 0x96, 0x8F, 0xD7, 0x6D, 0x0F}};
