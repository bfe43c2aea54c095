// Sending the newsletter choice made at sign-up.

#include "workspace/newsletter_signup/newsletter_signup.h"

#include "auth/text.h"
#include "util/log.h"
#include "workspace/account/names.h"
#include "connection/on_main.h"
#include "workspace/local/background.h"

namespace workspace::newsletter_signup {

namespace {

constexpr std::string_view newsletter_signup_log = "workspace::newsletter_signup";

}  // namespace

std::optional<Pending> Pending::of(connection::Connection const& connection)
{
    auto const& email = connection.signed_in().email();
    if (!email) {
        return std::nullopt;
    }
    return Pending{std::string(key_prefix) + connection.signed_in().user_id(),
                   "1:" + account::lower_case(auth::trim_white_space(*email))};
}

vorn::Task<void> subscribe(connection::Connection connection, local::LocalStore store, Pending pending, bool retry,
                           ShowNotice show_notice, vorn::App& app)
{
    return app.to_async().spawn([connection = std::move(connection), store = std::move(store), pending = std::move(pending),
                                 retry, show_notice = std::move(show_notice)](vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        if (retry) {
            // The jobs are named before they are awaited: GCC 12 frees a lambda's captures twice
            // when the lambda is a temporary inside a co_await expression.
            auto read = local::in_background(cx.background_executor(), [store, key = pending.key] { return store.setting(key); });
            auto kept = co_await std::move(read);
            if (!kept) {
                util::log::warn(newsletter_signup_log, "a kept newsletter choice could not be read: {}", kept.error());
                co_return;
            }
            // Nothing kept, or kept for another address: leave it as it is.
            if (!*kept || **kept != pending.value) {
                co_return;
            }
        }

        std::optional<vorn::Task<connection::RequestResult<api::newsletter::NewsletterPreferences>>> send;
        auto started = cx.update([&](vorn::App& app) {
            send.emplace(connection::run(app, connection, [](api::Client const& client, std::string const& token) {
                return client.subscribe_newsletter(token);
            }));
        });
        if (!started) {
            co_return;  // the application is closing
        }
        auto const sent = co_await std::move(*send);

        // Kept before the writer is told to open the application again.
        auto keep = local::in_background(cx.background_executor(), [store, pending, delivered = sent.has_value()] {
            return delivered ? store.forget_setting(pending.key) : store.keep_setting(pending.key, pending.value);
        });
        auto const kept = co_await std::move(keep);
        if (!kept) {
            util::log::warn(newsletter_signup_log, "the newsletter choice could not be kept on this computer: {}", kept.error());
        }
        if (sent) {
            co_return;
        }
        util::log::warn(newsletter_signup_log, "the newsletter choice could not be saved: {}", sent.error());
        if (!show_notice(cx, util::SharedString(failed_notice))) {
            util::log::debug(newsletter_signup_log, "the workspace closed while the newsletter choice was saved");
        }
    });
}

}  // namespace workspace::newsletter_signup
