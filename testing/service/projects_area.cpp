// The stand-in's projects area.

#include "testing/service/projects_area.h"
#include "util/whole_number.h"

#include <algorithm>
#include <iterator>

namespace standin {

namespace {

// Serves the project routes by reading and changing the JSON objects of the shared library
// directly, so one handler's change is what the next one sees. Handlers check the request before
// they change anything, and a refused request leaves the library as it was. New projects and
// duplicates go in at the front of the list, which the listing walks in order, so they come first.
// The handlers keep references to the library, and the listing also keeps the area itself, so both
// must live as long as the routes.
std::optional<std::size_t> count_in(std::optional<std::string> const& text)
{
    return text ? util::whole_number<std::size_t>(*text) : std::nullopt;
}

Reply no_project() { return not_found("There is no such project."); }

// The client names every new project alike; the service tells them apart as a desktop names its
// untitled documents: the title itself while no project has it, else the title and the first
// number from 2 up that no project has.
std::string unused_title(Library const& library, std::string const& title)
{
    auto const taken = [&](std::string const& candidate) {
        return std::ranges::any_of(library.projects, [&](Json const& project) { return project.value("title", "") == candidate; });
    };
    // With "Draft" and "Draft 2" taken, the title itself fails, number 2 gives "Draft 2", which
    // fails too, and number 3 gives "Draft 3", which is returned. The comparison is exact, so a
    // title that differs in case counts as free.
    std::string candidate = title;
    for (int number = 2; taken(candidate); ++number) {
        candidate = title + " " + std::to_string(number);
    }
    return candidate;
}

}  // namespace

void ProjectsArea::install(Service& service)
{
    Library& library = *library_;

    service.route("GET", api_path("projects"), signed_in(service, [this, &library](Exchange const& exchange) {
        auto const limit = count_in(exchange.query_value("limit"));
        auto const offset = count_in(exchange.query_value("offset"));
        // A missing value and one that cannot be read both arrive here empty, so the client has to
        // send both parameters; an offset of 0 is accepted, a limit of 0 is not.
        if (!limit || !offset || *limit == 0 || *limit > 200) {
            return bad_request("limit must be 1 to 200 and offset a count.");
        }
        bool const archived = exchange.query_value("include_archived") == "true";
        Json listed = Json::array();
        // In this mode the offset plays no part: the first project is repeated limit times, so a
        // client that pages until a short page comes never sees one. The text is built on the
        // first request, whose limit sets its length, and later requests get the same text. The
        // library must hold a project by then.
        if (library.listing_never_runs_short) {
            if (endless_page_.empty()) {
                for (std::size_t i = 0; i < *limit; ++i) {
                    listed.push_back(library.projects.front());
                }
                endless_page_ = Json{{"projects", listed}}.dump();
            }
            return Reply::json(200, endless_page_);
        }
        std::size_t skipped = 0;
        for (auto const& project : library.projects) {
            // Archived projects are passed over before the offset is counted, so offsets refer to
            // the listing the client sees. With A, B (archived), C, D and E, offset 1 and limit 2,
            // A uses up the offset, B is ignored, C and D are listed and the loop stops at E. The
            // key is read from a const object, so every project must carry it.
            if (!archived && project["is_archived"] == true) {
                continue;
            }
            if (skipped++ < *offset) {
                continue;
            }
            if (listed.size() == *limit) {
                break;
            }
            listed.push_back(project);
        }
        return ok(Json{{"projects", std::move(listed)}});
    }));

    service.route("POST", api_path("projects/with-page"), signed_in(service, [&library](Exchange const& exchange) {
        auto body = json_body(exchange);
        // A body that cannot be read leaves all three values empty and so ends in the same refusal
        // as a missing member.
        auto title = body ? text_member(*body, "title") : std::nullopt;
        auto description = body ? text_member(*body, "description") : std::nullopt;
        auto slug = body ? text_member(*body, "slug") : std::nullopt;
        if (!title || !description || !slug) {
            return bad_request("A title, a description and a slug are needed.");
        }
        // Unlike a title, which is numbered until it is free, a slug in use is refused. This comes
        // before new_id, so a refusal uses up no id.
        if (std::ranges::any_of(library.projects, [&](Json const& project) { return project.value("slug", "") == *slug; })) {
            return Reply::refusal(409, "slug_taken", "A project already has that address.");
        }
        // Read once, so that the project's two times and its page's time are equal.
        std::string const now = library.now();
        Json project{{"id", library.new_id("project")},
                     {"title", unused_title(library, *title)},
                     {"word_count", 0},
                     {"is_archived", false},
                     {"is_pinned", false},
                     {"pinned_at", nullptr},
                     {"folder_id", nullptr},
                     {"folder_name", nullptr},
                     {"updated_at", now},
                     {"last_opened_page_id", nullptr},
                     {"description", *description},
                     {"genre", nullptr},
                     {"cover_url", nullptr},
                     {"cover_palette_key", nullptr},
                     {"slug", *slug},
                     {"created_at", now}};
        Json page{{"id", library.new_id("page")},
                  {"project_id", project["id"]},
                  {"sort_order", 0},
                  {"title", "Untitled Page"},
                  {"word_count", 0},
                  {"updated_at", now}};
        // The first page gets stored content of one empty paragraph under its own id, so that it
        // can be looked up like the content of a page that was saved.
        library.contents[page["id"].get<std::string>()] = StoredContent{page_content(Json::array({Json{{"type", "paragraph"}}})), 1};
        library.projects.insert(library.projects.begin(), project);
        library.pages.push_back(page);
        // The reply is a copy because initial_page belongs to this answer alone; added to the
        // stored project, it would turn up in listings and go stale once the page changes.
        Json reply = project;
        reply["initial_page"] = Json{{"id", page["id"]}, {"project_id", page["project_id"]},
                                     {"sort_order", page["sort_order"]}, {"title", page["title"]}};
        return ok(Json{{"project", std::move(reply)}}, 201);
    }));

    service.route("PATCH", api_path("projects/{}"), signed_in(service, [&library](Exchange const& exchange) {
        // The project is looked up before the body is read, so an unknown id gives 404 even when
        // the body is bad too.
        Json* project = library.project(exchange.params[0]);
        if (!project) {
            return no_project();
        }
        auto body = json_body(exchange);
        auto title = body ? text_member(*body, "title") : std::nullopt;
        // A rename takes the title as given: it does not go through unused_title, so two projects
        // can end up with the same title.
        if (!title) {
            return bad_request("A title is needed.");
        }
        (*project)["title"] = *title;
        (*project)["updated_at"] = library.now();
        return ok(Json{{"project", *project}});
    }));

    service.route("POST", api_path("projects/{}/duplicate"), signed_in(service, [&library](Exchange const& exchange) {
        Json const* original = library.project(exchange.params[0]);
        if (!original) {
            return no_project();
        }
        // Starts from the whole original, so what is not overwritten below, such as description,
        // folder and word count, carries over to the copy.
        Json copy = *original;
        std::string const id = library.new_id("project");
        copy["id"] = id;
        copy["title"] = (*original)["title"].get<std::string>() + " (copy)";
        // Slugs must differ between projects, as creation checks, and the fresh id serves as one
        // without a search.
        copy["slug"] = id;
        copy["is_pinned"] = false;
        copy["pinned_at"] = nullptr;
        copy["last_opened_page_id"] = nullptr;
        copy["updated_at"] = library.now();
        // The copies join the page list once all are made: a push while the originals are walked
        // could move the list and leave the walk reading freed pages.
        std::vector<Json> page_copies;
        for (Json* page : library.project_pages(exchange.params[0])) {
            Json page_copy = *page;
            page_copy["id"] = library.new_id("page");
            page_copy["project_id"] = id;
            // The copied text is stored under the new page's id, so later edits of either page
            // leave the other alone. A page without stored content is still copied, just without
            // content.
            if (StoredContent const* content = library.content((*page)["id"].get<std::string>())) {
                library.contents[page_copy["id"].get<std::string>()] = StoredContent{content->text, 1};
            }
            page_copies.push_back(std::move(page_copy));
        }
        std::move(page_copies.begin(), page_copies.end(), std::back_inserter(library.pages));
        // The insert comes after the last use of original, which points into this list and could
        // be left dangling by it. The list gets its own copy, as the reply then moves from the
        // local one.
        library.projects.insert(library.projects.begin(), copy);
        return ok(Json{{"project", std::move(copy)}}, 201);
    }));

    service.route("POST", api_path("me/pins/{}/toggle"), signed_in(service, [&library](Exchange const& exchange) {
        Json* project = library.project(exchange.params[0]);
        if (!project) {
            return no_project();
        }
        // The flag and its time change together: an unpinned project becomes true with the current
        // time, and a second call takes it back to false and null.
        bool const pinned = !(*project)["is_pinned"].get<bool>();
        (*project)["is_pinned"] = pinned;
        (*project)["pinned_at"] = pinned ? Json(library.now()) : Json(nullptr);
        return ok(Json{{"pinned", pinned}, {"project", *project}});
    }));

    service.route("DELETE", api_path("projects/{}"), signed_in(service, [&library](Exchange const& exchange) {
        // The service keeps a deleted project in its trash, from which the writer may restore it.
        if (!library.move_to_trash(exchange.params[0])) {
            return no_project();
        }
        return Reply::empty(204);
    }));

    service.route("PATCH", api_path("projects/{}/last-page"), signed_in(service, [&library](Exchange const& exchange) {
        Json* project = library.project(exchange.params[0]);
        if (!project) {
            return no_project();
        }
        auto body = json_body(exchange);
        auto page_id = body ? text_member(*body, "page_id") : std::nullopt;
        if (!page_id) {
            return bad_request("A page id is needed.");
        }
        Json const* page = library.page(*page_id);
        // A page of another project is answered like one that does not exist, so
        // last_opened_page_id can only be set to a page of this project. The project's updated_at
        // stays as it is, since opening a page is no edit.
        if (!page || (*page)["project_id"] != exchange.params[0]) {
            return Reply::refusal(404, "not_found", "The project has no such page.");
        }
        (*project)["last_opened_page_id"] = *page_id;
        return Reply::empty(204);
    }));
}

}  // namespace standin
