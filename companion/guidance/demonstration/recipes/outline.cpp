// The outline recipes.

#include "companion/guidance/demonstration/recipes/outline.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "companion/guidance/demonstration/recipes/acting.h"

namespace workspace::vael::guidance::demonstration::recipes::outline {

namespace {

using namespace std::chrono_literals;

namespace outline_said {
// Plays each outline walkthrough as a list of coroutine steps that run against the window through
// `flow`. `opening` brings the outline up, the second step waits until its contents are drawn, and
// the steps after it rely on that wait. No step passes a variable to the next: each reads the
// screen again and picks its caption and controls from what it finds, so a step with nothing to
// point at ends early through `ended`. A failed read, show or act is returned at once, which keeps
// a later press from happening without the caption that announces it.
constexpr std::string_view open_draft = "Dari Vuzar turns your scene outline into prose. I\u2019ll open Outline first, because the "
                                        "scenes tell it what should happen on the page.";
constexpr std::string_view open_scenes = "Scenes are the small story beats that guide a page. I\u2019ll open Outline so you can see "
                                         "how to plan them.";
constexpr std::string_view open_edit = "A page\u2019s scenes live in its Outline. I\u2019ll open it so you can see where to change "
                                       "them.";
constexpr std::string_view open_move = "A page\u2019s scenes live in its Outline, in order. I\u2019ll open it.";
constexpr std::string_view open_delete = "A page\u2019s scenes live in its Outline. I\u2019ll open it.";
constexpr std::string_view loading = "The outline is still loading. Try the walkthrough once its scenes appear.";
constexpr std::string_view direction = "These scenes provide the direction for your draft. Put them in the order you want the story "
                                       "to follow; Dari Vuzar uses their details along with the surrounding story.";
constexpr std::string_view start_adding = "Start by adding scenes here. Dari Vuzar needs an outline before it can write this page. "
                                          "Once you have scenes, its Draft Page button and generation settings appear below them.";
constexpr std::string_view settings = "Before drafting, you can choose how much to write and how the scenes should be used. I\u2019ll "
                                      "open these settings without changing them.";
constexpr std::string_view settings_panel = "These settings control the scope and length of the draft. Your writing voice comes from "
                                            "Voice & Style in Settings. I\u2019ll leave these values as they are.";
constexpr std::string_view draft_page = "Draft Page writes from your scenes and saves the result into your project. When your outline "
                                        "and settings are ready, you can start it here. I\u2019ll leave that final step to you.";
constexpr std::string_view first_scene = "This is the first scene. I\u2019ll select it so you can see its description and the place "
                                         "to add another beat.";
constexpr std::string_view describe = "Write what should happen in this scene: the characters, action, and details that matter. "
                                      "Edits here save to your outline; they guide Dari Vuzar later.";
constexpr std::string_view generate_first = "Generate scenes creates an outline from your story context. You can edit the resulting "
                                            "titles and descriptions before using Dari Vuzar. Choose it when you\u2019re ready to "
                                            "create those scenes.";
constexpr std::string_view add = "Add here inserts the next scene at this point in the outline. I\u2019ll open the choices.";
constexpr std::string_view guidance = "Describe what you want to happen next, or leave this blank to continue from the existing "
                                      "context. The scene count below controls how many new beats to create.";
constexpr std::string_view continue_here = "Write blank lets you plan the next scene yourself. Continue from here helps generate the "
                                           "next beats. I\u2019ll show its instructions before anything is generated.";
constexpr std::string_view more_context = "More story context is needed before generating continuation scenes. You can still use "
                                          "Write blank to add your own scene.";
constexpr std::string_view generate = "Generate adds those new scenes to your outline. Review them, edit any details, and use Draft "
                                      "Page when you want to turn the plan into prose. I\u2019ll leave generating to you.";
constexpr std::string_view edit_empty = "This page\u2019s outline has no scenes yet. Add one first; then you can change it here, or "
                                        "ask me to.";
constexpr std::string_view edit_intro = "This is the first scene. I\u2019ll select it so you can see its title and description.";
constexpr std::string_view edit_after = "Change what happens in the scene here, or its title above; your edits save to the outline. "
                                        "You can also ask me, for example \u201cRename the first scene to The Ferry\u201d. I "
                                        "haven\u2019t changed anything.";
constexpr std::string_view move = "These are this page\u2019s scenes, in order. To move one, ask me, for example \u201cMove the last "
                                  "scene to the start\u201d. I haven\u2019t moved anything.";
constexpr std::string_view delete_empty = "This page\u2019s outline has no scenes yet, so there is nothing to delete.";
constexpr std::string_view delete_scene = "Select a scene to show its Delete scene button beside it. You can also ask me, for "
                                          "example \u201cDelete the last scene\u201d, and say \u201cundo\u201d if you change your "
                                          "mind. I haven\u2019t deleted anything.";
}  // namespace outline_said

// Bounds the wait in `loaded`. An outline that shows none of the wanted controls within it is
// answered with the `loading` sentence.
constexpr vorn::Duration loading_limit = 10s;
// How long the insertion choices, once asked for, are given to be drawn.
constexpr vorn::Duration choices_limit = 10s;

// The caption is a view kept in the coroutine's frame across each suspension, so its text must
// outlive the step. The captions passed in this file are string literals.
Acted opening(Flow flow, std::string_view caption)
{
    auto open = flow.has("editor.outline.panel");
    // `||` stops at a failed read, so `*open` is reached only when there is a value. A failed read
    // and an outline already open leave by the same exit, before any caption or act.
    if (!open || *open) {
        co_return ended(open);
    }
    // The caption comes before the act, so the writer is told why the outline opens before it
    // does; if it cannot be shown, nothing is opened.
    if (auto shown = co_await show(flow, "editor.outline", caption); !shown) {
        co_return shown;
    }
    co_return co_await flow.act(Act{Named::Outline});
}

// Named arrays rather than braced lists at the call: g++ cannot take a braced list's array into
// a coroutine's frame.
constexpr std::array<std::string_view, 2> draft_or_empty{"editor.page_draft", "editor.outline.empty"};
// Either id counts as loaded. Waiting for a scene alone would use up the whole limit on a page
// whose outline has none.
constexpr std::array<std::string_view, 2> scenes_or_empty{"editor.outline.scene", "editor.outline.empty"};

// Waits for the first of `ids` to be on screen.
Acted loaded(Flow const& flow, std::span<std::string_view const> ids)
{
    // `loaded` is no coroutine: it hands back the task of `flow.wait`, and the predicate can run
    // after `ids` has gone out of scope. The lambda therefore owns a vector of the ids. Only the
    // views are copied, so the characters behind them must still outlive the wait, as literals do.
    return flow.wait(loading_limit, say(outline_said::loading), [wanted = std::vector(ids.begin(), ids.end())](instructions::Glance const& glance) {
        // One ready id is enough. An empty list would make `any_of` false at each glance, and the
        // wait could then only run out.
        return std::ranges::any_of(wanted, [&glance](std::string_view id) { return glance.ready(id) != nullptr; });
    });
}

// The first step after the outline opens. With the Draft Page button on screen it explains the
// scenes as direction for the draft; with the empty state it tells the writer to add scenes, and
// the two steps after it then end without showing anything.
Acted draft_1(Flow flow)
{
    // Must come before the button is looked for. An outline still loading has no Draft Page button
    // either, and would be captioned as one without scenes.
    if (auto shown = co_await loaded(flow, draft_or_empty); !shown) {
        co_return shown;
    }
    auto drafting = flow.has("editor.page_draft");
    if (!drafting) {
        co_return std::unexpected(drafting.error());
    }
    co_return co_await show(flow, "editor.outline.panel", *drafting ? outline_said::direction : outline_said::start_adding);
}

// Opens the generation settings if they are closed, explains them, then sends the settings act
// again.
Acted draft_2(Flow flow)
{
    auto drafting = flow.has("editor.page_draft");
    // Here it is a false answer that ends the step, where in `opening` it was a true one: without
    // the button, `draft_1` has already said that scenes come first.
    if (!drafting || !*drafting) {
        co_return ended(drafting);
    }
    auto open = flow.has("editor.outline.settings.panel");
    if (!open) {
        co_return std::unexpected(open.error());
    }
    // A panel found open skips the introduction and the opening act, so the writer isn't told that
    // something will open which is already in view.
    if (!*open) {
        if (auto shown = co_await show(flow, "editor.outline.settings", outline_said::settings); !shown) {
            co_return shown;
        }
        if (auto opened = co_await flow.act(Act{Named::OutlineSettings}); !opened) {
            co_return opened;
        }
    }
    if (auto shown = co_await show(flow, "editor.outline.settings.panel", outline_said::settings_panel); !shown) {
        co_return shown;
    }
    // Sent whether this step opened the panel or found it open: a closed panel gets the act twice
    // in all, an open one once.
    co_return co_await flow.act(Act{Named::OutlineSettings});
}

// Ends on the caption with no act after it, which leaves starting the draft to the writer.
Acted draft_3(Flow flow)
{
    // Asked again rather than carried over from `draft_2`, since the page can change while a
    // caption is up.
    auto drafting = flow.has("editor.page_draft");
    if (!drafting || !*drafting) {
        co_return ended(drafting);
    }
    co_return co_await show(flow, "editor.page_draft", outline_said::draft_page);
}

// Waits for the outline to show its scenes or its empty state; whether it is empty.
vorn::Task<Outcome<bool>> loaded_empty(Flow flow)
{
    // The wait gives an `Outcome<>` and this task an `Outcome<bool>`, so a failure has its error
    // rewrapped instead of being returned whole.
    if (auto shown = co_await scenes_shown(flow); !shown) {
        co_return std::unexpected(shown.error());
    }
    // Means something only after the wait: false now stands for an outline with scenes, where
    // before it could also be one still loading.
    co_return flow.has("editor.outline.empty");
}

// With scenes, selects the first and explains its description. Without, reads out the empty
// state's own label and then turns to the control that generates a first set.
Acted scenes_1(Flow flow)
{
    auto empty = co_await loaded_empty(flow);
    if (!empty) {
        co_return std::unexpected(empty.error());
    }
    if (!*empty) {
        co_return co_await select_first_scene(flow, outline_said::first_scene, outline_said::describe);
    }
    // The empty state speaks for itself, in the outline's own words.
    auto label = flow.label("editor.outline.empty");
    // The label has two layers. A failed read ends the step here, while a control that merely has
    // no label is still shown, with the fallback below.
    if (!label) {
        co_return std::unexpected(label.error());
    }
    if (auto shown = co_await flow.show("editor.outline.empty", util::SharedString(label->value_or(""))); !shown) {
        co_return shown;
    }
    co_return co_await show_present(flow, "editor.outline.generate-first", outline_said::generate_first);
}

// Leads from Add here to the guidance box, entering at whichever stage the screen has reached.
// With the box already up it only shows the caption; with Continue up it skips Add here; otherwise
// it goes through both presses.
Acted scenes_2(Flow flow)
{
    auto empty = flow.has("editor.outline.empty");
    // On an empty outline `scenes_1` has already pointed at generating the first scenes, and there
    // is no scene to continue from.
    if (!empty || *empty) {
        co_return ended(empty);
    }
    // Tells whether the insertion choices are up in either form. A failure or the first true
    // answer is returned at once, so false means that both ids were looked for and neither was
    // there.
    auto choices = [&flow]() -> Outcome<bool> {
        for (std::string_view const id : {"editor.outline.guidance", "editor.outline.continue"}) {
            auto shown = flow.has(id);
            if (!shown || *shown) {
                return shown;
            }
        }
        return false;
    };
    auto open = choices();
    if (!open) {
        co_return std::unexpected(open.error());
    }
    // Add here is pressed only while the choices are absent, so a step played again doesn't press
    // it over choices already drawn.
    if (!*open) {
        if (auto shown = co_await show(flow, "editor.outline.add", outline_said::add); !shown) {
            co_return shown;
        }
        if (auto pressed = co_await press(flow, "editor.outline.add", Wanted::any); !pressed) {
            co_return pressed;
        }
        // The choices are drawn a frame after the press.
        auto drawn = co_await flow.wait(choices_limit, say(outline_said::more_context), [](instructions::Glance const& glance) {
            // Either control ends the wait, since the code below copes with both. If neither is
            // drawn in time, the writer gets the `more_context` sentence, which points to Write
            // blank instead.
            return glance.ready("editor.outline.guidance") || glance.ready("editor.outline.continue");
        });
        if (!drawn) {
            co_return drawn;
        }
    }
    // A true answer from `choices` doesn't say which of the two controls was found, and a press
    // may have changed the screen since, so the box is looked for by itself.
    auto guided = flow.has("editor.outline.guidance");
    if (!guided) {
        co_return std::unexpected(guided.error());
    }
    // Continue from here is the way to the guidance box, so it is explained and pressed only while
    // the box is missing.
    if (!*guided) {
        if (auto shown = co_await show(flow, "editor.outline.continue", outline_said::continue_here); !shown) {
            co_return shown;
        }
        if (auto pressed = co_await press(flow, "editor.outline.continue", Wanted::any); !pressed) {
            co_return pressed;
        }
    }
    co_return co_await show(flow, "editor.outline.guidance", outline_said::guidance);
}

// Shows Generate and stops. Pressing it would add scenes to the writer's outline.
Acted scenes_3(Flow flow)
{
    auto empty = flow.has("editor.outline.empty");
    if (!empty || *empty) {
        co_return ended(empty);
    }
    co_return co_await show(flow, "editor.outline.generate", outline_said::generate);
}

// Shares its wait with `scenes_1` and its selection with `select_first_scene`; only the captions
// differ. An empty outline gets a caption about adding a scene, as there is nothing to select.
Acted edit(Flow flow)
{
    auto empty = co_await loaded_empty(flow);
    if (!empty) {
        co_return std::unexpected(empty.error());
    }
    if (*empty) {
        co_return co_await show(flow, "editor.outline.empty", outline_said::edit_empty);
    }
    co_return co_await select_first_scene(flow, outline_said::edit_intro, outline_said::edit_after);
}

// Performs no move. After the wait it points at the scenes and leaves the writer with an example
// of how to ask for one.
Acted moving(Flow flow)
{
    if (auto shown = co_await scenes_shown(flow); !shown) {
        co_return shown;
    }
    auto scene = flow.has("editor.outline.scene");
    if (!scene) {
        co_return std::unexpected(scene.error());
    }
    co_return co_await show(flow, *scene ? "editor.outline.scene" : "editor.outline.empty", outline_said::move);
}

// Unlike `edit`, selects nothing: the caption says that selecting a scene brings up its delete
// button, and the writer is left to do it.
Acted deleting(Flow flow)
{
    auto empty = co_await loaded_empty(flow);
    if (!empty) {
        co_return std::unexpected(empty.error());
    }
    if (*empty) {
        co_return co_await show(flow, "editor.outline.empty", outline_said::delete_empty);
    }
    co_return co_await show(flow, "editor.outline.scene", outline_said::delete_scene);
}

}  // namespace

// The step holds the view until it plays, well after this call has returned, which is why a
// caption built on the spot would not do.
RecipeStep open_outline(std::string_view caption) { return step(opening, caption); }

Acted scenes_shown(Flow flow) { return loaded(flow, scenes_or_empty); }

Acted select_first_scene(Flow flow, std::string_view intro, std::string_view after)
{
    if (auto shown = co_await show(flow, "editor.outline.scene", intro); !shown) {
        co_return shown;
    }
    // `Wanted::on` names the state to reach, not merely a press, so a scene that is selected
    // already stays so.
    if (auto selected = co_await press(flow, "editor.outline.scene", Wanted::on); !selected) {
        co_return selected;
    }
    // Comes last because the description being pointed at is that of the scene just selected.
    co_return co_await show(flow, "editor.outline.description", after);
}

// The order matters: `draft_1` is the step that waits for the outline, and the two after it read
// the screen at once. Played earlier, they would take an outline still loading for one that cannot
// be drafted from.
Recipe page_draft() { return {open_outline(outline_said::open_draft), step(draft_1), step(draft_2), step(draft_3)}; }

// `scenes_1` does the waiting here. `scenes_2` must come before `scenes_3`, since it brings up the
// choices that Generate belongs to.
Recipe scene_draft() { return {open_outline(outline_said::open_scenes), step(scenes_1), step(scenes_2), step(scenes_3)}; }

Recipe scene_edit() { return {open_outline(outline_said::open_edit), step(edit)}; }

Recipe scene_move() { return {open_outline(outline_said::open_move), step(moving)}; }

Recipe scene_delete() { return {open_outline(outline_said::open_delete), step(deleting)}; }

}  // namespace workspace::vael::guidance::demonstration::recipes::outline
