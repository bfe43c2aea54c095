#include "api/canvas.h"

#include <array>

#include "api/decode_impl.h"
#include "util/try.h"

namespace api::canvas {
namespace {

constexpr std::array<std::pair<std::string_view, CardKind>, 6> card_kinds{{
    {card_kind_names[0], CardKind::Character},
    {card_kind_names[1], CardKind::Location},
    {card_kind_names[2], CardKind::Lore},
    {card_kind_names[3], CardKind::Plot},
    {card_kind_names[4], CardKind::Item},
    {card_kind_names[5], CardKind::Faction},
}};

constexpr std::array<std::pair<std::string_view, RelationKind>, 9> relation_kinds{{
    {"related_to", RelationKind::RelatedTo},
    {"appears_in", RelationKind::AppearsIn},
    {"located_in", RelationKind::LocatedIn},
    {"owns", RelationKind::Owns},
    {"belongs_to", RelationKind::BelongsTo},
    {"opposes", RelationKind::Opposes},
    {"follows", RelationKind::Follows},
    {"requires", RelationKind::Requires},
    {"involves", RelationKind::Involves},
}};

}  // namespace

std::string_view name(CardKind kind) { return card_kinds[static_cast<std::size_t>(kind)].first; }
std::string_view name(RelationKind kind) { return relation_kinds[static_cast<std::size_t>(kind)].first; }

}  // namespace api::canvas

namespace api::json {

template <>
struct Read<canvas::CardKind> {
    [[nodiscard]] static std::expected<canvas::CardKind, DecodeError> read(Node const& node)
    {
        return read_word_or_unit(node, Words<canvas::CardKind>(canvas::card_kinds));
    }
};

template <>
struct Read<canvas::RelationKind> {
    [[nodiscard]] static std::expected<canvas::RelationKind, DecodeError> read(Node const& node)
    {
        return read_word_or_unit(node, Words<canvas::RelationKind>(canvas::relation_kinds));
    }
};

template <>
struct Read<canvas::Attributes> {
    [[nodiscard]] static std::expected<canvas::Attributes, DecodeError> read(Node const& node)
    {
        if (node.type != Node::Type::Object) {
            return std::unexpected(invalid_type(node, "a map"));
        }
        canvas::Attributes attributes;
        attributes.reserve(node.members.size());
        for (auto const& member : node.members) {
            std::string value;
            write_compact(value, member.value);
            // One value per key, as in any JSON object: a later one takes the first one's place.
            auto same = std::ranges::find(attributes, member.key, &canvas::Attributes::value_type::first);
            if (same != attributes.end()) {
                same->second = std::move(value);
            } else {
                attributes.emplace_back(std::string(member.key), std::move(value));
            }
        }
        return attributes;
    }
};

template <>
struct Read<canvas::Card> {
    [[nodiscard]] static std::expected<canvas::Card, DecodeError> read(Node const& node)
    {
        Fields fields(node, "struct Card");
        canvas::Card card;
        card.id = fields.required<std::string>("id");
        card.card_type = fields.required<canvas::CardKind>("card_type");
        card.title = fields.required<std::string>("title");
        card.body = fields.required<std::string>("body");
        card.position_x = fields.required<double>("position_x");
        card.position_y = fields.required<double>("position_y");
        card.width = fields.required<double>("width");
        card.height = fields.required<double>("height");
        card.z_index = fields.required<std::int32_t>("z_index");
        card.act_number = fields.optional<std::uint32_t>("act_number");
        card.attributes = fields.required<canvas::Attributes>("attributes");
        card.tags = fields.required<std::vector<std::string>>("tags");
        card.aliases = fields.required<std::vector<std::string>>("aliases");
        card.color = fields.optional<std::string>("color");
        card.updated_at = fields.required<util::DateTime>("updated_at");
        return fields.finish(std::move(card));
    }
};

template <>
struct Read<canvas::Relation> {
    [[nodiscard]] static std::expected<canvas::Relation, DecodeError> read(Node const& node)
    {
        Fields fields(node, "struct Relation");
        canvas::Relation relation;
        relation.id = fields.required<std::string>("id");
        relation.source_card_id = fields.required<std::string>("source_card_id");
        relation.target_card_id = fields.required<std::string>("target_card_id");
        relation.relation_type = fields.required<canvas::RelationKind>("relation_type");
        relation.label = fields.optional<std::string>("label");
        return fields.finish(std::move(relation));
    }
};

template <>
struct Read<canvas::Viewport> {
    [[nodiscard]] static std::expected<canvas::Viewport, DecodeError> read(Node const& node)
    {
        Fields fields(node, "struct Viewport");
        canvas::Viewport viewport;
        viewport.x = fields.required<double>("x");
        viewport.y = fields.required<double>("y");
        viewport.zoom = fields.required<double>("zoom");
        return fields.finish(viewport);
    }
};

template <>
struct Read<canvas::Canvas> {
    [[nodiscard]] static std::expected<canvas::Canvas, DecodeError> read(Node const& node)
    {
        Fields fields(node, "struct Canvas");
        canvas::Canvas canvas;
        canvas.id = fields.required<std::string>("id");
        canvas.project_id = fields.required<std::string>("project_id");
        canvas.name = fields.required<std::string>("name");
        return fields.finish(std::move(canvas));
    }
};

template <>
struct Read<canvas::CanvasReply> {
    static auto read(Node const& node)
    {
        return read_one(node, "struct CanvasReply", "workspace", &canvas::CanvasReply::workspace);
    }
};
template <>
struct Read<canvas::CardList> {
    static auto read(Node const& node) { return read_one(node, "struct CardList", "cards", &canvas::CardList::cards); }
};
template <>
struct Read<canvas::CardReply> {
    static auto read(Node const& node) { return read_one(node, "struct CardReply", "card", &canvas::CardReply::card); }
};
template <>
struct Read<canvas::ViewportReply> {
    static auto read(Node const& node)
    {
        return read_one(node, "struct ViewportReply", "viewport", &canvas::ViewportReply::viewport);
    }
};
template <>
struct Read<canvas::RelationList> {
    static auto read(Node const& node)
    {
        return read_one(node, "struct RelationList", "relations", &canvas::RelationList::relations);
    }
};
template <>
struct Read<canvas::RelationReply> {
    static auto read(Node const& node)
    {
        return read_one(node, "struct RelationReply", "relation", &canvas::RelationReply::relation);
    }
};
template <>
struct Read<canvas::MovedCards> {
    static auto read(Node const& node)
    {
        return read_one(node, "struct MovedCards", "updated_count", &canvas::MovedCards::updated_count);
    }
};

}  // namespace api::json

namespace api {

template ApiResult<canvas::CanvasReply> decode<canvas::CanvasReply>(std::uint16_t, std::string_view);
template ApiResult<canvas::CardList> decode<canvas::CardList>(std::uint16_t, std::string_view);
template ApiResult<canvas::CardReply> decode<canvas::CardReply>(std::uint16_t, std::string_view);
template ApiResult<canvas::ViewportReply> decode<canvas::ViewportReply>(std::uint16_t, std::string_view);
template ApiResult<canvas::RelationList> decode<canvas::RelationList>(std::uint16_t, std::string_view);
template ApiResult<canvas::RelationReply> decode<canvas::RelationReply>(std::uint16_t, std::string_view);
template ApiResult<canvas::MovedCards> decode<canvas::MovedCards>(std::uint16_t, std::string_view);

namespace canvas {

NewCard NewCard::copy_of(Card const& card, double x, double y)
{
    return NewCard{
        .card_type = card.card_type,
        .title = card.title,
        .body = card.body,
        .position_x = x,
        .position_y = y,
        .width = card.width,
        .height = card.height,
        .z_index = card.z_index,
        .attributes = card.attributes,
        .tags = card.tags,
        .aliases = card.aliases,
        .act_number = card.act_number,
        .color = card.color,
    };
}

void write(json::Writer& writer, CardKind kind) { writer.string(name(kind)); }
void write(json::Writer& writer, RelationKind kind) { writer.string(name(kind)); }

namespace {

void write_texts(json::Writer& writer, std::vector<std::string> const& texts)
{
    writer.begin_array();
    for (auto const& text : texts) {
        writer.string(text);
    }
    writer.end_array();
}

}  // namespace

void write(json::Writer& writer, NewCard const& card)
{
    writer.begin_object();
    writer.key("card_type");
    write(writer, card.card_type);
    writer.key("title").string(card.title);
    writer.key("body").string(card.body);
    writer.key("position_x").number(card.position_x);
    writer.key("position_y").number(card.position_y);
    writer.key("width").number(card.width);
    writer.key("height").number(card.height);
    writer.key("z_index").number(card.z_index);
    writer.key("attributes").begin_object();
    for (auto const& [key, value] : card.attributes) {
        writer.key(key).raw(value);
    }
    writer.end_object();
    writer.key("tags");
    write_texts(writer, card.tags);
    writer.key("aliases");
    write_texts(writer, card.aliases);
    writer.key("act_number").optional_number(card.act_number);
    writer.key("color").optional_string(card.color);
    writer.end_object();
}

void write(json::Writer& writer, CardUpdate const& update)
{
    writer.begin_object();
    if (update.title) {
        writer.key("title").string(*update.title);
    }
    if (update.body) {
        writer.key("body").string(*update.body);
    }
    if (update.act_number) {
        writer.key("act_number").number(*update.act_number);
    }
    if (update.is_archived) {
        writer.key("is_archived").boolean(*update.is_archived);
    }
    writer.end_object();
}

void write(json::Writer& writer, CardPosition const& position)
{
    writer.begin_object();
    writer.key("id").string(position.id);
    writer.key("position_x").number(position.position_x);
    writer.key("position_y").number(position.position_y);
    writer.end_object();
}

void write(json::Writer& writer, NewRelation const& relation)
{
    writer.begin_object();
    writer.key("source_card_id").string(relation.source_card_id);
    writer.key("target_card_id").string(relation.target_card_id);
    writer.key("relation_type");
    write(writer, relation.relation_type);
    writer.end_object();
}

void write(json::Writer& writer, Viewport const& viewport)
{
    writer.begin_object();
    writer.key("x").number(viewport.x);
    writer.key("y").number(viewport.y);
    writer.key("zoom").number(viewport.zoom);
    writer.end_object();
}

json::Body positions_body(std::span<CardPosition const> positions)
{
    json::Writer writer;
    writer.begin_object().key("updates").begin_array();
    for (auto const& position : positions) {
        write(writer, position);
    }
    writer.end_array().end_object();
    return std::move(writer).finish();
}

}  // namespace canvas

namespace {

using canvas::Card;
using canvas::CardId;
using canvas::Relation;
using canvas::Viewport;
using projects::ProjectId;

// The URL of a part of a project's canvas: projects/{project}/workspace/...
template <typename... Segments>
Url canvas_url(Client const& client, ProjectId const& project, Segments const&... rest)
{
    return client.endpoint({"projects", project, "workspace", std::string_view(rest)...});
}

// The value of a reply's one key.
template <typename Reply, typename T>
auto unwrap(T Reply::*member)
{
    return [member](ApiResult<Reply> reply) -> ApiResult<T> {
        ORLITH_TRY(reply);
        return std::move((*reply).*member);
    };
}

}  // namespace

ApiCall<api::canvas::Canvas> Client::ensure_canvas(std::string_view token, ProjectId const& project) const
{
    Request request(Method::Post, canvas_url(*this, project, "ensure"));
    with_json(request, empty_object());
    return send<api::canvas::CanvasReply>(std::move(request), token).map(unwrap(&api::canvas::CanvasReply::workspace));
}

ApiCall<std::vector<Card>> Client::canvas_cards(std::string_view token, ProjectId const& project) const
{
    // Archived cards are never listed: the canvas shows only what is on it.
    Request request(Method::Get, canvas_url(*this, project, "cards"));
    request.query("include_archived", "false");
    return send<api::canvas::CardList>(std::move(request), token).map(unwrap(&api::canvas::CardList::cards));
}

ApiCall<std::vector<Relation>> Client::canvas_relations(std::string_view token, ProjectId const& project) const
{
    return send<api::canvas::RelationList>(Request(Method::Get, canvas_url(*this, project, "relations")), token)
        .map(unwrap(&api::canvas::RelationList::relations));
}

ApiCall<Viewport> Client::canvas_viewport(std::string_view token, ProjectId const& project) const
{
    return send<api::canvas::ViewportReply>(Request(Method::Get, canvas_url(*this, project, "viewport")), token)
        .map(unwrap(&api::canvas::ViewportReply::viewport));
}

ApiCall<void> Client::save_canvas_viewport(std::string_view token, ProjectId const& project,
                                           Viewport const& viewport) const
{
    Request request(Method::Put, canvas_url(*this, project, "viewport"));
    with_body(request, json::to_json(viewport));
    return send_expecting_nothing<api::canvas::ViewportReply>(std::move(request.bearer(token)));
}

ApiCall<Card> Client::create_card(std::string_view token, ProjectId const& project,
                                  api::canvas::NewCard const& card) const
{
    Request request(Method::Post, canvas_url(*this, project, "cards"));
    with_body(request, json::to_json(card));
    return send<api::canvas::CardReply>(std::move(request), token).map(unwrap(&api::canvas::CardReply::card));
}

ApiCall<Card> Client::update_card(std::string_view token, ProjectId const& project, CardId const& card,
                                  api::canvas::CardUpdate const& update) const
{
    Request request(Method::Patch, canvas_url(*this, project, "cards", card));
    with_body(request, json::to_json(update));
    return send<api::canvas::CardReply>(std::move(request), token).map(unwrap(&api::canvas::CardReply::card));
}

ApiCall<std::uint64_t> Client::move_cards(std::string_view token, ProjectId const& project,
                                          std::span<api::canvas::CardPosition const> positions) const
{
    Request request(Method::Post, canvas_url(*this, project, "cards", "positions"));
    with_body(request, api::canvas::positions_body(positions));
    return send<api::canvas::MovedCards>(std::move(request), token)
        .map(unwrap(&api::canvas::MovedCards::updated_count));
}

ApiCall<Relation> Client::create_relation(std::string_view token, ProjectId const& project,
                                          api::canvas::NewRelation const& relation) const
{
    Request request(Method::Post, canvas_url(*this, project, "relations"));
    with_body(request, json::to_json(relation));
    return send<api::canvas::RelationReply>(std::move(request), token)
        .map(unwrap(&api::canvas::RelationReply::relation));
}

}  // namespace api
