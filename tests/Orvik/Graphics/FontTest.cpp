// Tests of font descriptions, their mapping onto GDI fonts, fonts that own their handle, shared
// fonts on the font manager and the default GUI font.
#include "Orvik/Graphics/Font.h"
#include "Orvik/Graphics/FontManager.h"

#include "Platform/Desktop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

using Orvik::Graphics::AngleToEscapement;
using Orvik::Graphics::CFont;
using Orvik::Graphics::CFontDescription;
using Orvik::Graphics::CFontManager;
using Orvik::Graphics::CreateFontHandle;
using Orvik::Graphics::CSharedFont;
using Orvik::Graphics::GetDefaultFont;
using Orvik::Graphics::GetDefaultFontDescription;
using Orvik::Graphics::HashName;
using Orvik::Graphics::IFontDescription;
using Orvik::Graphics::IsSameDescription;
using Orvik::Graphics::ReadFontDescription;

namespace {

// Counts the notifications of a description's changed event.
class CFontChangeCounter : public Orvik::Core::ICommand {
public:
    // Registers itself by pointer and keeps a reference to the description, so the description has
    // to outlive the counter. The tests declare the counter after it, which destroys it first.
    explicit CFontChangeCounter(CFontDescription& description) : m_description(description) {
        description.GetChangedEvent().AddListener(this);
    }
    ~CFontChangeCounter() override { m_description.GetChangedEvent().RemoveListener(this); }
    void Execute() override { ++count; }

    int count = 0;

private:
    CFontDescription& m_description;
};

// Reads back what GDI stored for the font, so the tests check the mapping at its far end. A dead
// handle gives a zeroed description.
LOGFONTA ReadLogFont(HFONT font) {
    LOGFONTA description{};
    GetObject(font, sizeof(description), &description);
    return description;
}

// GetObjectType returns 0 for a deleted handle, so the tests can ask about a handle after its
// owner has gone.
bool IsLiveFont(HFONT font) { return GetObjectType(font) == static_cast<DWORD>(OBJ_FONT); }

} // namespace

TEST(FontDescription, SettersNotifyOnlyOnAChange) {
    struct SSetterCase {
        const char* name;
        std::function<void(CFontDescription&)> set;
    };
    // Every value differs from the default of its field, so the first call is a change and the
    // second, with the same value, is not.
    const SSetterCase cases[] = {
        {"name", [](CFontDescription& d) { d.SetName("Serif"); }},
        {"width", [](CFontDescription& d) { d.SetWidth(7); }},
        {"height", [](CFontDescription& d) { d.SetHeight(-20); }},
        {"quality", [](CFontDescription& d) { d.SetQuality(3); }},
        {"weight", [](CFontDescription& d) { d.SetWeight(700); }},
        {"italic", [](CFontDescription& d) { d.SetItalic(true); }},
        {"underline", [](CFontDescription& d) { d.SetUnderline(true); }},
        {"strike-out", [](CFontDescription& d) { d.SetStrikeOut(true); }},
        {"angle", [](CFontDescription& d) { d.SetAngle(45.5f); }},
    };
    for (const SSetterCase& c : cases) {
        SCOPED_TRACE(c.name);
        CFontDescription description;
        CFontChangeCounter counter(description);
        c.set(description);
        EXPECT_EQ(counter.count, 1);
        c.set(description);
        EXPECT_EQ(counter.count, 1);
        EXPECT_FALSE(IsSameDescription(description, CFontDescription()));
        // Going back to the defaults is itself a change and notifies once, which brings the count
        // to 2.
        description.ResetToDefaults();
        EXPECT_EQ(counter.count, 2);
        EXPECT_TRUE(IsSameDescription(description, CFontDescription()));
    }
    CFontDescription defaults;
    EXPECT_STREQ(defaults.GetName(), "");
    EXPECT_EQ(defaults.GetQuality(), 1);
    EXPECT_EQ(defaults.GetWeight(), 400);
}

TEST(FontDescription, AssignNotifiesOnceAndCopiesGetAFreshEvent) {
    CFontDescription description;
    CFontChangeCounter counter(description);
    CFontDescription equal;
    description.Assign(&equal);
    // Neither an equal description nor a null pointer is a change, so the count is still 0 after
    // both.
    description.Assign(nullptr);
    EXPECT_EQ(counter.count, 0);
    CFontDescription other;
    other.SetName("Mono");
    other.SetHeight(12);
    other.SetItalic(true);
    // Three fields differ, yet the listener hears of them once: Assign notifies for the whole and
    // not for each field.
    description.Assign(&other);
    EXPECT_EQ(counter.count, 1);
    EXPECT_TRUE(IsSameDescription(description, other));

    CFontDescription copy(description);
    EXPECT_TRUE(IsSameDescription(copy, description));
    // The listener stays with the original, so a change of the copy must not reach the counter.
    copy.SetHeight(99);
    EXPECT_EQ(counter.count, 1);
}

TEST(FontDescription, SkinSuppliedNamesAndAnglesAreKeptSafe) {
    CFontDescription description;
    CFontChangeCounter counter(description);
    const std::string longName(40, 'x');
    description.SetName(longName.c_str());
    // A LOGFONT face name has room for 32 characters with the closing zero, which leaves 31 of the
    // 40 given here.
    EXPECT_EQ(std::string(description.GetName()), std::string(31, 'x'));
    description.SetName(longName.c_str()); // the same after cutting: no change
    EXPECT_EQ(counter.count, 1);
    HFONT font = CreateFontHandle(description);
    EXPECT_EQ(std::string(ReadLogFont(font).lfFaceName), std::string(31, 'x'));
    DeleteObject(font);
    description.SetName(nullptr);
    EXPECT_STREQ(description.GetName(), "");
    EXPECT_EQ(counter.count, 2);

    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity()}) {
        // Puts a finite angle back in each round, so the first bad value is a real change from 30
        // to 0.
        description.SetAngle(30.0f);
        const int before = counter.count;
        description.SetAngle(bad);
        // The second call finds 0 already stored and stays silent. Were NaN itself stored, it
        // would compare unequal to itself and every call would count as a change.
        description.SetAngle(bad);
        EXPECT_EQ(description.GetAngle(), 0.0f);
        EXPECT_EQ(counter.count, before + 1);
    }
}

TEST(FontDescription, MapsOntoLogicalFontsBothWays) {
    struct SQualityCase {
        int quality;
        BYTE lfQuality;
        int readBack;
    };
    // The codes 0 to 3 survive the way to GDI and back; 7 and -1 become the default quality and so
    // read back as 0.
    const SQualityCase qualities[] = {
        {0, DEFAULT_QUALITY, 0},        {1, ANTIALIASED_QUALITY, 1}, {2, CLEARTYPE_QUALITY, 2},
        {3, NONANTIALIASED_QUALITY, 3}, {7, DEFAULT_QUALITY, 0},     {-1, DEFAULT_QUALITY, 0},
    };
    for (const SQualityCase& c : qualities) {
        SCOPED_TRACE(c.quality);
        CFontDescription description;
        description.SetQuality(c.quality);
        HFONT font = CreateFontHandle(description);
        EXPECT_EQ(ReadLogFont(font).lfQuality, c.lfQuality);
        CFontDescription back;
        ReadFontDescription(font, back);
        EXPECT_EQ(back.GetQuality(), c.readBack);
        DeleteObject(font);
    }
    // These GDI qualities have no code of their own in a description, so reading them gives 0, the
    // default.
    for (BYTE other : {DRAFT_QUALITY, PROOF_QUALITY, CLEARTYPE_NATURAL_QUALITY}) {
        LOGFONTA logFont{};
        logFont.lfQuality = other;
        HFONT font = CreateFontIndirectA(&logFont);
        CFontDescription back;
        ReadFontDescription(font, back);
        EXPECT_EQ(back.GetQuality(), 0);
        DeleteObject(font);
    }

    struct SAngleCase {
        float angle;
        int escapement;
    };
    // Escapements are tenths of a degree. The values agree with adding 0.5 and cutting towards
    // zero: 0.06 gives 1.1 and so 1, while -1.0 gives -9.5 and so -9, and -90 gives -899 and not
    // -900.
    const SAngleCase angles[] = {{90.0f, 900}, {-0.04f, 0}, {-1.0f, -9}, {0.06f, 1}, {359.9f, 3599}, {-90.0f, -899}};
    for (const SAngleCase& c : angles) {
        SCOPED_TRACE(c.angle);
        EXPECT_EQ(AngleToEscapement(c.angle), c.escapement);
        CFontDescription description;
        description.SetAngle(c.angle);
        HFONT font = CreateFontHandle(description);
        EXPECT_EQ(ReadLogFont(font).lfEscapement, c.escapement);
        EXPECT_EQ(ReadLogFont(font).lfOrientation, c.escapement);
        CFontDescription back;
        ReadFontDescription(font, back);
        // The angle read back is that of the rounded escapement and not the one set: -1.0 is
        // stored as -9 and returns as -0.9.
        EXPECT_FLOAT_EQ(back.GetAngle(), static_cast<float>(c.escapement * 0.1));
        DeleteObject(font);
    }

    CFontDescription description;
    description.SetName("DejaVu Serif");
    description.SetWidth(5);
    description.SetHeight(-17);
    description.SetWeight(700);
    description.SetItalic(true);
    description.SetUnderline(true);
    description.SetStrikeOut(true);
    HFONT font = CreateFontHandle(description);
    const LOGFONTA logFont = ReadLogFont(font);
    EXPECT_EQ(logFont.lfOutPrecision, OUT_STRING_PRECIS);
    EXPECT_EQ(logFont.lfClipPrecision, CLIP_STROKE_PRECIS);
    EXPECT_EQ(logFont.lfCharSet, 0);
    EXPECT_EQ(logFont.lfPitchAndFamily, 0);
    // Each flag is expected to be 1, so the sum of 3 stands for all three being set.
    EXPECT_EQ(logFont.lfItalic + logFont.lfUnderline + logFont.lfStrikeOut, 3);
    CFontDescription back;
    ReadFontDescription(font, back);
    // Angle and quality were left at their defaults, which also survive the round trip, so the
    // whole description must compare equal.
    EXPECT_TRUE(IsSameDescription(back, description));
    DeleteObject(font);
}

TEST(Font, RenewsItsHandleLazilyAndOwnsIt) {
    CFontDescription description;
    description.SetHeight(-13);
    CFont font(description);
    HFONT first = font.GetHandle();
    EXPECT_EQ(font.GetHandle(), first);
    font.SetHeight(-14);
    EXPECT_TRUE(IsLiveFont(first)); // renewed only when asked
    // Asking again after the change makes the new font and deletes the old one, so a handle kept
    // from an earlier call is dead from here on.
    HFONT second = font.GetHandle();
    EXPECT_FALSE(IsLiveFont(first));
    EXPECT_EQ(ReadLogFont(second).lfHeight, -14);

    std::unique_ptr<Orvik::Graphics::IFont> copy(font.CreateCopy());
    // The copy makes a font of its own from the same description, so neither object can delete the
    // other's handle.
    EXPECT_NE(copy->GetHandle(), second);
    EXPECT_EQ(ReadLogFont(copy->GetHandle()).lfHeight, -14);

    HFONT detached = font.DetachHandle();
    EXPECT_EQ(detached, second);
    // After detaching, the font does not make a new handle by itself; the caller owns the old one
    // and has to delete it.
    EXPECT_EQ(font.GetHandle(), nullptr);
    EXPECT_TRUE(IsLiveFont(detached));
    DeleteObject(detached);

    HFONT destroyed = nullptr;
    {
        CFont scoped(description);
        destroyed = scoped.GetHandle();
    }
    EXPECT_FALSE(IsLiveFont(destroyed));
}

TEST(Font, FromAHandleKeepsItAndReadsItsDescriptionBack) {
    LOGFONTA logFont{};
    logFont.lfHeight = -21;
    logFont.lfWeight = 700;
    logFont.lfEscapement = 450;
    std::strcpy(logFont.lfFaceName, "DejaVu Sans");
    HFONT handle = CreateFontIndirectA(&logFont);
    CFont font(handle);
    // The same handle comes back, so reading the description from it does not count as a change
    // that would renew the font.
    EXPECT_EQ(font.GetHandle(), handle);
    EXPECT_EQ(font.GetHeight(), -21);
    EXPECT_EQ(font.GetWeight(), 700);
    EXPECT_FLOAT_EQ(font.GetAngle(), 45.0f);
    EXPECT_STREQ(font.GetName(), "DejaVu Sans");

    // Attaching null deletes the font held so far and sets the description back to the defaults,
    // but no new handle is made from them.
    font.AttachHandle(nullptr);
    EXPECT_FALSE(IsLiveFont(handle));
    EXPECT_TRUE(IsSameDescription(font, CFontDescription()));
    EXPECT_EQ(font.GetHandle(), nullptr);

    // The default constructor is the default GUI font's description, made when asked.
    CFont guiFont;
    EXPECT_TRUE(IsSameDescription(guiFont, *GetDefaultFont()));
    HFONT made = guiFont.GetHandle();
    EXPECT_NE(made, nullptr);
    // An owning font never hands out the shared default font's handle, even for an equal
    // description, because it deletes its own.
    EXPECT_NE(made, GetDefaultFont()->GetHandle());
}

TEST(SharedFont, EqualDescriptionsShareOneHandleWhileHeld) {
    // A manager of the test's own starts out empty, so the counts below hold only what this test
    // borrows.
    CFontManager manager;
    CFontDescription description;
    description.SetHeight(-15);
    HFONT shared = nullptr;
    {
        CSharedFont first(&manager, description);
        {
            CSharedFont second(&manager, description);
            shared = first.GetHandle();
            EXPECT_EQ(second.GetHandle(), shared);
            EXPECT_EQ(manager.GetReferenceCount(description), 2);
            std::unique_ptr<Orvik::Graphics::IFont> copy(second.CreateCopy());
            EXPECT_EQ(copy->GetHandle(), shared);
            EXPECT_EQ(manager.GetReferenceCount(description), 3);
        }
        // The copy and the second font have given their references back, but the first still holds
        // one, which keeps the handle alive.
        EXPECT_TRUE(IsLiveFont(shared));
        EXPECT_EQ(manager.GetEntryCount(), 1);
    }
    EXPECT_FALSE(IsLiveFont(shared));
    EXPECT_EQ(manager.GetEntryCount(), 0);
    manager.ReleaseFont(description); // unknown: nothing happens
}

TEST(SharedFont, AChangeReleasesTheEntryTakenAndBorrowsTheNewOne) {
    CFontManager manager;
    CFontDescription small;
    small.SetHeight(-10);
    CSharedFont holder(&manager, small);
    // The holder takes its reference by asking for the handle, which keeps the entry for -10 alive
    // while the other font moves on.
    holder.GetHandle();
    {
        CSharedFont font(&manager, small);
        HFONT before = font.GetHandle();
        EXPECT_EQ(manager.GetReferenceCount(small), 2);
        font.SetHeight(-30);
        EXPECT_EQ(manager.GetReferenceCount(small), 2); // released on the next GetHandle
        HFONT after = font.GetHandle();
        EXPECT_NE(after, before);
        EXPECT_EQ(manager.GetReferenceCount(small), 1);
        // The font is a description itself, so it can be looked up directly; it finds the entry
        // for -30 that it has just taken.
        EXPECT_EQ(manager.GetReferenceCount(font), 1);
        EXPECT_EQ(ReadLogFont(after).lfHeight, -30);
        // Two changes between handles: the reference given back is still that of -30.
        font.SetHeight(-31);
        font.SetHeight(-32);
        // Gives back -30 and takes -32; -31 never gets an entry because no handle was asked for.
        // That leaves two entries, -10 and -32. Releasing by the current description would miss
        // -30 and leave three.
        font.GetHandle();
        EXPECT_EQ(manager.GetEntryCount(), 2);
    }
    EXPECT_EQ(manager.GetEntryCount(), 1);
    EXPECT_EQ(manager.GetReferenceCount(small), 1);
}

TEST(SharedFont, NameHashIsFiveTimesPlusSignedByte) {
    // 'a' is 97 and 'b' is 98, so the hash is 97 x 5 + 98 = 583.
    EXPECT_EQ(HashName("ab"), 583u);
    EXPECT_EQ(HashName(""), 0u);
    EXPECT_EQ(HashName(nullptr), 0u);
    // The byte 0x80 counts as -128, which wraps to 0xFFFFFF80 in 32 bits; read as unsigned it
    // would give 0x80.
    EXPECT_EQ(HashName("\x80"), 0xFFFFFF80u);
    EXPECT_EQ(HashName("a\xFF"), 5u * 97u - 1u);
}

TEST(SharedFont, TheDefaultFontIsTheStockGuiFontsEntry) {
    CFontDescription stock;
    ReadFontDescription(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)), stock);
    Orvik::Graphics::IFont* font = GetDefaultFont();
    EXPECT_EQ(GetDefaultFont(), font);
    EXPECT_EQ(GetDefaultFontDescription(), static_cast<IFontDescription*>(font));
    EXPECT_TRUE(IsSameDescription(*font, stock));
    // The default font lives on the process-wide manager, so the counts here rely on the other
    // tests leaving nothing behind on it.
    CFontManager& manager = CFontManager::GetInstance();
    EXPECT_EQ(manager.GetReferenceCount(stock), 1);
    // Takes a second reference on the same entry. The release after it must bring the count back
    // down without deleting the font that the default font still uses.
    HFONT entry = manager.GetFont(stock);
    EXPECT_EQ(entry, font->GetHandle());
    manager.ReleaseFont(stock);
    EXPECT_EQ(manager.GetEntryCount(), 1);
    EXPECT_TRUE(IsLiveFont(entry));
}

TEST(SharedFont, NonFiniteAnglesFindTheirEntryAgain) {
    CFontManager manager;
    CSharedFont font(&manager);
    for (int i = 0; i < 5; ++i) {
        // A NaN in the lookup key would never equal itself, so the entry could not be found for
        // its release and each round would leave one behind.
        font.SetAngle(std::numeric_limits<float>::quiet_NaN());
        font.GetHandle();
        // The height alternates between -10 and -11, so every round after the first also changes
        // the entry and has to release the one before.
        font.SetHeight(-10 - i % 2);
        font.GetHandle();
    }
    EXPECT_EQ(manager.GetEntryCount(), 1);
    EXPECT_EQ(manager.GetReferenceCount(font), 1);
}

TEST(Font, AnAbsurdHeightIsRealisedAtABoundedSize) {
    CFontDescription description;
    description.SetHeight(-1000000);
    CFont font(description);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, font.GetHandle());
    SIZE extent{};
    EXPECT_TRUE(GetTextExtentPoint32A(dc, "W", 1, &extent));
    // The height asked for is a million pixels, so the extent can only stay under this bound if
    // the size is limited before GDI realises the font.
    EXPECT_LE(extent.cy, 4 * MaxFontPixels);
    EXPECT_TRUE(TextOutA(dc, 0, 0, "W", 1));
    // The font must be out of the device context before its owner deletes it at the end of the
    // test, as GDI keeps a selected font.
    SelectObject(dc, previous);
    DeleteDC(dc);
}
