/*
 * Gives tests direct references to the state spread over the companion's parts, gathered in one
 * flat struct. Calling of() on a companion binds each member to the live object, so a read shows
 * the current value and a write takes effect at once. No operation runs on such a write, so
 * nothing is redrawn or followed up unless the test asks for it. The struct owns nothing and must
 * not outlive the companion it was made from.
 */
#pragma once

#include "companion/presence/presence.h"
#include "ui/text_area/text_area.h"
#include "companion/afloat/floating.h"
#include "companion/dictation/voice_messages.h"
#include "companion/dock/dock.h"
#include "companion/figure/figure.h"
#include "companion/follow/reading_along.h"
#include "companion/guidance/walkthroughs.h"
#include "companion/host/host.h"
#include "companion/links.h"
#include "companion/margin/kept_comments.h"
#include "companion/milestones/counter.h"
#include "companion/offer/countdown.h"
#include "companion/read_page/reading.h"
#include "companion/recap/recall.h"
#include "companion/turn/exchange.h"
#include "companion/vael.h"

namespace workspace::vael {

// What the companion keeps, for the tests and benchmarks that set up or check a state no
// operation reaches or shows (a turn half-streamed, a walkthrough at a given step, the dock's
// look): each name is the part's own field, reached past its operations.
struct VaelTestView {
    // Almost all members are references, not copies, so a Kept taken before an operation shows the
    // state after it. It also means that a Kept cannot be assigned to or made without a companion.
    struct Kept {
        // Unlike the rest, this comes from an accessor instead of a field and is const: a test can
        // work on the text area it names but cannot put another one in its place.
        vorn::Entity<ui::text_area::TextArea> const& message_field;
        std::shared_ptr<Host>& host;
        KeptConversation& kept_conversation;
        // Empty while there is no turn, so a test has to check or fill it before reaching inside.
        // Assigning a Turn here sets up a half-finished exchange without any service.
        std::optional<turn::Turn>& turn;
        std::optional<std::pair<realtime::vael::VaelControl, std::string>>& run_control;
        contract::Contract& contract;
        // These three tasks belong to the exchange: one follows the run, one carries out an
        // action, one sends a submission. A test can look at whether each is present to see what
        // is under way.
        std::optional<vorn::Task<void>>& follow_task;
        std::optional<vorn::Task<void>>& carry_out_task;
        std::optional<vorn::Task<void>>& submission_task;
        std::optional<AskedParagraph>& asked_paragraph;
        std::optional<util::SharedString>& send_failure;
        dictation::State& dictation;
        std::optional<std::string>& last_transcript;
        std::map<std::string, vorn::Task<void>>& dismissals;
        // Held by the exchange, although it stands next to the voice messages' own dismissals.
        std::optional<std::string>& dismissed_turn;
        bool& follow_up_open;
        std::optional<LauncherState>& launcher;
        bool& hidden;
        bool& stays_on_top;
        std::optional<Spotlight>& spotlight;
        std::optional<guidance::Walkthrough>& walkthrough;
        std::optional<Said>& saying;
        offer::StuckOffer& stuck_offer;
        std::vector<std::string>& quiet;
        bool& follows;
        bool& watches_voice;
        follow::Follow& following;
        margin::Margin& margin;
        milestones::Milestones& milestones;
        recap::WhereWasI& where_was_i;
        // This is the page reading's own exchange task, apart from the tasks of the turn above.
        std::optional<vorn::Task<void>>& reading;
        std::optional<read_page::Walk>& walk;
        Continuing& continuing;
        std::optional<std::string>& copied;
        std::optional<vorn::Task<void>>& copied_clearing;
        carry::Carry& carry;
        std::optional<carry::Carrying>& carrying;
        std::optional<vorn::Point<vorn::Pixels>>& home;
        // Reference to a shared pointer: writing through the pointer is seen by whoever else
        // shares it, while assigning a new pointer cuts this part off from them. The same holds
        // for window_moved.
        std::shared_ptr<std::optional<vorn::Bounds<vorn::Pixels>>>& aimed;
        std::shared_ptr<bool>& window_moved;
        std::optional<afloat::Afloat>& afloat;
    };

    static Kept of(Vael& vael)
    {
        // Designated initializers must follow the order in which Kept declares its members, and a
        // reference left out does not compile, so a new member has to be added in both places at
        // the same position. Names here need not match the part's field: submission_task is
        // submission_, and reading is exchange_ of the page reading.
        return Kept{.message_field = vael.links_->message_field(),
                    .host = vael.links_->host_,
                    .kept_conversation = vael.exchange_->conversation_,
                    .turn = vael.exchange_->turn_,
                    .run_control = vael.exchange_->control_,
                    .contract = vael.exchange_->contract_,
                    .follow_task = vael.exchange_->follow_task_,
                    .carry_out_task = vael.exchange_->carry_out_task_,
                    .submission_task = vael.exchange_->submission_,
                    .asked_paragraph = vael.exchange_->asked_,
                    .send_failure = vael.exchange_->send_failure_,
                    .dictation = vael.voice_->state_,
                    .last_transcript = vael.voice_->last_transcript_,
                    .dismissals = vael.voice_->dismissals_,
                    .dismissed_turn = vael.exchange_->dismissed_,
                    .follow_up_open = vael.dock_->follow_up_open_,
                    .launcher = vael.dock_->launcher_,
                    .hidden = vael.dock_->hidden_,
                    .stays_on_top = vael.floating_->stays_on_top_,
                    .spotlight = vael.figure_->spotlight_,
                    .walkthrough = vael.walkthroughs_->walkthrough_,
                    .saying = vael.dock_->saying_,
                    .stuck_offer = vael.offer_->offer_,
                    .quiet = vael.along_->quiet_,
                    .follows = vael.along_->follows_,
                    .watches_voice = vael.along_->watches_voice_,
                    .following = vael.along_->following_,
                    .margin = vael.margin_->state_,
                    .milestones = vael.milestones_->counts_,
                    .where_was_i = vael.recall_->state_,
                    .reading = vael.reading_->exchange_,
                    .walk = vael.reading_->walk_,
                    .continuing = vael.dock_->continuing_,
                    .copied = vael.dock_->copied_,
                    .copied_clearing = vael.dock_->copied_clearing_,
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
