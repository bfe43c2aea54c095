#include "api/search.h"

#include <array>

#include "api/decode_impl.h"
#include "util/try.h"

namespace api::json {

namespace {

enum class HitKind { Project, Page, Chat };

constexpr std::array<std::pair<std::string_view, HitKind>, 3> hit_kinds{{
    {"project", HitKind::Project},
    {"page", HitKind::Page},
    {"chat", HitKind::Chat},
}};

}  // namespace

template <>
struct Read<search::Range> {
    [[nodiscard]] static std::expected<search::Range, DecodeError> read(Node const& node)
    {
        Fields fields(node, "struct Range");
        search::Range range;
        range.start = fields.required<std::uint64_t>("start");
        range.end = fields.required<std::uint64_t>("end");
        return fields.finish(range);
    }
};

template <>
struct Read<search::Snippet> {
    [[nodiscard]] static std::expected<search::Snippet, DecodeError> read(Node const& node)
    {
        Fields fields(node, "struct Snippet");
        search::Snippet snippet;
        snippet.text = fields.required<std::string>("text");
        snippet.ranges = fields.required<std::vector<search::Range>>("ranges");
        return fields.finish(std::move(snippet));
    }
};

template <>
struct Read<search::PageAnchor> {
    [[nodiscard]] static std::expected<search::PageAnchor, DecodeError> read(Node const& node)
    {
        Fields fields(node, "struct PageAnchor");
        search::PageAnchor anchor;
        anchor.quote = fields.required<std::string>("quote");
        anchor.before = fields.required<std::string>("before");
        anchor.after = fields.required<std::string>("after");
        return fields.finish(std::move(anchor));
    }
};

// A hit is an object only: its `kind` may stand anywhere among the keys, and the keys of the case
// it names are read from the same object.
template <>
struct Read<search::SearchHit> {
    [[nodiscard]] static std::expected<search::SearchHit, DecodeError> read(Node const& node)
    {
        Fields fields(node, "struct SearchHit", Shape::object_only);
        search::SearchHit hit;
        hit.title = fields.required<std::string>("title");
        hit.snippet = fields.required<search::Snippet>("snippet");
        hit.project_id = fields.required<std::string>("project_id");
        hit.project_title = fields.required<std::string>("project_title");
        auto const kind = fields.required_with<HitKind>(
            "kind", [](Node const& value) { return read_word_or_index(value, Words<HitKind>(hit_kinds)); });
        switch (kind) {
        case HitKind::Project:
            hit.found.value = search::Found::Project{};
            break;
        case HitKind::Page: {
            search::Found::Page page;
            page.id = fields.required<std::string>("id");
            page.page_number = fields.required<std::uint32_t>("page_number");
            page.anchor = fields.optional<search::PageAnchor>("anchor");
            hit.found.value = std::move(page);
            break;
        }
        case HitKind::Chat: {
            search::Found::Chat chat;
            chat.id = fields.required<std::string>("id");
            chat.message_id = fields.optional<std::string>("message_id");
            hit.found.value = std::move(chat);
            break;
        }
        }
        return fields.finish(std::move(hit));
    }
};

template <>
struct Read<search::SearchResults> {
    [[nodiscard]] static std::expected<search::SearchResults, DecodeError> read(Node const& node)
    {
        Fields fields(node, "struct SearchResults");
        search::SearchResults results;
        results.projects = fields.required<std::vector<search::SearchHit>>("projects");
        results.pages = fields.required<std::vector<search::SearchHit>>("pages");
        results.chats = fields.required<std::vector<search::SearchHit>>("chats");
        results.fuzzy = fields.required<bool>("fuzzy");
        return fields.finish(std::move(results));
    }
};

}  // namespace api::json

namespace api {

template ApiResult<search::SearchResults> decode<search::SearchResults>(std::uint16_t, std::string_view);

json::Body search::search_body(std::string_view query, std::optional<projects::ProjectId> const& project)
{
    json::Writer writer;
    writer.begin_object();
    writer.key("q").string(query);
    if (project) {
        writer.key("project_id").string(*project);
    }
    writer.end_object();
    return std::move(writer).finish();
}

ApiCall<api::search::SearchResults> Client::search(std::string_view token, std::string_view query,
                                                   std::optional<api::projects::ProjectId> const& project) const
{
    Request request(Method::Post, endpoint({"search"}));
    with_body(request, api::search::search_body(query, project));
    return send<api::search::SearchResults>(std::move(request), token);
}

}  // namespace api
