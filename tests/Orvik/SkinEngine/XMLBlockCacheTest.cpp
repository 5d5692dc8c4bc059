// The XML library's kept blocks: which blocks are kept and handed out again, the bounds on what is
// kept, blocks freed on other threads, the library's end, and reads of skin files that reuse their
// readers' blocks.
#include "Orvik/SkinEngine/XMLBlockCache.h"
#include "Orvik/SkinEngine/SkinParserTestSupport.h"

#include <gtest/gtest.h>
#include <sanitizer/asan_interface.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Orvik::SkinEngine;

// Starts with nothing kept (the reads of other tests leave blocks) and counts from there.
class XMLBlockCache : public ::testing::Test {
protected:
    XMLBlockCache() {
        ReleaseKeptXMLBlocks();
        m_start = GetXMLBlockCounts();
    }
    std::size_t Fresh() const { return GetXMLBlockCounts().fresh - m_start.fresh; }
    std::size_t Reused() const { return GetXMLBlockCounts().reused - m_start.reused; }
    static std::size_t Kept() { return GetXMLBlockCounts().kept; }
    static std::size_t KeptLarge() { return GetXMLBlockCounts().keptLarge; }

private:
    SXMLBlockCounts m_start;
};

TEST_F(XMLBlockCache, ALargeBlockFreedIsHandedOutAgainForTheSameRoundedSize) {
    void* block = AllocateXMLBlock(160000);
    ASSERT_NE(block, nullptr);
    std::memset(block, 0x5a, 160000);
    FreeXMLBlock(block);
    EXPECT_EQ(Kept(), 1u);
    // Sizes within one page share a block; the whole requested size is usable.
    void* again = AllocateXMLBlock(163000);
    EXPECT_EQ(again, block);
    std::memset(again, 0, 163000);
    EXPECT_EQ(Fresh(), 1u);
    EXPECT_EQ(Reused(), 1u);
    EXPECT_EQ(Kept(), 0u);
    FreeXMLBlock(again);
}

#if defined(__SANITIZE_ADDRESS__)
// The rounding gives a block more bytes than asked for; the address sanitizer must still see a
// write past the request, in a fresh block and in a kept one handed out again for a smaller size.
TEST_F(XMLBlockCache, BytesPastTheRequestStayOffLimitsToTheAddressSanitizer) {
    for (const std::size_t size : {std::size_t{100}, std::size_t{160000}}) {
        auto* block = static_cast<unsigned char*>(AllocateXMLBlock(size));
        ASSERT_NE(block, nullptr);
        EXPECT_FALSE(__asan_address_is_poisoned(block + size - 1)) << size;
        EXPECT_TRUE(__asan_address_is_poisoned(block + size)) << size;
        FreeXMLBlock(block);
        auto* again = static_cast<unsigned char*>(AllocateXMLBlock(size - 3));
        ASSERT_EQ(again, block) << size;
        EXPECT_FALSE(__asan_address_is_poisoned(again + size - 4)) << size;
        EXPECT_TRUE(__asan_address_is_poisoned(again + size - 3)) << size;
        FreeXMLBlock(again);
    }
}
#endif

TEST_F(XMLBlockCache, EveryBlockUpToTheLargestKeptSizeIsKept) {
    struct SCase {
        std::size_t size;
        bool kept;
    };
    const SCase cases[] = {{0, true},
                           {100, true},
                           {4096, true},
                           {kXMLLargeBlockBytes - 1, true},
                           {kXMLLargeBlockBytes, true},
                           {kXMLLargestKeptBlockBytes, true},
                           {kXMLLargestKeptBlockBytes + 1, false}};
    for (const SCase& sample : cases) {
        SCOPED_TRACE(sample.size);
        ReleaseKeptXMLBlocks();
        const std::size_t reused = Reused();
        void* block = AllocateXMLBlock(sample.size);
        ASSERT_NE(block, nullptr);
        std::memset(block, 1, sample.size);
        FreeXMLBlock(block);
        EXPECT_EQ(Kept(), sample.kept ? 1u : 0u);
        void* again = AllocateXMLBlock(sample.size);
        EXPECT_EQ(Reused() - reused, sample.kept ? 1u : 0u);
        if (sample.kept) {
            EXPECT_EQ(again, block);
        }
        FreeXMLBlock(again);
    }
}

// Requests of nearly the same size share kept blocks; the whole request is usable either way.
TEST_F(XMLBlockCache, RequestsOfOneRoundedSizeShareBlocks) {
    struct SCase {
        std::size_t first;
        std::size_t second;
        bool shared;
    };
    const SCase cases[] = {{1, 16, true},
                           {16, 17, false},
                           {120, 128, true},
                           {129, 160, true},
                           {160, 161, false},
                           {1025, 1280, true},
                           {1280, 1281, false},
                           {kXMLLargeBlockBytes - 1, kXMLLargeBlockBytes, true},
                           {kXMLLargeBlockBytes + 1, kXMLLargeBlockBytes + 4096, true},
                           {kXMLLargeBlockBytes + 4096, kXMLLargeBlockBytes + 4097, false}};
    for (const SCase& sample : cases) {
        SCOPED_TRACE(::testing::Message() << sample.first << " then " << sample.second);
        ReleaseKeptXMLBlocks();
        const std::size_t reused = Reused();
        FreeXMLBlock(AllocateXMLBlock(sample.first));
        void* second = AllocateXMLBlock(sample.second);
        std::memset(second, 1, sample.second);
        EXPECT_EQ(Reused() - reused, sample.shared ? 1u : 0u);
        FreeXMLBlock(second);
    }
}

TEST_F(XMLBlockCache, ABoundedAmountOfSmallBlocksIsKept) {
    constexpr std::size_t kSize = 4096;
    std::vector<void*> blocks;
    for (std::size_t i = 0; i < kXMLKeptSmallBytes / kSize + 8; ++i)
        blocks.push_back(AllocateXMLBlock(kSize));
    for (void* block : blocks)
        FreeXMLBlock(block);
    EXPECT_EQ(Kept(), kXMLKeptSmallBytes / kSize);
    EXPECT_EQ(KeptLarge(), 0u);
}

TEST_F(XMLBlockCache, ABoundedNumberOfLargeBlocksIsKeptTheNewestFirst) {
    std::vector<void*> blocks;
    for (std::size_t i = 0; i < kXMLKeptBlocks + 4; ++i)
        blocks.push_back(AllocateXMLBlock(kXMLLargeBlockBytes * (1 + i % 2)));
    for (void* block : blocks)
        FreeXMLBlock(block);
    EXPECT_EQ(KeptLarge(), kXMLKeptBlocks);
    // The oldest went back to the system; the newest of a size comes out first.
    void* larger = AllocateXMLBlock(kXMLLargeBlockBytes * 2);
    void* smaller = AllocateXMLBlock(kXMLLargeBlockBytes);
    EXPECT_EQ(larger, blocks[blocks.size() - 1]);
    EXPECT_EQ(smaller, blocks[blocks.size() - 2]);
    FreeXMLBlock(larger);
    FreeXMLBlock(smaller);
}

TEST_F(XMLBlockCache, ABlockFreedOnAnotherThreadServesEveryThread) {
    void* block = AllocateXMLBlock(kXMLLargeBlockBytes);
    std::thread([block] { FreeXMLBlock(block); }).join();
    EXPECT_EQ(Kept(), 1u);
    void* again = nullptr;
    std::thread([&again] { again = AllocateXMLBlock(kXMLLargeBlockBytes); }).join();
    EXPECT_EQ(again, block);
    FreeXMLBlock(again);
}

// At the library's end its module may be unloaded: nothing may stay kept, then or later. The
// fixture of the next test keeps again.
TEST_F(XMLBlockCache, AfterTheLibrarysEndNothingIsKept) {
    FreeXMLBlock(AllocateXMLBlock(100));
    FreeXMLBlock(AllocateXMLBlock(kXMLLargeBlockBytes));
    EXPECT_EQ(Kept(), 2u);
    StopKeepingXMLBlocks();
    EXPECT_EQ(Kept(), 0u);
    FreeXMLBlock(AllocateXMLBlock(100));
    FreeXMLBlock(AllocateXMLBlock(kXMLLargeBlockBytes));
    EXPECT_EQ(Kept(), 0u);
}

// Reads of skin files: a read takes the blocks of the reads before, and a read after a malformed
// document, which the library gave up half way, still reads whole from blocks that document used.
TEST_F(XMLBlockCache, ReadsReuseTheBlocksOfTheReadsBefore) {
    OrvikTest::CParserFixture fixture;
    fixture.Trace({"SKIN", "A"});
    fixture.parser.SetRootElementName("SKIN");
    fixture.Write("part.xml", "<LIB><A n=\"2\"/></LIB>");
    fixture.Write("skin.xml", "<SKIN><A n=\"1\"/><INCLUDE file=\"part.xml\"/></SKIN>");
    fixture.Write("bad.xml", "<SKIN><A n=\"1\"><INCLUDE file=\"part.xml\"/></SKIN>");
    const std::vector<std::string> whole = {"begin SKIN", "begin A n=1", "end A", "begin A n=2", "end A", "end SKIN"};

    ASSERT_TRUE(fixture.Parse("skin.xml"));
    EXPECT_EQ(fixture.trace, whole);
    EXPECT_GE(KeptLarge(), 2u) << "a reader for each of the two files open at once";

    fixture.trace.clear();
    EXPECT_FALSE(fixture.Parse("bad.xml"));
    const std::size_t fresh = Fresh();
    const std::size_t reused = Reused();
    const std::size_t kept = Kept();
    fixture.trace.clear();
    ASSERT_TRUE(fixture.Parse("skin.xml"));
    EXPECT_EQ(fixture.trace, whole);
    EXPECT_EQ(Fresh(), fresh) << "every block of the read was kept from the reads before";
    EXPECT_GT(Reused(), reused);
    EXPECT_EQ(Kept(), kept);
}

} // namespace
