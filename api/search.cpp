// The search request and the hits of its reply.

#include "api/search.h"

#include <array>
#include <tuple>

#include "api/addressed.h"
#include "api/decode_impl.h"
#include "api/json/record.h"

namespace util::json {

namespace search_wire {

// Sends a search and turns the reply into typed hits whose variant says whether a project, a page
// or a chat was found. Each hit is one flat JSON object that is read twice: first for the members
// every hit has, its kind among them, then for the members of the case that kind names. The
// reply's three lists all go through that same hit reader. The request side writes a small body
// with the query and, optionally, one project.
enum class HitKind : std::uint8_t { project, page, chat };

// The members of every hit, the case they name among them.
struct Common {
    std::string title;
    api::search::Snippet snippet;
    std::string project_id;
    std::string project_title;
    HitKind kind = HitKind::project;
};

}  // namespace search_wire

template <>
struct Names<search_wire::HitKind> {
    // The words stand in the order of the enumerators: project 0, page 1, chat 2. A new kind needs
    // a word at the matching place here and a case in the switch that reads a hit.
    static constexpr std::array<std::string_view, 3> list{"project", "page", "chat"};
};

template <>
struct Schema<api::search::Range> {
    using R = api::search::Range;
    static constexpr std::string_view name = "Range";
    // Both ends must be present, and the zero defaults of the struct do not stand in for a missing
    // key. The offsets count UTF-16 units while the text is a std::string, so they cannot index
    // its bytes directly: an "é" is one unit but two bytes in UTF-8.
    static constexpr auto fields = std::tuple{required("start", &R::start), required("end", &R::end)};
};

template <>
struct Schema<api::search::Snippet> {
    using R = api::search::Snippet;
    static constexpr std::string_view name = "Snippet";
    static constexpr auto fields = std::tuple{required("text", &R::text), required("ranges", &R::ranges)};
};

template <>
struct Schema<api::search::PageAnchor> {
    using R = api::search::PageAnchor;
    static constexpr std::string_view name = "PageAnchor";
    // An anchor is whole or not there at all: a page hit may lack it, but one that is present
    // needs all three strings.
    static constexpr auto fields =
        std::tuple{required("quote", &R::quote), required("before", &R::before), required("after", &R::after)};
};

template <>
struct Schema<search_wire::Common> {
    using R = search_wire::Common;
    // The page and chat schemas bear this same name, because all of them describe parts of one
    // object.
    static constexpr std::string_view name = "SearchHit";
    static constexpr auto fields =
        std::tuple{required("title", &R::title), required("snippet", &R::snippet), required("project_id", &R::project_id),
                   required("project_title", &R::project_title), required<NameOrPlace<search_wire::HitKind>>("kind", &R::kind)};
};

template <>
struct Schema<api::search::Found::Page> {
    using R = api::search::Found::Page;
    static constexpr std::string_view name = "SearchHit";
    static constexpr auto fields =
        std::tuple{required("id", &R::id), required("page_number", &R::page_number), optional("anchor", &R::anchor)};
};

template <>
struct Schema<api::search::Found::Chat> {
    using R = api::search::Found::Chat;
    static constexpr std::string_view name = "SearchHit";
    static constexpr auto fields = std::tuple{required("id", &R::id), optional("message_id", &R::message_id)};
};

// A hit is an object only: its `kind` may stand anywhere among the keys, and the keys of the case
// it names are read from the same object.
template <>
struct Codec<api::search::SearchHit> {
    [[nodiscard]] static Got<api::search::SearchHit> read(Node const& node, Source const& source)
    {
        if (node.type != Node::Type::Object) {
            return std::unexpected(wrong_type(node, "struct SearchHit"));
        }
        // This has to come first, since it yields the kind that selects the second read. Both
        // reads see the same node, so each must pass over the other's keys, such as "id" here or
        // "title" in the page read.
        auto common = read_record<search_wire::Common>(node, source);
        if (!common) {
            return std::unexpected(std::move(common.error()));
        }
        // The empty braces leave the variant on its first alternative, Project, until the kind has
        // been looked at.
        api::search::SearchHit hit{std::move(common->title), std::move(common->snippet), std::move(common->project_id),
                              std::move(common->project_title), {}};
        // Reads the case's own members and stores them in the hit it captures by reference. It
        // returns nothing on success and the fault otherwise, so the switch can collect the
        // outcome of either case in one variable.
        auto found = [&]<typename Case>() -> std::optional<Fault> {
            auto read = read_record<Case>(node, source);
            if (!read) {
                return std::move(read.error());
            }
            hit.found.value = std::move(*read);
            return std::nullopt;
        };
        std::optional<Fault> fault;
        switch (common->kind) {
        // A project hit has no members beyond the common ones, so there is no second read and
        // nothing that can fail.
        case search_wire::HitKind::project: hit.found.value = api::search::Found::Project{}; break;
        // The case type appears in no argument and cannot be deduced, so the operator is called by
        // name. With kind "page", id "p1", page_number 4 and no anchor, the hit ends up holding a
        // Page of "p1", 4 and an empty anchor.
        case search_wire::HitKind::page: fault = found.operator()<api::search::Found::Page>(); break;
        case search_wire::HitKind::chat: fault = found.operator()<api::search::Found::Chat>(); break;
        }
        if (fault) {
            return std::unexpected(std::move(*fault));
        }
        return hit;
    }
};

namespace search_wire {

// The body of a search: the query and, when the search stays in one project, that project.
struct Query {
    std::string q;
    std::optional<api::projects::ProjectId> project_id;
};

}  // namespace search_wire

template <>
struct Schema<search_wire::Query> {
    static constexpr std::string_view name = "Query";
    // Without a project the key is left out, not sent as null: a search for "storm" everywhere is
    // {"q":"storm"}.
    static constexpr auto fields =
        std::tuple{required("q", &search_wire::Query::q), optional("project_id", &search_wire::Query::project_id)};
};

template <>
struct Schema<api::search::SearchResults> {
    using R = api::search::SearchResults;
    static constexpr std::string_view name = "SearchResults";
    // Every key is required, so a reply must name a group even when it found nothing there. What a
    // hit is comes from its own kind, not from the list that holds it.
    static constexpr auto fields = std::tuple{required("projects", &R::projects), required("pages", &R::pages),
                                              required("chats", &R::chats), required("fuzzy", &R::fuzzy)};
};

}  // namespace util::json

namespace api {

template ApiResult<search::SearchResults> decode<search::SearchResults>(std::uint16_t, std::string_view);

json::Body search::search_body(std::string_view query, std::optional<projects::ProjectId> const& project)
{
    // The query text is copied into the Query because the struct owns its string while the caller
    // passes only a view.
    return json::write_json(json::search_wire::Query{std::string(query), project});
}

ApiCall<api::search::SearchResults> Client::search(std::string_view token, std::string_view query,
                                                   std::optional<api::projects::ProjectId> const& project) const
{
    // A search changes nothing, yet it is a POST because the query travels in the body.
    Request request = addressed(*this, Method::Post, {"search"});
    with_body(request, api::search::search_body(query, project));
    return send<api::search::SearchResults>(std::move(request), token);
}

}  // namespace api
