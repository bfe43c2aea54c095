// The registry's rows, and the recipes of the views that record their controls played by the
// player in a workspace window over the demo project, on the fake clock: the controls each
// caption is shown at, in order, what they leave open, and what they refuse.

#include <gtest/gtest.h>

#include "workspace/settings/section.h"
#include "companion/guidance/demonstration/recipes/passage.h"
#include "companion/guidance/demonstration/recipes/recipes.h"
#include "workspace/vael/tests/guidance/recipe_play_fixture.h"
#include "companion/tests/vael_view.h"

namespace workspace::vael::guidance::demonstration {
namespace {

using namespace std::chrono_literals;
using api::vael::context::Capability;
using api::vael::context::Guidance;
using fixture::RecipePlayTest;
using fixture::Targets;

// Rows pair a guidance and whether a project is open with the number of steps expected from
// recipes::steps. A step is not a caption: the plays below often record more targets than the
// recipe has steps, and fewer where a step finds its work already done.
TEST(RecipeRegistryTest, EachCapabilityHasItsRecipeOfItsLength)
{
    struct Case {
        Guidance guidance;
        bool in_project;
        // An empty optional stands for no recipe at all, which is not the same as a recipe of zero
        // steps. The search row expects the latter: 0 here compares equal to a recipe whose size()
        // is 0 and unequal to nullopt.
        std::optional<std::size_t> steps;
    };
    using api::vael::context::ProfileField;
    using api::vael::run::Renamed;
    // The tour depends on the second column: 14 steps with a project open, 8 without one. For
    // voice_style, "caret" and "page_draft_instructions" are known variants and give 3 steps,
    // while "caret_styles", "caret_" and "Caret" give the 4 of a guidance with no variant. A
    // variant must therefore match exactly, letter case included, and an unknown one falls back to
    // the general recipe instead of failing.
    Case const cases[] = {
        {{.capability = Capability::search}, true, 0},
        {{.capability = Capability::settings}, false, 5},
        {{.capability = Capability::settings, .field = ProfileField::name}, false, 3},
        {{.capability = Capability::project}, false, 3},
        {{.capability = Capability::library}, true, 3},
        {{.capability = Capability::page}, true, 2},
        {{.capability = Capability::canvas}, true, 4},
        {{.capability = Capability::canvas_card}, true, 4},
        {{.capability = Capability::chat}, true, 4},
        {{.capability = Capability::appearance}, true, 5},
        {{.capability = Capability::theme}, false, 2},
        {{.capability = Capability::minimal_mode}, true, 3},
        {{.capability = Capability::navigation}, true, 2},
        {{.capability = Capability::rename}, true, 2},
        {{.capability = Capability::rename, .target = Renamed::project}, true, 2},
        {{.capability = Capability::canvas_link}, true, 2},
        {{.capability = Capability::card_edit}, true, 2},
        {{.capability = Capability::delete_page}, true, 1},
        {{.capability = Capability::move_page}, true, 1},
        {{.capability = Capability::checks}, true, 3},
        {{.capability = Capability::import, .format = api::vael::command::ExportFormat::md}, true, 3},
        {{.capability = Capability::export_}, true, 4},
        {{.capability = Capability::tour}, true, 14},
        {{.capability = Capability::tour}, false, 8},
        {{.capability = Capability::voice_style}, false, 4},
        {{.capability = Capability::voice_style, .variant = "caret"}, false, 3},
        {{.capability = Capability::voice_style, .variant = "page_draft_instructions"}, false, 3},
        {{.capability = Capability::voice_style, .variant = "caret_styles"}, false, 4},
        {{.capability = Capability::voice_style, .variant = "caret_"}, false, 4},
        {{.capability = Capability::voice_style, .variant = "Caret"}, false, 4},
        {{.capability = Capability::rewrite}, true, 6},
        {{.capability = Capability::rewrite, .variant = "dialogue"}, true, 6},
        {{.capability = Capability::caret}, true, 4},
        {{.capability = Capability::caret, .variant = "start_dialogue"}, true, 4},
        {{.capability = Capability::page_draft}, true, 4},
        {{.capability = Capability::scene_draft}, true, 4},
        {{.capability = Capability::scene_edit}, true, 2},
        {{.capability = Capability::scene_move}, true, 2},
        {{.capability = Capability::scene_delete}, true, 2},
    };
    for (auto const& c : cases) {
        auto const recipe = recipes::steps(c.guidance, c.in_project);
        // Both sides are optionals, so a capability without a recipe shows up as a mismatch and is
        // not dereferenced. The message gives the capability as its enum number and the variant,
        // or "-" when there is none, which is enough to find the row.
        EXPECT_EQ(recipe ? std::optional(recipe->size()) : std::nullopt, c.steps)
            << static_cast<int>(c.guidance.capability) << ' ' << c.guidance.variant.value_or("-");
    }
    // The two calls get the same guidance, so their first steps can differ only by being separate
    // objects; a list cached and handed out twice would compare equal. Both returned lists live
    // until the comparison is over, so the second cannot be built in memory the first has given
    // back.
    EXPECT_NE(recipes::steps({.capability = Capability::tour}, true)->front(),
              recipes::steps({.capability = Capability::tour}, true)->front())
        << "every call builds its own steps";
}

// A variant reads as a feature, then optionally an underscore and a part. "caret" gives the
// feature's whole block, and "caret_style" gives the same target with ".style" added. The feature
// itself may hold an underscore: "page_draft_instructions" is page_draft plus instructions,
// whereas "page" alone, "page_draft_" with an empty part and "caret_stylex" give no control.
TEST(RecipeRegistryTest, AVoiceAndStyleVariantNamesOneControlOfAFeatureOrNone)
{
    struct Case {
        std::optional<std::string> variant;
        std::optional<std::string_view> target;
        // Left empty when the row does not check the caption, as for "page_draft_style", or when
        // no control is expected.
        std::string_view caption;
    };
    Case const cases[] = {
        {"caret", "settings.voice.vevuz-uvorad",
         "These are Caret\u2019s voice and style controls: its model, base style, characteristics and custom instructions. "
         "Changes here save automatically; I haven\u2019t changed any values."},
        {"caret_style", "settings.voice.vevuz-uvorad.style",
         "This is Caret\u2019s base style. Choosing a style saves it for Caret; I haven\u2019t changed it."},
        {"page_draft_instructions", "settings.voice.dari-vuzar.instructions",
         "These are Dari Vuzar\u2019s custom instructions. Write how Dari Vuzar should sound; your text saves automatically. "
         "I haven\u2019t changed it."},
        {"page_draft_style", "settings.voice.dari-vuzar.style", ""},
        {"caret_stylex", std::nullopt, ""},
        {"page_draft_", std::nullopt, ""},
        {"page", std::nullopt, ""},
        {std::nullopt, std::nullopt, ""},
    };
    for (auto const& c : cases) {
        auto const control = recipes::voice_style_control(c.variant);
        // The string view is taken of control->first, and control lives to the end of this pass of
        // the loop. ASSERT ends the whole test at the first wrong row, so later rows are not tried
        // after a failure.
        ASSERT_EQ(control ? std::optional<std::string_view>(control->first) : std::nullopt, c.target) << c.variant.value_or("-");
        if (control && !c.caption.empty()) {
            EXPECT_EQ(control->second, c.caption);
        }
    }
}


// One play turns Minimal Mode on and then off, so the mode and the page text must both be back
// where they began. The registry counts three steps for this recipe, yet four controls are pointed
// at, with Options both first and last.
TEST_F(RecipePlayTest, MinimalModeGoesOnThroughOptionsAndOffAgainLeavingThePageAsItWas)
{
    auto const before = page_text();
    auto const played = play({.capability = Capability::minimal_mode});
    EXPECT_EQ(played.status, Status::complete) << played.text;
    // The parentheses around Targets{...} are needed: the preprocessor does not treat braces as
    // grouping and would split the list at its commas into extra macro arguments.
    EXPECT_EQ(played.targets, (Targets{"editor.options", "editor.minimal", "editor.minimal.exit", "editor.options"}));
    EXPECT_FALSE(minimal());
    EXPECT_EQ(page_text(), before);

    // Asked again once complete, the run's guidance plays it anew.
    with_vael([](Vael& v, vorn::Window& window, vorn::Context<Vael>& c) {
        v.take_guidance(Guidance{.capability = Capability::minimal_mode, .mode = api::vael::command::Teaching::demonstrate}, window, c);
    });
    std::vector<std::string> anew;
    // Each tick moves the fake clock by 50 ms, draws a frame and sleeps 1 ms of real time so that
    // work on other threads can get through. The bound of 1000 ticks gives 50 seconds of fake
    // time. The loop ends as soon as two different captions have been seen.
    for (int tick = 0; tick < 1000 && anew.size() < 2; ++tick) {
        cx->advance_clock(50ms);
        frame();
        std::this_thread::sleep_for(1ms);
        auto const text = with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>&) { return VaelTestView::of(v).walkthrough->text; });
        // A caption stays up for many ticks, so a text equal to the last one recorded is skipped.
        // Two entries therefore mean the text changed, which one caption left standing could not
        // show.
        if (!text.empty() && (anew.empty() || anew.back() != text)) {
            anew.push_back(text);
        }
    }
    EXPECT_GE(anew.size(), 2u) << (anew.empty() ? std::string("nothing") : anew.front());

    // Started in Minimal Mode, it only shows the way out and back.
    minimal_on();
    auto const again = play({.capability = Capability::minimal_mode});
    EXPECT_EQ(again.status, Status::complete) << again.text;
    EXPECT_EQ(again.targets, (Targets{"editor.minimal.exit", "editor.options"}));
    EXPECT_FALSE(minimal());
}

// Here the request goes in as the writer's words and not as a ready Guidance. The second run can
// show all four controls only because the first ended with Minimal Mode off; begun inside it, the
// recipe would point at just the exit and Options.
TEST_F(RecipePlayTest, ShowMeAgainAfterADemonstrationCompletedPlaysItAnew)
{
    Targets const all{"editor.options", "editor.minimal", "editor.minimal.exit", "editor.options"};
    auto const first = ask("show me Minimal Mode");
    EXPECT_EQ(first.status, Status::complete) << first.text;
    EXPECT_EQ(first.targets, all);
    // The same words once it is complete: the run's guidance starts it from its first step.
    auto const again = ask("show me Minimal Mode");
    EXPECT_EQ(again.status, Status::complete) << again.text;
    EXPECT_EQ(again.targets, all);
}

// The opened font list is a target of its own, after the font control and before size and width.
// That is how five steps in the registry come to six targets here.
TEST_F(RecipePlayTest, WritingAppearanceOpensTheFontListAndClosesItChoosingNothing)
{
    auto const played = play({.capability = Capability::appearance});
    EXPECT_EQ(played.status, Status::complete) << played.text;
    EXPECT_EQ(played.targets, (Targets{"editor.options", "editor.appearance", "editor.appearance.font",
                                       "editor.appearance.font.options", "editor.appearance.size", "editor.appearance.width"}));
    // The targets prove that the list was opened but not that it was closed, so its absence is
    // checked separately after the play.
    EXPECT_FALSE(on_screen("editor.appearance.font.options")) << "the list was closed again";
}

// The exit is pressed and not just pointed at, since minimal() is false at the end. The play then
// finishes on the document, the page the writer was already on.
TEST_F(RecipePlayTest, NavigationFromMinimalModeLeavesItThroughItsExitWithoutGoingAnywhere)
{
    minimal_on();
    auto const played = play({.capability = Capability::navigation});
    EXPECT_EQ(played.status, Status::complete) << played.text;
    EXPECT_EQ(played.targets, (Targets{"editor.minimal.exit", "editor.document"}));
    EXPECT_FALSE(minimal());
}

// The four recipes run one after another in the same window, so each starts from what the one
// before left behind. Deleting and moving are shown by pointing once at the current page in the
// list, with neither carried out.
TEST_F(RecipePlayTest, ThePageRecipesPointAtTheListAndTheTitleAndChangeNothing)
{
    auto const before = page_text();
    struct Case {
        Guidance guidance;
        Targets targets;
    };
    // Targets are recorded per caption, so a control that is shown twice is listed twice: the page
    // recipe starts at the new-page control, goes to the current page and comes back.
    Case const cases[] = {
        {{.capability = Capability::page}, {"project.new-page", "project.current-page", "project.new-page"}},
        {{.capability = Capability::rename}, {"editor.page-title", "project.current-page"}},
        {{.capability = Capability::delete_page}, {"project.current-page"}},
        {{.capability = Capability::move_page}, {"project.current-page"}},
    };
    for (auto const& c : cases) {
        auto const played = play(c.guidance);
        EXPECT_EQ(played.status, Status::complete) << played.text;
        EXPECT_EQ(played.targets, c.targets) << static_cast<int>(c.guidance.capability);
    }
    // A single comparison after the loop covers all four plays; if it fails, run the rows
    // separately to see which recipe touched the text.
    EXPECT_EQ(page_text(), before);
}

// The second play depends on the first, which leaves the menu open with New Draft showing. The
// project recipe has three steps in the registry, but here it points at one control because the
// way to it is already open. Swapping the two plays would change both lists.
TEST_F(RecipePlayTest, TheLibraryRecipeOpensTheNewProjectMenuAndShowsNewDraftUnchosen)
{
    auto const played = play({.capability = Capability::library});
    EXPECT_EQ(played.status, Status::complete) << played.text;
    EXPECT_EQ(played.targets, (Targets{"app.library", "library.projects", "library.create_project", "library.create_draft"}));
    // With the menu open already, creating a project only shows its entry.
    auto const project = play({.capability = Capability::project});
    EXPECT_EQ(project.status, Status::complete) << project.text;
    EXPECT_EQ(project.targets, (Targets{"library.create_draft"}));
}

// The first play opens the panel from the editor. On the second the panel is there already, so
// editor.chat drops out and three targets remain of the four.
TEST_F(RecipePlayTest, ChatOpensThePanelAndLeavesItsSessionsMenuOpen)
{
    auto const played = play({.capability = Capability::chat});
    EXPECT_EQ(played.status, Status::complete) << played.text;
    EXPECT_EQ(played.targets, (Targets{"editor.chat", "chat.message", "chat.sessions", "chat.create"}));
    EXPECT_TRUE(on_screen("chat.create"));

    // Asked again with the panel and its sessions menu open: the menu is not pressed shut.
    auto const again = play({.capability = Capability::chat});
    EXPECT_EQ(again.status, Status::complete) << again.text;
    EXPECT_EQ(again.targets, (Targets{"chat.message", "chat.sessions", "chat.create"}));
    // The targets say that chat.sessions was pointed at but not whether it was pressed. Looking
    // for an entry of the menu again is what tells an open menu from one that was toggled shut.
    EXPECT_TRUE(on_screen("chat.create"));
}

// The two plays share one window, and their order matters. The canvas_card recipe has four steps
// in the registry but gives three targets here, without app.canvas, because the first play has
// already opened the canvas.
TEST_F(RecipePlayTest, TheCanvasRecipeOpensTheCanvasAndEndsOnItsViewControls)
{
    auto const played = play({.capability = Capability::canvas});
    EXPECT_EQ(played.status, Status::complete) << played.text;
    // The canvas has no current page in the list, so none is pointed at.
    EXPECT_EQ(played.targets, (Targets{"app.canvas", "canvas.create.character", "canvas.create.location", "canvas.reset-view"}));
    auto const cards = play({.capability = Capability::canvas_card});
    EXPECT_EQ(cards.targets, (Targets{"canvas.create.character", "canvas.create.location", "canvas.create.note"}))
        << "the canvas is shown already, and the Note tool ends it";
}

// The name guidance has three steps when counted from outside Settings. Starting with the Profile
// section shown, the way in is not needed and just the two fields are pointed at.
TEST_F(RecipePlayTest, WithProfileShownOnlyTheNameFieldsAreShown)
{
    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
        w.navigate(navigation::Place::Settings{static_cast<std::uint8_t>(settings::SettingsSection::Profile)}, window, c);
    });
    // The fields are drawn once the account's profile has come.
    ASSERT_TRUE(run_until([&] {
        // A frame is drawn at every try, so the answer comes from the window as it is now and not
        // as it was before the profile arrived.
        frame();
        return on_screen("settings.profile.full_name");
    }));
    auto const played = play({.capability = Capability::settings, .field = api::vael::context::ProfileField::name});
    EXPECT_EQ(played.status, Status::complete) << played.text;
    EXPECT_EQ(played.targets, (Targets{"settings.profile.full_name", "settings.profile.display_name"}));
}

// This recipe does press a control that starts work, the run of critical_mistakes, and then waits
// for the result to point at. The text must still be the same afterwards.
TEST_F(RecipePlayTest, ChecksRunTheSpellingCheckOnceAndPointAtItsResult)
{
    auto const before = page_text();
    auto const played = play({.capability = Capability::checks});
    EXPECT_EQ(played.status, Status::complete) << played.text;
    EXPECT_EQ(played.targets, (Targets{"editor.checks", "editor.checks.run.critical_mistakes", "editor.checks.result"}));
    // The walkthrough's requested flag records that this play asked for something. It is true
    // after a play that ran a check or a rewrite, and false after the Rewrite replay below, which
    // finds its suggestion already shown.
    EXPECT_TRUE(with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>&) { return VaelTestView::of(v).walkthrough->requested; }));
    EXPECT_EQ(page_text(), before) << "a check changes no writing";
}

// The last target, settings.back, is shown without being pressed, and the theme play relies on
// that: with Settings still open, its two steps come down to the single target settings.theme.
// Were the button pressed, that play would have to find its way in again.
TEST_F(RecipePlayTest, TheSettingsTourEndsAtBackToAppUnpressedAndTheThemeIsShownInPreferences)
{
    auto const played = play({.capability = Capability::settings});
    EXPECT_EQ(played.status, Status::complete) << played.text;
    EXPECT_EQ(played.targets, (Targets{"app.profile", "app.settings", "settings.theme", "settings.models", "settings.profile",
                                       "settings.back"}));
    EXPECT_TRUE(on_screen("settings.content")) << "Back to app was not pressed";
    // Settings open already: the theme needs no way in.
    auto const theme = play({.capability = Capability::theme});
    EXPECT_EQ(theme.status, Status::complete) << theme.text;
    EXPECT_EQ(theme.targets, (Targets{"settings.theme"}));
}

// With nothing selected beforehand, the recipe chooses a passage itself, opens Define, picks flow
// and asks for a suggestion. It then points at the preview and at apply but leaves apply
// unpressed, so the page text must not change.
TEST_F(RecipePlayTest, RewriteSelectsAPassageRequestsOneSuggestionAndLeavesTheChoiceToTheWriter)
{
    auto const before = page_document();
    auto const played = play_held({.capability = Capability::rewrite}, "rewrite_request", "editor.rewrite.panel");
    EXPECT_EQ(played.status, Status::complete) << played.text;
    EXPECT_EQ(played.targets, (Targets{"editor.document", "editor.rewrite.define", "editor.rewrite.option.flow",
                                       "editor.rewrite.panel", "editor.rewrite.preview", "editor.rewrite.apply"}));
    EXPECT_TRUE(with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>&) { return VaelTestView::of(v).walkthrough->requested; }));
    EXPECT_EQ(page_document().text, before.text) << "the suggestion was not applied";

    // Asked again with the suggestion still shown: nothing is selected, opened or requested anew.
    auto const again = play({.capability = Capability::rewrite, .variant = "polish"});
    EXPECT_EQ(again.status, Status::complete) << again.text;
    EXPECT_EQ(again.targets, (Targets{"editor.rewrite.preview", "editor.rewrite.apply"}));
    // The replay has a walkthrough record of its own, so the flag is false here although the first
    // play did ask for a suggestion.
    EXPECT_FALSE(with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>&) { return VaelTestView::of(v).walkthrough->requested; }));
    EXPECT_EQ(page_document().text, before.text);
}

TEST_F(RecipePlayTest, RewriteKeepsTheWritersSelectionAndOpensTheMenuOfTheOptionAskedFor)
{
    // This is the function that picks a passage for a writer who has selected nothing. Using it
    // here gives a range known to suit Rewrite.
    auto const chosen = recipes::rewrite::choose_passage(page_document());
    ASSERT_TRUE(chosen);
    // One position is taken off both ends so that the selection differs from the recipe's own
    // choice: a passage from 10 to 50 becomes 11 to 49. The passage must be at least three
    // positions long, or the selection would be empty or reversed.
    std::uint32_t const from = chosen->from + 1;
    std::uint32_t const to = chosen->to - 1;
    update([&](Workspace& w, vorn::Window&, vorn::Context<Workspace>& c) {
        w.vael_editor(c)->update(c, [&](editor::Editor& e, vorn::Context<editor::Editor>& ec) { e.select_text(from, to, ec); });
        return 0;
    });
    // Draws the window once with the selection in place before the walkthrough starts.
    frame();
    auto const played = play({.capability = Capability::rewrite, .variant = "dialogue"});
    // Guards the indexing below. Captions and targets are recorded in pairs, so three targets also
    // mean that captions[2] exists.
    ASSERT_GE(played.targets.size(), 3u) << played.text;
    EXPECT_EQ(played.targets[0], "editor.document");
    EXPECT_EQ(played.targets[2], "editor.rewrite.option.dialogue");
    EXPECT_EQ(played.status, Status::complete) << played.text;
    EXPECT_EQ(played.captions[0], "You\u2019ve already selected a passage. Rewrite will work on that selection, leaving the rest "
                                  "of the page alone.");
    EXPECT_EQ(played.captions[1], "The option you asked about is in Rewrite\u2019s Enhance menu, under Define. I\u2019ll open it.");
    // Just the end of the caption is compared, because it begins with the option's own label. The
    // check after it rules out the general wording "This option", which would mean that the label
    // was not found.
    EXPECT_TRUE(played.captions[2].ends_with(" is the option you asked about. I\u2019ll request one suggestion now, so you can "
                                             "compare it with your original."))
        << played.captions[2];
    EXPECT_FALSE(played.captions[2].starts_with("This option")) << "the option's own label names it";
}

// The variant may name a menu as well as an option. "polish" is a menu, so the play opens it and
// asks for the option flow, and the captions speak of Polish as the menu and of flow as one of its
// options.
TEST_F(RecipePlayTest, RewriteOfAMenuOpensItAndAsksForItsFirstOption)
{
    auto const played = play_held({.capability = Capability::rewrite, .variant = "polish"}, "rewrite_request", "editor.rewrite.panel");
    EXPECT_EQ(played.status, Status::complete) << played.text;
    // Stops here unless there are six targets, since the last caption is read as captions[5]
    // below.
    ASSERT_EQ(played.targets.size(), 6u);
    EXPECT_EQ(played.targets[2], "editor.rewrite.option.flow");
    EXPECT_TRUE(played.captions[0].starts_with("Polish starts with a selection.")) << played.captions[0];
    EXPECT_EQ(played.captions[1], "Polish is one of Rewrite\u2019s menus, under Define. I\u2019ll open it to show its options for "
                                  "your selected passage.");
    EXPECT_TRUE(played.captions[2].ends_with(" is one of Polish\u2019s options. I\u2019ll request one suggestion now, so you "
                                             "can compare it with your original."))
        << played.captions[2];
    // The closing caption names the menu that was asked for, not the option that was used to show
    // it.
    EXPECT_TRUE(played.captions[5].starts_with("That\u2019s Polish. ")) << played.captions[5];
}

}  // namespace
}  // namespace workspace::vael::guidance::demonstration
