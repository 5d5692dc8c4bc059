// Tests of the toolkit's process-wide resources manager: one instance for every caller and thread,
// and releases passed on to its picture cache.
#include "Orvik/GUI/ResourcesManager.h"

#include "Orvik/Graphics/IImage.h"
#include "Orvik/Graphics/ImageFileWriters.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

using Orvik::Graphics::ISharedImage;
using Orvik::GUI::CResourcesManager;

namespace {

// The two threads may ask at the same moment, each writing its own slot. The joins come before the
// reads, so the results are complete when compared.
TEST(ResourcesManagerTest, EveryCallerAndThreadGetsTheOneInstance) {
    CResourcesManager* fromThreads[2] = {};
    std::thread first([&fromThreads] { fromThreads[0] = CResourcesManager::GetInstance(); });
    std::thread second([&fromThreads] { fromThreads[1] = CResourcesManager::GetInstance(); });
    first.join();
    second.join();
    ASSERT_NE(fromThreads[0], nullptr);
    EXPECT_EQ(fromThreads[0], fromThreads[1]);
    EXPECT_EQ(CResourcesManager::GetInstance(), fromThreads[0]);
}

TEST(ResourcesManagerTest, ReleasesReachThePictureCache) {
    // Declared first and so destroyed last, after the image that was loaded from it.
    const OrvikTest::CTemporaryFolder folder;
    const std::string dropped = folder.File("dropped.png");
    const std::string held = folder.File("held.png");
    ASSERT_TRUE(ImageFilesTest::WriteRgbaPng(dropped, 1, 1, {1, 2, 3, 255}));
    ASSERT_TRUE(ImageFilesTest::WriteRgbaPng(held, 1, 1, {4, 5, 6, 255}));
    CResourcesManager& manager = *CResourcesManager::GetInstance();
    // The temporary owner dies at the end of this statement, leaving the cache as the only holder;
    // the bare handle is kept just to ask GDI about it.
    HBITMAP droppedHandle =
        std::unique_ptr<ISharedImage>(manager.GetGraphicResourcesManager().FindOrLoadImage(dropped.c_str(), nullptr))
            ->GetHandle();
    const std::unique_ptr<ISharedImage> heldImage(
        manager.GetGraphicResourcesManager().FindOrLoadImage(held.c_str(), nullptr));
    ASSERT_EQ(GetObjectType(droppedHandle), static_cast<DWORD>(OBJ_BITMAP));
    // With false only pictures nobody else holds go. The held one keeps two references, the
    // cache's and heldImage's.
    manager.ReleaseResources(false);
    EXPECT_EQ(GetObjectType(droppedHandle), 0u) << "held by the cache alone";
    EXPECT_EQ(heldImage->GetReferenceCount(), 2);
    // With true the cache gives up its own reference too, and the picture lives on through
    // heldImage alone.
    manager.ReleaseResources(true);
    EXPECT_EQ(heldImage->GetReferenceCount(), 1);
}

} // namespace
