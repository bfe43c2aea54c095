// The page requests, their bodies, and the page list's stored form.

#include "api/pages.h"

#include <tuple>

#include "api/addressed.h"
#include "api/decode_impl.h"
#include "api/json/record.h"
#include "api/projects.h"
#include "document/document.h"
#include "document/json.h"
#include "util/try.h"

namespace util::json {

// Ties page records, replies and request bodies to JSON through Schema tables, then builds the
// page calls of Client on top of them. A call makes a Request with addressed, attaches a body from
// one of the body functions where it needs one, and sends it; the reply is read by the decode
// instantiations here, and a small lambda takes the payload out of its wrapper where there is one.
// The Page table serves both the service's replies and the kept list, so changing it also changes
// what read_list accepts from lists stored earlier.
template <>
struct Schema<api::pages::Page> {
    using R = api::pages::Page;
    static constexpr std::string_view name = "Page";
    // The kept list writes each time as it was given.
    static constexpr auto fields =
        std::tuple{required("id", &R::id),       required("project_id", &R::project_id), required("sort_order", &R::sort_order),
                   required("title", &R::title), required("word_count", &R::word_count),
                   required<GivenTime>("updated_at", &R::updated_at)};
};

// `revision` has to be present, while `live` is marked defaulted and its member starts as false.
template <>
struct Schema<api::pages::PageContent> {
    using R = api::pages::PageContent;
    static constexpr std::string_view name = "PageContent";
    // `content` is a JSON string, never the document as an object: this layer does not look inside.
    static constexpr auto fields =
        std::tuple{required("content", &R::content), required("revision", &R::revision), defaulted("live", &R::live)};
};

template <>
struct Schema<api::pages::SavedContent> {
    using R = api::pages::SavedContent;
    static constexpr std::string_view name = "SavedContent";
    // Only the revision is required: it is the number a caller needs for the `expected_revision`
    // of a later save.
    static constexpr auto fields = std::tuple{required("revision", &R::revision), defaulted("warnings", &R::warnings),
                                              defaulted("proposal_recorded", &R::proposal_recorded)};
};

template <>
struct Schema<api::pages::CreatedPage> {
    using R = api::pages::CreatedPage;
    static constexpr std::string_view name = "CreatedPage";
    static constexpr auto fields = std::tuple{required("page", &R::page), defaulted("warnings", &R::warnings)};
};

template <>
struct Schema<api::pages::PageList> {
    static constexpr std::string_view name = "PageList";
    static constexpr auto fields = std::tuple{required("pages", &api::pages::PageList::pages)};
};

template <>
struct Schema<api::pages::PageReply> {
    static constexpr std::string_view name = "PageReply";
    static constexpr auto fields = std::tuple{required("page", &api::pages::PageReply::page)};
};

// The bodies the client sends.
namespace pages_wire {

// Owns its title, so creation_body copies the caller's view into it. An absent title and an empty
// one are different values here.
struct Creation {
    api::projects::ProjectId project_id;
    std::optional<std::string> title;
};

// `content` has no RawJson in its table, so it goes out as a JSON string: the text {"a":1} is sent
// quoted and escaped. Recovery sends the same text as the object itself.
struct Save {
    api::projects::ProjectId project_id;
    std::string content;
    api::pages::Revision expected_revision = 0;
    std::optional<api::pages::ProposalProof> proposal;
};

// Names the page and the revision a recovered draft came from. recovery_body fills it by position,
// so the member order matters.
struct RecoverySource {
    api::pages::PageId page_id;
    api::pages::Revision revision = 0;
};

// `content` is the document's JSON, sent as the object it is.
struct Recovery {
    api::projects::ProjectId project_id;
    std::string title;
    std::string content;
    RecoverySource recovery_source;
};

}  // namespace pages_wire

template <>
struct Schema<pages_wire::Creation> {
    static constexpr std::string_view name = "Creation";
    static constexpr auto fields =
        std::tuple{required("project_id", &pages_wire::Creation::project_id), optional("title", &pages_wire::Creation::title)};
};

// All four members are required, and the proof as a whole is optional in Save: a save carries a
// complete proof or none.
template <>
struct Schema<api::pages::ProposalProof> {
    using R = api::pages::ProposalProof;
    static constexpr std::string_view name = "ProposalProof";
    static constexpr auto fields =
        std::tuple{required("proposal_id", &R::proposal_id), required("payload_hash", &R::payload_hash),
                   required("base_revision", &R::base_revision), required("idempotency_key", &R::idempotency_key)};
};

template <>
struct Schema<pages_wire::Save> {
    using R = pages_wire::Save;
    static constexpr std::string_view name = "Save";
    static constexpr auto fields = std::tuple{required("project_id", &R::project_id), required("content", &R::content),
                                              required("expected_revision", &R::expected_revision),
                                              optional("proposal", &R::proposal)};
};

template <>
struct Schema<pages_wire::RecoverySource> {
    static constexpr std::string_view name = "RecoverySource";
    static constexpr auto fields = std::tuple{required("page_id", &pages_wire::RecoverySource::page_id),
                                              required("revision", &pages_wire::RecoverySource::revision)};
};

// RawJson puts the text of `content` into the body unquoted, so the member must already hold one
// complete JSON value. Without it the service would get a string in place of an object.
template <>
struct Schema<pages_wire::Recovery> {
    using R = pages_wire::Recovery;
    static constexpr std::string_view name = "Recovery";
    static constexpr auto fields = std::tuple{required("project_id", &R::project_id), required("title", &R::title),
                                              required<RawJson>("content", &R::content),
                                              required("recovery_source", &R::recovery_source)};
};

}  // namespace util::json

namespace api {

// These instantiations use the Schema specializations above, which must be declared before them:
// an explicit specialization has to come before the first use that would instantiate the template.
// A new reply type needs its table above and its own line here.
template ApiResult<pages::PageList> decode<pages::PageList>(std::uint16_t, std::string_view);
template ApiResult<pages::PageContent> decode<pages::PageContent>(std::uint16_t, std::string_view);
template ApiResult<pages::SavedContent> decode<pages::SavedContent>(std::uint16_t, std::string_view);
template ApiResult<pages::CreatedPage> decode<pages::CreatedPage>(std::uint16_t, std::string_view);
template ApiResult<pages::PageReply> decode<pages::PageReply>(std::uint16_t, std::string_view);

namespace pages {

// Spans of different length are unequal and two empty ones are equal. Order counts, so moving a
// page makes the lists differ even when no time has changed.
bool same_stamps(std::span<PageStamp const> a, std::span<PageStamp const> b)
{
    return std::ranges::equal(a, b, [](PageStamp const& x, PageStamp const& y) {
        // On the same day, 10:00+02:00 and 08:00Z match here, although their texts differ.
        return x.id == y.id && util::same_instant(x.updated_at, y.updated_at);
    });
}

// Writes a bare array, not the {"pages": [...]} object that PageList describes, and read_list
// expects that same bare form. An empty span gives [].
json::Body write_list(std::span<Page const> pages)
{
    json::Writer writer;
    writer.begin_array();
    for (auto const& page : pages) {
        json::write_record(writer, page);
    }
    writer.end_array();
    // finish is called on an rvalue, which spends the writer, so it has to be the last step.
    return std::move(writer).finish();
}

// Gives either the whole vector or the error's message; the rest of the error is dropped, since no
// request stands behind a stored text.
std::expected<std::vector<Page>, std::string> read_list(std::string_view text)
{
    auto pages = json::read_reply<std::vector<Page>>(text);
    if (!pages) {
        return std::unexpected(std::move(pages.error().message));
    }
    return std::move(*pages);
}

json::Body creation_body(ProjectId const& project, std::optional<std::string_view> title)
{
    // Both branches must have the same type, and a string_view turns into a std::string only
    // explicitly, hence the spelled-out optional. An empty view stays a present, empty title; only
    // nullopt means no title.
    return json::write_json(json::pages_wire::Creation{project, title ? std::optional<std::string>(*title) : std::nullopt});
}

// Copies what it is given, so the views may end once the body is returned. `expected_revision` and
// the proof's `base_revision` go out side by side, each as the caller passed it.
json::Body save_body(ProjectId const& project, std::string_view content, Revision expected_revision,
                     std::optional<ProposalProof> const& proposal)
{
    return json::write_json(json::pages_wire::Save{project, std::string(content), expected_revision, proposal});
}

json::Body recovery_body(ProjectId const& project, std::string_view title, document::Document const& content,
                         PageId const& source_page, Revision source_revision)
{
    // to_json supplies the JSON text that the RawJson member needs. The inner braces fill
    // RecoverySource in member order, page id first and revision second.
    return json::write_json(json::pages_wire::Recovery{project, std::string(title), document::json::to_json(content.root()),
                                                       {source_page, source_revision}});
}

}  // namespace pages

namespace {

using pages::Page;
using pages::PageId;
using pages::Revision;

}  // namespace

// The project goes in the query, not in the path. The caller gets the bare vector, while a failed
// reply passes through with its error.
ApiCall<std::vector<Page>> Client::pages(std::string_view token, api::projects::ProjectId const& project) const
{
    Request request = addressed(*this, Method::Get, {"pages"});
    request.query("project_id", project);
    return send<api::pages::PageList>(std::move(request), token)
        .map([](ApiResult<api::pages::PageList> reply) -> ApiResult<std::vector<Page>> {
            ORLITH_TRY(reply);
            return std::move(reply->pages);
        });
}

// Needs no map step, as PageContent is itself the whole reply. Its `revision` is what a caller
// keeps for save_page_content.
ApiCall<api::pages::PageContent> Client::page_content(std::string_view token, PageId const& page) const
{
    return send<api::pages::PageContent>(addressed(*this, Method::Get, {"pages", page, "content"}), token);
}

// Shares its method and path with recover_draft; only the body tells the two requests apart.
ApiCall<api::pages::CreatedPage> Client::create_page(std::string_view token, api::projects::ProjectId const& project,
                                                     std::optional<std::string_view> title) const
{
    Request request = addressed(*this, Method::Post, {"pages"});
    with_body(request, api::pages::creation_body(project, title));
    return send<api::pages::CreatedPage>(std::move(request), token);
}

ApiCall<Page> Client::rename_page(std::string_view token, PageId const& page, std::string_view title) const
{
    Request request = addressed(*this, Method::Patch, {"pages", page});
    // The body is the one projects use: the title Two gives {"title":"Two"}.
    with_body(request, api::projects::rename_body(title));
    return send<api::pages::PageReply>(std::move(request), token)
        .map([](ApiResult<api::pages::PageReply> reply) -> ApiResult<Page> {
            ORLITH_TRY(reply);
            return std::move(reply->page);
        });
}

ApiCall<void> Client::delete_page(std::string_view token, PageId const& page) const
{
    Request request = addressed(*this, Method::Delete, {"pages", page});
    // Unlike send, this function takes no token, so the bearer must be put on the request first.
    // The reply is still read, as a Done, which holds no data.
    return send_expecting_nothing<api::projects::Done>(std::move(request.bearer(token)));
}

ApiCall<api::pages::SavedContent> Client::save_page_content(std::string_view token, PageId const& page,
                                                            api::projects::ProjectId const& project,
                                                            std::string_view content, Revision expected_revision,
                                                            std::optional<api::pages::ProposalProof> const& proposal) const
{
    // Same path as page_content, with Put in place of Get.
    Request request = addressed(*this, Method::Put, {"pages", page, "content"});
    with_body(request, api::pages::save_body(project, content, expected_revision, proposal));
    return send<api::pages::SavedContent>(std::move(request), token);
}

// Makes a new page from a kept draft. The source page and its revision travel only inside the
// body; the path names no existing page, unlike the path of a save.
ApiCall<api::pages::CreatedPage> Client::recover_draft(std::string_view token, api::projects::ProjectId const& project,
                                                       std::string_view title, document::Document const& content,
                                                       PageId const& source_page, Revision source_revision) const
{
    Request request = addressed(*this, Method::Post, {"pages"});
    with_body(request, api::pages::recovery_body(project, title, content, source_page, source_revision));
    return send<api::pages::CreatedPage>(std::move(request), token);
}

}  // namespace api
