// Saving what the stage already shows, and the canvas's undo history over it: moved cards,
// archived cards, and the steps back and forth between them.

#include <algorithm>

#include "util/log.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"
#include "workspace/canvas/history.h"
#include "workspace/canvas/keep_saving.h"
#include "workspace/canvas/links.h"
#include "workspace/canvas/loaded.h"
#include "workspace/canvas/rail.h"
#include "workspace/canvas/saves.h"
#include "workspace/canvas/selection.h"
#include "workspace/canvas/stage.h"
#include "connection/connection.h"
#include "connection/on_main.h"

namespace workspace::canvas {

namespace {

// Changes the canvas first and asks the service afterwards: moves and archivings show at once, go
// out as requests, and are corrected from the answer. move_cards and delete_selection record a
// history step before saving, and step_history replays a recorded step through the same
// save_positions and archive. Both of those end by calling a `done` callback with whether the save
// held, which is how the history learns to keep, forget or settle the step. The helpers place,
// take_off and put_back change just what is shown and send nothing.
constexpr std::string_view changes_target = "workspace::canvas::changes";

// Every card update in card order; the first failure in that order is the outcome, though every
// answer is waited for.
vorn::Task<connection::RequestResult<std::vector<api::canvas::Card>>> all_updated(
    std::vector<vorn::Task<connection::RequestResult<api::canvas::Card>>> updates)
{
    std::vector<api::canvas::Card> cards;
    std::optional<connection::RequestError> failure;
    for (auto& update : updates) {
        auto answer = co_await std::move(update);
        if (!answer) {
            // With three updates where the second and third fail, the second's error is kept and
            // the third's dropped; the first one's card is then not returned either.
            if (!failure) {
                failure = std::move(answer.error());
            }
        } else if (!failure) {
            cards.push_back(std::move(*answer));
        }
    }
    if (failure) {
        co_return std::unexpected(std::move(*failure));
    }
    co_return cards;
}

std::vector<api::canvas::CardId> ids_of(std::vector<api::canvas::Card> const& cards)
{
    std::vector<api::canvas::CardId> ids;
    ids.reserve(cards.size());
    for (auto const& card : cards) {
        ids.push_back(card.id);
    }
    return ids;
}

}  // namespace

// Shared by failed saves and failed reads: logs the error, marks the saves as failed and redraws.
// An ended session is also emitted as an event, so that a listener can react to it apart from the
// failure on show.
void Canvas::failed_to_save(connection::RequestError const& error, std::string_view thing, vorn::Context<Canvas>& cx)
{
    util::log::warn(log_target, "{} could not be saved or read: {}", thing, error);
    if (error.session_ended()) {
        cx.emit(CanvasEvent::SessionEnded);
    }
    saves_->failed();
    cx.notify();
}

void Canvas::dismiss_save_failure(vorn::Window& window, vorn::Context<Canvas>& cx)
{
    window.input()->focus(links_->focus(), cx);
    saves_->dismissed();
    cx.notify();
}

// Writes the places into the shown cards and returns where those cards were, so passing the result
// back in undoes the call. With A at (1, 2), placing A at (5, 6) returns A at (1, 2). Ids that are
// not on the canvas are skipped and have no entry in the result.
std::vector<api::canvas::CardPosition> Canvas::place(std::vector<api::canvas::CardPosition> const& positions)
{
    std::vector<api::canvas::CardPosition> previous;
    for (auto const& position : positions) {
        if (auto* shown = card(position.id)) {
            previous.push_back({shown->id, shown->position_x, shown->position_y});
            shown->position_x = position.position_x;
            shown->position_y = position.position_y;
        }
    }
    return previous;
}

// Shows the new places before the request is answered, then compares the number of cards the
// service moved with the number sent. `done` gets true just when the two are equal; by the time it
// gets false, the cards have been put back or a refresh has been asked for.
void Canvas::save_positions(std::vector<api::canvas::CardPosition> positions,
                            std::move_only_function<void(Canvas&, bool, vorn::Context<Canvas>&)> done, vorn::Context<Canvas>& cx)
{
    auto previous = place(positions);
    // Counts the positions sent, not those in `previous`, which can be fewer when a card is not on
    // the canvas.
    std::uint64_t const expected = positions.size();
    // The request captures its own copy of `positions`, because the answer's callback below takes
    // the original to compare against.
    auto request = connection::run(cx, links_->connection(), [project = links_->project_id(), positions](api::Client const& client, std::string const& token) {
        return client.move_cards(token, project, positions);
    });
    keep_saving<std::uint64_t>(
        std::move(request),
        [previous = std::move(previous), positions = std::move(positions), expected, done = std::move(done)](
            Canvas& canvas, connection::RequestResult<std::uint64_t> moved, vorn::Context<Canvas>& cx) mutable {
            // An answer without an error is not enough: 2 moved of 3 sent falls through to the
            // mismatch branch.
            if (moved && *moved == expected) {
                done(canvas, true, cx);
                return;
            }
            if (moved) {
                // The service holds some of the moves and not others: putting every card back
                // would show places it no longer has, so the canvas reads what it has instead.
                util::log::warn(changes_target, "the service moved {} of {} canvas cards", *moved, expected);
                canvas.saves_->failed();
                canvas.refresh_cards(cx);
            } else {
                canvas.failed_to_save(moved.error(), "moved canvas cards", cx);
                // Only cards that still show this save's place go back: a later move of the card
                // may have reached the service since.
                std::vector<api::canvas::CardPosition> back;
                // A card sent from 0 to 10 and since dragged on to 25 no longer shows 10, so this
                // failure leaves it at 25; one still at 10 goes back to 0.
                for (auto const& before : previous) {
                    auto const sent = std::ranges::find(positions, before.id, &api::canvas::CardPosition::id);
                    auto const* shown = canvas.card(before.id);
                    if (shown && sent != positions.end() && shown->position_x == sent->position_x &&
                        shown->position_y == sent->position_y) {
                        back.push_back(before);
                    }
                }
                (void)canvas.place(back);
            }
            done(canvas, false, cx);
            cx.notify();
        },
        cx);
    // Redraws the cards in their new places without waiting for the answer.
    cx.notify();
}

// Takes the cards off the canvas or puts them back straight away, then sends one update per card.
// If any update fails, the change on show is reversed for the whole group, and `done` runs after
// that, so a callback can rely on the cards being back in the list.
void Canvas::archive(std::vector<api::canvas::Card> cards, bool archived,
                     std::move_only_function<void(Canvas&, bool, vorn::Context<Canvas>&)> done, vorn::Context<Canvas>& cx)
{
    // Taken before `cards` is moved into the callback, which needs the ids to reverse a restore.
    auto const ids = ids_of(cards);
    if (archived) {
        take_off(ids);
    } else {
        // Passes a copy, since `cards` is still read for the updates and kept for the callback.
        put_back(cards);
    }
    std::vector<vorn::Task<connection::RequestResult<api::canvas::Card>>> updates;
    updates.reserve(cards.size());
    for (auto const& each : cards) {
        api::canvas::CardUpdate update;
        update.is_archived = archived;
        updates.push_back(connection::run(cx, links_->connection(), [project = links_->project_id(), id = each.id, update](api::Client const& client,
                                                                                                    std::string const& token) {
            return client.update_card(token, project, id, update);
        }));
    }
    keep_saving<std::vector<api::canvas::Card>>(
        all_updated(std::move(updates)),
        [cards = std::move(cards), ids, archived, done = std::move(done)](
            Canvas& canvas, connection::RequestResult<std::vector<api::canvas::Card>> result, vorn::Context<Canvas>& cx) mutable {
            if (result) {
                if (!archived) {
                    // These cards are already on show from the call above; the service's versions
                    // replace them by id, so none appears twice.
                    canvas.put_back(std::move(*result));
                }
            } else {
                if (archived) {
                    canvas.put_back(cards);
                } else {
                    canvas.take_off(ids);
                }
                canvas.failed_to_save(result.error(), "archived canvas cards", cx);
            }
            done(canvas, result.has_value(), cx);
            cx.notify();
        },
        cx);
    cx.notify();
}

// The ids leave the selection even when no canvas is loaded, so the selection does not keep cards
// that were taken off.
void Canvas::take_off(std::vector<api::canvas::CardId> const& ids)
{
    if (auto* shown = loaded()) {
        std::erase_if(shown->cards, [&](api::canvas::Card const& c) { return std::ranges::find(ids, c.id) != ids.end(); });
    }
    selection_->remove(ids);
}

// Replaces a shown card with the same id or appends a new one at the end of the list, which makes
// a repeated call harmless. A card that was taken off therefore returns in last place, not where
// it stood. Does nothing while no canvas is loaded.
void Canvas::put_back(std::vector<api::canvas::Card> cards)
{
    auto* shown = loaded();
    if (!shown) {
        return;
    }
    for (auto& each : cards) {
        auto const found = std::ranges::find(shown->cards, each.id, &api::canvas::Card::id);
        if (found != shown->cards.end()) {
            *found = std::move(each);
        } else {
            shown->cards.push_back(std::move(each));
        }
    }
}

// Records and saves just the real moves: a card that is not shown, or that is dropped exactly
// where it was, is left out. If nothing remains, no empty undo step is made.
void Canvas::move_cards(std::vector<api::canvas::CardPosition> const& moves, vorn::Context<Canvas>& cx)
{
    history::Moved moved;
    for (auto const& move : moves) {
        auto const* shown = card(move.id);
        if (!shown || (shown->position_x == move.position_x && shown->position_y == move.position_y)) {
            continue;
        }
        moved.before.push_back({shown->id, shown->position_x, shown->position_y});
        moved.after.push_back(move);
    }
    if (moved.after.empty()) {
        return;
    }
    // Copied because the history takes `moved` whole in the next statement, while the save still
    // needs the new places.
    auto after = moved.after;
    std::uint64_t const step = history_->record(std::move(moved));
    save_positions(std::move(after), [step](Canvas& canvas, bool saved, vorn::Context<Canvas>&) {
        // The step was recorded before the answer came, so a failed save has to remove it again by
        // its number; by then it need not be the latest step.
        if (!saved) {
            canvas.history_->forget(step);
        }
    }, cx);
}

// Archives the selected cards as one undoable step. True means that the deletion has started, not
// that the service has agreed to it.
bool Canvas::delete_selection(vorn::Context<Canvas>& cx)
{
    auto const* shown = loaded();
    if (selection_->empty() || !shown || shown->cards.empty()) {
        return false;
    }
    std::vector<api::canvas::Card> found;
    for (auto const& id : selection_->ids()) {
        if (auto const* each = card(id)) {
            found.push_back(*each);
        }
    }
    // The selection can hold ids that no shown card has; without this check such a selection would
    // record an empty deletion.
    if (found.empty()) {
        return false;
    }
    // The history gets its own copy of the full cards, because undoing the deletion puts them back
    // from there.
    std::uint64_t const step = history_->record_deletion(history::Archived{found});
    auto ids = ids_of(found);
    archive(std::move(found), true, [step, ids = std::move(ids)](Canvas& canvas, bool saved, vorn::Context<Canvas>& cx) {
        // The answer may release an undo or redo held back for this deletion; its value is the
        // direction, which is run now that the cards are archived.
        auto const held = canvas.history_->deletion_answered(step, saved);
        if (!saved) {
            // archive() has put the cards back by now, but take_off() had removed them from the
            // selection, so they are selected again here.
            canvas.selection_->add(ids);
        } else if (held) {
            canvas.step_history(*held, cx);
        }
    }, cx);
    cx.notify();
    return true;
}

// Sends a recorded change again, forwards for redo and backwards for undo. The history is told
// through stepped() only once the save is answered, and with its result.
void Canvas::step_history(bool redo, vorn::Context<Canvas>& cx)
{
    auto const* top = history_->step(redo);
    if (!top) {
        return;
    }
    // The number is copied out so that the callback does not hold a pointer into the history,
    // which may change before the answer comes.
    std::uint64_t const step = top->step;
    auto settle = [step, redo](Canvas& canvas, bool saved, vorn::Context<Canvas>&) { canvas.history_->stepped(step, redo, saved); };
    if (auto const* moved = std::get_if<history::Moved>(&top->change)) {
        // For a card moved from (1, 2) to (5, 6), undo sends (1, 2) and redo sends (5, 6).
        save_positions(redo ? moved->after : moved->before, settle, cx);
    } else {
        auto const& archived = std::get<history::Archived>(top->change);
        // `redo` doubles as the archived flag: redoing a deletion archives the cards again,
        // undoing it restores them.
        archive(archived.cards, redo, [settle, redo, ids = ids_of(archived.cards)](Canvas& canvas, bool saved,
                                                                                   vorn::Context<Canvas>& cx) mutable {
            settle(canvas, saved, cx);
            // After an undone deletion the restored cards become the whole selection, replacing
            // whatever was selected meanwhile.
            if (saved && !redo) {
                *canvas.selection_ = selection::Selection{ids};
            }
        }, cx);
    }
    cx.notify();
}

bool Canvas::holds_focus(vorn::Window const& window) const
{
    auto const* input = const_cast<vorn::Window&>(window).input();
    if (!input) {
        return false;
    }
    // The panel's focus counts just while a panel is open.
    if (input->is_focused(links_->focus()) || (rail_->open_panel() && input->is_focused(rail_->panel_focus()))) {
        return true;
    }
    return stage_->focus().any_of([&](vorn::FocusHandle const& handle) { return input->is_focused(handle); });
}

}  // namespace workspace::canvas
