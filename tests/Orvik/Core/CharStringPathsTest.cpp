// Tests of the path operations of the framework string under the Linux rule: '/' is the separator
// and what they write, '\' is read as one, a path starting with one separator is absolute, drive
// letters and the '\\server\share' form are not, and folders compare case-sensitively.
#include "Orvik/Core/CharString.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Orvik::Core;

namespace {

enum class EOperation {
    kIsAbsolute,
    kAppendElement,
    kFolder,
    kFileName,
    kExtension,
    kFileTitle,
    kInsertBeforeExtension,
    kNormalize,
    kMakeRelative,
    kMakeAbsolute,
};

struct CPathCase {
    EOperation operation;
    const char* path;
    const char* argument; // element, inserted text or base folder; may be null
    const char* expected; // the resulting text (of the string, or of the returned buffer)
    bool result;          // what boolean operations return; unused otherwise
};

std::string Take(char* buffer) { return std::unique_ptr<char[]>(buffer).get(); }

const char* NameOf(EOperation operation) {
    switch (operation) {
    case EOperation::kIsAbsolute:
        return "IsAbsolutePath";
    case EOperation::kAppendElement:
        return "AppendPathElement";
    case EOperation::kFolder:
        return "GetFolder";
    case EOperation::kFileName:
        return "GetFileName";
    case EOperation::kExtension:
        return "GetExtension";
    case EOperation::kFileTitle:
        return "GetFileTitle";
    case EOperation::kInsertBeforeExtension:
        return "InsertBeforeExtension";
    case EOperation::kNormalize:
        return "NormalizePath";
    case EOperation::kMakeRelative:
        return "MakeRelativePath";
    case EOperation::kMakeAbsolute:
        return "MakeAbsolutePath";
    }
    return "?";
}

using E = EOperation;

const CPathCase kPathCases[] = {
    // Absolute paths start with one separator, either kind. Windows forms are relative here.
    {E::kIsAbsolute, "/a", nullptr, "/a", true},
    {E::kIsAbsolute, "\\a", nullptr, "\\a", true},
    {E::kIsAbsolute, "/", nullptr, "/", true},
    {E::kIsAbsolute, "C:\\a", nullptr, "C:\\a", false},
    {E::kIsAbsolute, "C:/a", nullptr, "C:/a", false},
    {E::kIsAbsolute, "\\\\srv\\x", nullptr, "\\\\srv\\x", false},
    {E::kIsAbsolute, "//srv/x", nullptr, "//srv/x", false},
    {E::kIsAbsolute, "a/b", nullptr, "a/b", false},
    {E::kIsAbsolute, "", nullptr, "", false},
    // Joining adds '/' unless the text is empty or already ends with a separator.
    {E::kAppendElement, "/dir", "x", "/dir/x", false},
    {E::kAppendElement, "/dir/", "x", "/dir/x", false},
    {E::kAppendElement, "dir\\", "x", "dir\\x", false},
    {E::kAppendElement, "", "x", "x", false},
    {E::kAppendElement, "/dir", nullptr, "/dir/", false},
    // Splitting reads both separators.
    {E::kFolder, "/dir.old/file.tar.gz", nullptr, "/dir.old/", false},
    {E::kFolder, "C:\\dir.old\\file.tar.gz", nullptr, "C:\\dir.old\\", false},
    {E::kFolder, "file", nullptr, "", false},
    {E::kFileName, "/dir.old/file.tar.gz", nullptr, "file.tar.gz", false},
    {E::kFileName, "dir\\sub/file", nullptr, "file", false},
    {E::kFileName, "file", nullptr, "file", false},
    {E::kExtension, "/dir.old/file.tar.gz", nullptr, ".gz", false},
    {E::kExtension, "/dir.old/file", nullptr, ".old/file", false}, // the whole text is searched
    {E::kExtension, "file", nullptr, "", false},
    {E::kFileTitle, "/dir.old/file.tar.gz", nullptr, "file.tar", false},
    {E::kFileTitle, "\\dir.old\\file", nullptr, "file", false},
    {E::kInsertBeforeExtension, "a.txt", "_2", "a_2.txt", false},
    {E::kInsertBeforeExtension, "a", "_2", "a", false},
    // Normalising writes '/' only and drops repeated separators, but a leading pair stays.
    {E::kNormalize, "C:/a//b/", nullptr, "C:/a/b/", false},
    {E::kNormalize, "C:\\a\\\\b\\", nullptr, "C:/a/b/", false},
    {E::kNormalize, "//srv/x", nullptr, "//srv/x", false},
    {E::kNormalize, "\\\\srv\\x", nullptr, "//srv/x", false},
    {E::kNormalize, "\\dir\\file", nullptr, "/dir/file", false},
    {E::kNormalize, "///x", nullptr, "//x", false},
    {E::kNormalize, "file.txt", nullptr, "file.txt", false},
    {E::kNormalize, "a\\\\\\b", nullptr, "a/b", false},
    {E::kNormalize, "/a/./b/../c", nullptr, "/a/./b/../c", false}, // no '.' or '..' resolution
    {E::kNormalize, "", nullptr, "", false},
    // Relative paths: the folder and a separator are cut, compared case-sensitively.
    {E::kMakeRelative, "/Skins/Dark/main.xml", "/Skins", "Dark/main.xml", true},
    {E::kMakeRelative, "\\Skins\\Dark\\main.xml", "/Skins/", "Dark/main.xml", true},
    {E::kMakeRelative, "/Skins/", "/Skins", "", true},
    {E::kMakeRelative, "/Data/x.xml", "/data", "/Data/x.xml", false}, // a different folder on Linux
    {E::kMakeRelative, "/SkinsX/a", "/Skins", "/SkinsX/a", false},
    {E::kMakeRelative, "//other//x.xml", "/Skins", "//other/x.xml", false}, // normalised all the same
    {E::kMakeRelative, "", "/Skins", "", false},
    {E::kMakeRelative, "/a/b", nullptr, "a/b", true},
    // Absolute paths: a relative path goes under the normalised folder, with '/' separators.
    {E::kMakeAbsolute, "skins\\a.xml", "/data", "/data/skins/a.xml", true},
    {E::kMakeAbsolute, "a.xml", "\\data\\\\", "/data/a.xml", true},
    {E::kMakeAbsolute, "C:\\x.xml", "/data", "/data/C:/x.xml", true},
    {E::kMakeAbsolute, "\\\\srv\\x", "/data", "/data///srv/x", true},
    {E::kMakeAbsolute, "/x.xml", "/data", "/x.xml", false},
    {E::kMakeAbsolute, "\\x.xml", "/data", "\\x.xml", false},
    {E::kMakeAbsolute, "a\\b", nullptr, "a/b", true},
};

} // namespace

TEST(CharStringPaths, FollowTheLinuxPathRule) {
    for (const CPathCase& c : kPathCases) {
        SCOPED_TRACE(std::string(NameOf(c.operation)) + " of '" + c.path + "' with '" +
                     (c.argument != nullptr ? c.argument : "(null)") + "'");
        CCharString path(c.path);
        std::string text;
        switch (c.operation) {
        case E::kIsAbsolute:
            EXPECT_EQ(path.IsAbsolutePath(), c.result);
            text = path.GetText();
            break;
        case E::kAppendElement:
            path.AppendPathElement(c.argument);
            text = path.GetText();
            break;
        case E::kFolder:
            text = Take(path.GetFolder());
            break;
        case E::kFileName:
            text = Take(path.GetFileName());
            break;
        case E::kExtension:
            text = Take(path.GetExtension());
            break;
        case E::kFileTitle:
            text = Take(path.GetFileTitle());
            break;
        case E::kInsertBeforeExtension:
            path.InsertBeforeExtension(c.argument);
            text = path.GetText();
            break;
        case E::kNormalize:
            path.NormalizePath();
            text = path.GetText();
            break;
        case E::kMakeRelative:
            EXPECT_EQ(path.MakeRelativePath(c.argument), c.result);
            text = path.GetText();
            break;
        case E::kMakeAbsolute:
            EXPECT_EQ(path.MakeAbsolutePath(c.argument), c.result);
            text = path.GetText();
            break;
        }
        EXPECT_EQ(text, c.expected);
    }
}

TEST(CharStringPaths, AppendingTheStringsOwnTextIsSafe) {
    CCharString path("ab");
    path.AppendPathElement(path.GetText());
    EXPECT_STREQ(path.GetText(), "ab/ab");
}

TEST(CharStringPaths, RelativeThenAbsoluteGivesTheNormalisedPathBack) {
    const char* base = "/home/user/.config/Quendra/data";
    CCharString path("\\home\\user\\.config\\Quendra\\data\\Skins\\dark.xml");
    ASSERT_TRUE(path.MakeRelativePath(base));
    EXPECT_STREQ(path.GetText(), "Skins/dark.xml");
    ASSERT_TRUE(path.MakeAbsolutePath(base));
    EXPECT_STREQ(path.GetText(), "/home/user/.config/Quendra/data/Skins/dark.xml");
}
