// The questions the project and page commands ask before they destroy or reset.

#include <fmt/format.h>

#include "workspace/commands/pages.h"
#include "workspace/commands/projects.h"
#include "workspace/titles.h"

namespace workspace::commands {

namespace {

using util::SharedString;

// The questions below all go through here, so each of them offers "Cancel" and ends with the same
// true. The braces fill Question by position, so the order must match its declaration.
confirmation::Question destructive(std::string_view title, std::string description, std::string_view confirm)
{
    return {SharedString(title), SharedString(description), SharedString(confirm),
            SharedString::from_static("Cancel"), true};
}

}  // namespace

namespace pages {

// The project is copied out, so the result does not depend on the place afterwards. A place
// without a project, such as the library home, gives nullopt, and a new page then has nowhere to
// go.
std::optional<api::projects::ProjectId> project_for_new_page(navigation::Place const& place)
{
    if (auto const* project = place.project()) {
        return *project;
    }
    return std::nullopt;
}

confirmation::Question delete_question(std::string_view title)
{
    // The page is named as the writer sees it, not as stored. The view may point into
    // shown_title's temporary, which lives until format has returned.
    return destructive("Delete page",
                       fmt::format("Are you sure you want to delete \"{}\"? This action cannot be undone.",
                                   std::string_view(shown_title(title))),
                       "Delete");
}

confirmation::Question reset_question(std::string_view title)
{
    return destructive("Reset page",
                       fmt::format("This will erase all content in \"{}\" and give you a blank page.",
                                   std::string_view(shown_title(title))),
                       "Reset");
}

}  // namespace pages

namespace projects {

confirmation::Question trash_question(std::string_view title)
{
    return destructive("Move project to trash?",
                       fmt::format("\u201c{}.\u201d and its pages will no longer be available.", title), "Move to Trash");
}

confirmation::Question delete_question(std::string_view title)
{
    // Only a title with no characters at all is replaced; one made of spaces is kept. Both
    // branches are string_views, so no text is copied before format reads it.
    std::string_view const name = title.empty() ? std::string_view("this project") : title;
    return destructive("Delete Project",
                       fmt::format("Are you sure you want to delete \"{}\"? This action cannot be undone.", name), "Delete");
}

util::SharedString duplicated_detail(std::string_view copy_title)
{
    return SharedString(fmt::format("\u201c{}\u201d is now first in the Library.", std::string_view(shown_title(copy_title))));
}

}  // namespace projects

}  // namespace workspace::commands
