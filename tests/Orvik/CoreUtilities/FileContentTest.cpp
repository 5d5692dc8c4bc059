// Tests of reading whole files into memory.
#include "Orvik/CoreUtilities/FileContent.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using namespace Orvik::CoreUtilities;

// Checks that ReadWholeFile takes in 100005 bytes unchanged, past an embedded NUL and a CR LF, and
// fails for a missing file, a folder and a null path.
TEST(FileContent, ReadsEveryByteAndRefusesWhatIsNoReadableFile) {
    OrvikTest::CTemporaryFolder folder;
    const std::string path = folder.File("f.bin");
    const std::string bytes = std::string("a\0b\r\n", 5) + std::string(100000, 'z');
    std::ofstream(path, std::ios::binary) << bytes;
    // The reader appends: what the text already holds must stay in front.
    std::string content = "kept:";
    ASSERT_TRUE(ReadWholeFile(path.c_str(), content));
    EXPECT_EQ(content, "kept:" + bytes);
    std::string other;
    EXPECT_FALSE(ReadWholeFile(folder.File("missing").c_str(), other));
    EXPECT_FALSE(ReadWholeFile(folder.Path().c_str(), other));
    EXPECT_FALSE(ReadWholeFile(nullptr, other));
}
