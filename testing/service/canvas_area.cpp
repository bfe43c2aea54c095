// The stand-in's canvas area.

#include "testing/service/canvas_area.h"

#include <algorithm>
#include <array>

namespace standin {

namespace {

// Serves a project's canvas over HTTP from the shared library: one workspace, its cards, relations
// and viewport. The ensure route is the one here that makes a canvas; the others look it up and
// answer not found until it exists. Writing routes check the body first and then change the stored
// JSON in place, so the next read shows the change. The two lists here are the kinds accepted for
// new cards and relations.
constexpr std::array<std::string_view, 6> card_kinds{"character", "location", "lore", "plot", "item", "faction"};
constexpr std::array<std::string_view, 9> relation_kinds{"related_to", "appears_in", "located_in", "owns", "belongs_to",
                                                         "opposes",    "follows",    "requires",   "involves"};

// The type test comes first because get<std::string>() throws on a value that is not a string.
bool one_of(Json const& value, auto const& names)
{
    return value.is_string() && std::ranges::find(names, value.get<std::string>()) != names.end();
}

// Accepts whole numbers from 0 to 4294967295, whether the JSON value holds them as signed or
// unsigned. -1, 4294967296 and 3.0 are all refused, the last because it is stored as floating
// point.
bool is_u32(Json const& value)
{
    return (value.is_number_unsigned() || (value.is_number_integer() && value >= 0)) && value <= 4294967295u;
}

// An empty list passes, so a card may have no tags or aliases.
bool is_text_list(Json const& value)
{
    return value.is_array() && std::ranges::all_of(value, [](Json const& item) { return item.is_string(); });
}

// Gives a pointer to the stored card itself, so a write through it changes the canvas. Archived
// cards are found too; an unknown id gives null.
Json* card_in(ProjectCanvas& canvas, std::string_view id)
{
    auto found = std::ranges::find_if(canvas.cards, [&](Json const& card) { return card["id"] == id; });
    return found == canvas.cards.end() ? nullptr : &*found;
}

// One answer serves both an unknown project and a project without a canvas, since canvas_of does
// not tell them apart.
Reply no_canvas() { return not_found("The project has no canvas yet."); }

}  // namespace

void CanvasArea::install(Service& service)
{
    // The handlers keep a reference to this library and run long after install returns, so the
    // library must outlive the service's use of them.
    Library& library = *library_;
    // The project's canvas, or none when the project or its canvas does not exist.
    auto canvas_of = [&library](Exchange const& exchange) -> ProjectCanvas* {
        // Uses find and not operator[], which would create an empty canvas for any project id that
        // is merely asked about.
        auto found = library.canvases.find(exchange.params[0]);
        return found == library.canvases.end() ? nullptr : &found->second;
    };

    service.route("POST", api_path("projects/{}/workspace/ensure"), signed_in(service, [&library](Exchange const& exchange) {
        Json const* project = library.project(exchange.params[0]);
        if (!project) {
            return not_found("There is no such project.");
        }
        // Here operator[] is wanted: it adds the entry on the first call. A workspace that is
        // still null marks a new canvas; later calls skip the setup and so keep the id and the
        // camera.
        ProjectCanvas& canvas = library.canvases[exchange.params[0]];
        if (canvas.workspace.is_null()) {
            canvas.workspace = Json{{"id", library.new_id("canvas")}, {"project_id", exchange.params[0]}, {"name", (*project)["title"]}};
            canvas.viewport = Json{{"x", 0}, {"y", 0}, {"zoom", 1}};
        }
        return ok(Json{{"workspace", canvas.workspace}});
    }));

    service.route("GET", api_path("projects/{}/workspace/cards"), signed_in(service, [canvas_of](Exchange const& exchange) {
        ProjectCanvas* canvas = canvas_of(exchange);
        if (!canvas) {
            return no_canvas();
        }
        // Only the exact text "true" includes archived cards; a missing value or "1" leaves them
        // out.
        bool const archived = exchange.query_value("include_archived") == "true";
        Json cards = Json::array();
        for (auto const& card : canvas->cards) {
            if (archived || card["is_archived"] == false) {
                cards.push_back(card);
            }
        }
        return ok(Json{{"cards", std::move(cards)}});
    }));

    service.route("GET", api_path("projects/{}/workspace/relations"), signed_in(service, [canvas_of](Exchange const& exchange) {
        ProjectCanvas* canvas = canvas_of(exchange);
        if (!canvas) {
            return no_canvas();
        }
        // Relations are not filtered, so one whose card is archived is still listed.
        return ok(Json{{"relations", canvas->relations}});
    }));

    service.route("GET", api_path("projects/{}/workspace/viewport"), signed_in(service, [canvas_of](Exchange const& exchange) {
        ProjectCanvas* canvas = canvas_of(exchange);
        if (!canvas) {
            return no_canvas();
        }
        return ok(Json{{"viewport", canvas->viewport}});
    }));

    // The service keeps the camera and answers with no body.
    service.route("PUT", api_path("projects/{}/workspace/viewport"), signed_in(service, [canvas_of](Exchange const& exchange) {
        ProjectCanvas* canvas = canvas_of(exchange);
        if (!canvas) {
            return no_canvas();
        }
        auto body = json_body(exchange);
        // On this non-const body, operator[] adds a missing member as null, which then fails
        // is_number. An absent zoom is thus refused like a zoom of the wrong type.
        if (!body || !(*body)["x"].is_number() || !(*body)["y"].is_number() || !(*body)["zoom"].is_number()) {
            return bad_request("A viewport has x, y and zoom.");
        }
        // Built anew from the three members, so anything else in the body is not stored.
        canvas->viewport = Json{{"x", (*body)["x"]}, {"y", (*body)["y"]}, {"zoom", (*body)["zoom"]}};
        return Reply::empty(204);
    }));

    service.route("POST", api_path("projects/{}/workspace/cards"), signed_in(service, [&library, canvas_of](Exchange const& exchange) {
        ProjectCanvas* canvas = canvas_of(exchange);
        if (!canvas) {
            return no_canvas();
        }
        auto body = json_body(exchange);
        if (!body) {
            return bad_request("The body is not a JSON object.");
        }
        Json const& b = *body;
        // act_number and color must be present but may be null, while the other members need a
        // value of their type. z_index may be negative, as only its being a whole number is
        // checked.
        bool const valid = one_of(b["card_type"], card_kinds) && b["title"].is_string() && b["body"].is_string() &&
                           b["position_x"].is_number() && b["position_y"].is_number() && b["width"].is_number() &&
                           b["height"].is_number() && b["z_index"].is_number_integer() && b["attributes"].is_object() &&
                           is_text_list(b["tags"]) && is_text_list(b["aliases"]) && b.contains("act_number") &&
                           (b["act_number"].is_null() || is_u32(b["act_number"])) && b.contains("color") &&
                           (b["color"].is_null() || b["color"].is_string());
        if (!valid) {
            return Reply::refusal(422, "invalid_card", "The card is not complete.");
        }
        Json card{{"id", library.new_id("card")}, {"project_id", exchange.params[0]}};
        // Copies only the named members. The id, project, archived flag and time are set here, so
        // a client that sends its own values for them has no effect.
        for (char const* name : {"card_type", "title", "body", "position_x", "position_y", "width", "height", "z_index",
                                 "act_number", "attributes", "tags", "aliases", "color"}) {
            card[name] = b[name];
        }
        card["is_archived"] = false;
        card["updated_at"] = library.now();
        // Stores a copy, which leaves `card` free to be moved into the reply.
        canvas->cards.push_back(card);
        return ok(Json{{"card", std::move(card)}}, 201);
    }));

    service.route("POST", api_path("projects/{}/workspace/cards/positions"), signed_in(service, [&library, canvas_of](Exchange const& exchange) {
        ProjectCanvas* canvas = canvas_of(exchange);
        if (!canvas) {
            return no_canvas();
        }
        auto body = json_body(exchange);
        if (!body || !(*body)["updates"].is_array()) {
            return bad_request("A list of updates is needed.");
        }
        std::uint64_t moved = 0;
        for (auto const& update : (*body)["updates"]) {
            if (!update.is_object() || !update["id"].is_string() || !update["position_x"].is_number() ||
                !update["position_y"].is_number()) {
                return bad_request("A position has an id, position_x and position_y.");
            }
            // An id that is not on the canvas is passed over without an error and not counted: two
            // updates, one of them for an unknown card, give an updated_count of 1. The same card
            // named twice counts twice and keeps the last position.
            if (Json* card = card_in(*canvas, update["id"].get<std::string>())) {
                (*card)["position_x"] = update["position_x"];
                (*card)["position_y"] = update["position_y"];
                (*card)["updated_at"] = library.now();
                ++moved;
            }
        }
        return ok(Json{{"updated_count", moved}});
    }));

    service.route("PATCH", api_path("projects/{}/workspace/cards/{}"), signed_in(service, [&library, canvas_of](Exchange const& exchange) {
        ProjectCanvas* canvas = canvas_of(exchange);
        // A missing canvas and an unknown card both end as null here and share one answer.
        Json* card = canvas ? card_in(*canvas, exchange.params[1]) : nullptr;
        if (!card) {
            return not_found("There is no such card.");
        }
        auto body = json_body(exchange);
        if (!body) {
            return bad_request("The body is not a JSON object.");
        }
        Json const& b = *body;
        // A member left out is not checked and keeps its stored value. A null act_number is
        // refused here, though a new card may have one.
        bool const valid = (!b.contains("title") || b["title"].is_string()) && (!b.contains("body") || b["body"].is_string()) &&
                           (!b.contains("act_number") || is_u32(b["act_number"])) &&
                           (!b.contains("is_archived") || b["is_archived"].is_boolean());
        if (!valid) {
            return Reply::refusal(422, "invalid_card", "A change has the wrong type.");
        }
        // Runs after the whole change has been checked, so a refused one leaves the card as it
        // was. Other members, such as color or position_x, are ignored; positions have their own
        // route.
        for (char const* name : {"title", "body", "act_number", "is_archived"}) {
            if (b.contains(name)) {
                (*card)[name] = b[name];
            }
        }
        (*card)["updated_at"] = library.now();
        return ok(Json{{"card", *card}});
    }));

    service.route("POST", api_path("projects/{}/workspace/relations"), signed_in(service, [&library, canvas_of](Exchange const& exchange) {
        ProjectCanvas* canvas = canvas_of(exchange);
        if (!canvas) {
            return no_canvas();
        }
        auto body = json_body(exchange);
        auto source = body ? text_member(*body, "source_card_id") : std::nullopt;
        auto target = body ? text_member(*body, "target_card_id") : std::nullopt;
        // Both ids exist only when the body does, so testing them first makes it valid to read
        // relation_type from the body.
        if (!source || !target || !one_of((*body)["relation_type"], relation_kinds)) {
            return bad_request("A relation has two cards and a kind.");
        }
        // Both ends must be cards of this same canvas; archived ones count. Nothing compares the
        // new relation with those already there, so the same pair sent twice gives two relations
        // with different ids.
        if (!card_in(*canvas, *source) || !card_in(*canvas, *target)) {
            return not_found("A card of the relation does not exist.");
        }
        Json relation{{"id", library.new_id("relation")}, {"source_card_id", *source}, {"target_card_id", *target},
                      {"relation_type", (*body)["relation_type"]}, {"label", nullptr}};
        canvas->relations.push_back(relation);
        return ok(Json{{"relation", std::move(relation)}}, 201);
    }));
}

}  // namespace standin
