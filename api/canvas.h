#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "api/ids.h"
#include "util/json_writer.h"
#include "util/date_time.h"

// The canvas area: a project's canvas, its story cards, the typed relations between cards, the
// saved camera, the bodies that create, change, move and relate cards, and the one-key replies.
namespace api::canvas {

enum class CardKind { Character, Location, Lore, Plot, Item, Faction };
// The kinds' wire names, in the enumeration's order.
inline constexpr std::array<std::string_view, 6> card_kind_names{"character", "location", "lore", "plot", "item", "faction"};
enum class RelationKind { RelatedTo, AppearsIn, LocatedIn, Owns, BelongsTo, Opposes, Follows, Requires, Involves };
inline constexpr std::array<std::string_view, 9> relation_kind_names{
    "related_to", "appears_in", "located_in", "owns", "belongs_to", "opposes", "follows", "requires", "involves"};

// The names the kinds are written and read by ("character", "related_to").
std::string_view name(CardKind kind);
std::string_view name(RelationKind kind);

// A card's free attributes: keys in the order they arrived, each value as compact JSON text. This
// layer gives them no meaning and writes them back as they came.
using Attributes = std::vector<std::pair<std::string, std::string>>;

struct Card {
    CardId id;
    CardKind card_type = CardKind::Character;
    std::string title;
    // HTML; the card canvas makes it from the writer's plain text.
    std::string body;
    double position_x = 0;
    double position_y = 0;
    double width = 0;
    double height = 0;
    std::int32_t z_index = 0;
    std::optional<std::uint32_t> act_number;
    Attributes attributes;
    std::vector<std::string> tags;
    std::vector<std::string> aliases;
    // Opaque to this layer.
    std::optional<std::string> color;
    util::DateTime updated_at;

    bool operator==(Card const&) const = default;
};

struct Relation {
    std::string id;
    CardId source_card_id;
    CardId target_card_id;
    RelationKind relation_type = RelationKind::RelatedTo;
    std::optional<std::string> label;

    bool operator==(Relation const&) const = default;
};

// The saved camera of a canvas.
struct Viewport {
    double x = 0;
    double y = 0;
    double zoom = 1;

    bool operator==(Viewport const&) const = default;
};

// A project's canvas as the service reports it once it is made sure to exist.
struct Canvas {
    std::string id;
    std::string project_id;
    std::string name;
};

// The body of a card creation: every key is sent, an absent act or colour as null.
struct NewCard {
    CardKind card_type = CardKind::Character;
    std::string title;
    std::string body;
    double position_x = 0;
    double position_y = 0;
    double width = 0;
    double height = 0;
    std::int32_t z_index = 0;
    Attributes attributes;
    std::vector<std::string> tags;
    std::vector<std::string> aliases;
    std::optional<std::uint32_t> act_number;
    std::optional<std::string> color;

    // A copy of the card at (x, y): everything but its id, place and time of change.
    static NewCard copy_of(Card const& card, double x, double y);
};

// The change of one card: only the fields that are set are sent, so an act can be set but never
// cleared. Archiving takes a card off the canvas; `is_archived` false puts it back.
struct CardUpdate {
    std::optional<std::string> title;
    std::optional<std::string> body;
    std::optional<std::uint32_t> act_number;
    std::optional<bool> is_archived;
};

struct CardPosition {
    CardId id;
    double position_x = 0;
    double position_y = 0;
};

// Relations made by this client have no label.
struct NewRelation {
    CardId source_card_id;
    CardId target_card_id;
    RelationKind relation_type = RelationKind::RelatedTo;
};

struct CanvasReply {
    Canvas workspace;
};
struct CardList {
    std::vector<Card> cards;
};
struct CardReply {
    Card card;
};
struct ViewportReply {
    Viewport viewport;
};
struct RelationList {
    std::vector<Relation> relations;
};
struct RelationReply {
    Relation relation;
};
struct MovedCards {
    std::uint64_t updated_count = 0;
};

void write(util::json::Writer& writer, CardKind kind);
void write(util::json::Writer& writer, RelationKind kind);
void write(util::json::Writer& writer, NewCard const& card);
void write(util::json::Writer& writer, CardUpdate const& update);
void write(util::json::Writer& writer, CardPosition const& position);
void write(util::json::Writer& writer, NewRelation const& relation);
void write(util::json::Writer& writer, Viewport const& viewport);
// {"updates":[…]}, one position per card in the order given; an empty list is still sent.
[[nodiscard]] util::json::Body positions_body(std::span<CardPosition const> positions);

}  // namespace api::canvas

namespace util::json {

// The kinds' value lists (api/json/record.h), for the canvas's records and the card proposals.
template <typename E>
struct Names;
template <>
struct Names<api::canvas::CardKind> {
    static constexpr auto const& list = api::canvas::card_kind_names;
};
template <>
struct Names<api::canvas::RelationKind> {
    static constexpr auto const& list = api::canvas::relation_kind_names;
};

}  // namespace util::json
