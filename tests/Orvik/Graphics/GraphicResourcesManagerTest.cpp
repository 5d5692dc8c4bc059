// Tests of the picture cache: sharing one load between callers, remembered failures, the two kinds
// of release, images with mask files, alpha and mask bitmaps, exact keys, and copies that outlive
// the manager.
#include "Orvik/Graphics/GraphicResourcesManager.h"

#include "ImageFileWriters.h"
#include "Orvik/Graphics/Bitmap.h"
#include "Orvik/Graphics/IBitmap.h"
#include "Orvik/Graphics/IImage.h"
#include "Orvik/Graphics/ImageOperations.h"
#include "Platform/Desktop.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace ImageFilesTest;
using Orvik::Graphics::CColor;
using Orvik::Graphics::CGraphicResourcesManager;
using Orvik::Graphics::GetImagePixel;
using Orvik::Graphics::ISharedBitmap;
using Orvik::Graphics::ISharedImage;
using Platform::Desktop::CountGdiObjects;

namespace {

using CImageHolder = std::unique_ptr<ISharedImage>;
using CMaskHolder = std::unique_ptr<ISharedBitmap>;

// GDI itself is asked, not the manager: GetObjectType gives 0 for a handle that no longer names an
// object, so a deleted bitmap's old handle can be passed. GDI may reuse handle values, so ask
// right after the release.
bool IsLiveCachedBitmap(HBITMAP bitmap) { return GetObjectType(bitmap) == OBJ_BITMAP; }

class GraphicResourcesManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The manager already exists here, since member initialisers run before SetUp, but it has
        // loaded nothing yet.
        m_objects = CountGdiObjects();
        // 4 x 2: opaque red; and 4 x 2 transparent on the left half, opaque green on the right.
        ASSERT_TRUE(WriteRgbaPng(Path("a.png"), 4, 2, Pixels({255, 0, 0, 255}, {255, 0, 0, 255})));
        ASSERT_TRUE(WriteRgbaPng(Path("alpha.png"), 4, 2, Pixels({0, 0, 0, 0}, {0, 255, 0, 255})));
        // A grey mask: black on the left half, white on the right.
        ASSERT_TRUE(WriteRgbaPng(Path("m.png"), 4, 2, Pixels({0, 0, 0, 255}, {255, 255, 255, 255})));
    }
    void TearDown() override {
        // The holders local to a test body are gone by now, so dropping the cache's references
        // must bring the count back. A test that has already reset the manager is fine, as
        // resetting an empty pointer does nothing.
        m_manager.reset();
        EXPECT_EQ(CountGdiObjects(), m_objects) << "every bitmap is freed";
    }

    // Each row: two pixels of `left`, then two of `right`.
    static std::vector<std::uint8_t> Pixels(const std::vector<std::uint8_t>& left,
                                            const std::vector<std::uint8_t>& right) {
        std::vector<std::uint8_t> row;
        // Red and green give the row red, red, green, green: 16 bytes, doubled to 32 for the two
        // rows.
        for (const auto* pixel : {&left, &left, &right, &right})
            row.insert(row.end(), pixel->begin(), pixel->end());
        // The second row is inserted from `row`, not from `rows` itself, because a vector may not
        // insert a range of its own elements.
        std::vector<std::uint8_t> rows = row;
        rows.insert(rows.end(), row.begin(), row.end());
        return rows;
    }
    std::string Path(const char* name) const { return m_folder.File(name); }
    CGraphicResourcesManager& Manager() { return *m_manager; }
    // The caller owns the returned object, so the holder deletes it; a null result becomes an
    // empty holder. Used as a temporary, it gives its reference back at the end of the statement.
    CImageHolder Image(const char* name, bool* hasAlpha = nullptr) {
        return CImageHolder(m_manager->FindOrLoadImage(Path(name).c_str(), hasAlpha));
    }

    std::unique_ptr<CGraphicResourcesManager> m_manager = std::make_unique<CGraphicResourcesManager>();

private:
    OrvikTest::CTemporaryFolder m_folder;
    int m_objects = 0;
};

TEST_F(GraphicResourcesManagerTest, TwoRequestsShareOneLoad) {
    // The flag starts opposite to each expected answer, so a call that fails to write it is
    // caught.
    bool hasAlpha = true;
    const CImageHolder first = Image("a.png", &hasAlpha);
    EXPECT_FALSE(hasAlpha);
    const CImageHolder second = Image("alpha.png", &hasAlpha);
    EXPECT_TRUE(hasAlpha);
    const CImageHolder third = Image("a.png", &hasAlpha);
    EXPECT_FALSE(hasAlpha) << "the cached flag";
    ASSERT_NE(first, nullptr);
    ASSERT_NE(third, nullptr);
    // Each caller gets an object of its own to delete, while the bitmap behind both is the same
    // one.
    EXPECT_NE(first.get(), third.get());
    EXPECT_EQ(first->GetHandle(), third->GetHandle());
    EXPECT_EQ(first->GetReferenceCount(), 3) << "two callers and the cache";
}

TEST_F(GraphicResourcesManagerTest, AFailedLoadIsRememberedUntilEverythingIsReleased) {
    EXPECT_EQ(Image("late.png"), nullptr);
    // The file is valid from here on, so the null that follows can come only from the remembered
    // failure, not from the disk.
    ASSERT_TRUE(WriteRgbaPng(Path("late.png"), 1, 1, {1, 2, 3, 255}));
    EXPECT_EQ(Image("late.png"), nullptr);
    Manager().ReleaseResources(false);
    EXPECT_EQ(Image("late.png"), nullptr) << "a partial release keeps failures";
    Manager().ReleaseResources(true);
    EXPECT_NE(Image("late.png"), nullptr);
    // A null path and an empty one must both give nothing and still clear the flag. A good mask
    // does not help when the image path is missing.
    for (const char* empty : {static_cast<const char*>(nullptr), ""}) {
        bool hasAlpha = true;
        EXPECT_EQ(Manager().FindOrLoadImage(empty, &hasAlpha), nullptr);
        EXPECT_FALSE(hasAlpha);
        EXPECT_EQ(Manager().GetAlphaMask(empty), nullptr);
        EXPECT_EQ(Manager().GetMaskImage(empty), nullptr);
        EXPECT_EQ(Manager().GetImage(empty, Path("m.png").c_str(), nullptr), nullptr);
    }
}

TEST_F(GraphicResourcesManagerTest, APartialReleaseFreesWhatOnlyTheCacheHolds) {
    // The temporary holders die at the end of these two statements. Only the raw handles stay,
    // leaving the cache as sole owner of both bitmaps.
    HBITMAP released = Image("a.png")->GetHandle();
    HBITMAP releasedMask = CMaskHolder(Manager().GetMaskImage(Path("m.png").c_str()))->GetHandle();
    const CImageHolder held = Image("alpha.png");
    const CMaskHolder heldMask(Manager().GetAlphaMask(Path("alpha.png").c_str()));
    ASSERT_TRUE(IsLiveCachedBitmap(released));
    ASSERT_TRUE(IsLiveCachedBitmap(releasedMask));
    Manager().ReleaseResources(false);
    EXPECT_FALSE(IsLiveCachedBitmap(released));
    EXPECT_FALSE(IsLiveCachedBitmap(releasedMask));
    EXPECT_EQ(held->GetReferenceCount(), 2) << "the entry stays while a caller holds it";
    EXPECT_EQ(heldMask->GetReferenceCount(), 2);
    // The same handle shows that the request was answered from the surviving entry, not by a
    // second load.
    EXPECT_EQ(Image("alpha.png")->GetHandle(), held->GetHandle());

    // A full release drops the cache's reference even to pictures in use: the counts fall from 2
    // to 1 and the callers' bitmaps stay alive.
    Manager().ReleaseResources(true);
    EXPECT_EQ(held->GetReferenceCount(), 1);
    EXPECT_EQ(heldMask->GetReferenceCount(), 1);
    EXPECT_TRUE(IsLiveCachedBitmap(held->GetHandle()));
    // With its entry gone, the picture has to be loaded anew, although the old copy is still held.
    EXPECT_NE(Image("alpha.png")->GetHandle(), nullptr);
}

TEST_F(GraphicResourcesManagerTest, AnImageWithAMaskIsCombinedOnceUnderThePairsKey) {
    bool hasAlpha = false;
    const CImageHolder combined(Manager().GetImage(Path("a.png").c_str(), Path("m.png").c_str(), &hasAlpha));
    ASSERT_NE(combined, nullptr);
    EXPECT_TRUE(hasAlpha);
    // Red under the black half of the mask is transparent, under the white half opaque.
    HBITMAP handle = combined->GetHandle();
    // Word 0 is the leftmost pixel of a stored row and word 3 the rightmost. Both rows are alike,
    // so the row order in memory does not matter. The masked pixel is expected to be 0 as a whole:
    // its red goes along with its alpha.
    const auto* words = static_cast<const std::uint32_t*>(Orvik::Graphics::GetBitmapBits(handle));
    EXPECT_EQ(words[0], 0u);
    EXPECT_EQ(words[3], 0xFFFF0000u);
    // Cleared so that the cached answer has to set it again.
    hasAlpha = false;
    const CImageHolder again(Manager().GetImage(Path("a.png").c_str(), Path("m.png").c_str(), &hasAlpha));
    EXPECT_EQ(again->GetHandle(), handle);
    EXPECT_TRUE(hasAlpha);
    // The two callers and the pair's entry make 3.
    EXPECT_EQ(combined->GetReferenceCount(), 3);
    // An empty mask path asks for the image alone, so it must not find the combined picture.
    const CImageHolder plain(Manager().GetImage(Path("a.png").c_str(), "", nullptr));
    EXPECT_NE(plain->GetHandle(), handle) << "the image alone is its own entry";
}

TEST_F(GraphicResourcesManagerTest, AMissingMaskGivesThePlainImageAndCachesNoPair) {
    bool maskMissing = false;
    bool hasAlpha = true;
    const CImageHolder plain(
        Manager().LoadImageWithMask(Path("a.png").c_str(), Path("none.png").c_str(), &maskMissing, &hasAlpha));
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(maskMissing);
    EXPECT_FALSE(hasAlpha);
    EXPECT_EQ(plain->GetReferenceCount(), 2) << "the caller and the image's own entry";
    // The fallback hands out the image's own entry again. Had the pair been cached as well, the
    // count below would be 4.
    const CImageHolder viaPair(Manager().GetImage(Path("a.png").c_str(), Path("none.png").c_str(), &hasAlpha));
    EXPECT_EQ(viaPair->GetHandle(), plain->GetHandle());
    EXPECT_EQ(plain->GetReferenceCount(), 3) << "two callers and one entry: nothing under the pair's key";
    // Set beforehand to show that the call clears it: when the image itself cannot be loaded, the
    // mask is not reported missing.
    maskMissing = true;
    const CImageHolder missingImage(
        Manager().LoadImageWithMask(Path("none.png").c_str(), Path("m.png").c_str(), &maskMissing, nullptr));
    EXPECT_EQ(missingImage, nullptr);
    EXPECT_FALSE(maskMissing);
}

TEST_F(GraphicResourcesManagerTest, TheAlphaMaskIsMadeOnlyForImagesWithAlpha) {
    // An opaque image has nothing to mask, so the result is null rather than an all-white bitmap.
    EXPECT_EQ(CMaskHolder(Manager().GetAlphaMask(Path("a.png").c_str())), nullptr);
    const CMaskHolder mask(Manager().GetAlphaMask(Path("alpha.png").c_str()));
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->GetBitsPerPixel(), 1);
    // Columns 1 and 2 lie on either side of the border between the halves, so a mask shifted by
    // one pixel would fail. Transparent becomes black and opaque white.
    EXPECT_EQ(GetImagePixel(*mask, {1, 1}), CColor(0, 0, 0));
    EXPECT_EQ(GetImagePixel(*mask, {2, 1}), CColor(255, 255, 255));
    const CMaskHolder again(Manager().GetAlphaMask(Path("alpha.png").c_str()));
    EXPECT_EQ(again->GetHandle(), mask->GetHandle());
    // The alpha mask and the mask image of one path are two entries.
    const CMaskHolder copy(Manager().GetMaskImage(Path("alpha.png").c_str()));
    EXPECT_NE(copy->GetHandle(), mask->GetHandle());
}

TEST_F(GraphicResourcesManagerTest, TheMaskImageIsA1BitCopyCachedUnderThePath) {
    const CMaskHolder mask(Manager().GetMaskImage(Path("m.png").c_str()));
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->GetBitsPerPixel(), 1);
    EXPECT_EQ(mask->GetSize(), (Orvik::Core::C2DSize{4, 2}));
    EXPECT_EQ(GetImagePixel(*mask, {0, 0}), CColor(0, 0, 0));
    EXPECT_EQ(GetImagePixel(*mask, {3, 0}), CColor(255, 255, 255));
    // The first mask is still held while the handles are compared, so equal values mean one bitmap
    // and not a reused handle.
    EXPECT_EQ(CMaskHolder(Manager().GetMaskImage(Path("m.png").c_str()))->GetHandle(), mask->GetHandle());
    EXPECT_EQ(Manager().GetMaskImage(Path("none.png").c_str()), nullptr);
}

TEST_F(GraphicResourcesManagerTest, KeysDifferByCase) {
    // Where the file system ignores case this overwrites a.png, which does no harm: the pixels are
    // the same and nothing is loaded yet. Two handles, each with a count of 2, therefore come from
    // the keys alone.
    ASSERT_TRUE(WriteRgbaPng(Path("A.png"), 4, 2, Pixels({255, 0, 0, 255}, {255, 0, 0, 255})));
    const CImageHolder lower = Image("a.png");
    const CImageHolder upper = Image("A.png");
    EXPECT_NE(lower->GetHandle(), upper->GetHandle());
    EXPECT_EQ(lower->GetReferenceCount(), 2);
    EXPECT_EQ(upper->GetReferenceCount(), 2);
}

TEST_F(GraphicResourcesManagerTest, ImagesHandedOutOutliveTheManager) {
    const CImageHolder image = Image("alpha.png");
    const CMaskHolder mask(Manager().GetAlphaMask(Path("alpha.png").c_str()));
    // The cache's references go with the manager, so both counts drop from 2 to 1 and the holders
    // free the bitmaps when the test ends.
    m_manager.reset();
    EXPECT_EQ(image->GetReferenceCount(), 1);
    EXPECT_EQ(mask->GetReferenceCount(), 1);
    EXPECT_TRUE(IsLiveCachedBitmap(image->GetHandle()));
    EXPECT_EQ(GetImagePixel(*mask, {3, 0}), CColor(255, 255, 255));
}

} // namespace
