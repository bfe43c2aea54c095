// The import and export recipes played in the workspace window over the stand-in: the window is
// opened from the page's Options, the export's choices are made as the writer asked, and no
// import or export reaches the service.

#include <gtest/gtest.h>

#include "workspace/vael/tests/guidance/recipe_play_fixture.h"

namespace workspace::vael::guidance::demonstration {
namespace {

using api::vael::command::ExportFormat;
using api::vael::command::ExportScope;
using api::vael::command::Teaching;
using api::vael::context::Capability;
using api::vael::context::Guidance;
using fixture::RecipePlayTest;
using fixture::Targets;

// The count runs over the requests the service has recorded so far, so a test with two plays
// counts both. Tests expect zero from it: opening a window and making choices in it must not start
// a transfer.
class TransferRecipeTest : public RecipePlayTest {
protected:
    // Uploads, imports and exports started or put away: anything but a read of them.
    std::size_t transfers_started()
    {
        std::size_t started = 0;
        for (auto const& request : service->requests()) {
            // The path is searched for the name anywhere in it, so requests for a single import or
            // export below the collection count too.
            bool const transfer = request.path.find("/document-imports") != std::string::npos ||
                                  request.path.find("/document-exports") != std::string::npos;
            // Adds one for true and nothing for false. A POST to a path with /document-exports
            // counts 1, a GET of the same path 0, and a POST to another path 0.
            started += request.method != "GET" && transfer;
        }
        return started;
    }
};

// The guidance's format and scope decide which entries are pressed: md leads to
// export.format.option.md and current_page to export.pages.option.current_page. Both lists give
// two targets, the control and the chosen entry, which with Options, Export and the final button
// makes seven.
TEST_F(TransferRecipeTest, ExportOpensItsWindowFromOptionsMakesTheChoicesAskedForAndLeavesExportUnpressed)
{
    auto const before = page_text();
    auto const asked = play({.capability = Capability::export_, .mode = Teaching::demonstrate, .format = ExportFormat::md,
                             .scope = ExportScope::current_page});
    EXPECT_EQ(asked.status, Status::complete) << asked.text;
    EXPECT_EQ(asked.targets, (Targets{"editor.options", "editor.export", "export.format", "export.format.option.md", "export.pages",
                                      "export.pages.option.current_page", "export.create"}));
    // Must be an ASSERT, as the captions are indexed next. Index 4 belongs to export.pages and
    // index 6 to export.create, in step with the targets above.
    ASSERT_EQ(asked.captions.size(), 7u);
    EXPECT_EQ(asked.captions[4], "Next choose how much to export. You asked for the current page, so I\u2019ll choose Current page.");
    EXPECT_EQ(asked.captions[6], "Your choices are set to Markdown (.md). Press Export when you want the file; the app prepares it "
                                 "and gives you a download. I haven\u2019t created it.");
    EXPECT_TRUE(on_screen("export.create")) << "the window is left open for the writer";

    EXPECT_EQ(transfers_started(), 0u);
    EXPECT_EQ(page_text(), before);
}

// Without a format or scope the play points at the open list as a whole, export.format.options,
// and not at an entry such as export.format.option.md. The two names differ by little, so take
// care when editing them. The closing caption then speaks in general terms and does not claim that
// choices were made.
TEST_F(TransferRecipeTest, ExportAskedForNothingInParticularShowsBothListsAndClosesThemChoosingNothing)
{
    auto const played = play({.capability = Capability::export_, .mode = Teaching::demonstrate});
    EXPECT_EQ(played.status, Status::complete) << played.text;
    EXPECT_EQ(played.targets, (Targets{"editor.options", "editor.export", "export.format", "export.format.options", "export.pages",
                                       "export.pages.options", "export.create"}));
    ASSERT_EQ(played.captions.size(), 7u);
    EXPECT_EQ(played.captions[6], "When the format and page selection are right, press Export. The app prepares your file and gives "
                                  "you a download when it\u2019s ready.");
    EXPECT_FALSE(on_screen("export.format.options")) << "the format list is closed again";
    EXPECT_FALSE(on_screen("export.pages.options")) << "the page list is closed again";
    EXPECT_TRUE(on_screen("export.create"));
    EXPECT_EQ(transfers_started(), 0u);
}

// The file area is listed twice because two captions are shown at the same control. The play ends
// there with the window open and no upload begun.
TEST_F(TransferRecipeTest, ImportOpensItsWindowFromOptionsAndPointsAtTheFileAreaChoosingNoFile)
{
    auto const played = play({.capability = Capability::import, .mode = Teaching::demonstrate});
    EXPECT_EQ(played.status, Status::complete) << played.text;
    EXPECT_EQ(played.targets, (Targets{"editor.options", "editor.import", "import.file", "import.file"}));
    EXPECT_TRUE(on_screen("import.file"));
    EXPECT_EQ(transfers_started(), 0u);
}

// A walkthrough begins in a window of its own: the export window the last one left open is closed
// first, and the import window opens in its place.
TEST_F(TransferRecipeTest, ThePreviousTransferWindowIsClosedBeforeTheNextOpens)
{
    auto const exported = play({.capability = Capability::export_, .mode = Teaching::demonstrate, .format = ExportFormat::md,
                                .scope = ExportScope::current_page});
    ASSERT_EQ(exported.status, Status::complete) << exported.text;
    // The later check that this button is gone means something only if it was there first, so the
    // test stops here when the export window did not stay open.
    ASSERT_TRUE(on_screen("export.create"));
    auto const imported = play({.capability = Capability::import, .mode = Teaching::demonstrate});
    EXPECT_EQ(imported.status, Status::complete) << imported.text;
    EXPECT_FALSE(on_screen("export.create")) << "the export window was closed";
    EXPECT_TRUE(on_screen("import.file"));
    EXPECT_EQ(transfers_started(), 0u);
}

}  // namespace
}  // namespace workspace::vael::guidance::demonstration
