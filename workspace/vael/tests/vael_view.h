/*
 * Gives tests one flat set of references to state that the companion spreads over its shared state
 * object and several parts. A test calls `of` on a companion it has borrowed through the fixture's
 * read or update, then reads or assigns the fields directly. Assignments land in the live
 * companion at once and run none of its operations, so nothing is notified or recomputed by them.
 * The const overload returns the same writable references, so keeping to reads there is up to the
 * caller.
 */
#pragma once

#include "ui/text_area/text_area.h"
#include "workspace/vael/afloat/floating.h"
#include "workspace/vael/figure/figure.h"
#include "workspace/vael/host/host.h"
#include "workspace/vael/links.h"
#include "workspace/vael/milestones/counter.h"
#include "workspace/vael/offer/countdown.h"
#include "workspace/vael/read_page/reading.h"
#include "workspace/vael/recap/recall.h"
#include "workspace/vael/state.h"
#include "workspace/vael/vael.h"

namespace workspace::vael {

// What the companion keeps, for the tests and benchmarks that set up or check a state no
// operation reaches or shows (a turn half-streamed, a walkthrough at a given step, the dock's
// look): each name is the part's own field, reached past its operations.
struct VaelTestView {
    // Holds references only and owns nothing, so a Kept must not outlive its companion. Use it
    // within the borrow, as the tests do by calling `of` afresh for each access, and return copies
    // of the values.
    struct Kept {
        // Const, unlike the others: a test can reach the text area through the handle but not put
        // another in its place.
        vorn::Entity<ui::text_area::TextArea> const& message_field;
        // Refers to the companion's own pointer, so assigning here swaps the host it uses, while
        // going through the pointer reaches the host itself.
        std::shared_ptr<Host>& host;
        KeptConversation& kept_conversation;
        std::optional<turn::Turn>& turn;
        std::optional<std::pair<realtime::vael::VaelControl, std::string>>& run_control;
        contract::Contract& contract;
        std::optional<vorn::Task<void>>& follow_task;
        std::optional<vorn::Task<void>>& carry_out_task;
        std::optional<vorn::Task<void>>& submission_task;
        std::optional<AskedParagraph>& asked_paragraph;
        std::optional<util::SharedString>& send_failure;
        dictation::State& dictation;
        std::optional<std::string>& last_transcript;
        std::map<std::string, vorn::Task<void>>& dismissals;
        std::optional<std::string>& dismissed_turn;
        bool& follow_up_open;
        std::optional<LauncherState>& launcher;
        bool& hidden;
        // This and `afloat` live in the floating part, not in the shared state beside `hidden`.
        bool& stays_on_top;
        std::optional<Spotlight>& spotlight;
        std::optional<guidance::Walkthrough>& walkthrough;
        std::optional<Said>& saying;
        // The tests set `subject` and `shown` here to prepare an offer, and read `waiting`,
        // `armed` and `offered_at` to follow its countdown.
        offer::StuckOffer& stuck_offer;
        std::vector<std::string>& quiet;
        bool& follows;
        bool& watches_voice;
        follow::Follow& following;
        margin::Margin& margin;
        // Some names differ from the member behind them: this is `counts_`, `where_was_i` is the
        // recall part's `state_`, and `reading` is the reading part's `exchange_`.
        milestones::Milestones& milestones;
        recap::WhereWasI& where_was_i;
        std::optional<vorn::Task<void>>& reading;
        std::optional<read_page::Walk>& walk;
        Continuing& continuing;
        std::optional<std::string>& copied;
        std::optional<vorn::Task<void>>& copied_clearing;
        carry::Carry& carry;
        std::optional<carry::Carrying>& carrying;
        std::optional<vorn::Point<vorn::Pixels>>& home;
        // Two levels may be empty: the shared pointer, and the bounds it points to. Check both
        // before reading.
        std::shared_ptr<std::optional<vorn::Bounds<vorn::Pixels>>>& aimed;
        std::shared_ptr<bool>& window_moved;
        std::optional<afloat::Afloat>& afloat;
    };

    // Follows the companion's pointers to its state and parts without checks, so it needs a fully
    // constructed companion.
    static Kept of(Vael& vael)
    {
        auto& s = *vael.state_;
        // Designated initializers must keep the order of the declarations, and a reference member
        // can't be left out. A new field therefore goes at the same place in both lists, or this
        // stops compiling.
        return Kept{.message_field = vael.links_->message_field(),
                    .host = vael.links_->host_,
                    .kept_conversation = s.kept_conversation,
                    .turn = s.turn,
                    .run_control = s.run_control,
                    .contract = s.contract,
                    .follow_task = s.follow_task,
                    .carry_out_task = s.carry_out_task,
                    .submission_task = s.submission_task,
                    .asked_paragraph = s.asked_paragraph,
                    .send_failure = s.send_failure,
                    .dictation = s.dictation,
                    .last_transcript = s.last_transcript,
                    .dismissals = s.dismissals,
                    .dismissed_turn = s.dismissed_turn,
                    .follow_up_open = s.follow_up_open,
                    .launcher = s.launcher,
                    .hidden = s.hidden,
                    .stays_on_top = vael.floating_->stays_on_top_,
                    .spotlight = vael.figure_->spotlight_,
                    .walkthrough = s.walkthrough,
                    .saying = s.saying,
                    .stuck_offer = vael.offer_->offer_,
                    .quiet = s.quiet,
                    .follows = s.follows,
                    .watches_voice = s.watches_voice,
                    .following = s.following,
                    .margin = s.margin,
                    .milestones = vael.milestones_->counts_,
                    .where_was_i = vael.recall_->state_,
                    .reading = vael.reading_->exchange_,
                    .walk = vael.reading_->walk_,
                    .continuing = s.continuing,
                    .copied = s.copied,
                    .copied_clearing = s.copied_clearing,
                    .carry = vael.figure_->carry_,
                    .carrying = vael.figure_->carrying_,
                    .home = vael.figure_->home_,
                    .aimed = vael.figure_->aimed_,
                    .window_moved = vael.figure_->window_moved_,
                    .afloat = vael.floating_->afloat_};
    }
    // The tests only read through a view of a companion they hold as const.
    static Kept of(Vael const& vael) { return of(const_cast<Vael&>(vael)); }
};

}  // namespace workspace::vael
