// One companion turn while it is followed.

#include "companion/turn/turn.h"

#include <algorithm>
#include <variant>

#include "util/overloaded.h"
#include "util/utf8.h"

namespace workspace::vael::turn {

using api::vael::command::Kind;

bool edits_page(Kind kind)
{
    switch (kind) {
    case Kind::write_text:
    case Kind::edit_text:
    case Kind::undo_edit:
    case Kind::clear_page:
    case Kind::format_text:
        return true;
    default:
        return false;
    }
}

void Turn::note_run(run::Run const& run)
{
    if (run.guidance) {
        guidance = run.guidance;
    }
}

void Turn::merge(run::Action action)
{
    auto const same = std::ranges::find(actions, action.id, &run::Action::id);
    if (same == actions.end()) {
        actions.push_back(std::move(action));
    } else if (run::rank(action.state) > run::rank(same->state)) {
        // The later report may place the action at another step: the order is taken again.
        *same = std::move(action);
    } else {
        // A later report of equal rank is a repeat; a lower one arrived out of order.
        return;
    }
    std::ranges::stable_sort(actions, {}, &run::Action::step);
}

void Turn::stream(std::string_view piece)
{
    streamed.append(piece);
    if (streamed.size() <= streamed_limit) {
        return;
    }
    std::size_t cut = streamed.size() - streamed_limit;
    while (cut < streamed.size() && !util::utf8::is_char_boundary(streamed, cut)) {
        ++cut;
    }
    streamed.erase(0, cut);
}

void Turn::take(run::RunState run_state, std::span<run::Event const> events)
{
    for (auto const& event : events) {
        std::visit(util::Overloaded{
                       [&](run::Message const& message) {
                           streamed.clear();
                           if (message.role == run::Role::assistant) {
                               answer = message.content;
                           }
                       },
                       [&](run::Action const& action) { merge(action); },
                       [&](run::Receipt const& receipt) { note_receipt(receipt); },
                       [&](run::Artifact const& made) { artifact = made.title; },
                       [&](run::StateChange const& change) {
                           if (!change.activity) {
                               return;
                           }
                           activity = Activity{change.detail.value_or(""), *change.activity};
                           if (phase == Phase::after_action) {
                               phase = Phase::idle;
                           }
                       },
                       [&](run::TextDelta const& delta) {
                           if (delta.page) {
                               page_texts.push_back(PageText{delta.text, *delta.page});
                           } else {
                               stream(delta.text);
                           }
                       },
                   },
                   event.body);
    }
    state = run_state;
    if (run::is_final(run_state)) {
        activity.reset();
        if (phase == Phase::after_action) {
            phase = Phase::idle;
        }
        streamed.clear();
    }
}

void Turn::note_receipt(run::Receipt receipt)
{
    auto key = std::pair{receipt.action_id, receipt.outcome};
    bool const read_already = carried_here.contains(key);
    if (!noted.insert(std::move(key)).second || read_already) {
        return;
    }
    receipts.push_back(std::move(receipt));
}

std::optional<run::Action> Turn::next_action()
{
    if (!state || run::is_final(*state)) {
        return std::nullopt;
    }
    // Actions the service carries out itself are handed out only when the run waits for them or a
    // demonstration plays them on screen.
    bool const service_side_too =
        *state == run::RunState::waiting_action || mode == api::vael::SubmissionMode::demonstrate;
    for (auto const& action : actions) {
        if (run::is_finished(action.state)) {
            continue;
        }
        if (action.executor != run::Executor::client && !service_side_too) {
            continue;
        }
        if (taken.insert(action.id).second) {
            return action;
        }
    }
    return std::nullopt;
}

}  // namespace workspace::vael::turn
