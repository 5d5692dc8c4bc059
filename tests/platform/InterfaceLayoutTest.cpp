// Tests of the binary layouts that hosts rely on: record sizes and field offsets, and the
// identifiers the plug-in answers to.
#include "Platform/Win32.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

namespace {

// A host reads these records directly from memory, so a changed packing or field width would still
// compile here and yet make it read wrong bytes. The offsets catch changes that a size alone can
// miss, such as two fields swapped.
TEST(InterfaceLayout, RecordsHaveTheHostsSizesAndOffsets) {
    // The two texts take 64 bytes each, 32 characters of two bytes: 20 + 64 = 84 and 84 + 64 =
    // 148. A four-byte character type would break both sums.
    EXPECT_EQ(sizeof(MP_PARAMINFO), 148u);
    EXPECT_EQ(offsetof(MP_PARAMINFO, szUnitText), 20u);
    EXPECT_EQ(offsetof(MP_PARAMINFO, szLabel), 84u);
    EXPECT_EQ(sizeof(MP_ENVELOPE_SEGMENT), 32u);
    EXPECT_EQ(offsetof(MP_ENVELOPE_SEGMENT, valStart), 16u);
    EXPECT_EQ(offsetof(MP_ENVELOPE_SEGMENT, iCurve), 24u);
    // The fields add up to 18 bytes. Natural four-byte alignment would round this up to 20, so the
    // check fails if the packing is lost.
    EXPECT_EQ(sizeof(WAVEFORMATEX), 18u);
    EXPECT_EQ(offsetof(WAVEFORMATEX, nSamplesPerSec), 4u);
    EXPECT_EQ(offsetof(WAVEFORMATEX, nBlockAlign), 12u);
    EXPECT_EQ(sizeof(WAVEFORMATEXTENSIBLE), 40u);
    EXPECT_EQ(offsetof(WAVEFORMATEXTENSIBLE, SubFormat), 24u);
    EXPECT_EQ(offsetof(MFX_TIME, value), 8u);
    EXPECT_EQ(offsetof(MFX_EVENT, channel), 5u);
    EXPECT_EQ(offsetof(MFX_EVENT, type), 6u);
    EXPECT_EQ(offsetof(MFX_EVENT, controller), 10u);
    EXPECT_EQ(offsetof(MFX_EVENT, value), 11u);
    EXPECT_EQ(sizeof(MFX_DATA), 8u);
    // This size holds with eight-byte pointers.
    EXPECT_EQ(sizeof(AM_MEDIA_TYPE), 88u);
}

TEST(InterfaceLayout, HostInterfaceIdentifiersHaveTheirPublishedText) {
    struct Case {
        IID iid;
        const char* text;
    };
    const Case cases[] = {
        {IID_IMfxSoftSynth, "{5BBDF239-3046-4DAA-8ADD-3B9373545B74}"},
        {IID_IMfxInputPort, "{49C2EE08-7DCA-4DF3-9A41-35CFDB44F12E}"},
        {IID_IMfxInstrument, "{2AC171DF-81E3-496C-BA7A-92EF10B417D9}"},
        {IID_IMfxNameList, "{857F3281-02A9-11D2-A8E0-0000A0090B97}"},
        {IID_IMfxNameList2, "{BADA6CF9-77A5-4F48-B6FA-66154E4B163B}"},
        {IID_IMfxMidiOutputSink, "{FA1B1A27-8B1E-4C4C-9EAE-F8C60E05381D}"},
        {IID_IMfxTimeConverter, "{FF94ABA0-4DF9-4120-947D-5E303E49B81F}"},
        {IID_IMfxTempoMap, "{FF76F7C3-F166-11D1-A8E0-0000A0090DAF}"},
        {IID_IDXCustomData, "{211042CE-9592-4B18-A3CA-1D7E1C723620}"},
        {IID_IStaticFilterPreset, "{36A22460-0CC9-11D0-8574-00A0C9053912}"},
        {IID_IHostSampleFlag, "{447DA113-4AC8-4833-849A-2BA285E1E52B}"},
        {MEDIATYPE_Audio, "{73647561-0000-0010-8000-00AA00389B71}"},
        {GUID_TIME_REFERENCE, "{93AD712B-DAA0-4FFE-BC81-B0CE500FCDD9}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The braced text has 38 characters, and the terminator makes 39.
        WCHAR text[39];
        ASSERT_EQ(StringFromGUID2(c.iid, text, 39), 39);
        // The loop runs through index 38, so the terminator is compared as well.
        for (int i = 0; i < 39; ++i)
            EXPECT_EQ(text[i], static_cast<WCHAR>(c.text[i]));
    }
}

} // namespace
