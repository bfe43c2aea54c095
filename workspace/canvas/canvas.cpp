// The canvas as a whole: building it, reading it from the service and reading its cards again.

#include "workspace/canvas/canvas.h"

#include "ui/menu_slot.h"
#include "ui/text_field/text_field.h"
#include "vorn/window/window.h"
#include "workspace/canvas/cards.h"
#include "workspace/canvas/chat.h"
#include "workspace/canvas/controls.h"
#include "workspace/canvas/editing.h"
#include "workspace/canvas/history.h"
#include "workspace/canvas/links.h"
#include "workspace/canvas/loaded.h"
#include "workspace/canvas/plot_act.h"
#include "workspace/canvas/rail.h"
#include "workspace/canvas/saves.h"
#include "workspace/canvas/selection.h"
#include "workspace/canvas/stage.h"
#include "workspace/canvas/typed_saves.h"
#include "workspace/canvas/vael_cards.h"
#include "workspace/canvas/viewport.h"
#include "connection/connection.h"

#include <algorithm>
#include <tuple>

#include "util/log.h"
#include "connection/on_main.h"

namespace workspace::canvas {

namespace {

using ReadResult = connection::RequestResult<std::pair<Loaded, api::canvas::Viewport>>;

// The cards and then the relations, both already asked for; the first failure in that order is
// the outcome.
vorn::Task<connection::RequestResult<Loaded>> cards_and_relations(
    vorn::Task<connection::RequestResult<std::vector<api::canvas::Card>>> cards_call,
    vorn::Task<connection::RequestResult<std::vector<api::canvas::Relation>>> relations_call)
{
    auto cards = co_await std::move(cards_call);
    if (!cards) {
        co_return std::unexpected(std::move(cards.error()));
    }
    auto relations = co_await std::move(relations_call);
    if (!relations) {
        co_return std::unexpected(std::move(relations.error()));
    }
    co_return Loaded{std::move(*cards), std::move(*relations)};
}

}  // namespace

Canvas::Canvas(local::LocalStore store, connection::Connection connection, std::optional<realtime::Realtime> realtime,
               api::projects::ProjectId project_id, vorn::Window& window, vorn::Context<Canvas>& cx)
{
    // The focus handles and entities are made in the order they always were: the canvas's focus,
    // the rail's, its search field, then the chat. The rail is built in braces, which evaluate
    // its arguments in that order.
    auto canvas_focus = cx->focus_handle();
    action_rail::ActionRail rail_parts{cx->focus_handle(),
                                       cx.new_entity<ui::text_field::TextField>([](vorn::Context<ui::text_field::TextField>& c) {
                                           ui::text_field::TextField field(util::SharedString::from_static("Search canvas cards"), c);
                                           field.set_placeholder(util::SharedString::from_static("Search entities..."), c);
                                           return field;
                                       })};
    // Must run before links_ is built: the chat is given connection and project_id while they are
    // still whole, and Links then takes both by move. The realtime handle has no later use here,
    // so it is moved at once.
    auto chat_entity = cx.new_entity<chat::CanvasChat>([&](vorn::Context<chat::CanvasChat>& c) {
        return chat::CanvasChat(connection, std::move(realtime), project_id, window, c);
    });
    links_ = std::make_unique<Links>(std::move(project_id), std::move(connection), std::move(store), std::move(canvas_focus),
                                     std::move(chat_entity));
    cards_ = std::make_unique<Cards>();
    viewport_ = std::make_unique<Viewport>();
    stage_ = std::make_unique<Stage>();
    selection_ = std::make_unique<selection::Selection>();
    saves_ = std::make_unique<Saves>();
    history_ = std::make_unique<history::History>();
    typed_saves_ = std::make_unique<editing::TypedSaves>();
    legend_ = std::make_unique<controls::Legend>();
    rail_ = std::make_unique<action_rail::ActionRail>(std::move(rail_parts));
    vael_cards_ = std::make_unique<vael_cards::VaelCards>();
    act_menu_ = std::make_unique<ui::menu_slot::MenuSlot<plot_act::ActMenu>>();
    // The subscriptions come after the parts are built, because their handlers reach into the
    // canvas's parts, as the search field's does with rail_.
    links_->keep(cx.subscribe_in(links_->chat(), window,
                                            [](Canvas& canvas, vorn::Entity<chat::CanvasChat> const&, chat::CanvasChatEvent const& event,
                                               vorn::Window& window, vorn::Context<Canvas>& cx) { canvas.chat_event(event, window, cx); }));
    links_->keep(cx.subscribe_in(rail_->connect_query(), window,
                                            [](Canvas& canvas, vorn::Entity<ui::text_field::TextField> const&,
                                               ui::text_field::TextFieldEvent const& event, vorn::Window& window,
                                               vorn::Context<Canvas>& cx) {
                                                using ui::text_field::TextFieldEvent;
                                                // A changed query only asks for a new frame; no list
                                                // of matches is stored here that would need
                                                // updating. Cancel acts only while a panel is open.
                                                if (event == TextFieldEvent::Changed) {
                                                    cx.notify();
                                                } else if (event == TextFieldEvent::Cancel && canvas.rail_->open_panel()) {
                                                    canvas.close_rail_panel(window, cx);
                                                }
                                            }));
    // Both reads come last, since they work on parts that have to exist by then: read takes the
    // connection and project from links_ and hands its task to cards_.
    read(cx);
    read_legend(cx);
}

// The moves and the destructor are defaulted here rather than in the header, because the header
// only forward-declares the parts and std::unique_ptr needs a complete type to destroy what it
// owns.
Canvas::Canvas(Canvas&&) noexcept = default;
Canvas& Canvas::operator=(Canvas&&) noexcept = default;
Canvas::~Canvas() = default;

Loaded const* Canvas::loaded() const
{
    return cards_->loaded();
}

// Overload resolution picks this one for any canvas that is not const, even when the caller only
// looks at the cards.
Loaded* Canvas::loaded()
{
    return cards_->change();
}

ui::menu_slot::MenuSlot<plot_act::ActMenu>& Canvas::menu_slot()
{
    return *act_menu_;
}

ui::menu_slot::MenuSlot<plot_act::ActMenu> const& Canvas::menu_slot() const
{
    return *act_menu_;
}

vorn::FocusHandle Canvas::menu_opener() const
{
    return links_->focus();
}

api::projects::ProjectId const& Canvas::project_id() const
{
    return links_->project_id();
}

vorn::FocusHandle const& Canvas::focus_handle() const
{
    return links_->focus();
}

bool Canvas::set_sidebar_open(bool open)
{
    return std::exchange(sidebar_open_, open);
}

// The search is linear, and the result points into the loaded list itself, so it must not be kept
// across anything that adds, removes or replaces cards. Null means that no cards are loaded or
// that none has this id.
api::canvas::Card const* Canvas::card(api::canvas::CardId const& id) const
{
    auto const* cards = loaded();
    if (!cards) {
        return nullptr;
    }
    auto const found = std::ranges::find(cards->cards, id, &api::canvas::Card::id);
    return found == cards->cards.end() ? nullptr : &*found;
}

api::canvas::Card* Canvas::card(api::canvas::CardId const& id)
{
    // Reported before the search, so a lookup that finds nothing counts as a change too.
    cards_->changed();
    // The cast to const selects the other overload; without it this function would call itself
    // without end. Casting the const away again is sound because this canvas is not const.
    return const_cast<api::canvas::Card*>(static_cast<Canvas const&>(*this).card(id));
}

void Canvas::read(vorn::Context<Canvas>& cx)
{
    // The request starts here, before the task that awaits it is spawned. The project id is
    // captured by value, so the request does not depend on the canvas staying alive.
    auto ensure = connection::run(cx, links_->connection(), [project = links_->project_id()](api::Client const& client, std::string const& token) {
        return client.ensure_canvas(token, project);
    });
    cards_->read(cx.spawn([ensure = std::move(ensure)](vorn::WeakEntity<Canvas> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto ensured = co_await std::move(ensure);
        // Only a starting value: each path that reaches apply_read below puts an error or the
        // loaded canvas in its place.
        ReadResult result = std::unexpected(connection::RequestError::stopped());
        if (!ensured) {
            result = std::unexpected(std::move(ensured.error()));
        } else {
            // The three start together once the canvas is known to exist.
            auto started = self.update(cx, [](Canvas& canvas, vorn::Context<Canvas>& cx) {
                // A reference is enough here, since each of the three lambdas captures its own
                // copy of the id.
                auto const& project = canvas.links_->project_id();
                return std::tuple{
                    connection::run(cx, canvas.links_->connection(),
                                    [project](api::Client const& client, std::string const& token) {
                                        return client.canvas_cards(token, project);
                                    }),
                    connection::run(cx, canvas.links_->connection(),
                                    [project](api::Client const& client, std::string const& token) {
                                        return client.canvas_relations(token, project);
                                    }),
                    connection::run(cx, canvas.links_->connection(), [project](api::Client const& client, std::string const& token) {
                        return client.canvas_viewport(token, project);
                    })};
            });
            // An empty answer means that the canvas is gone. There is nothing left to apply a
            // result to, so the task ends without reporting one.
            if (!started) {
                util::log::debug(log_target, "the canvas closed while it was read");
                co_return;
            }
            auto& [cards_call, relations_call, viewport_call] = *started;
            // Awaited in this order; the first failure is the read's.
            auto listed = cards_and_relations(std::move(cards_call), std::move(relations_call));
            auto loaded = co_await std::move(listed);
            if (!loaded) {
                result = std::unexpected(std::move(loaded.error()));
            } else {
                // Looked at only once the cards and relations are in. If the cards and the
                // viewport both fail, the cards' error is the one reported.
                auto viewport = co_await std::move(viewport_call);
                if (!viewport) {
                    result = std::unexpected(std::move(viewport.error()));
                } else {
                    result = std::pair{std::move(*loaded), *viewport};
                }
            }
        }
        // The task holds the canvas weakly and has to ask again after the waits, as the canvas may
        // have closed in the meantime. The result is then dropped and only logged.
        bool const alive =
            self.update(cx, [&](Canvas& canvas, vorn::Context<Canvas>& cx) { canvas.apply_read(std::move(result), cx); }).has_value();
        if (!alive) {
            util::log::debug(log_target, "the canvas closed while it was read");
        }
    }));
    // Asks for a frame at once, while the answers are still on their way, so that the stage shows
    // the canvas as being read.
    cx.notify();
}

void Canvas::apply_read(ReadResult result, vorn::Context<Canvas>& cx)
{
    if (!result) {
        util::log::warn(log_target, "{} could not be saved or read: {}", "the canvas", result.error());
        // An ended session is announced in addition to the ordinary failure: cards_ is still told
        // that the read failed and a frame is still asked for.
        if (result.error().session_ended()) {
            cx.emit(CanvasEvent::SessionEnded);
        }
        cards_->failed();
        cx.notify();
        return;
    }
    // The saved camera goes in before vael_cards_loaded, which may frame cards of its own; set
    // afterwards, it would undo that framing. A failed read returns above and leaves the camera as
    // it was.
    viewport_->read(camera::from_viewport(result->second));
    // Has to come before the next lines: loaded() is null until the cards have arrived, and the
    // legend check dereferences it without a test.
    cards_->arrived(std::move(result->first));
    // A canvas that already holds cards needs no introduction, so its legend goes away unasked. On
    // an empty canvas it stays.
    if (legend_->undismissed() && !loaded()->cards.empty()) {
        dismiss_legend(cx);
    }
    vael_cards_loaded(cx);
    cx.notify();
}

void Canvas::refresh_cards(vorn::Context<Canvas>& cx)
{
    // A refresh asked for during a read is dropped, not queued.
    if (cards_->read_running()) {
        return;
    }
    // Unlike read, this asks neither for the canvas to exist nor for its viewport, so the camera
    // stays where the user has moved it.
    auto const& project = links_->project_id();
    auto cards_call = connection::run(cx, links_->connection(), [project](api::Client const& client, std::string const& token) {
        return client.canvas_cards(token, project);
    });
    // Started before the cards are awaited, so the two requests overlap instead of running one
    // after the other.
    auto relations_call = connection::run(cx, links_->connection(), [project](api::Client const& client, std::string const& token) {
        return client.canvas_relations(token, project);
    });
    cards_->refresh(cx.spawn([cards_call = std::move(cards_call), relations_call = std::move(relations_call)](
                             vorn::WeakEntity<Canvas> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto listed = cards_and_relations(std::move(cards_call), std::move(relations_call));
        auto result = co_await std::move(listed);
        // The canvas may have closed while the requests ran; the answer is then dropped with a
        // debug line.
        bool const alive =
            self.update(cx, [&](Canvas& canvas, vorn::Context<Canvas>& cx) { canvas.apply_refresh(std::move(result), cx); })
                .has_value();
        if (!alive) {
            util::log::debug(log_target, "the canvas closed while it was read again");
        }
    }));
}

void Canvas::apply_refresh(connection::RequestResult<Loaded> result, vorn::Context<Canvas>& cx)
{
    // Stays empty when the refresh failed. cards_ is handed the outcome either way, and failed()
    // is not called as it is after a failed read.
    std::optional<Loaded> cards;
    if (!result) {
        util::log::warn(log_target, "{} could not be saved or read: {}", "the canvas", result.error());
        // The workspace hears of an ended session from a refresh just as it does from a read.
        if (result.error().session_ended()) {
            cx.emit(CanvasEvent::SessionEnded);
        }
    } else {
        cards = std::move(*result);
    }
    // Handed-over cards are looked for only when cards_ answers true, and only after it has been
    // given the new list, since they have to be loaded before they can be written in.
    if (cards_->refreshed(std::move(cards))) {
        vael_cards_loaded(cx);
    }
    cx.notify();
}

}  // namespace workspace::canvas
