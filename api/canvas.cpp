// The canvas requests: cards, relations, the camera, and the bodies that change them.

#include "api/canvas.h"

#include <algorithm>
#include <array>
#include <tuple>

#include "api/addressed.h"
#include "api/decode_impl.h"
#include "api/json/record.h"
#include "util/try.h"

namespace api::canvas {

// Turns operations on one project's canvas into HTTP requests and their JSON replies into values.
// The schemas tie each record's keys to its members, for the bodies that are written and the
// replies that are decoded. A Client method builds the path with `canvas_request`, adds a body
// where one is needed and sends it; for those that return a value, `unwrap` then takes it out of
// the reply's single key once the reply arrives. Enum names come from tables indexed by the
// enumerator's value, so a table must keep the order of its enum and cover all of it.
std::string_view name(CardKind kind) { return card_kind_names[static_cast<std::size_t>(kind)]; }
std::string_view name(RelationKind kind) { return relation_kind_names[static_cast<std::size_t>(kind)]; }

}  // namespace api::canvas

namespace util::json {

namespace canvas_wire {

// Used by the reply fields `card_type` and `relation_type`. The request schemas list the same
// members without it, and the `write` overloads for the kinds put out the names.
template <typename E>
using Kind = StrictName<E, MapSize::by_length>;

// The body of a move of several cards.
struct PositionUpdates {
    // Held in a struct so that the array sits under a key: two moves become
    // {"updates":[{...},{...}]}, not a bare array.
    std::vector<api::canvas::CardPosition> updates;
};

}  // namespace canvas_wire

template <>
struct Schema<api::canvas::Card> {
    using R = api::canvas::Card;
    static constexpr std::string_view name = "Card";
    // `act_number` and `color` are optional here but required in `NewCard`, so the two lists are
    // not interchangeable. `attributes` must keep the same `RawMembers` form in both, because
    // `copy_of` passes that member on unchanged.
    static constexpr auto fields =
        std::tuple{required("id", &R::id),
                   required<canvas_wire::Kind<api::canvas::CardKind>>("card_type", &R::card_type),
                   required("title", &R::title),
                   required("body", &R::body),
                   required("position_x", &R::position_x),
                   required("position_y", &R::position_y),
                   required("width", &R::width),
                   required("height", &R::height),
                   required("z_index", &R::z_index),
                   optional("act_number", &R::act_number),
                   required<RawMembers>("attributes", &R::attributes),
                   required("tags", &R::tags),
                   required("aliases", &R::aliases),
                   optional("color", &R::color),
                   required("updated_at", &R::updated_at)};
};

template <>
struct Schema<api::canvas::Relation> {
    using R = api::canvas::Relation;
    static constexpr std::string_view name = "Relation";
    // `label` has no counterpart in `NewRelation`: it can arrive with a relation but is not sent
    // when one is created.
    static constexpr auto fields =
        std::tuple{required("id", &R::id), required("source_card_id", &R::source_card_id),
                   required("target_card_id", &R::target_card_id),
                   required<canvas_wire::Kind<api::canvas::RelationKind>>("relation_type", &R::relation_type),
                   optional("label", &R::label)};
};

template <>
struct Schema<api::canvas::Viewport> {
    using R = api::canvas::Viewport;
    static constexpr std::string_view name = "Viewport";
    // Serves both directions: `save_canvas_viewport` sends these keys bare, while
    // `canvas_viewport` finds them inside the reply's `viewport` object. Renaming a key here
    // changes both.
    static constexpr auto fields = std::tuple{required("x", &R::x), required("y", &R::y), required("zoom", &R::zoom)};
};

// The bodies the client sends. A new card sends every key, an absent act or colour as null; an
// update only what it changes.
template <>
struct Schema<api::canvas::NewCard> {
    using R = api::canvas::NewCard;
    static constexpr std::string_view name = "NewCard";
    // The keys of `Card` without `id` and `updated_at`. Marking `act_number` or `color` optional
    // would drop an empty one from the body, as happens to the unset keys of `CardUpdate`, instead
    // of sending null.
    static constexpr auto fields = std::tuple{required("card_type", &R::card_type),
                                              required("title", &R::title),
                                              required("body", &R::body),
                                              required("position_x", &R::position_x),
                                              required("position_y", &R::position_y),
                                              required("width", &R::width),
                                              required("height", &R::height),
                                              required("z_index", &R::z_index),
                                              required<RawMembers>("attributes", &R::attributes),
                                              required("tags", &R::tags),
                                              required("aliases", &R::aliases),
                                              required("act_number", &R::act_number),
                                              required("color", &R::color)};
};

template <>
struct Schema<api::canvas::CardUpdate> {
    using R = api::canvas::CardUpdate;
    static constexpr std::string_view name = "CardUpdate";
    // The card's id is not among the keys because `update_card` puts it in the path. Setting just
    // the title gives {"title":"..."}. Position is absent too: moves go through `move_cards`.
    static constexpr auto fields = std::tuple{optional("title", &R::title), optional("body", &R::body),
                                              optional("act_number", &R::act_number), optional("is_archived", &R::is_archived)};
};

template <>
struct Schema<api::canvas::CardPosition> {
    using R = api::canvas::CardPosition;
    static constexpr std::string_view name = "CardPosition";
    // Unlike an update, each entry carries its card's id, since one request moves several cards
    // and the path can't name them.
    static constexpr auto fields =
        std::tuple{required("id", &R::id), required("position_x", &R::position_x), required("position_y", &R::position_y)};
};

template <>
struct Schema<canvas_wire::PositionUpdates> {
    static constexpr std::string_view name = "PositionUpdates";
    static constexpr auto fields = std::tuple{required("updates", &canvas_wire::PositionUpdates::updates)};
};

template <>
struct Schema<api::canvas::NewRelation> {
    using R = api::canvas::NewRelation;
    static constexpr std::string_view name = "NewRelation";
    // Both ends go in the body, as the path names only the project.
    static constexpr auto fields = std::tuple{required("source_card_id", &R::source_card_id),
                                              required("target_card_id", &R::target_card_id),
                                              required("relation_type", &R::relation_type)};
};

template <>
struct Schema<api::canvas::Canvas> {
    using R = api::canvas::Canvas;
    static constexpr std::string_view name = "Canvas";
    // The key "name" is the canvas's own name and is unrelated to the schema's `name` constant
    // above it.
    static constexpr auto fields =
        std::tuple{required("id", &R::id), required("project_id", &R::project_id), required("name", &R::name)};
};

template <>
struct Schema<api::canvas::CanvasReply> {
    static constexpr std::string_view name = "CanvasReply";
    // The wire calls the canvas `workspace`, in this key as in the request path. Like the other
    // reply records, this one exists only to be decoded and unwrapped.
    static constexpr auto fields = std::tuple{required("workspace", &api::canvas::CanvasReply::workspace)};
};
template <>
struct Schema<api::canvas::CardList> {
    static constexpr std::string_view name = "CardList";
    static constexpr auto fields = std::tuple{required("cards", &api::canvas::CardList::cards)};
};
template <>
struct Schema<api::canvas::CardReply> {
    static constexpr std::string_view name = "CardReply";
    static constexpr auto fields = std::tuple{required("card", &api::canvas::CardReply::card)};
};
template <>
struct Schema<api::canvas::ViewportReply> {
    static constexpr std::string_view name = "ViewportReply";
    static constexpr auto fields = std::tuple{required("viewport", &api::canvas::ViewportReply::viewport)};
};
template <>
struct Schema<api::canvas::RelationList> {
    static constexpr std::string_view name = "RelationList";
    static constexpr auto fields = std::tuple{required("relations", &api::canvas::RelationList::relations)};
};
template <>
struct Schema<api::canvas::RelationReply> {
    static constexpr std::string_view name = "RelationReply";
    static constexpr auto fields = std::tuple{required("relation", &api::canvas::RelationReply::relation)};
};
template <>
struct Schema<api::canvas::MovedCards> {
    static constexpr std::string_view name = "MovedCards";
    // A move answers with a count and not with the cards, so the new positions can't be read back
    // from it.
    static constexpr auto fields = std::tuple{required("updated_count", &api::canvas::MovedCards::updated_count)};
};

}  // namespace util::json

namespace api {

// One instantiation for each reply type the requests below use. They must follow the schemas,
// since specialising `Schema` for a type after `decode` has already used it is ill-formed. A new
// reply type belongs in both places.
template ApiResult<canvas::CanvasReply> decode<canvas::CanvasReply>(std::uint16_t, std::string_view);
template ApiResult<canvas::CardList> decode<canvas::CardList>(std::uint16_t, std::string_view);
template ApiResult<canvas::CardReply> decode<canvas::CardReply>(std::uint16_t, std::string_view);
template ApiResult<canvas::ViewportReply> decode<canvas::ViewportReply>(std::uint16_t, std::string_view);
template ApiResult<canvas::RelationList> decode<canvas::RelationList>(std::uint16_t, std::string_view);
template ApiResult<canvas::RelationReply> decode<canvas::RelationReply>(std::uint16_t, std::string_view);
template ApiResult<canvas::MovedCards> decode<canvas::MovedCards>(std::uint16_t, std::string_view);

namespace canvas {

// Builds the body for a duplicate without sending it; `create_card` does that. Only the position
// differs: a card at (100, 50) copied with x = 120 and y = 70 keeps its size and also its
// `z_index`, so the copy is on the same level as the original.
NewCard NewCard::copy_of(Card const& card, double x, double y)
{
    // The initialisers have to follow the order in which `NewCard` declares its members. A member
    // left out would take its default, so one added to both records must be added here too or
    // copies lose it.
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

// Kinds travel as names, not numbers, so the enumerators' values may change as long as the name
// tables change with them.
void write(json::Writer& writer, CardKind kind) { writer.string(name(kind)); }
void write(json::Writer& writer, RelationKind kind) { writer.string(name(kind)); }

// This and the record writers after it take their keys from the schemas above, so a new key is
// added there and not here.
void write(json::Writer& writer, NewCard const& card) { json::write_record(writer, card); }
void write(json::Writer& writer, CardUpdate const& update) { json::write_record(writer, update); }
void write(json::Writer& writer, CardPosition const& position) { json::write_record(writer, position); }
void write(json::Writer& writer, NewRelation const& relation) { json::write_record(writer, relation); }
void write(json::Writer& writer, Viewport const& viewport) { json::write_record(writer, viewport); }

// Copies the positions, so the span need only stay valid during this call. An empty span still
// gives a body, with an empty `updates` array.
json::Body positions_body(std::span<CardPosition const> positions)
{
    return json::write_json(json::canvas_wire::PositionUpdates{{positions.begin(), positions.end()}});
}

}  // namespace canvas

namespace {

using canvas::Card;
using canvas::CardId;
using canvas::Relation;
using canvas::Viewport;
using projects::ProjectId;

// A request to a part of a project's canvas: projects/{project}/workspace/...
template <typename... Segments>
Request canvas_request(Client const& client, Method method, ProjectId const& project, Segments const&... rest)
{
    // Each further segment is converted explicitly, which lets literals and ids be mixed. For
    // project p1, the arguments "cards" and c7 give the segments projects, p1, workspace, cards,
    // c7.
    return addressed(client, method, {"projects", project, "workspace", std::string_view(rest)...});
}

// The value of a reply's one key.
template <typename Reply, typename T>
auto unwrap(T Reply::*member)
{
    // The result type follows from the member pointer: `&CardReply::card` turns an ApiResult of
    // CardReply into one of Card. The lambda captures nothing but that pointer, so it can safely
    // run long after the Client method has returned.
    return [member](ApiResult<Reply> reply) -> ApiResult<T> {
        ORLITH_TRY(reply);
        // Reached only when the reply holds a value, as a failed one has already left with its
        // error. The reply was taken by value, so its member can be moved out, which spares
        // copying a whole list of cards.
        return std::move((*reply).*member);
    };
}

}  // namespace

ApiCall<api::canvas::Canvas> Client::ensure_canvas(std::string_view token, ProjectId const& project) const
{
    Request request = canvas_request(*this, Method::Post, project, "ensure");
    // The project in the path is the only input, but the request still carries a body.
    with_body(request, empty_object());
    return send<api::canvas::CanvasReply>(std::move(request), token).map(unwrap(&api::canvas::CanvasReply::workspace));
}

ApiCall<std::vector<Card>> Client::canvas_cards(std::string_view token, ProjectId const& project) const
{
    // Archived cards are never listed: the canvas shows only what is on it.
    Request request = canvas_request(*this, Method::Get, project, "cards");
    // Stated outright so that the result doesn't hang on the server's default. A card archived
    // through `CardUpdate::is_archived` is thereby asked to be left out.
    request.query("include_archived", "false");
    return send<api::canvas::CardList>(std::move(request), token).map(unwrap(&api::canvas::CardList::cards));
}

ApiCall<std::vector<Relation>> Client::canvas_relations(std::string_view token, ProjectId const& project) const
{
    // Nothing here mentions archived cards, while `canvas_cards` excludes them, so a caller should
    // not count on finding both ends of a relation in that list.
    return send<api::canvas::RelationList>(canvas_request(*this, Method::Get, project, "relations"), token)
        .map(unwrap(&api::canvas::RelationList::relations));
}

ApiCall<Viewport> Client::canvas_viewport(std::string_view token, ProjectId const& project) const
{
    return send<api::canvas::ViewportReply>(canvas_request(*this, Method::Get, project, "viewport"), token)
        .map(unwrap(&api::canvas::ViewportReply::viewport));
}

ApiCall<void> Client::save_canvas_viewport(std::string_view token, ProjectId const& project,
                                           Viewport const& viewport) const
{
    Request request = canvas_request(*this, Method::Put, project, "viewport");
    with_body(request, json::to_json(viewport));
    // The token is put on the request here because this sender takes the request alone, where
    // `send` takes the token as well. The reply type is still named, though the caller gets no
    // viewport back.
    return send_expecting_nothing<api::canvas::ViewportReply>(std::move(request.bearer(token)));
}

ApiCall<Card> Client::create_card(std::string_view token, ProjectId const& project,
                                  api::canvas::NewCard const& card) const
{
    Request request = canvas_request(*this, Method::Post, project, "cards");
    with_body(request, json::to_json(card));
    // The returned card comes from the reply and not from `card`, which is how the caller learns
    // its `id` and `updated_at`.
    return send<api::canvas::CardReply>(std::move(request), token).map(unwrap(&api::canvas::CardReply::card));
}

ApiCall<Card> Client::update_card(std::string_view token, ProjectId const& project, CardId const& card,
                                  api::canvas::CardUpdate const& update) const
{
    // The id is the last path segment, and the body holds just the fields that change. The reply
    // brings the full card, including fields that were not sent.
    Request request = canvas_request(*this, Method::Patch, project, "cards", card);
    with_body(request, json::to_json(update));
    return send<api::canvas::CardReply>(std::move(request), token).map(unwrap(&api::canvas::CardReply::card));
}

// Sends one request however many cards move: three positions make one body with three entries. The
// positions are not checked, so an empty span still sends a request and a card listed twice is
// sent twice. The result is the reply's `updated_count`, not the number of positions passed in.
ApiCall<std::uint64_t> Client::move_cards(std::string_view token, ProjectId const& project,
                                          std::span<api::canvas::CardPosition const> positions) const
{
    Request request = canvas_request(*this, Method::Post, project, "cards", "positions");
    with_body(request, api::canvas::positions_body(positions));
    return send<api::canvas::MovedCards>(std::move(request), token)
        .map(unwrap(&api::canvas::MovedCards::updated_count));
}

ApiCall<Relation> Client::create_relation(std::string_view token, ProjectId const& project,
                                          api::canvas::NewRelation const& relation) const
{
    Request request = canvas_request(*this, Method::Post, project, "relations");
    // Source and target go out just as given; nothing here compares them or checks that the cards
    // exist.
    with_body(request, json::to_json(relation));
    return send<api::canvas::RelationReply>(std::move(request), token)
        .map(unwrap(&api::canvas::RelationReply::relation));
}

}  // namespace api
