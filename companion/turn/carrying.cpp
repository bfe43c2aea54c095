// The loop every action of a companion run goes through: claimed from the service, carried out by
// the workspace's dispatcher, and answered with a receipt; an action the service runs itself is
// only asked to execute. The service's reply goes back to the followed turn.

#include <utility>

#include <fmt/format.h>

#include "api/vael/replies.h"
#include "companion/host/refused.h"
#include "connection/connection.h"
#include "connection/on_main.h"
#include "util/log.h"
#include "vorn/window/window.h"
#include "companion/host/host.h"
#include "companion/links.h"
#include "companion/turn/exchange.h"
#include "companion/vael.h"

namespace workspace::vael {

namespace {

namespace run = api::vael::run;
using Ended = std::expected<api::vael::SavedReceipt, util::SharedString>;
using Claimed = std::variant<api::vael::Claim, api::vael::SavedReceipt, util::SharedString>;

// Log target for what happens to an action; the helper for a closed window logs under the
// companion's general target instead.
constexpr std::string_view actions_target = "workspace::vael::actions";
constexpr std::string_view interrupted =
    "This app action was interrupted. Check the editor before asking Vael to continue; it will not repeat the change "
    "automatically.";
constexpr std::string_view not_ran = "The window closed before Vael's action ran.";

// True just for an answer in which the service rejected the request with this status. Errors
// without such a rejection, for instance a connection that failed, give false.
bool refused_with(connection::RequestError const& error, std::uint16_t status)
{
    auto const* api_error = error.api_error();
    auto const* rejection = api_error ? api_error->rejection() : nullptr;
    return rejection && rejection->status == status;
}

// Logs the cause and returns the text for the user, so each caller can end its coroutine in one
// line. It is a template because the causes come as different error types.
util::SharedString closed(auto const& cause)
{
    util::log::debug(target, "the window closed before Vael could go on: {}", cause);
    return util::SharedString(window_closed);
}

// Ends in one of three ways: a claim, which allows the action to be run here; a saved receipt,
// when the action already ran; or a text that says why it cannot go on. A claim that was refused
// is never followed by a run of the action.
vorn::Task<Claimed> claim_action(api::vael::ActionId id, connection::Connection connection, vorn::AsyncWindowContext cx)
{
    auto claim = connection::start_in(cx.app(), cx.window(), connection,
                          [id](api::Client const& client, std::string const& token) { return client.claim_vael_action(token, id); });
    if (!claim) {
        co_return closed(claim.error());
    }
    auto claimed = co_await std::move(*claim);
    if (claimed) {
        co_return std::move(*claimed);
    }
    // A conflict alone leads on to the record below; any other error is shown as it is.
    if (!refused_with(claimed.error(), 409)) {
        co_return util::SharedString(claimed.error().message());
    }
    // Claimed before, by this desktop or another: the record tells whether it was carried out.
    auto read = connection::start_in(cx.app(), cx.window(), connection,
                         [id](api::Client const& client, std::string const& token) { return client.vael_action_record(token, id); });
    if (!read) {
        co_return closed(read.error());
    }
    auto record = co_await std::move(*read);
    if (!record) {
        co_return util::SharedString(record.error().message());
    }
    // A receipt with a known outcome stands in for running the action again. It carries no run and
    // no events, so action_ended notes it and leaves the run's state to the follower.
    if (record->receipt && record->receipt->outcome != run::Outcome::unknown) {
        co_return api::vael::SavedReceipt{std::move(*record->receipt), std::nullopt, {}};
    }
    // Claimed, but with no receipt or an unknown outcome: the change may or may not have been
    // made. Running it again could make it twice, so the user is asked to look.
    co_return util::SharedString(interrupted);
}

// Takes one action to its saved receipt or to an error text for the turn. An action of the
// application is executed by the service with one request. Any other is claimed, run by the host,
// and its receipt posted under the claim's token.
vorn::Task<Ended> receipt_for(vorn::WeakEntity<Vael> self, std::shared_ptr<Host> host, run::Action action,
                              std::optional<api::vael::Claim> claim, api::vael::SubmissionMode mode, connection::Connection connection,
                              vorn::AsyncWindowContext cx)
{
    auto const id = action.id;
    if (action.executor == run::Executor::application) {
        // Guide mode leaves changes to the user, so this ends before any request is sent.
        if (mode == api::vael::SubmissionMode::guide) {
            co_return std::unexpected(util::SharedString("Guide mode waits for you to make changes."));
        }
        auto execute = connection::start_in(cx.app(), cx.window(), connection,
                                [id](api::Client const& client, std::string const& token) { return client.execute_vael_action(token, id); });
        if (!execute) {
            co_return std::unexpected(closed(execute.error()));
        }
        auto executed = co_await std::move(*execute);
        if (!executed) {
            co_return std::unexpected(util::SharedString(executed.error().message()));
        }
        co_return std::move(*executed);
    }

    // A claim handed in by the caller is used as it is; claiming the same action again would meet
    // the conflict handled in claim_action.
    if (!claim) {
        auto claimed = co_await claim_action(id, connection, cx);
        if (auto* done = std::get_if<api::vael::SavedReceipt>(&claimed)) {
            co_return std::move(*done);
        }
        if (auto* failure = std::get_if<util::SharedString>(&claimed)) {
            co_return std::unexpected(std::move(*failure));
        }
        claim = std::move(std::get<api::vael::Claim>(claimed));
    }

    // The window and app references are valid just inside the callback, so the action is started
    // there and its task is carried out of it to be awaited.
    std::optional<vorn::Task<actions::Carried>> carrying;
    std::optional<std::string> gone;
    auto reached = cx.update([&](vorn::Window& window, vorn::App& app) {
        // What runs is the action in the claim, as the service returned it, not the one passed in.
        carrying = host->act_on(returned::Action{claim->action, window}, app);
        if (!carrying) {
            gone = "the workspace went";
        }
    });
    if (!reached) {
        gone = fmt::format("{}", reached.error());
    }
    // Two ways lead here: the window could not be reached, or the host returned no task. In both
    // the action never started, which is what the message says.
    if (gone || !carrying) {
        util::log::debug(actions_target, "the window closed before Vael's action ran: {}", gone.value_or("entity released"));
        co_return std::unexpected(util::SharedString(not_ran));
    }
    auto const carried = co_await std::move(*carrying);
    api::vael::ReceiptBody body{claim->token, actions::receipt_of(claim->action.id, carried)};
    // The workspace read again what the action changed as it ended it: the same receipt, replied
    // or reported by the run, is not handed to it again.
    (void)cx.update([&](vorn::Window&, vorn::App& app) {
        (void)self.update(app, [&](Vael& vael, vorn::Context<Vael>&) { vael.read_after(body.receipt); });
    });
    // The body is moved into the request here, so read_after above has to use the receipt first.
    auto post = connection::start_in(cx.app(), cx.window(), connection, [id = claim->action.id, body = std::move(body)](
                                                                api::Client const& client, std::string const& token) {
        return client.post_vael_receipt(token, id, body);
    });
    if (!post) {
        co_return std::unexpected(closed(post.error()));
    }
    // The command has run: its receipt goes to the service even when this loop is stopped now, so
    // that the claim does not stay open with the change made. A reply nobody waits for is dropped.
    auto [sender, receiver] = runtime::oneshot<connection::RequestResult<api::vael::SavedReceipt>>();
    cx.app()
        .spawn([call = std::move(*post), sender = std::move(sender)](vorn::AsyncApp) mutable -> vorn::Task<void> {
            sender.send(co_await std::move(call));
        })
        .detach();
    auto posted = co_await std::move(receiver);
    if (!posted) {
        co_return std::unexpected(util::SharedString(not_ran));
    }
    // Two layers are unwrapped: the outer one says whether a reply came through the channel, the
    // inner one whether the request succeeded.
    if (!*posted) {
        co_return std::unexpected(util::SharedString(posted->error().message()));
    }
    co_return std::move(**posted);
}

}  // namespace

// Starts the loop for one action and gives its task to the exchange. The mode is read now, from
// the turn that asked, so a later change of turn does not alter it; with no turn it counts as act.
void Vael::carry_out(run::Action action, std::optional<api::vael::Claim> claim, vorn::Window& window, vorn::Context<Vael>& cx)
{
    auto const mode = exchange_->turn() ? exchange_->turn()->mode : api::vael::SubmissionMode::act;
    exchange_->carry_out_with(cx.spawn_in(window, [host = links_->host(), action = std::move(action), claim = std::move(claim), mode,
                                          connection = links_->connection()](vorn::WeakEntity<Vael> self,
                                                                   vorn::AsyncWindowContext async) mutable -> vorn::Task<void> {
        auto ended = co_await receipt_for(self, std::move(host), std::move(action), std::move(claim), mode, std::move(connection), async);
        // Stays false when either the window or the companion is gone, since both updates must
        // succeed. The result is then just logged, as no turn is left to show it.
        bool applied = false;
        (void)async.update([&](vorn::Window&, vorn::App& app) {
            applied = self.update(app, [&](Vael& vael, vorn::Context<Vael>& c) { vael.action_ended(std::move(ended), c); }).has_value();
        });
        if (!applied) {
            util::log::debug(actions_target, "the window closed as Vael's action ended");
        }
    }));
    cx.notify();
}

// Remembers that this action with this outcome was carried out here. It is called before the
// receipt is posted, so the mark is in place by the time the reply or the run's own event brings
// the same receipt back.
void Vael::read_after(run::Receipt const& receipt)
{
    if (exchange_->turn()) {
        exchange_->turn()->carried_here.emplace(receipt.action_id, receipt.outcome);
    }
}

// Brings the end of the loop into the turn: an error becomes its failure text, a receipt is noted
// and the reply's run merged in, and the screen is then refreshed from the receipts gathered.
void Vael::action_ended(std::expected<api::vael::SavedReceipt, util::SharedString> ended, vorn::Context<Vael>& cx)
{
    // Comes before the check for a turn, so the exchange learns that the action has ended even
    // when the turn has gone in the meantime.
    exchange_->carried_out();
    if (!exchange_->turn()) {
        return;
    }
    if (!ended) {
        exchange_->turn()->failure = std::move(ended.error());
        exchange_->turn()->phase = turn::Phase::idle;
    } else {
        // Copied first, because the receipt is moved into the turn below while the outcome is
        // still needed for the phase.
        auto const outcome = ended->receipt.outcome;
        // The outcome could not be determined, so the summary is shown as a failure, yet the
        // receipt is still noted like any other.
        if (outcome == run::Outcome::unknown) {
            exchange_->turn()->failure = util::SharedString(ended->receipt.result.summary);
        }
        exchange_->turn()->note_receipt(std::move(ended->receipt));
        if (ended->run) {
            exchange_->turn()->take(ended->run->state, ended->events);
        }
        bool const run_over = exchange_->turn()->state && (*exchange_->turn()->state == run::RunState::succeeded || *exchange_->turn()->state == run::RunState::failed ||
                                              *exchange_->turn()->state == run::RunState::cancelled);
        // Set after take(), which can itself move the phase to idle. The condition is the whole
        // "or": a succeeded action in a run still running gives after_action, while a failed
        // action, or a succeeded one whose run is over, gives idle.
        exchange_->turn()->phase = outcome != run::Outcome::succeeded || run_over ? turn::Phase::idle : turn::Phase::after_action;
        exchange_->follow_run();
    }
    // Swapping in an empty list means each receipt is refreshed for once. This also runs after an
    // error, so receipts noted earlier are not left behind.
    refresh_for(std::exchange(exchange_->turn()->receipts, {}), cx);
    cx.notify();
}

}  // namespace workspace::vael
