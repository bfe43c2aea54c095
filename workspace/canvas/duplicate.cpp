// Copies of the selected cards, made by the service: each below and to the right of its source,
// shown once the service has answered, and not an undoable step.

#include <algorithm>

#include "workspace/canvas/controls.h"
#include "workspace/canvas/keep_saving.h"
#include "workspace/canvas/links.h"
#include "workspace/canvas/loaded.h"
#include "workspace/canvas/selection.h"
#include "connection/connection.h"
#include "connection/on_main.h"

namespace workspace::canvas {

namespace {

using Created = connection::RequestResult<api::canvas::Card>;

// Every answer in copy order: one failure does not stop the others.
vorn::Task<connection::RequestResult<std::vector<Created>>> every_answer(std::vector<vorn::Task<Created>> requests)
{
    std::vector<Created> answers;
    for (auto& request : requests) {
        // The answers are awaited one after another, and a failed one is stored like the rest, so
        // the result has one entry for each request.
        answers.push_back(co_await std::move(request));
    }
    // The outer result built here always holds a value, as failures stay inside the vector;
    // show_duplicates sorts them out.
    co_return answers;
}

}  // namespace

// Ids without a loaded card are skipped, and the copies keep the order of the selection.
std::vector<api::canvas::NewCard> duplicates_of(std::vector<api::canvas::CardId> const& selected, Loaded const& loaded)
{
    std::vector<api::canvas::NewCard> copies;
    for (auto const& id : selected) {
        auto const found = std::ranges::find(loaded.cards, id, &api::canvas::Card::id);
        if (found == loaded.cards.end()) {
            continue;
        }
        // The offset counts copies made, not places in the selection: the first copy lies one step
        // away from its source and the second two, even if an id between them was skipped.
        double const offset = duplicate_step * static_cast<double>(copies.size() + 1);
        copies.push_back(api::canvas::NewCard::copy_of(*found, found->position_x + offset, found->position_y + offset));
    }
    return copies;
}

void Canvas::duplicate_selection(vorn::Context<Canvas>& cx)
{
    auto const* shown = loaded();
    auto const copies = shown ? duplicates_of(selection_->ids(), *shown) : std::vector<api::canvas::NewCard>{};
    if (!copies.empty()) {
        std::vector<vorn::Task<Created>> requests;
        for (auto const& copy : copies) {
            // The project and the copy are captured by value, since the request can outlast this
            // loop.
            requests.push_back(connection::run(cx, links_->connection(), [project = links_->project_id(), copy](api::Client const& client, std::string const& token) {
                return client.create_card(token, project, copy);
            }));
        }
        keep_saving<std::vector<Created>>(
            every_answer(std::move(requests)),
            [](Canvas& canvas, connection::RequestResult<std::vector<Created>> answers, vorn::Context<Canvas>& cx) {
                canvas.show_duplicates(std::move(*answers), cx);
            },
            cx);
    }
    cx.notify();
}

void Canvas::show_duplicates(std::vector<connection::RequestResult<api::canvas::Card>> answers, vorn::Context<Canvas>& cx)
{
    std::vector<api::canvas::Card> made;
    std::optional<connection::RequestError> failure;
    for (auto& answer : answers) {
        if (answer) {
            made.push_back(std::move(*answer));
        } else {
            // Each failure replaces the one before, so a single message reports the last of them.
            failure = std::move(answer.error());
        }
    }
    std::vector<api::canvas::CardId> ids;
    // The ids are collected before put_back takes the cards away.
    std::ranges::transform(made, std::back_inserter(ids), &api::canvas::Card::id);
    put_back(std::move(made));
    // The selection moves to the copies only if all of them were made. After a partial failure the
    // cards that succeeded are still shown, but the sources stay selected.
    if (!failure) {
        *selection_ = selection::Selection{ids};
    } else {
        failed_to_save(*failure, "duplicated canvas cards", cx);
    }
    if (legend_->undismissed() && loaded() && !loaded()->cards.empty()) {
        dismiss_legend(cx);
    }
    cx.notify();
}

}  // namespace workspace::canvas
