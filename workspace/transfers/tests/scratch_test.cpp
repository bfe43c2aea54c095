#include <fstream>

#include <gtest/gtest.h>

#include "api/uuid.h"
#include "workspace/transfers/import/scratch.h"

// The companion's paths: only a regular file inside the import's own scratch folder passes, with
// every way out of the folder (dots, links, a look-alike folder) turned away.
namespace workspace::transfers::import_ {
namespace {

namespace fs = std::filesystem;

class ScratchFolder : public ::testing::Test {
protected:
    ScratchFolder()
    {
        fs::create_directories(folder / "inner");
        fs::create_directories(outside);
        write(folder / "draft.docx");
        write(folder / "inner" / "notes.md");
        write(outside / "secret.txt");
    }
    ~ScratchFolder() override
    {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        fs::remove_all(outside, ignored);
    }
    static void write(fs::path const& path) { std::ofstream(path) << "words"; }

    fs::path const folder = scratch_root() / api::new_uuid();
    fs::path const outside = scratch_root() / (api::new_uuid() + "-outside");
};

TEST_F(ScratchFolder, OnlyRegularFilesInsideTheFolderPass)
{
    fs::create_symlink(outside / "secret.txt", folder / "out.txt");
    fs::create_directory_symlink(outside, folder / "out-dir");
    fs::create_symlink(folder / "draft.docx", folder / "again.docx");
    fs::create_directory(folder.string() + "-twin");
    write(folder.string() + "-twin/look.md");

    struct Case {
        std::string name;
        fs::path path;
        bool passes;
    };
    Case const cases[] = {
        {"a file of the folder", folder / "draft.docx", true},
        {"a file in a folder of the folder", folder / "inner" / "notes.md", true},
        {"a link that stays inside", folder / "again.docx", true},
        {"dots that come back in", folder / "inner" / ".." / "draft.docx", true},
        {"dots that leave", folder / ".." / (outside.filename().string()) / "secret.txt", false},
        {"a link to a file outside", folder / "out.txt", false},
        {"a folder link out", folder / "out-dir" / "secret.txt", false},
        {"a folder whose name starts the same", fs::path(folder.string() + "-twin/look.md"), false},
        {"the folder itself", folder, false},
        {"a folder inside", folder / "inner", false},
        {"missing", folder / "gone.md", false},
        {"relative", fs::path("draft.docx"), false},
        {"elsewhere", fs::path("/etc/passwd"), false},
        {"empty", fs::path(), false},
    };
    for (auto const& c : cases) {
        auto checked = inside_scratch(folder, c.path);
        EXPECT_EQ(checked.has_value(), c.passes) << c.name;
        if (checked) {
            EXPECT_EQ(checked->parent_path().filename() == "inner" ? checked->parent_path().parent_path() : checked->parent_path(),
                      fs::canonical(folder))
                << c.name << ": the resolved path goes on";
        }
    }
}

TEST_F(ScratchFolder, OnlyAnImportsScratchFolderIsOne)
{
    auto const file = folder / "draft.docx";
    EXPECT_TRUE(inside_scratch(folder / "inner" / "..", file)) << "the same folder, spelled with dots";
    std::string upper = folder.filename().string();
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    fs::path const others[] = {outside, scratch_root(), scratch_root() / upper, fs::temp_directory_path(), fs::path("/"), fs::path()};
    for (auto const& other : others) {
        EXPECT_FALSE(inside_scratch(other, file)) << other;
    }
}

}  // namespace
}  // namespace workspace::transfers::import_
