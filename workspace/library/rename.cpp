#include "workspace/library/rename.h"

#include <algorithm>

#include "util/log.h"
#include "workspace/connection/on_main.h"
#include "workspace/library/library.h"

namespace workspace::library {

namespace {

constexpr std::string_view target = "workspace::library::rename";

std::string_view trimmed(std::string_view text)
{
    constexpr std::string_view space = " \t\n\r\f\v";
    auto const first = text.find_first_not_of(space);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

}  // namespace

void Library::rename_project(ProjectId const& project, std::string_view typed_title, vorn::Context<Library>& cx)
{
    if (renaming_) {
        return;
    }
    std::string title(trimmed(typed_title));
    auto* listed_project = listed(project);
    if (!listed_project || title.empty() || title == listed_project->title) {
        return;
    }
    rename_failure_.reset();
    std::string earlier_title = std::exchange(listed_project->title, title);
    projects_changed();

    auto answer = connection::run(cx, connection_, [project, title](api::Client const& client, std::string const& token) {
        return client.rename_project(token, project, title);
    });
    auto task = cx.spawn([answer = std::move(answer), project, title, earlier_title](vorn::WeakEntity<Library> self,
                                                                                    vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto result = co_await std::move(answer);
        auto alive = self.update(cx, [&](Library& library, vorn::Context<Library>& cx) {
            library.renaming_.reset();
            auto* listed_project = library.listed(project);
            if (result) {
                if (listed_project) {
                    *listed_project = std::move(*result);
                }
            } else {
                util::log::warn(target, "renaming the project failed: {}", result.error());
                if (result.error().session_ended()) {
                    cx.emit(LibraryEvent{SessionEnded{}});
                }
                // Only the title goes back: a pin or a fresh list that came while the rename was
                // under way stays. A title that is no longer the one sent came from elsewhere.
                if (listed_project && listed_project->title == title) {
                    listed_project->title = earlier_title;
                }
                library.rename_failure_ = result.error().message();
            }
            library.projects_changed();
            library.keep_projects();
            cx.notify();
        });
        if (!alive) {
            util::log::debug(target, "the library closed while a project was renamed");
        }
    });
    renaming_ = rename::Saving{std::move(task)};
    cx.notify();
}

}  // namespace workspace::library
