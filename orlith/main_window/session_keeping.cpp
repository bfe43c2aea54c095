#include "orlith/main_window/session_keeping.h"

#include "api/bridge/on_main.h"
#include "auth/keychain.h"
#include "vorn/platform/platform.h"
#include "vorn/window/window.h"
#include "orlith/main_window/main_window.h"
#include "util/log.h"

namespace orlith::main_window {

namespace {

vorn::Task<util::Result<void>> write_session(vorn::Platform& platform, std::string server, auth::StoredSession stored)
{
    std::string const bytes = stored.to_bytes();
    return platform.write_credentials(std::move(server), stored.user_id, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

// Runs a credential write or deletion to its end, logging a failure as any detached task would.
void run_detached(vorn::App& app, vorn::Task<util::Result<void>> operation, std::string_view what)
{
    app.foreground_executor()
        .spawn([](vorn::Task<util::Result<void>> operation, std::string what) -> vorn::Task<void> {
            if (auto done = co_await std::move(operation); !done) {
                util::log::error(target, "{} failed: {:#}", what, done.error());
            }
        }(std::move(operation), std::string(what)))
        .detach();
}

}  // namespace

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

void forget_kept_session(vorn::App& app, std::string server)
{
    run_detached(app, app.platform().delete_credentials(std::move(server)), "forgetting the kept session");
}

vorn::Task<void> keep_rotated_sessions(vorn::App& app, std::string server, auth::RotatedReceiver rotated,
                                       std::optional<auth::StoredSession> first)
{
    auto& runtime = app.global<api::GlobalRuntime>().runtime;
    auto& platform = app.platform();
    // Spawned here, not handed back lazy: a keeper that nothing starts keeps nothing, and the
    // next start resumes with a refresh token the identity service has already replaced.
    return app.foreground_executor().spawn([](api::IoRuntime runtime, vorn::Platform& platform, std::string server,
                                              auth::RotatedReceiver rotated,
                                              std::optional<auth::StoredSession> first) -> vorn::Task<void> {
        // The sign-in's own session is written by the keeper too, ahead of any rotation: two
        // writes on the background executor may land in either order, and a sign-in written
        // after its first rotation would leave the store with a token the service has forgotten.
        if (first) {
            if (auto kept = co_await write_session(platform, server, std::move(*first)); !kept) {
                util::log::error(target, "keeping the session failed: {:#}", kept.error());
            }
        }
        for (;;) {
            auto changed = co_await api::joined(api::on_runtime(runtime, [&rotated] { return rotated.changed(); }));
            if (!changed || !*changed) {
                co_return;
            }
            if (auto kept = co_await write_session(platform, server, rotated.borrow_and_update()); !kept) {
                util::log::error(target, "the renewed session could not be kept in the keychain: {:#}", kept.error());
            }
            // Written or reported: the signed-in state may now hand out the new session's token.
            // A store that cannot be written does not stop the writer's work; the next start
            // then resumes with the older token, as it would on a machine without a keychain.
            rotated.mark_kept();
        }
    }(runtime, platform, std::move(server), std::move(rotated), std::move(first)));
}

}  // namespace orlith::main_window
