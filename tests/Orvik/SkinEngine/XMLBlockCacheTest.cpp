// The XML library's kept blocks: which blocks are kept and handed out again, the bound on what a
// thread keeps, frees on other threads, and reads of skin files that reuse their readers' blocks.
#include "Orvik/SkinEngine/SkinParserTestSupport.h"
#include "Orvik/SkinEngine/XMLBlockCache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Orvik::SkinEngine;

// Every test runs on a thread of its own, so that it starts with no kept block and counts from 0
// whatever ran before it on the test program's thread.
template <typename TBody>
void OnFreshThread(TBody body) {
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

TEST(XMLBlockCache, OnlyBlocksOfTheKeptSizesAreKept) {
    struct SCase {
        std::size_t size;
        bool kept;
    };
    const SCase cases[] = {{0, false},
                           {100, false},
                           {kXMLLargeBlockBytes - 1, false},
                           {kXMLLargeBlockBytes, true},
                           {kXMLLargestKeptBlockBytes, true},
                           {kXMLLargestKeptBlockBytes + 1, false}};
    for (const SCase& sample : cases) {
        SCOPED_TRACE(sample.size);
        OnFreshThread([&sample] {
            void* block = AllocateXMLBlock(sample.size);
            ASSERT_NE(block, nullptr);
            FreeXMLBlock(block);
            EXPECT_EQ(GetXMLBlockCounts().kept, sample.kept ? 1u : 0u);
            void* again = AllocateXMLBlock(sample.size);
            EXPECT_EQ(GetXMLBlockCounts().reused, sample.kept ? 1u : 0u);
            FreeXMLBlock(again);
        });
    }
}

TEST(XMLBlockCache, ADifferentSizeGetsAFreshBlock) {
    OnFreshThread([] {
        FreeXMLBlock(AllocateXMLBlock(kXMLLargeBlockBytes));
        void* larger = AllocateXMLBlock(kXMLLargeBlockBytes + 4096);
        const SXMLBlockCounts counts = GetXMLBlockCounts();
        EXPECT_EQ(counts.fresh, 2u);
        EXPECT_EQ(counts.reused, 0u);
        EXPECT_EQ(counts.kept, 1u);
        FreeXMLBlock(larger);
    });
}

TEST(XMLBlockCache, AThreadKeepsABoundedNumberOfBlocksTheNewestFirst) {
    OnFreshThread([] {
        std::vector<void*> blocks;
        for (std::size_t i = 0; i < kXMLKeptBlocks + 4; ++i)
            blocks.push_back(AllocateXMLBlock(kXMLLargeBlockBytes * (1 + i % 2)));
        for (void* block : blocks)
            FreeXMLBlock(block);
        EXPECT_EQ(GetXMLBlockCounts().kept, kXMLKeptBlocks);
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
        const std::vector<std::string> whole = {"begin SKIN", "begin A n=1", "end A", "begin A n=2",
                                                "end A",      "end SKIN"};

        ASSERT_TRUE(fixture.Parse("skin.xml"));
        EXPECT_EQ(fixture.trace, whole);
        const SXMLBlockCounts first = GetXMLBlockCounts();
        EXPECT_GE(first.fresh, 2u) << "a reader for each of the two files open at once";

        fixture.trace.clear();
        EXPECT_FALSE(fixture.Parse("bad.xml"));
        fixture.trace.clear();
        ASSERT_TRUE(fixture.Parse("skin.xml"));
        EXPECT_EQ(fixture.trace, whole);
        const SXMLBlockCounts after = GetXMLBlockCounts();
        EXPECT_EQ(after.fresh, first.fresh);
        EXPECT_GE(after.reused, 2 * first.fresh);
    });
}

} // namespace
