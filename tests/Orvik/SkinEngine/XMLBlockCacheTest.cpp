// The XML library's kept blocks: which blocks are kept and handed out again, the bounds on what a
// thread keeps, frees on other threads, and reads of skin files that reuse their readers' blocks.
#include "Orvik/SkinEngine/XMLBlockCache.h"
#include "Orvik/SkinEngine/SkinParserTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Orvik::SkinEngine;

// Every test runs on a thread of its own, so that it starts with no kept block and counts from 0
// whatever ran before it on the test program's thread.
template <typename TBody> void OnFreshThread(TBody body) {
    std::thread thread(body);
    thread.join();
}

TEST(XMLBlockCache, ALargeBlockFreedIsHandedOutAgainForTheSameRoundedSize) {
    OnFreshThread([] {
        void* block = AllocateXMLBlock(160000);
        ASSERT_NE(block, nullptr);
        std::memset(block, 0x5a, 160000);
        FreeXMLBlock(block);
        EXPECT_EQ(GetXMLBlockCounts().kept, 1u);
        // Sizes within one page share a block; the whole requested size is usable.
        void* again = AllocateXMLBlock(163000);
        EXPECT_EQ(again, block);
        std::memset(again, 0, 163000);
        const SXMLBlockCounts counts = GetXMLBlockCounts();
        EXPECT_EQ(counts.fresh, 1u);
        EXPECT_EQ(counts.reused, 1u);
        EXPECT_EQ(counts.kept, 0u);
        FreeXMLBlock(again);
    });
}

TEST(XMLBlockCache, EveryBlockUpToTheLargestKeptSizeIsKept) {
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
        OnFreshThread([&sample] {
            void* block = AllocateXMLBlock(sample.size);
            ASSERT_NE(block, nullptr);
            std::memset(block, 1, sample.size);
            FreeXMLBlock(block);
            EXPECT_EQ(GetXMLBlockCounts().kept, sample.kept ? 1u : 0u);
            void* again = AllocateXMLBlock(sample.size);
            EXPECT_EQ(GetXMLBlockCounts().reused, sample.kept ? 1u : 0u);
            EXPECT_EQ(again == block, sample.kept);
            FreeXMLBlock(again);
        });
    }
}

// Requests of nearly the same size share kept blocks; the whole request is usable either way.
TEST(XMLBlockCache, RequestsOfOneRoundedSizeShareBlocks) {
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
        OnFreshThread([&sample] {
            void* first = AllocateXMLBlock(sample.first);
            FreeXMLBlock(first);
            void* second = AllocateXMLBlock(sample.second);
            std::memset(second, 1, sample.second);
            EXPECT_EQ(second == first, sample.shared);
            EXPECT_EQ(GetXMLBlockCounts().reused, sample.shared ? 1u : 0u);
            FreeXMLBlock(second);
        });
    }
}

TEST(XMLBlockCache, AThreadKeepsABoundedAmountOfSmallBlocks) {
    OnFreshThread([] {
        constexpr std::size_t kSize = 4096;
        std::vector<void*> blocks;
        for (std::size_t i = 0; i < kXMLKeptSmallBytes / kSize + 8; ++i)
            blocks.push_back(AllocateXMLBlock(kSize));
        for (void* block : blocks)
            FreeXMLBlock(block);
        EXPECT_EQ(GetXMLBlockCounts().kept, kXMLKeptSmallBytes / kSize);
        EXPECT_EQ(GetXMLBlockCounts().keptLarge, 0u);
    });
}

TEST(XMLBlockCache, AThreadKeepsABoundedNumberOfBlocksTheNewestFirst) {
    OnFreshThread([] {
        std::vector<void*> blocks;
        for (std::size_t i = 0; i < kXMLKeptBlocks + 4; ++i)
            blocks.push_back(AllocateXMLBlock(kXMLLargeBlockBytes * (1 + i % 2)));
        for (void* block : blocks)
            FreeXMLBlock(block);
        EXPECT_EQ(GetXMLBlockCounts().keptLarge, kXMLKeptBlocks);
        // The oldest went back to the system; the newest of a size comes out first.
        EXPECT_EQ(AllocateXMLBlock(kXMLLargeBlockBytes * 2), blocks[blocks.size() - 1]);
        EXPECT_EQ(AllocateXMLBlock(kXMLLargeBlockBytes), blocks[blocks.size() - 2]);
        FreeXMLBlock(blocks[blocks.size() - 1]);
        FreeXMLBlock(blocks[blocks.size() - 2]);
    });
}

TEST(XMLBlockCache, ABlockFreedOnAnotherThreadIsKeptThere) {
    OnFreshThread([] {
        void* block = AllocateXMLBlock(kXMLLargeBlockBytes);
        SXMLBlockCounts other;
        std::thread([block, &other] {
            FreeXMLBlock(block);
            other = GetXMLBlockCounts();
            // The thread's end gives its kept block back to the system: the leak checker of the
            // sanitizer build sees it freed.
        }).join();
        EXPECT_EQ(other.kept, 1u);
        EXPECT_EQ(other.fresh, 0u);
        EXPECT_EQ(GetXMLBlockCounts().kept, 0u);
    });
}

// Reads of skin files: a second read takes the blocks of the first, and a read after a malformed
// document, which the library gave up half way, still reads whole from blocks that document used.
TEST(XMLBlockCache, ReadsReuseTheBlocksOfTheReadsBefore) {
    OnFreshThread([] {
        OrvikTest::CParserFixture fixture;
        fixture.Trace({"SKIN", "A"});
        fixture.parser.SetRootElementName("SKIN");
        fixture.Write("part.xml", "<LIB><A n=\"2\"/></LIB>");
        fixture.Write("skin.xml", "<SKIN><A n=\"1\"/><INCLUDE file=\"part.xml\"/></SKIN>");
        fixture.Write("bad.xml", "<SKIN><A n=\"1\"><INCLUDE file=\"part.xml\"/></SKIN>");
        const std::vector<std::string> whole = {"begin SKIN",  "begin A n=1", "end A",
                                                "begin A n=2", "end A",       "end SKIN"};

        ASSERT_TRUE(fixture.Parse("skin.xml"));
        EXPECT_EQ(fixture.trace, whole);
        EXPECT_GE(GetXMLBlockCounts().keptLarge, 2u) << "a reader for each of the two files open at once";

        fixture.trace.clear();
        EXPECT_FALSE(fixture.Parse("bad.xml"));
        const SXMLBlockCounts before = GetXMLBlockCounts();
        fixture.trace.clear();
        ASSERT_TRUE(fixture.Parse("skin.xml"));
        EXPECT_EQ(fixture.trace, whole);
        const SXMLBlockCounts after = GetXMLBlockCounts();
        EXPECT_EQ(after.fresh, before.fresh) << "every block of the read was kept from the reads before";
        EXPECT_GT(after.reused, before.reused);
        EXPECT_EQ(after.kept, before.kept);
    });
}

} // namespace
