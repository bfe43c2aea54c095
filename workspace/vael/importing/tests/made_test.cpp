// What the companion's import hands the import dialog: a file in the import's own scratch folder,
// named for the writer's file, or the refusal of the path or the consent.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "storage/tests/store_fixture.h"
#include "workspace/vael/importing/made.h"

namespace workspace::vael::importing {
namespace {

namespace fs = std::filesystem;
using api::vael::command::ImportFile;

// Checks the preparation step alone, with a real store and real files but no dialog or service.
// The fixture points HOME at a folder of its own and turns on the consent to read files, so a
// refusal in a test comes from the path it gives or from the consent it switches off. Each test
// names a scratch folder, passes it to `prepare_file` and removes it at the end.
class ImportMade : public storage::testing::StoreTest {
protected:
    ImportMade() : home_(fs::temp_directory_path() / ("vael-import-" + std::to_string(::getpid())))
    {
        fs::create_directories(home_ / "Documents");
        std::ofstream(home_ / "Documents/Letters.rtf") << "{\\rtf1 Dear A,\\par yours.}";
        std::ofstream(home_ / "Documents/Chapter one.docx") << "not really a docx";
        saved_home_ = std::getenv("HOME") ? std::getenv("HOME") : "";
        ::setenv("HOME", home_.c_str(), 1);
        // An EXPECT, because the ASSERT macros return from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(local().keep_setting("desktop:vael-reads-files", "on"));
    }
    ~ImportMade() override
    {
        ::setenv("HOME", saved_home_.c_str(), 1);
        fs::remove_all(home_);
    }
    local::LocalStore local() const { return local::LocalStore::open(store()); }
    // Gives "" for success and also for a refusal without a code, so a match with a named code
    // proves that the preparation was refused.
    static std::string code(std::expected<Made, std::unique_ptr<actions::Refused>> const& made)
    {
        return made ? "" : made.error()->result.error_code.value_or("");
    }

    fs::path home_;
    std::string saved_home_;
};

TEST_F(ImportMade, TheDialogGetsAFileInTheScratchFolderOnly)
{
    auto const folder = scratch();
    EXPECT_EQ(folder.parent_path(), fs::temp_directory_path() / "orlith-imports");
    EXPECT_EQ(folder.filename().native().size(), 36u);
    // Each call names a new folder, so two imports never share one.
    EXPECT_NE(scratch(), folder);

    auto const letters = prepare_file(local(), ImportFile{"~/Documents/Letters.rtf", std::nullopt}, folder);
    ASSERT_TRUE(letters) << letters.error()->result.summary;
    // The RTF file is converted, so the extension changes to .docx, while the label below keeps
    // the name the writer knows.
    EXPECT_EQ(letters->path, folder / "Letters.docx");
    EXPECT_EQ(letters->label, "\u201CLetters.rtf\u201D");

    // Taken as it is by the dialog, and still handed over from the scratch folder.
    auto const chapter = prepare_file(local(), ImportFile{(home_ / "Documents/Chapter one.docx").native(), std::nullopt}, folder);
    // The content is not a real Word document and is still accepted: preparation does not look
    // inside a .docx, and it is the service that turns such a file away.
    ASSERT_TRUE(chapter);
    EXPECT_EQ(chapter->path, folder / "Chapter one.docx");
    EXPECT_TRUE(fs::exists(chapter->path));
    EXPECT_EQ(chapter->label, "\u201CChapter one.docx\u201D");
    fs::remove_all(folder);
}

// A relative path and a folder both count as unreadable, while a well-formed path to a missing
// file has its own code.
TEST_F(ImportMade, RefusesBeforeAnythingIsMade)
{
    auto const folder = scratch();
    EXPECT_EQ(code(prepare_file(local(), ImportFile{"Documents/Letters.rtf", std::nullopt}, folder)), "unreadable_file");
    EXPECT_EQ(code(prepare_file(local(), ImportFile{"~/Documents/gone.rtf", std::nullopt}, folder)), "file_not_found");
    EXPECT_EQ(code(prepare_file(local(), ImportFile{"~/Documents", std::nullopt}, folder)), "unreadable_file");
    // Switched off last, with a path that would otherwise succeed, so the refusal can only come
    // from the consent.
    ASSERT_TRUE(local().keep_setting("desktop:vael-reads-files", "off"));
    EXPECT_EQ(code(prepare_file(local(), ImportFile{"~/Documents/Letters.rtf", std::nullopt}, folder)), "reading_off");
    EXPECT_FALSE(fs::exists(folder / "Letters.docx"));
    fs::remove_all(folder);
}

}  // namespace
}  // namespace workspace::vael::importing
