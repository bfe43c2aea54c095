// The library, pages, navigation, Minimal Mode and Options recipes.

#include "companion/guidance/demonstration/recipes/workspace.h"

#include "companion/guidance/demonstration/recipes/acting.h"

namespace workspace::vael::guidance::demonstration::recipes::workspace {

namespace {

namespace pages_said {
constexpr std::string_view library =
    "Your library brings your projects together. I\u2019ll open it so you can see where to start and return to your writing.";
constexpr std::string_view projects =
    "These are your projects. Open one to return to its pages and canvas. You can also find recent projects in the sidebar.";
// library_1 carries out this promise with the CreateProject act. Only the menu is opened;
// library_2 then points at New draft and leaves the choice to the writer.
constexpr std::string_view new_project =
    "New Project opens the creation choices. I\u2019ll open the menu so you can see where a new writing project begins.";
constexpr std::string_view new_draft =
    "New draft creates a project and opens its first page. From there you can write, build an outline, and use Caret, "
    "Rewrite, or Dari Vuzar. Choose it when you\u2019re ready to create your project.";
constexpr std::string_view new_page = "New page adds a blank writing page to this project. Your existing pages stay where they "
                                      "are. Choose it when you\u2019re ready to add the next part of your story.";
constexpr std::string_view page_list = "The page list is how you move between parts of the manuscript. Each page keeps its "
                                       "own text and scene outline. You can rename a page from its title.";
// Worded as a follow-up, because page_1 has already shown the same project.new-page control with
// the `new_page` caption.
constexpr std::string_view another_page = "This is the starting point for another page. After it opens, give it a title, "
                                          "write directly, or build an outline and use Dari Vuzar.";
constexpr std::string_view sidebar = "The project\u2019s name sits at the top of the sidebar. I\u2019ll open it.";
constexpr std::string_view project_name =
    "This is the project\u2019s name. Select it to edit, type the new name, then press Enter or click away to save. Escape "
    "keeps the current name. I haven\u2019t renamed anything.";
constexpr std::string_view page_title = "This is the page\u2019s title. Select it to edit, type the new title, then press "
                                        "Enter or click away to save. Escape keeps the current title.";
// "Also" assumes the title caption of rename_3 came just before, so the two steps of the page form
// cannot be swapped.
constexpr std::string_view rename_in_list = "You can also rename a page from the page list: open the page\u2019s menu and "
                                            "choose Rename. I haven\u2019t renamed anything.";
constexpr std::string_view delete_page = "Each page has a menu here in the page list. Choose Delete in it; the app asks you "
                                         "to confirm, and deleting can't be undone. I haven't deleted anything.";
constexpr std::string_view move_page = "Your pages are listed here in order. To move one, ask me, for example \u201cMove this "
                                       "page to the start\u201d or \u201cMove this page after Chapter 2\u201d. I haven't moved "
                                       "anything.";
constexpr std::string_view leave_minimal = "This brings the normal workspace back from Minimal Mode. I\u2019ll open it.";
constexpr std::string_view back_to_page = "Your pages take you back to the manuscript. I\u2019ll return to the page you were writing.";
constexpr std::string_view at_writing = "You\u2019re at your writing. The page list lets you move between pages, and Library "
                                        "takes you back to your projects.";
constexpr std::string_view options =
    "The Options menu holds your writing view, appearance, import, and export controls. I\u2019ll open it.";
// "Briefly" commits the recipe to minimal_2, which leaves the mode again. Dropping that step would
// leave the writer in Minimal Mode.
constexpr std::string_view minimal_on = "Minimal Mode clears the surrounding interface so you can focus on your writing. "
                                        "I\u2019ll switch it on briefly to show you how to get back.";
constexpr std::string_view minimal_exit = "This small control brings the normal workspace back. Your writing stays in place. "
                                          "I\u2019ll use it now so you can see the way out.";
constexpr std::string_view minimal_back = "You\u2019re back in the regular workspace. Minimal Mode is always available from "
                                          "Options when you want a quieter view.";
}  // namespace pages_said

// Not a coroutine: it returns the Acted from open_place as it is, so there is no co_await here.
// library.create_project is also the control library_1 goes on to show.
Acted opening_library(Flow flow)
{
    return open_place(flow, "library.create_project", "app.library", pages_said::library, Act{Act::Library{}}, true);
}

// With `create` true the project list is skipped, since the writer asked about starting a project,
// and the step goes straight to the New Project menu.
Acted library_1(Flow flow, bool create)
{
    if (!create) {
        if (auto listed = co_await show_present(flow, "library.projects", pages_said::projects); !listed) {
            co_return listed;
        }
    }
    auto open = flow.has("library.create_draft");
    // A New draft entry that is already present means the menu is open, so the step ends and
    // library_2 can point at the entry. Running the act again would serve no purpose.
    if (!open || *open) {
        co_return ended(open);
    }
    if (auto shown = co_await show(flow, "library.create_project", pages_said::new_project); !shown) {
        co_return shown;
    }
    co_return co_await flow.act(Act{Named::CreateProject});
}

// Shown but not pressed, because choosing New draft creates a project.
Acted library_2(Flow flow) { co_return co_await show(flow, "library.create_draft", pages_said::new_draft); }

Acted page_1(Flow flow) { co_return co_await show(flow, "project.new-page", pages_said::new_page); }

Acted page_2(Flow flow)
{
    if (auto listed = co_await show_present(flow, "project.current-page", pages_said::page_list); !listed) {
        co_return listed;
    }
    co_return co_await show(flow, "project.new-page", pages_said::another_page);
}

// Makes the project's name reachable for rename_2. If the name is present, nothing is done; if it
// is absent and the sidebar opener is present, the opener is captioned and pressed; if both are
// absent, the step ends without a press.
Acted rename_1(Flow flow)
{
    auto named = flow.has("project.rename");
    if (!named || *named) {
        co_return ended(named);
    }
    auto closed = flow.has("app.sidebar.open");
    // Here it is the missing opener that ends the step, the reverse of the test above: there is
    // nothing to press, and the caption would promise an opening that does not follow.
    if (!closed || !*closed) {
        co_return ended(closed);
    }
    co_return co_await show_and_press(flow, "app.sidebar.open", pages_said::sidebar, Wanted::any);
}

Acted rename_2(Flow flow) { co_return co_await show(flow, "project.rename", pages_said::project_name); }

Acted rename_3(Flow flow) { co_return co_await show(flow, "editor.page-title", pages_said::page_title); }

Acted rename_4(Flow flow) { co_return co_await show_present(flow, "project.current-page", pages_said::rename_in_list); }

Acted deleting_page(Flow flow) { co_return co_await show(flow, "project.current-page", pages_said::delete_page); }

Acted moving_page(Flow flow) { co_return co_await show(flow, "project.current-page", pages_said::move_page); }

// Handles one obstacle per run. Minimal Mode is looked at first, and leaving it ends the step;
// only outside Minimal Mode is in_page asked, and only when the writer is not in a page does the
// Project act run.
Acted navigation_1(Flow flow)
{
    auto minimal = flow.has("editor.minimal.exit");
    if (!minimal) {
        co_return std::unexpected(minimal.error());
    }
    if (*minimal) {
        if (auto shown = co_await show(flow, "editor.minimal.exit", pages_said::leave_minimal); !shown) {
            co_return shown;
        }
        co_return co_await press(flow, "editor.minimal.exit", Wanted::any);
    }
    auto in_page = flow.in_page();
    // A writer already in a page needs no move, so navigation_2 can point at the document straight
    // away.
    if (!in_page || *in_page) {
        co_return ended(in_page);
    }
    if (auto listed = co_await show_present(flow, "project.current-page", pages_said::back_to_page); !listed) {
        co_return listed;
    }
    // The page list is pointed at first, so the writer sees the way back before the view changes.
    co_return co_await flow.act(Act{Act::Project{}});
}

Acted navigation_2(Flow flow) { co_return co_await show(flow, "editor.document", pages_said::at_writing); }

Acted opening_options(Flow flow)
{
    return show_and_press(flow, "editor.options", pages_said::options, Wanted::on);
}

// Reaches the Minimal Mode switch through the Options step it is given. Parameters are taken by
// value, so the coroutine holds its own handle to that step while it is suspended.
Acted minimal_1(Flow flow, RecipeStep open_options)
{
    auto minimal = flow.has("editor.minimal.exit");
    // With Minimal Mode already on, Options is not opened and the switch is not pressed, as a
    // press could turn the mode off. minimal_2 still finds the exit control and shows the way out.
    if (!minimal || *minimal) {
        co_return ended(minimal);
    }
    // Runs the other step inside this one by calling it with the same flow, and passes on its
    // failure. `open_options` has to hold a step, since it is dereferenced here.
    if (auto opened = co_await (*open_options)(flow); !opened) {
        co_return opened;
    }
    co_return co_await show_and_press(flow, "editor.minimal", pages_said::minimal_on, Wanted::any);
}

// Really presses the exit, unlike steps that only point, because the demonstration itself switched
// the mode on. minimal_3 then shows editor.options in the normal workspace.
Acted minimal_2(Flow flow)
{
    return show_and_press(flow, "editor.minimal.exit", pages_said::minimal_exit, Wanted::any);
}

Acted minimal_3(Flow flow) { co_return co_await show(flow, "editor.options", pages_said::minimal_back); }

}  // namespace

// library_1 gets `create` when the recipe is built, so the choice is fixed then, while what is on
// screen is looked up when the step runs.
Recipe library(bool create) { return {open_library(), step(library_1, create), step(library_2)}; }

Recipe page() { return {step(page_1), step(page_2)}; }

// The project form needs a preparing step because the name may be out of reach in a closed
// sidebar. The page form goes straight to the title in the editor.
Recipe rename(bool project)
{
    if (project) {
        return {step(rename_1), step(rename_2)};
    }
    return {step(rename_3), step(rename_4)};
}

RecipeStep delete_page() { return step(deleting_page); }

RecipeStep move_page() { return step(moving_page); }

Recipe navigation() { return {step(navigation_1), step(navigation_2)}; }

// Inside this function `open_options` is the parameter, which hides the function of the same name;
// the caller decides which step opens the menu. It is moved because it is not needed here
// afterwards.
Recipe minimal_mode(RecipeStep open_options) { return {step(minimal_1, std::move(open_options)), step(minimal_2), step(minimal_3)}; }

RecipeStep open_library() { return step(opening_library); }

RecipeStep open_options() { return step(opening_options); }

}  // namespace workspace::vael::guidance::demonstration::recipes::workspace
