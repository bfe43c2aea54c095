// The Caret recipe played in the workspace window over the stand-in: where the caret goes, the one
// preview asked for, and the sentences it stops on.

#include <gtest/gtest.h>

#include "testing/service/realtime_features.h"
#include "api/vael/page_blocks.h"
#include "workspace/vael/tests/guidance/recipe_play_fixture.h"

namespace workspace::vael::guidance::demonstration {
namespace {

using api::vael::command::Teaching;
using api::vael::context::Capability;
using api::vael::context::Guidance;
using fixture::RecipePlayTest;
using fixture::Targets;

// Plays the Caret recipe, and Rewrite once, through the fixture's play and resume, and checks what
// comes back: a status, a closing sentence, and the targets and captions in the order they were
// shown. A full play shows the page, the Caret menu, an option and the accept control, so a
// shorter target list tells how far a stopped play got. Tests that need a failing service or an
// empty page arrange that before playing. Beside the play's own account they look at the page, the
// screen and requested(), which shows whether a preview was asked for.
constexpr std::string_view caret_request = "caret_assist_request";

class CaretRecipeTest : public RecipePlayTest {
protected:
    // Without a variant the choice of continuation is left to the recipe, so tests that pass none
    // can't expect a particular option.
    Guidance caret(std::optional<std::string> variant = std::nullopt)
    {
        return {.capability = Capability::caret, .mode = Teaching::demonstrate, .variant = std::move(variant)};
    }
};

TEST_F(CaretRecipeTest, TheCaretGoesToAParagraphsEndOnePreviewIsAskedForAndAcceptIsLeftToTheWriter)
{
    auto const before = page_document();
    std::optional const page = before;
    auto const* paragraph = api::vael::context::caret_block(page);
    ASSERT_TRUE(paragraph);
    // The end is taken before the play, because the expected caret position comes from the page as
    // it stood then.
    auto const end = paragraph->to;
    auto const played = play(caret());
    EXPECT_EQ(played.status, Status::complete) << played.text;
    // An assert, since the indexing below needs four entries and a play that stops early returns
    // fewer.
    ASSERT_EQ(played.targets.size(), 4u) << played.text;
    EXPECT_EQ(played.targets[0], "editor.document");
    EXPECT_EQ(played.targets[1], "editor.caret");
    // Any option will do here, as no variant was asked for; the next test pins one down.
    EXPECT_TRUE(played.targets[2].starts_with("editor.caret.option.")) << played.targets[2];
    EXPECT_EQ(played.targets[3], "editor.preview.accept");
    EXPECT_TRUE(played.captions[2].starts_with("\u201c")) << "the continuation is named by its label: " << played.captions[2];
    EXPECT_TRUE(requested());
    auto const after = page_document();
    EXPECT_EQ(after.text, before.text) << "the preview was not accepted";
    // Both ends of the selection are compared: equal to the paragraph's end and so to each other,
    // which makes it a caret.
    EXPECT_EQ(std::pair(after.selection_from, after.selection_to), std::pair(end, end)) << "a caret, nothing selected";
    EXPECT_TRUE(on_screen("editor.preview.accept"));

    // Asked again while that preview is shown: nothing is placed, opened or requested.
    auto const again = play(caret());
    EXPECT_EQ(again.status, Status::paused);
    EXPECT_EQ(again.text, "Finish or dismiss the current writing preview, then ask me to show Caret.");
    EXPECT_TRUE(again.targets.empty());
    // False although the first play did request, so requested() does not add up over the whole
    // test.
    EXPECT_FALSE(requested());
}

TEST_F(CaretRecipeTest, AVariantAsksForItsOwnContinuationOrStopsWithoutAsking)
{
    auto const offered = play(caret("start_dialogue"));
    EXPECT_EQ(offered.status, Status::complete) << offered.text;
    ASSERT_EQ(offered.targets.size(), 4u) << offered.text;
    // The variant's name becomes the last part of the target: start_dialogue gives
    // editor.caret.option.start_dialogue.
    EXPECT_EQ(offered.targets[2], "editor.caret.option.start_dialogue");
    EXPECT_EQ(offered.captions[2], "\u201cStart dialogue\u201d continues from this position. I\u2019ll request one preview so you can "
                                   "see the result before deciding whether to keep it.");
}

TEST_F(CaretRecipeTest, AContinuationTheMenuDoesNotOfferStopsWithNothingRequested)
{
    // Continue scene is offered beside dialogue only, never at a paragraph's end.
    auto const played = play(caret("continue_scene"));
    EXPECT_EQ(played.status, Status::paused);
    EXPECT_EQ(played.text, "Caret doesn\u2019t offer that suggestion at the end of a paragraph. Its menu changes with the "
                           "cursor\u2019s position; I haven\u2019t requested anything.");
    // The page and the menu were already shown when the option turned out to be missing, so the
    // list ends after two of the usual four targets.
    EXPECT_EQ(played.targets, (Targets{"editor.document", "editor.caret"}));
    EXPECT_FALSE(requested());
    EXPECT_FALSE(on_screen("editor.preview"));

    // Resumed with the menu still open: the menu is not pressed again.
    auto const resumed = resume(caret("continue_scene"));
    EXPECT_EQ(resumed.status, Status::paused);
    // The streamed front() is evaluated only when the expectation fails, which is when the list
    // has an entry to show.
    EXPECT_TRUE(resumed.targets.empty()) << resumed.targets.front();
    EXPECT_FALSE(requested());
}

TEST_F(CaretRecipeTest, APreviewThatNeverComesStopsAfterFortyFiveSecondsAndIsNotAskedForAgain)
{
    // Scripted before the play, since the request is made in the middle of it.
    features->script(std::string(caret_request), standin::RealtimeFeatures::Failure::NoAnswer);
    auto const played = play(caret(), std::chrono::seconds(45));
    EXPECT_EQ(played.status, Status::paused);
    EXPECT_EQ(played.text, "The Caret preview isn\u2019t ready yet. Wait for its result, then resume. I won\u2019t request another "
                           "version automatically.");
    // The page, the menu and the option were shown; the fourth target, accept, needs a preview to
    // exist.
    EXPECT_EQ(played.targets.size(), 3u);
    EXPECT_TRUE(requested());

    // Resumed, it goes straight back to waiting: no option is shown or pressed again.
    auto const resumed = resume(caret(), std::chrono::seconds(45));
    EXPECT_EQ(resumed.status, Status::paused);
    EXPECT_EQ(resumed.text, played.text);
    EXPECT_TRUE(resumed.targets.empty()) << resumed.targets.front();
}

TEST_F(CaretRecipeTest, AFailedPreviewStopsWithTheEditorsMessageInsteadOfAccept)
{
    // Here the request is answered with an error instead of silence, so no long wait is given and
    // another sentence is expected.
    features->script_error(std::string(caret_request));
    auto const played = play(caret());
    EXPECT_EQ(played.status, Status::paused);
    EXPECT_EQ(played.text, "Caret couldn\u2019t prepare this suggestion. Check its message in the editor; I won\u2019t request a "
                           "second version automatically.");
    EXPECT_TRUE(on_screen("editor.caret.error"));
}

TEST_F(CaretRecipeTest, AnEmptyPageAsksForASentenceFirst)
{
    clear_page();
    auto const played = play(caret());
    EXPECT_EQ(played.status, Status::paused);
    EXPECT_EQ(played.text, "Write a sentence on this page, then ask me to show Caret. It uses the text around your cursor.");
    // No target at all: the recipe finds the page empty before it shows its first control.
    EXPECT_TRUE(played.targets.empty());
    EXPECT_FALSE(requested());

    // Rewrite says the same in its own words.
    auto const rewrite = play({.capability = Capability::rewrite, .mode = Teaching::demonstrate});
    EXPECT_EQ(rewrite.status, Status::paused);
    EXPECT_EQ(rewrite.text, "Write a sentence on this page, then resume to see Rewrite.");
}

}  // namespace
}  // namespace workspace::vael::guidance::demonstration
