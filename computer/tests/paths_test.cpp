#include <gtest/gtest.h>

#include "computer/paths.h"

// Paths between the companion's "~" and this computer's home folder.
namespace computer {
namespace {

TEST(ComputerPaths, AreShownUnderTheHomeFolderAndResolvedBack)
{
    std::filesystem::path const home = "/home/ada";
    EXPECT_EQ(shown("/home/ada/Documents/a.md", home), "~/Documents/a.md");
    EXPECT_EQ(shown("/home/ada", home), "~");
    EXPECT_EQ(shown("/home/adam/a.md", home), "/home/adam/a.md");
    EXPECT_EQ(shown("/etc/hosts", home), "/etc/hosts");
    EXPECT_EQ(shown("/etc/hosts", ""), "/etc/hosts");
    // A file name that is not UTF-8 still makes text the companion's JSON can carry.
    EXPECT_EQ(shown("/home/ada/caf\xE9.txt", home), "~/caf\uFFFD.txt");
    EXPECT_EQ(shown("/srv/\xFF\xFE", home), "/srv/\uFFFD\uFFFD");
    EXPECT_EQ(resolve("~", home), home);
    EXPECT_EQ(resolve("~//Documents/a.md", home), "/home/ada/Documents/a.md");
    EXPECT_EQ(resolve("~user/a", home), "~user/a");
    EXPECT_EQ(resolve("/tmp/a", home), "/tmp/a");
}

}  // namespace
}  // namespace computer
