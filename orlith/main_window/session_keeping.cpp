// Keeping the signed-in session in the credential store.

#include "orlith/main_window/session_keeping.h"

#include "api/bridge/on_main.h"
#include "auth/keychain.h"
#include "vorn/platform/platform.h"
#include "vorn/window/window.h"
#include "orlith/main_window/main_window.h"
#include "util/log.h"

namespace orlith::main_window {

struct KeptSessionItem::State {
    runtime::ForegroundExecutor executor;
    Store store;
    // Ends with the operation asked for last; none before the first.
    std::optional<runtime::OneshotReceiver<bool>> last;

    // Runs `operation` after the one asked for before it, detached from whoever asked.
    void after_the_last(std::function<vorn::Task<void>()> operation)
    {
        auto previous = std::exchange(last, std::nullopt);
        auto [ended, ends] = runtime::oneshot<bool>();
        last.emplace(std::move(ends));
        executor
            .spawn([](std::optional<runtime::OneshotReceiver<bool>> previous, runtime::OneshotSender<bool> ended,
                      std::function<vorn::Task<void>()> operation) -> vorn::Task<void> {
                if (previous) {
                    // Ended or gone (the application going): either way it writes no more.
                    (void)co_await *previous;
                }
                co_await operation();
                ended.send(true);
            }(std::move(previous), std::move(ended), std::move(operation)))
            .detach();
    }
};

KeptSessionItem::KeptSessionItem(vorn::App& app, std::string server)
    : KeptSessionItem(app, Store{[&platform = app.platform(), server](auth::StoredSession stored) {
                                     std::string const bytes = stored.to_bytes();
                                     return platform.write_credentials(server, stored.user_id,
                                                                       std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
                                 },
                                 [&platform = app.platform(), server] { return platform.delete_credentials(server); }})
{
}

KeptSessionItem::KeptSessionItem(vorn::App& app, Store store)
    : state_(std::make_shared<State>(State{app.foreground_executor(), std::move(store), std::nullopt}))
{
}

runtime::OneshotReceiver<util::Result<void>> KeptSessionItem::write(auth::StoredSession stored) const
{
    auto [outcome, yields] = runtime::oneshot<util::Result<void>>();
    auto shared = std::make_shared<runtime::OneshotSender<util::Result<void>>>(std::move(outcome));
    state_->after_the_last([state = state_, stored = std::move(stored), shared]() -> vorn::Task<void> {
        return [](vorn::Task<util::Result<void>> write, std::shared_ptr<runtime::OneshotSender<util::Result<void>>> outcome)
                   -> vorn::Task<void> { outcome->send(co_await std::move(write)); }(state->store.write(stored), shared);
    });
    return std::move(yields);
}

void KeptSessionItem::forget() const
{
    state_->after_the_last([state = state_]() -> vorn::Task<void> {
        return [](vorn::Task<util::Result<void>> removal) -> vorn::Task<void> {
            if (auto done = co_await std::move(removal); !done) {
                util::log::error(target, "forgetting the kept session failed: {:#}", done.error());
            }
        }(state->store.remove());
    });
}

vorn::Task<util::Result<std::optional<auth::StoredSession>>> read_kept_session(vorn::AsyncWindowContext acx, std::string server)
{
    auto read = acx.update([&](vorn::Window&, vorn::App& app) { return app.platform().read_credentials(server); });
    if (!read) {
        co_return util::fail("the window closed");
    }
    auto credential = co_await std::move(*read);
    util::Result<std::optional<std::vector<std::uint8_t>>> bytes =
        credential ? util::Result<std::optional<std::vector<std::uint8_t>>>(
                         *credential ? std::optional((*credential)->secret) : std::nullopt)
                   : std::unexpected(std::move(credential.error()));
    co_return auth::load_kept_session(std::move(bytes));
}

vorn::Task<void> keep_rotated_sessions(vorn::App& app, KeptSessionItem item, auth::RotatedReceiver rotated,
                                       std::optional<auth::StoredSession> first)
{
    auto& runtime = app.global<api::GlobalRuntime>().runtime;
    // Spawned here, not handed back lazy: a keeper that nothing starts keeps nothing, and the
    // next start resumes with a refresh token the identity service has already replaced.
    return app.foreground_executor().spawn([](api::IoRuntime runtime, KeptSessionItem item, auth::RotatedReceiver rotated,
                                              std::optional<auth::StoredSession> first) -> vorn::Task<void> {
        // The sign-in's own session is written by the keeper too, ahead of any rotation: two
        // writes on the background executor may land in either order, and a sign-in written
        // after its first rotation would leave the store with a token the service has forgotten.
        if (first) {
            if (auto kept = co_await item.write(std::move(*first)); !kept || !*kept) {
                util::log::error(target, "keeping the session failed: {:#}", kept ? kept->error() : util::Error("the application went"));
            }
        }
        for (;;) {
            auto changed = co_await api::joined(api::on_runtime(runtime, [&rotated] { return rotated.changed(); }));
            if (!changed || !*changed) {
                co_return;
            }
            if (auto kept = co_await item.write(rotated.borrow_and_update()); !kept || !*kept) {
                util::log::error(target, "the renewed session could not be kept in the keychain: {:#}",
                                 kept ? kept->error() : util::Error("the application went"));
            }
            // Written or reported: the signed-in state may now hand out the new session's token.
            // A store that cannot be written does not stop the writer's work; the next start
            // then resumes with the older token, as it would on a machine without a keychain.
            rotated.mark_kept();
        }
    }(runtime, std::move(item), std::move(rotated), std::move(first)));
}

}  // namespace orlith::main_window
