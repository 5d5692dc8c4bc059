// Tests of the image attributes of the skin UI reader: which files make a picture, its mask and its
// hit-test mask, what a catalog of image graphics receives, and that the reader keeps no reference.
// The pictures are small PNG files written by the tests into the fixture's folder.
#include "Orvik/Containers/NamedAttributes.h"
#include "Orvik/Core/Value.h"
#include "Orvik/DataModel/GUIWidgets/ImageGroupBoxGraphics.h"
#include "Orvik/DataModel/GUIWidgets/PushableImageWidgetGraphics.h"
#include "Orvik/SkinEngine/UI/UIReaderTestSupport.h"

#include "Orvik/Graphics/ImageFileWriters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Orvik;
using DataModel::GUIWidgets::CImageGroupBoxGraphics;
using DataModel::GUIWidgets::CPushableImageWidgetGraphics;
using Graphics::ISharedBitmap;
using Graphics::ISharedImage;
namespace PushableWidget = DataModel::GUIWidgets::PushableWidget;

// An opaque 2 x 2 picture of one colour.
std::vector<std::uint8_t> Opaque(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    // Four pixels of four bytes each, in the order red, green, blue, alpha; the alpha of 255 makes
    // them opaque.
    std::vector<std::uint8_t> rgba;
    for (int pixel = 0; pixel < 4; ++pixel)
        rgba.insert(rgba.end(), {red, green, blue, 255});
    return rgba;
}

// A 2 x 2 picture whose left column is transparent.
std::vector<std::uint8_t> HalfTransparent() { return {0, 0, 255, 0, 0, 0, 255, 255, 0, 0, 255, 0, 0, 0, 255, 255}; }

// The constructor fills a folder with small pictures, the tests pass their paths to the reader as
// attributes, and the results are compared by bitmap handle with what the resource cache returns
// for the same file. Equal handles mean the same cached bitmap, so a test can tell which picture
// file and which mask file were chosen without looking at pixels. The cache is reached through a
// singleton shared by the tests, so the destructor releases its resources before the next test
// starts.
class UIImageAttributesTest : public testing::Test, public OrvikTest::CUIReaderFixture {
protected:
    // The file names are part of the test data. The knob has a hover variant but no pressed one,
    // the glass has alpha but no mask files, the hit picture has alpha and a mouse mask, and the
    // plate has a picture mask and a mouse mask for its hover state but no hover picture. Adding a
    // file with a matching suffix would change which file the reader picks.
    UIImageAttributesTest() {
        WritePicture("knob.png", Opaque(255, 0, 0));
        WritePicture("knob_hover.png", Opaque(0, 255, 0));
        WritePicture("glass.png", HalfTransparent());
        WritePicture("hit.png", HalfTransparent());
        WritePicture("hit_mouse_mask.png", Opaque(255, 255, 255));
        WritePicture("plate.png", Opaque(0, 0, 255));
        WritePicture("plate_mask.png", HalfTransparent());
        WritePicture("plate_hover_mouse_mask.png", Opaque(255, 255, 255));
        const std::vector<std::uint8_t> whole = ImageFilesTest::ReadBytes(Path("knob.png"));
        // Half of a valid file still begins like a PNG, so the failure comes while the picture is
        // being decoded and not from an unknown format.
        ImageFilesTest::WriteBytes(Path("truncated.png"), {whole.begin(), whole.begin() + whole.size() / 2});
        ImageFilesTest::WriteBytes(Path("huge.png"), ImageFilesTest::MakeClaimingPng(100000, 100000));
        // A path that exists but is a folder, to show that existence alone does not make a
        // picture.
        std::filesystem::create_directories(Path("folder.png"));
    }
    ~UIImageAttributesTest() override { Resources().ReleaseResources(true); }

    // A fatal gtest assertion needs a function returning void, so it cannot stand in the
    // constructor itself. A failure here leaves only this helper; the constructor goes on.
    void WritePicture(const std::string& name, const std::vector<std::uint8_t>& rgba) {
        ASSERT_TRUE(ImageFilesTest::WriteRgbaPng(Path(name), 2, 2, rgba));
    }
    std::string Path(const std::string& name) const { return folder.File(name); }
    static Graphics::CGraphicResourcesManager& Resources() {
        return GUI::CResourcesManager::GetInstance()->GetGraphicResourcesManager();
    }

    // The attribute set of the pairs, each value a file of the fixture's folder.
    Containers::CNamedAttributes Files(const std::vector<std::pair<const char*, const char*>>& list) const {
        Containers::CNamedAttributes attributes;
        for (const auto& [name, file] : list)
            attributes.SetAttribute(name, Path(file).c_str());
        return attributes;
    }
    // The cache's picture of the file with the mask file (none for null), to compare handles with.
    HBITMAP CachedImage(const char* file, const char* maskFile = nullptr) {
        // The reference taken here is given back on return, so the handle is meant for comparing
        // only and must not be drawn with or kept. A picture the cache cannot supply gives null.
        const std::unique_ptr<ISharedImage> image(
            Resources().GetImage(Path(file).c_str(), maskFile != nullptr ? Path(maskFile).c_str() : nullptr, nullptr));
        return image != nullptr ? image->GetHandle() : nullptr;
    }
    // Reads the file itself as a mask, as is done for mouse mask files; CachedAlphaMask below
    // derives the mask from a picture's alpha instead. The two must not be swapped in an
    // expectation.
    HBITMAP CachedMaskImage(const char* file) {
        const std::unique_ptr<ISharedBitmap> mask(Resources().GetMaskImage(Path(file).c_str()));
        return mask != nullptr ? mask->GetHandle() : nullptr;
    }
    HBITMAP CachedAlphaMask(const char* file) {
        const std::unique_ptr<ISharedBitmap> mask(Resources().GetAlphaMask(Path(file).c_str()));
        return mask != nullptr ? mask->GetHandle() : nullptr;
    }
};

// The parts joined give the attribute name looked for first, here "image_hover". Without it the
// suffix is put before the extension of the base file, so "knob.png" gives "knob_hover.png", and
// if that file does not exist "knob.png" itself is used.
TEST_F(UIImageAttributesTest, ThePictureIsTheNamedFileElseTheStateVariantElseTheBaseFile) {
    struct SCase {
        const char* label;
        std::vector<const char*> parts;
        std::vector<std::pair<const char*, const char*>> attributes;
        const char* expected; // file; null: no picture
        bool alpha;
    };
    const SCase cases[] = {
        {"the base file", {"image"}, {{"image", "knob.png"}}, "knob.png", false},
        {"the variant beside it", {"image", "_hover"}, {{"image", "knob.png"}}, "knob_hover.png", false},
        {"no variant file", {"image", "_pressed"}, {{"image", "knob.png"}}, "knob.png", false},
        {"the named attribute wins",
         {"image", "_hover"},
         {{"image", "knob.png"}, {"image_hover", "glass.png"}},
         "glass.png",
         true},
        {"a missing file", {"image"}, {{"image", "missing.png"}}, nullptr, false},
        {"a folder", {"image"}, {{"image", "folder.png"}}, nullptr, false},
        {"a truncated file", {"image"}, {{"image", "truncated.png"}}, nullptr, false},
        {"huge declared dimensions", {"image"}, {{"image", "huge.png"}}, nullptr, false},
        {"no attribute", {"image"}, {}, nullptr, false},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.label);
        // Both results start empty in each row, so a picture from an earlier row cannot satisfy
        // the checks.
        std::unique_ptr<ISharedImage> image;
        std::unique_ptr<ISharedBitmap> mask;
        // The return value tells whether the picture has alpha, not whether one was found: the
        // opaque knob and a missing file both give false.
        EXPECT_EQ(reader->ReadImageAttribute(test.parts, Files(test.attributes), image, mask), test.alpha);
        if (test.expected == nullptr) {
            // Without a picture there must be no hit-test mask either.
            EXPECT_EQ(image, nullptr);
            EXPECT_EQ(mask, nullptr);
            continue;
        }
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetHandle(), CachedImage(test.expected));
        // An opaque picture without a mouse mask has no hit-test mask; an alpha one its alpha's.
        if (test.alpha) {
            ASSERT_NE(mask, nullptr);
            EXPECT_EQ(mask->GetHandle(), CachedAlphaMask(test.expected));
        } else {
            EXPECT_EQ(mask, nullptr);
        }
    }
}

TEST_F(UIImageAttributesTest, TheMasksComeFromTheirOwnFilesOnly) {
    // The mouse mask wins over the alpha of the picture.
    std::unique_ptr<ISharedImage> image;
    // These two are reused for all the reads below, so the reader also has to replace what they
    // hold. The last read shows this for the mask, which must go from a bitmap back to null.
    std::unique_ptr<ISharedBitmap> mask;
    // The result is still true although the hit-test mask comes from a file, because it reports
    // the alpha of the picture itself.
    EXPECT_TRUE(reader->ReadImageAttribute({"image"}, Files({{"image", "hit.png"}}), image, mask));
    ASSERT_TRUE(image != nullptr && mask != nullptr);
    EXPECT_EQ(image->GetHandle(), CachedImage("hit.png"));
    EXPECT_EQ(mask->GetHandle(), CachedMaskImage("hit_mouse_mask.png"));

    // The picture's mask file applies to the picture, the state's mouse mask is found beside the
    // base file.
    reader->ReadImageAttribute({"image", "_hover"}, Files({{"image", "plate.png"}}), image, mask);
    ASSERT_TRUE(image != nullptr && mask != nullptr);
    // The cache tells pictures apart by file and mask together, so this handle matches only if the
    // reader passed plate_mask.png along. The picture is the base file, since there is no
    // plate_hover.png.
    EXPECT_EQ(image->GetHandle(), CachedImage("plate.png", "plate_mask.png"));
    // The mask name is built from the base file, the state and the mask suffix: "plate", "_hover",
    // "_mouse_mask". It is found although the hover picture itself is missing.
    EXPECT_EQ(mask->GetHandle(), CachedMaskImage("plate_hover_mouse_mask.png"));

    // A named mask attribute is taken as it is.
    EXPECT_FALSE(reader->ReadImageAttribute(
        {"image"}, Files({{"image", "knob.png"}, {"image_mouse_mask", "hit_mouse_mask.png"}}), image, mask));
    ASSERT_TRUE(image != nullptr && mask != nullptr);
    EXPECT_EQ(image->GetHandle(), CachedImage("knob.png"));
    EXPECT_EQ(mask->GetHandle(), CachedMaskImage("hit_mouse_mask.png"));

    // Without mask files the picture is not masked with itself, nor hit-tested through itself.
    EXPECT_FALSE(reader->ReadImageAttribute({"image"}, Files({{"image", "knob.png"}}), image, mask));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetHandle(), CachedImage("knob.png"));
    // Guards the comparison above: the knob masked with itself is a different cache entry, so
    // using the picture as its own mask would show up as another handle.
    EXPECT_NE(image->GetHandle(), CachedImage("knob.png", "knob.png"));
    EXPECT_EQ(mask, nullptr);
}

TEST_F(UIImageAttributesTest, TheReaderKeepsNoReference) {
    // The probes hold one reference each for the whole test, which keeps the cached bitmaps alive
    // and gives a place to read their counts from.
    const std::unique_ptr<ISharedImage> probe(Resources().GetImage(Path("glass.png").c_str(), nullptr, nullptr));
    const std::unique_ptr<ISharedBitmap> maskProbe(Resources().GetAlphaMask(Path("glass.png").c_str()));
    ASSERT_TRUE(probe != nullptr && maskProbe != nullptr);
    // The counts are taken as a baseline, so the test does not depend on how many references the
    // cache holds itself. The numbers below are differences from here.
    const int images = probe->GetReferenceCount();
    const int masks = maskProbe->GetReferenceCount();
    {
        // The scope ends the caller's ownership: inside it the count is one higher for the result
        // handed out, and after it the count must be back at the baseline. Anything above that
        // would be a reference the reader kept.
        std::unique_ptr<ISharedImage> image;
        std::unique_ptr<ISharedBitmap> mask;
        reader->ReadImageAttribute({"image"}, Files({{"image", "glass.png"}}), image, mask);
        EXPECT_EQ(probe->GetReferenceCount(), images + 1);
        EXPECT_EQ(maskProbe->GetReferenceCount(), masks + 1);
    }
    EXPECT_EQ(probe->GetReferenceCount(), images);
    EXPECT_EQ(maskProbe->GetReferenceCount(), masks);

    // A catalog keeps its own reference, and only that one.
    {
        // The graphics is built on this state value, so the state is declared first and destroyed
        // last.
        Core::TValue<PushableWidget::EStateValue> state(PushableWidget::kStateNormal);
        CPushableImageWidgetGraphics graphics(state);
        ASSERT_TRUE(reader->LoadCatalogImage(graphics, Files({{"image", "glass.png"}}), {"image"},
                                             PushableWidget::kStateNormal));
        // One more than the baseline, read after the call has returned: what remains is the
        // catalog's reference, and the ones the reader used while loading are gone.
        EXPECT_EQ(probe->GetReferenceCount(), images + 1);
        EXPECT_EQ(maskProbe->GetReferenceCount(), masks + 1);
    }
    EXPECT_EQ(probe->GetReferenceCount(), images);
    EXPECT_EQ(maskProbe->GetReferenceCount(), masks);
}

// Entries are loaded per state and then looked at by switching the state value, so the same
// graphics object must answer differently for each state without being loaded again.
TEST_F(UIImageAttributesTest, ThePushableGraphicsGetsAlphaAndOpaqueEntriesAndKeepsOnesNotFound) {
    Core::TValue<PushableWidget::EStateValue> state(PushableWidget::kStateNormal);
    CPushableImageWidgetGraphics graphics(state);
    const Containers::CNamedAttributes attributes =
        Files({{"image", "knob.png"}, {"image_hover", "glass.png"}, {"image_pushed", "missing.png"}});
    EXPECT_TRUE(reader->LoadCatalogImage(graphics, attributes, {"image"}, PushableWidget::kStateNormal));
    EXPECT_TRUE(reader->LoadCatalogImage(graphics, attributes, {"image", "_hover"}, PushableWidget::kStateHover));
    // The pushed picture is missing: its entry keeps the picture it had.
    EXPECT_TRUE(reader->LoadCatalogImage(graphics, attributes, {"image"}, PushableWidget::kStatePushed));
    // The named attribute image_pushed wins even though its file is missing: the reader does not
    // go back to knob.png, which would have made this call succeed.
    EXPECT_FALSE(reader->LoadCatalogImage(graphics, attributes, {"image", "_pushed"}, PushableWidget::kStatePushed));

    struct SCase {
        PushableWidget::EStateValue state;
        bool transparent;
        bool hitsLeftColumn;
    };
    // The opaque picture hits everywhere, the alpha one only where its alpha does.
    const SCase cases[] = {{PushableWidget::kStateNormal, false, true},
                           {PushableWidget::kStateHover, true, false},
                           {PushableWidget::kStatePushed, false, true}};
    graphics.FitToImages();
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.state);
        // Selects the entry that the checks below ask about. For the pushed state the expected
        // answers are those of the knob loaded before the failed call.
        state.SetValue(test.state);
        EXPECT_EQ(graphics.IsTransparent(), test.transparent);
        // Point (0, 0) lies in the left column, which is transparent in glass.png, so the hover
        // picture must not be hit there. Point (1, 1) lies in the opaque right column and is hit
        // in each state.
        EXPECT_EQ(graphics.HitTest({0, 0}), test.hitsLeftColumn);
        EXPECT_TRUE(graphics.HitTest({1, 1}));
    }
}

// The same lookup serves the parts of a group box. There is no image_top_left attribute and no
// knob_top_left.png, so the corner ends up with the base picture, while the centre takes the file
// its own attribute names.
TEST_F(UIImageAttributesTest, TheGroupBoxPartsGetTheirPictures) {
    CImageGroupBoxGraphics graphics;
    const Containers::CNamedAttributes attributes = Files({{"image", "knob.png"}, {"image_center", "glass.png"}});
    EXPECT_TRUE(
        reader->LoadCatalogImage(graphics, attributes, {"image", "_top_left"}, CImageGroupBoxGraphics::kTopLeft));
    EXPECT_TRUE(reader->LoadCatalogImage(graphics, attributes, {"image", "_center"}, CImageGroupBoxGraphics::kCenter));
    EXPECT_FALSE(
        reader->LoadCatalogImage(graphics, Files({{"image", "missing.png"}}), {"image"}, CImageGroupBoxGraphics::kTop));

    // Checked fatally because the next line dereferences the picture.
    ASSERT_NE(graphics.GetPart(CImageGroupBoxGraphics::kTopLeft).GetImage(), nullptr);
    EXPECT_EQ(graphics.GetPart(CImageGroupBoxGraphics::kTopLeft).GetImage()->GetHandle(), CachedImage("knob.png"));
    EXPECT_FALSE(graphics.GetPart(CImageGroupBoxGraphics::kTopLeft).IsTransparent());
    ASSERT_NE(graphics.GetPart(CImageGroupBoxGraphics::kCenter).GetImage(), nullptr);
    EXPECT_EQ(graphics.GetPart(CImageGroupBoxGraphics::kCenter).GetImage()->GetHandle(), CachedImage("glass.png"));
    EXPECT_TRUE(graphics.GetPart(CImageGroupBoxGraphics::kCenter).IsTransparent());
    // The failed load must leave this part as it was, which here means without a picture.
    EXPECT_EQ(graphics.GetPart(CImageGroupBoxGraphics::kTop).GetImage(), nullptr);
}

} // namespace
