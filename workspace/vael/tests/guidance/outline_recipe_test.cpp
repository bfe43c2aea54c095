// The outline recipes played in the workspace window over the stand-in: on a page with scenes and
// on one with none, what each points at, what it opens, and that nothing in the outline changes.

#include <gtest/gtest.h>

#include "workspace/vael/tests/guidance/recipe_play_fixture.h"

namespace workspace::vael::guidance::demonstration {
namespace {

using api::vael::command::Teaching;
using api::vael::context::Capability;
using api::vael::context::Guidance;
using fixture::RecipePlayTest;
using fixture::Targets;

// Plays the outline demonstrations through the inherited fixture and checks the result: the
// controls pointed at in order, the captions shown there, the final status and what is left on
// screen. Each test builds a request with `of` and hands it to `play`, which ticks the fake clock
// and notes a target and its caption whenever a new caption appears, until the walkthrough stops
// running. The fixture's set-up has already opened a page with scenes; the last test moves to a
// project with none. What one play opens stays open for the next in the same test, so a later play
// skips the steps that are already done and the order of plays matters.
class OutlineRecipeTest : public RecipePlayTest {
protected:
    static Guidance of(Capability capability) { return {.capability = capability, .mode = Teaching::demonstrate}; }


    // Sets `project` first, because `play` passes it on when it begins a walkthrough. Navigation
    // doesn't finish at once, so frames are drawn until the document itself reports the page asked
    // for; a play begun earlier could still see the previous page.
    void open_page(std::string_view in, std::string_view page)
    {
        project = in;
        update([&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
            w.navigate(navigation::Place::Page{project, std::string(page)}, window, c);
        });
        ASSERT_TRUE(run_until([&] {
            frame();
            return page_document().page_id == page;
        }));
    }
};

TEST_F(OutlineRecipeTest, DariVuzarOpensTheOutlineAndItsSettingsAndLeavesDraftPageUnpressed)
{
    // Taken before the play, so that the comparison further down covers everything the
    // demonstration did.
    auto const before = page_text();
    auto const played = play(of(Capability::page_draft));
    EXPECT_EQ(played.status, Status::complete) << played.text;
    EXPECT_EQ(played.targets, (Targets{"editor.outline", "editor.outline.panel", "editor.outline.settings",
                                       "editor.outline.settings.panel", "editor.page_draft"}));
    // Targets and captions are noted in pairs, so index 1 is the sentence shown at
    // editor.outline.panel, the second target above.
    EXPECT_TRUE(played.captions[1].starts_with("These scenes provide the direction")) << played.captions[1];
    EXPECT_TRUE(on_screen("editor.page_draft"));
    EXPECT_FALSE(on_screen("editor.outline.settings.panel")) << "the second press on the settings button closed them";
    EXPECT_EQ(page_text(), before) << "nothing was drafted";

    // The outline open already: the opening step shows nothing.
    auto const again = play(of(Capability::page_draft));
    EXPECT_EQ(again.status, Status::complete) << again.text;
    // The first play began at editor.outline, the control that opens the panel. With the panel
    // still open that step is skipped, and the first caption noted belongs to the panel.
    EXPECT_EQ(again.targets.front(), "editor.outline.panel");
}

TEST_F(OutlineRecipeTest, ScenesSelectsTheFirstSceneAndOpensContinueFromHereGeneratingNothing)
{
    auto const played = play(of(Capability::scene_draft));
    EXPECT_EQ(played.status, Status::complete) << played.text;
    EXPECT_EQ(played.targets, (Targets{"editor.outline", "editor.outline.scene", "editor.outline.description", "editor.outline.add",
                                       "editor.outline.continue", "editor.outline.guidance", "editor.outline.generate"}));
    EXPECT_TRUE(on_screen("editor.outline.guidance")) << "the instructions are left open, nothing generated";

    // Played again with the outline open and the first scene selected already: selecting it
    // again is no click, so nothing closes the instructions, and they are shown without Add here.
    auto const again = play(of(Capability::scene_draft));
    EXPECT_EQ(again.status, Status::complete) << again.text;
    // Three of the seven earlier stops drop out: editor.outline, because the outline is open, and
    // editor.outline.add and editor.outline.continue, because the instructions are already
    // showing.
    EXPECT_EQ(again.targets, (Targets{"editor.outline.scene", "editor.outline.description", "editor.outline.guidance",
                                      "editor.outline.generate"}));
}

TEST_F(OutlineRecipeTest, TheSceneRecipesPointAtTheFirstSceneAndChangeNothing)
{
    struct Case {
        Capability capability;
        Targets targets;
        std::string_view last;
    };
    // The order of the rows counts. Only the first lists editor.outline, since its play opens the
    // outline and leaves it open; the move and delete rows then start straight at the scene.
    // Putting another row first would change the targets of both.
    Case const cases[] = {
        {Capability::scene_edit,
         {"editor.outline", "editor.outline.scene", "editor.outline.description"},
         "Change what happens in the scene here, or its title above; your edits save to the outline. You can also ask me, for "
         "example \u201cRename the first scene to The Ferry\u201d. I haven\u2019t changed anything."},
        {Capability::scene_move,
         {"editor.outline.scene"},
         "These are this page\u2019s scenes, in order. To move one, ask me, for example \u201cMove the last scene to the "
         "start\u201d. I haven\u2019t moved anything."},
        {Capability::scene_delete,
         {"editor.outline.scene"},
         "Select a scene to show its Delete scene button beside it. You can also ask me, for example \u201cDelete the last "
         "scene\u201d, and say \u201cundo\u201d if you change your mind. I haven\u2019t deleted anything."},
    };
    for (auto const& c : cases) {
        auto const played = play(of(c.capability));
        EXPECT_EQ(played.status, Status::complete) << played.text;
        EXPECT_EQ(played.targets, c.targets) << static_cast<int>(c.capability);
        // The last caption is compared in full, as it is the sentence that tells the writer
        // nothing was changed. A play that noted no caption compares as an empty string, so it
        // fails here instead of reading the back of an empty vector.
        EXPECT_EQ(played.captions.empty() ? "" : played.captions.back(), c.last);
    }
    EXPECT_EQ(targets("editor.outline.scene").size(), 1u);
}

TEST_F(OutlineRecipeTest, AnEmptyOutlinePointsAtItsEmptyStateAndGoesNoFurther)
{
    // The outline holds the whole project's scenes: this project has none.
    open_page("project-letters", "page-letters-january");
    struct Case {
        Capability capability;
        Targets targets;
        std::string_view last;
    };
    // As in the table for a page with scenes, the first row opens the outline for the rest, so
    // page_draft begins at the panel and not at editor.outline. The scene_move caption is the same
    // as with scenes and only its target differs, while edit and delete have their own words for
    // an empty outline.
    Case const cases[] = {
        {Capability::scene_edit,
         {"editor.outline", "editor.outline.empty"},
         "This page\u2019s outline has no scenes yet. Add one first; then you can change it here, or ask me to."},
        {Capability::scene_move,
         {"editor.outline.empty"},
         "These are this page\u2019s scenes, in order. To move one, ask me, for example \u201cMove the last scene to the "
         "start\u201d. I haven\u2019t moved anything."},
        {Capability::scene_delete, {"editor.outline.empty"}, "This page\u2019s outline has no scenes yet, so there is nothing to delete."},
        {Capability::page_draft,
         {"editor.outline.panel"},
         "Start by adding scenes here. Dari Vuzar needs an outline before it can write this page. Once you have scenes, its Draft "
         "Page button and generation settings appear below them."},
        // In the outline's own words; with too little story to go on, it offers no Generate scenes.
        {Capability::scene_draft, {"editor.outline.empty"}, "Add story context before generating your first scenes."},
    };
    for (auto const& c : cases) {
        auto const played = play(of(c.capability));
        EXPECT_EQ(played.status, Status::complete) << played.text;
        EXPECT_EQ(played.targets, c.targets) << static_cast<int>(c.capability);
        EXPECT_EQ(played.captions.empty() ? "" : played.captions.back(), c.last);
    }
    // Checked once after all five plays, so a scene added by any of them would show here.
    EXPECT_TRUE(on_screen("editor.outline.empty")) << "nothing was generated";
}

}  // namespace
}  // namespace workspace::vael::guidance::demonstration
