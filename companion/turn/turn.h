#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "api/vael/context.h"
#include "api/vael/run.h"
#include "api/vael/submission.h"
#include "util/shared_string.h"

// What the desktop knows of one companion turn while it is followed: the answer as it streams in,
// the actions of the run in step order, the receipts since the follower last looked, and the run's
// state. A plain record: the follower and the action loop feed it, the dock reads it.
namespace workspace::vael::turn {

namespace run = api::vael::run;

// The answer kept while it streams: a longer one loses its beginning, so the caption shows the
// newest words and memory stays bounded whatever the service sends.
inline constexpr std::size_t streamed_limit = 400'000;

// A piece of text the companion streams into a page, with where it goes.
struct PageText {
    std::string text;
    run::DariVuzar page;
    bool operator==(PageText const&) const = default;
};

enum class Phase : std::uint8_t { idle, acting, editing, after_action };

struct Activity {
    std::string detail;
    run::ActivityKind kind = run::ActivityKind::reasoning;
    bool operator==(Activity const&) const = default;
};

// write_text, edit_text, undo_edit, clear_page and format_text: the commands after which Undo
// means something. replace_text is not one of them.
bool edits_page(api::vael::command::Kind kind);

struct Turn {
    std::string id;
    // The writer's message as sent, given back to the field when the run fails before answering.
    std::string sent;
    std::string streamed;
    std::vector<run::Action> actions;
    std::vector<PageText> page_texts;
    std::vector<run::Receipt> receipts;
    std::optional<std::string> answer;
    std::optional<std::string> artifact;
    std::optional<api::vael::context::Guidance> guidance;
    std::optional<Activity> activity;
    std::optional<util::SharedString> failure;
    std::set<api::vael::ActionId> taken;
    std::set<std::pair<api::vael::ActionId, run::Outcome>> noted;
    // The receipts of the actions this desktop carried out, whose changes the workspace read again
    // as it ended them: noted when they come, and not handed on.
    std::set<std::pair<api::vael::ActionId, run::Outcome>> carried_here;
    bool guided = false;
    bool edited = false;
    api::vael::SubmissionMode mode = api::vael::SubmissionMode::act;
    Phase phase = Phase::idle;
    std::optional<run::RunState> state;

    Turn(std::string id, api::vael::SubmissionMode mode) : id(std::move(id)), mode(mode) {}

    // Keeps the run's guidance; a record without one leaves the earlier guidance.
    void note_run(run::Run const& run);
    // Applies one delivery's events in order, then the run's state that came with them.
    void take(run::RunState run_state, std::span<run::Event const> events);
    // Notes a receipt once per action and outcome; one carried out here is not handed on.
    void note_receipt(run::Receipt receipt);
    // The next action to carry out, each handed out once, in step order.
    std::optional<run::Action> next_action();

    // Whether the turn has come to an end: it failed, or the run reached a final state.
    bool ends() const { return failure.has_value() || (state && run::is_final(*state)); }

private:
    void merge(run::Action action);
    void stream(std::string_view piece);
};

}  // namespace workspace::vael::turn
