// The keeper's start-up admission and its renewal loop, which signs in again before the pass
// lapses.

#include "access/keeper.h"

#include <boost/asio/steady_timer.hpp>

#include "api/io_context.h"
#include "util/log.h"
#include "util/utf8.h"

namespace access_proxy {

namespace {

constexpr std::string_view log_target = "orlith::access_pass";

using Outcome = util::Result<void>;

// Runs a blocking credential call on a runtime worker and hands back its result.
template <typename F>
auto on_worker(api::IoRuntime const& runtime, F job) -> api::Call<std::invoke_result_t<F&>>
{
    using T = std::invoke_result_t<F&>;
    api::Completer<T> done;
    runtime.post([done, job = std::move(job)]() mutable {
        // An abort is looked at just once, before the job starts. A job already running goes on to
        // its end, so a keychain write is not cut off halfway.
        if (!done.aborted()) {
            done.complete(job());
        }
    });
    return done.call();
}

}  // namespace

// The timer is shared between its own handler and the abort hook, which keeps it alive until one
// of them has run. Aborting cancels it; the handler then gets an error code and completes nothing,
// so a dropped call never reports true.
api::Call<bool> after(api::IoRuntime const& runtime, std::chrono::nanoseconds duration)
{
    api::Completer<bool> done;
    auto timer = std::make_shared<boost::asio::steady_timer>(api::io_context(runtime),
                                                             std::chrono::duration_cast<std::chrono::steady_clock::duration>(duration));
    timer->async_wait([done](boost::system::error_code error) {
        if (!error) {
            done.complete(true);
        }
    });
    done.set_abort([timer] { timer->cancel(); });
    return done.call();
}

// The keychain address is read from gate_, not from the gate parameter, which has been moved from
// by then. That needs gate_ declared before keychain_url_, and a gate that is not null.
AccessPass::AccessPass(std::shared_ptr<Gate> gate, api::HttpClient http, KeeperPlatform platform, api::Url transfer_base,
                       std::chrono::milliseconds poll_limit)
    : gate_(std::move(gate)),
      http_(std::move(http)),
      platform_(std::move(platform)),
      transfer_base_(std::move(transfer_base)),
      poll_limit_(poll_limit),
      keychain_url_(gate_->deployment().text() + "cdn-cgi/access")
{
}

// The steps run strictly in turn: ask the deployment, open the browser, collect the pass, admit
// it, write it to the keychain. A failure in the first three ends the call with an error and
// leaves the gate's present pass untouched.
api::Call<Outcome> AccessPass::sign_in() const
{
    // The continuations run after this method has returned, so they hold a copy of the keeper and
    // not `this`. The copy shares the same gate through its pointer, so the pass reaches the gate
    // the network clients consult.
    AccessPass const self = *this;
    return gate_->sign_in(http_, transfer_base_)
        .then([self](std::expected<sign_in::SignIn, sign_in::SignInError> started) -> api::Call<Outcome> {
            if (!started) {
                return api::Call<Outcome>::ready(
                    std::unexpected(started.error().to_error().context("Cloudflare Access could not start a sign-in")));
            }
            // The link is opened before polling starts, since the transfer service has nothing to
            // hand over until the writer has signed in.
            if (auto opened = self.platform_.open_url(started->link().text()); !opened) {
                return api::Call<Outcome>::ready(std::unexpected(std::move(opened.error())));
            }
            return sign_in::SignIn::collect(std::move(*started), self.http_, self.poll_limit_)
                .then([self](std::expected<pass::Pass, sign_in::SignInError> collected) -> api::Call<Outcome> {
                    if (!collected) {
                        return api::Call<Outcome>::ready(
                            std::unexpected(collected.error().to_error().context("Cloudflare Access handed over no pass")));
                    }
                    // The token is copied out first because admitting moves the pass away on the
                    // next statement.
                    std::string token = collected->token();
                    // The pass serves at once; the keychain write follows and can only cost the next
                    // run a sign-in.
                    self.gate_->admit(std::move(*collected));
                    auto credentials = self.platform_.credentials;
                    auto const url = self.keychain_url_;
                    return on_worker(self.http_.runtime(), [credentials, url, token = std::move(token)] {
                               return credentials->write(url, account, vorn::bytes_of(token));
                           })
                        .map([](vorn::KeychainResult<void> kept) -> Outcome {
                            if (!kept) {
                                util::log::warn(log_target, "the Cloudflare Access pass could not be kept in the keychain: {}",
                                                kept.error().message());
                            }
                            // A failed write still counts as success: the gate already holds the
                            // pass and the warning has been logged.
                            return {};
                        });
                });
        });
}

// Each way the kept pass can be unusable (unreadable keychain, no item, not UTF-8, not a pass,
// lapsed) leads to a browser sign-in and not to an error. The first, third and fourth also log
// why; a missing or lapsed pass is ordinary and stays quiet.
api::Call<Outcome> AccessPass::admit() const
{
    AccessPass const self = *this;
    auto credentials = platform_.credentials;
    auto const url = keychain_url_;
    return on_worker(http_.runtime(), [credentials, url] { return credentials->read(url); })
        .then([self](vorn::KeychainResult<std::optional<vorn::Credential>> item) -> api::Call<Outcome> {
            if (!item) {
                util::log::warn(log_target, "no kept Cloudflare Access pass: {:#}",
                                item.error().to_error().context("the keychain could not be read"));
                return self.sign_in();
            }
            // Two layers are told apart: `item` says whether the keychain could be read, `*item`
            // whether it had an entry.
            if (!*item) {
                return self.sign_in();
            }
            auto const& secret = (*item)->secret;
            std::string token(secret.begin(), secret.end());
            if (!util::utf8::is_valid(token)) {
                util::log::warn(log_target, "no kept Cloudflare Access pass: {}", "the kept pass is not UTF-8");
                return self.sign_in();
            }
            auto kept = pass::Pass::create(std::move(token));
            if (!kept) {
                util::log::warn(log_target, "no kept Cloudflare Access pass: {:#}", kept.error().to_error());
                return self.sign_in();
            }
            // Only the lapse itself counts here, not the renewal margin. A pass with two minutes
            // left is admitted without a browser, and keep_renewed then finds its renewal time
            // already past and signs in.
            if (!kept->lets_through(std::chrono::system_clock::now())) {
                return self.sign_in();
            }
            self.gate_->admit(std::move(*kept));
            return api::Call<Outcome>::ready(Outcome{});
        });
}

namespace {

// The renewal loop: one step at a time, each held by the loop's call so that dropping the call
// abandons whatever is under way.
struct Renewal : std::enable_shared_from_this<Renewal> {
    // The object must be owned by a shared_ptr before its first step, because step calls
    // shared_from_this; the loop therefore cannot be started from this constructor.
    Renewal(AccessPass keeper, std::shared_ptr<Gate> gate, api::IoRuntime runtime, std::chrono::milliseconds retry_after)
        : keeper(std::move(keeper)), gate(std::move(gate)), runtime(std::move(runtime)), retry_after(retry_after)
    {
    }

    // Each new call is handed to `done` in the same way, and its handler holds the Renewal alive
    // until the value arrives. An aborted loop starts nothing further.
    template <typename T, typename F>
    void step(api::Call<T> call, F next)
    {
        if (done.aborted()) {
            return;
        }
        auto holder = std::make_shared<api::Call<T>>(std::move(call));
        done.keep(holder);
        holder->on_done([self = shared_from_this(), next = std::move(next)](T value) mutable { next(*self, std::move(value)); });
    }

    void wait_for_renewal()
    {
        // With a pass lapsing at 12:00:00, renew_at is 11:55:00, so at 11:50:00 the wait is five
        // minutes. A time already past, or the epoch when the gate has no pass, gives a negative
        // difference, which is raised to zero so that the loop goes on at once.
        auto const wait = std::max(gate->renew_at() - std::chrono::system_clock::now(), std::chrono::system_clock::duration::zero());
        // Whichever comes first: the renewal time, or a request that found no usable pass.
        api::Completer<bool> woke;
        auto timer = std::make_shared<api::Call<bool>>(after(runtime, wait));
        auto lapse = std::make_shared<api::Call<bool>>(gate->lapsed());
        timer->on_done([woke](bool) { woke.complete(true); });
        lapse->on_done([woke](bool) { woke.complete(true); });
        // Both calls are tied to `woke`, since dropping either one would abandon the wait it
        // stands for.
        woke.keep(std::make_shared<std::pair<std::shared_ptr<api::Call<bool>>, std::shared_ptr<api::Call<bool>>>>(timer, lapse));
        step(woke.call(), [](Renewal& self, bool) {
            // A lapse signal can be older than the pass now kept, because admitting a pass does
            // not clear it. Checking the time again turns such a wake into another wait instead of
            // a needless browser window.
            if (std::chrono::system_clock::now() < self.gate->renew_at()) {
                self.wait_for_renewal();  // the pass was replaced meanwhile
                return;
            }
            self.step(self.keeper.sign_in(), [](Renewal& self, util::Result<void> renewed) {
                if (renewed) {
                    self.wait_for_renewal();
                    return;
                }
                util::log::warn(log_target, "the Cloudflare Access pass could not be renewed: {:#}", renewed.error());
                // The pause keeps a failing sign-in from opening one browser window after another.
                // Afterwards the loop starts from the wait again, so a pass admitted in the
                // meantime is noticed.
                self.step(after(self.runtime, self.retry_after), [](Renewal& self, bool) { self.wait_for_renewal(); });
            });
        });
    }

    AccessPass keeper;
    std::shared_ptr<Gate> gate;
    api::IoRuntime runtime;
    std::chrono::milliseconds retry_after;
    api::Completer<bool> done;
};

}  // namespace

api::Call<bool> AccessPass::keep_renewed(std::chrono::milliseconds retry_after) const
{
    auto renewal = std::make_shared<Renewal>(*this, gate_, http_.runtime(), retry_after);
    auto call = renewal->done.call();
    renewal->wait_for_renewal();
    return call;
}

}  // namespace access_proxy
