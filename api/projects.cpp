// The project requests, their bodies, and the project list's stored form.

#include "api/projects.h"

#include <iterator>
#include <memory>
#include <tuple>

#include "api/addressed.h"
#include "api/decode_impl.h"
#include "api/json/record.h"
#include "util/try.h"

namespace util::json {

// Ties projects and their request bodies to JSON and implements the project calls of Client. Most
// calls send one request and take the payload out of its reply, but the project list is gathered
// by a Listing, which asks for page after page until a short one ends the list. That object is
// kept alive by the callback of the request under way, and it completes its caller's call once,
// with the whole list or an error. The Project table also defines the stored list, which
// write_list and read_list handle.
template <>
struct Schema<api::projects::Project> {
    using R = api::projects::Project;
    static constexpr std::string_view name = "Project";
    // The kept list writes every key, an absent one as null, and each time as it was given.
    static constexpr bool whole = true;
    // The optional members are those a project can lack, such as a folder or a last opened page.
    // `pinned_at` combines both codecs: null when there is no pin time, otherwise the time as it
    // was given.
    static constexpr auto fields = std::tuple{required("id", &R::id),
                                              required("title", &R::title),
                                              required("word_count", &R::word_count),
                                              required("is_archived", &R::is_archived),
                                              required("is_pinned", &R::is_pinned),
                                              optional<OrNull<GivenTime>>("pinned_at", &R::pinned_at),
                                              optional("folder_id", &R::folder_id),
                                              optional("folder_name", &R::folder_name),
                                              required<GivenTime>("updated_at", &R::updated_at),
                                              optional("last_opened_page_id", &R::last_opened_page_id),
                                              optional("description", &R::description),
                                              optional("genre", &R::genre),
                                              optional("cover_url", &R::cover_url),
                                              optional("cover_palette_key", &R::cover_palette_key)};
};

template <>
struct Schema<api::projects::ProjectList> {
    static constexpr std::string_view name = "ProjectList";
    static constexpr auto fields = std::tuple{required("projects", &api::projects::ProjectList::projects)};
};

// Holds four of the six members of a page record; create_project supplies the word count and the
// time.
template <>
struct Schema<api::projects::InitialPage> {
    using R = api::projects::InitialPage;
    static constexpr std::string_view name = "InitialPage";
    static constexpr auto fields = std::tuple{required("id", &R::id), required("project_id", &R::project_id),
                                              required("sort_order", &R::sort_order), required("title", &R::title)};
};

namespace projects_wire {

// What the creation reply holds beside the project's own members.
struct InitialPageOnly {
    api::projects::InitialPage initial_page;
};

}  // namespace projects_wire

template <>
struct Schema<projects_wire::InitialPageOnly> {
    // Bears the name of the whole reply, the same one the Codec below uses in its wrong-type
    // error.
    static constexpr std::string_view name = "ProjectWithPage";
    static constexpr auto fields = std::tuple{required("initial_page", &projects_wire::InitialPageOnly::initial_page)};
};

// The creation reply is an object only: the project's members stand at its own level beside
// `initial_page`.
template <>
struct Codec<api::projects::ProjectWithPage> {
    [[nodiscard]] static Got<api::projects::ProjectWithPage> read(Node const& node, Source const& source)
    {
        // Tested before either read, so anything but an object, an array included, is refused here
        // under the name of the combined type.
        if (node.type != Node::Type::Object) {
            return std::unexpected(wrong_type(node, "struct ProjectWithPage"));
        }
        // The same node is read twice, each time for other members: first the project's own keys,
        // then `initial_page`. If both parts are faulty, the project's error is the one returned.
        auto project = read_record<api::projects::Project>(node, source);
        if (!project) {
            return std::unexpected(std::move(project.error()));
        }
        auto page = read_record<projects_wire::InitialPageOnly>(node, source);
        if (!page) {
            return std::unexpected(std::move(page.error()));
        }
        return api::projects::ProjectWithPage{std::move(*project), std::move(page->initial_page)};
    }
};

// One table for both reply shapes: P is Project for renaming and duplicating, and ProjectWithPage
// for creation.
template <typename P>
struct Schema<api::projects::ProjectReply<P>> {
    static constexpr std::string_view name = "ProjectReply";
    static constexpr auto fields = std::tuple{required("project", &api::projects::ProjectReply<P>::project)};
};

// The bodies the client sends.
namespace projects_wire {

struct Creation {
    std::string title;
    std::string description;
    std::string slug;
};

// Also the body for renaming a page, which calls rename_body, so a member added here would be sent
// in both requests.
struct Rename {
    std::string title;
};

struct LastPage {
    api::projects::PageId page_id;
};

}  // namespace projects_wire

template <>
struct Schema<projects_wire::Creation> {
    using R = projects_wire::Creation;
    static constexpr std::string_view name = "Creation";
    static constexpr auto fields =
        std::tuple{required("title", &R::title), required("description", &R::description), required("slug", &R::slug)};
};

template <>
struct Schema<projects_wire::Rename> {
    static constexpr std::string_view name = "Rename";
    static constexpr auto fields = std::tuple{required("title", &projects_wire::Rename::title)};
};

template <>
struct Schema<projects_wire::LastPage> {
    static constexpr std::string_view name = "LastPage";
    static constexpr auto fields = std::tuple{required("page_id", &projects_wire::LastPage::page_id)};
};

template <>
struct Schema<api::projects::PinToggle> {
    static constexpr std::string_view name = "PinToggle";
    static constexpr auto fields = std::tuple{required("pinned", &api::projects::PinToggle::pinned)};
};

// Any object, its keys skipped (they may even repeat), or an array of no values.
template <>
struct Codec<api::projects::Done> {
    [[nodiscard]] static Got<api::projects::Done> read(Node const& node, Source const& source)
    {
        // The test runs the other way round from the reads above: a value here is a fault, and
        // none means the node was accepted.
        if (auto fault = read_fieldless(node, source, "Done")) {
            return std::unexpected(std::move(*fault));
        }
        return api::projects::Done{};
    }
};

}  // namespace util::json

namespace api {

// ProjectReply is instantiated once for each payload it is sent with; another payload type needs
// its own line.
template ApiResult<projects::ProjectList> decode<projects::ProjectList>(std::uint16_t, std::string_view);
template ApiResult<projects::ProjectReply<projects::Project>> decode<projects::ProjectReply<projects::Project>>(
    std::uint16_t, std::string_view);
template ApiResult<projects::ProjectReply<projects::ProjectWithPage>>
decode<projects::ProjectReply<projects::ProjectWithPage>>(std::uint16_t, std::string_view);
template ApiResult<projects::PinToggle> decode<projects::PinToggle>(std::uint16_t, std::string_view);
template ApiResult<projects::Done> decode<projects::Done>(std::uint16_t, std::string_view);

namespace projects {

// Appends the time in milliseconds, in base 36, to a fixed prefix. Two calls within the same
// millisecond give the same slug.
std::string new_project_slug(std::chrono::system_clock::time_point now)
{
    auto const milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    std::string digits;
    // A time before the epoch counts as 0, since a negative count would turn into a huge number in
    // the unsigned type.
    auto rest = static_cast<std::uint64_t>(milliseconds > 0 ? milliseconds : 0);
    // Digits come out lowest first and are reversed at the end: 46 gives a (10), then 1, and so
    // the suffix 1a. The test stands after the body so that 0 still gives one digit.
    do {
        digits += "0123456789abcdefghijklmnopqrstuvwxyz"[rest % 36];
        rest /= 36;
    } while (rest > 0);
    return "untitled-project-" + std::string(digits.rbegin(), digits.rend());
}

// A bare array, without the `projects` key the service's reply has. No projects give [], which is
// a list too, not a missing one.
json::Body write_list(std::span<Project const> projects)
{
    json::Writer writer;
    writer.begin_array();
    for (auto const& project : projects) {
        json::write_record(writer, project);
    }
    writer.end_array();
    return std::move(writer).finish();
}

// Reads what write_list wrote. On failure the caller gets a message and no partial list.
std::expected<std::vector<Project>, std::string> read_list(std::string_view text)
{
    auto projects = json::read_reply<std::vector<Project>>(text);
    if (!projects) {
        return std::unexpected(std::move(projects.error().message));
    }
    return std::move(*projects);
}

json::Body creation_body(std::string_view title, std::string_view description, std::string_view slug)
{
    return json::write_json(json::projects_wire::Creation{std::string(title), std::string(description), std::string(slug)});
}

json::Body rename_body(std::string_view title)
{
    return json::write_json(json::projects_wire::Rename{std::string(title)});
}

json::Body last_page_body(PageId const& page)
{
    return json::write_json(json::projects_wire::LastPage{page});
}

}  // namespace projects

namespace {

using projects::Project;
using projects::ProjectId;
using projects::ProjectList;
using projects::ProjectReply;

// One listing: its pages requested one after the other, each once the one before has been read.
// The page under way is kept by the listing's call, so dropping that call drops the request.
class Listing : public std::enable_shared_from_this<Listing> {
public:
    // Public because make_shared has to reach it, but a Listing should come from start:
    // request_page calls shared_from_this, which throws unless a shared_ptr already owns the
    // object.
    Listing(Client client, std::string token) : client_(std::move(client)), token_(std::move(token)) {}

    static ApiCall<std::vector<Project>> start(Client const& client, std::string_view token)
    {
        auto listing = std::make_shared<Listing>(client, std::string(token));
        // Taken before the first request goes out, so the caller's call exists before any reply
        // can complete it. When start returns, its own pointer is gone and the request's callback
        // holds the listing.
        auto call = listing->done_.call();
        listing->request_page();
        return call;
    }

private:
    void request_page()
    {
        Request request = addressed(*client_, Method::Get, {"projects"});
        // The offset is the number of projects gathered so far, so it follows what really arrived.
        // With a page size of 50 and full pages, the offsets run 0, 50, 100. Archived projects are
        // asked for as well.
        request.query("limit", std::to_string(projects::page_size))
            .query("offset", std::to_string(gathered_.size()))
            .query("include_archived", "true");
        auto page = std::make_shared<ApiCall<ProjectList>>(client_->send<ProjectList>(std::move(request), token_));
        // Handed over before on_done is attached: should the reply be there already, take may
        // start the next page at once, and that newer page must be the one kept last.
        done_.keep(page);
        // `self` keeps the listing alive until the reply has been taken. take may call
        // request_page again, which makes a new callback with its own hold.
        page->on_done([self = shared_from_this()](ApiResult<ProjectList> reply) { self->take(std::move(reply)); });
    }

    void take(ApiResult<ProjectList> reply)
    {
        if (!reply) {
            // Nothing gathered so far is handed back.
            finish(std::unexpected(std::move(reply.error())));
            return;
        }
        ++pages_;
        // A page with more entries than asked for counts as full too. A total that is an exact
        // multiple costs one more request: 100 projects at 50 a page arrive as 50, 50 and 0.
        bool const full = reply->projects.size() >= projects::page_size;
        gathered_.insert(gathered_.end(), std::make_move_iterator(reply->projects.begin()),
                         std::make_move_iterator(reply->projects.end()));
        // Tested before the page limit, so a short page ends the list well even when it is the
        // last one allowed.
        if (!full) {
            finish(std::move(gathered_));
            return;
        }
        // Bounds the requests if full pages keep coming. With a limit of 3 pages of 50, 149
        // projects succeed, while 150 end in this error because the third page is full.
        if (pages_ == projects::max_listing_pages) {
            finish(std::unexpected(ApiError::decode(DecodeError{
                fmt::format("the project list did not end after {} pages", projects::max_listing_pages)})));
            return;
        }
        // Reached only after a full page below the limit. Each path that called finish has
        // returned by now, which matters because finish empties `client_` and request_page
        // dereferences it.
        request_page();
    }

    // The listing lets go of the client before its caller hears the outcome: were this runtime
    // worker to hold the last handle on the client, the HTTP client and the runtime would be taken
    // down here, behind the caller's back.
    void finish(ApiResult<std::vector<Project>> outcome)
    {
        client_.reset();
        done_.complete(std::move(outcome));
    }

    // Optional so that finish can drop it before the listing itself ends; it is set from
    // construction until then.
    std::optional<Client> client_;
    std::string token_;
    std::vector<Project> gathered_;
    std::size_t pages_ = 0;
    Completer<ApiResult<std::vector<Project>>> done_;
};

// Takes the payload out of its wrapper and lets an error through unchanged. It is a named template
// so that calls can pass it straight to map.
template <typename R>
[[nodiscard]] ApiResult<R> unwrap(ApiResult<ProjectReply<R>> reply)
{
    ORLITH_TRY(reply);
    return std::move(reply->project);
}

}  // namespace

ApiCall<std::vector<Project>> Client::projects(std::string_view token) const { return Listing::start(*this, token); }

ApiCall<api::projects::CreatedProject> Client::create_project(std::string_view token, std::string_view title,
                                                         std::string_view description, std::string_view slug) const
{
    Request request = addressed(*this, Method::Post, {"projects", "with-page"});
    with_body(request, api::projects::creation_body(title, description, slug));
    return send<ProjectReply<api::projects::ProjectWithPage>>(std::move(request), token)
        .map([](ApiResult<ProjectReply<api::projects::ProjectWithPage>> reply) -> ApiResult<api::projects::CreatedProject> {
            ORLITH_TRY(reply);
            // Bound by reference, so the moves below take from the reply itself and copy nothing
            // out of it first.
            auto& [project, initial] = reply->project;
            // The reply gives neither a word count nor a time for the page, so it starts at 0
            // words with the project's time. `updated_at` is copied, not moved, and the page is
            // built first, because the project is moved away whole in the return.
            api::pages::Page page{
                .id = std::move(initial.id),
                .project_id = std::move(initial.project_id),
                .sort_order = initial.sort_order,
                .title = std::move(initial.title),
                .word_count = 0,
                .updated_at = project.updated_at,
            };
            return api::projects::CreatedProject{std::move(project), std::move(page)};
        });
}

ApiCall<Project> Client::rename_project(std::string_view token, ProjectId const& project, std::string_view title) const
{
    Request request = addressed(*this, Method::Patch, {"projects", project});
    with_body(request, api::projects::rename_body(title));
    return send<ProjectReply<Project>>(std::move(request), token).map(&unwrap<Project>);
}

ApiCall<Project> Client::duplicate_project(std::string_view token, ProjectId const& project) const
{
    // Sent without a body: the path alone says which project to duplicate.
    return send<ProjectReply<Project>>(addressed(*this, Method::Post, {"projects", project, "duplicate"}), token)
        .map(&unwrap<Project>);
}

// The request does not say which state is wanted, so the result is the `pinned` value from the
// reply and not a guess from what the caller knew before.
ApiCall<bool> Client::toggle_pin(std::string_view token, ProjectId const& project) const
{
    return send<api::projects::PinToggle>(addressed(*this, Method::Post, {"me", "pins", project, "toggle"}), token)
        .map([](ApiResult<api::projects::PinToggle> reply) -> ApiResult<bool> {
            ORLITH_TRY(reply);
            return reply->pinned;
        });
}

ApiCall<void> Client::delete_project(std::string_view token, ProjectId const& project) const
{
    Request request = addressed(*this, Method::Delete, {"projects", project});
    // The token goes on by hand, as send_expecting_nothing has no parameter for it. Success
    // carries no value, only the absence of an error.
    return send_expecting_nothing<api::projects::Done>(std::move(request.bearer(token)));
}

// The page id goes in the body and the project id in the path; the caller learns only whether the
// request succeeded, not what was stored.
ApiCall<void> Client::keep_last_page(std::string_view token, ProjectId const& project,
                                     api::projects::PageId const& page) const
{
    Request request = addressed(*this, Method::Patch, {"projects", project, "last-page"});
    with_body(request, api::projects::last_page_body(page));
    return send_expecting_nothing<api::projects::Done>(std::move(request.bearer(token)));
}

}  // namespace api
