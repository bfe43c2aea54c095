// Making sure the companion's conversation exists.

#include "companion/turn/conversation.h"

#include <fmt/format.h>

#include "api/vael/replies.h"
#include "api/vael/run.h"
#include "connection/on_main.h"
#include "util/log.h"

namespace workspace::vael {

namespace {

using Outcome = std::expected<api::vael::ConversationId, util::SharedString>;

// True only when the service itself answered 404; an error that carries no API rejection, such as
// a failed connection, gives false.
bool not_found(connection::RequestError const& error)
{
    auto const* api_error = error.api_error();
    auto const* rejection = api_error ? api_error->rejection() : nullptr;
    return rejection && rejection->status == 404;
}

}  // namespace

util::SharedString not_sent(connection::RequestError const& error)
{
    if (error.session_ended()) {
        return "Sign in again to continue with Vael.";
    }
    return util::SharedString(fmt::format("{}  Your message is ready to retry.", error.message()));
}

// The parameters are taken by value because the coroutine still uses them after it has been
// suspended. Each request can end in two ways short of a reply: it never starts because the window
// is gone, or it starts and fails.
vorn::Task<Outcome> ensure_conversation(KeptConversation kept, std::string text, connection::Connection connection,
                                        vorn::AsyncApp cx, vorn::AnyWindowHandle window)
{
    // An id confirmed earlier costs no request.
    if (kept.id && kept.confirmed) {
        co_return *kept.id;
    }
    // An id not yet confirmed is tested by asking for its history; the history itself is not used,
    // only whether the request succeeded.
    if (kept.id) {
        auto check = connection::start_in(cx, window, connection, [id = *kept.id](api::Client const& client, std::string const& token) {
            return client.vael_history(token, id);
        });
        if (!check) {
            util::log::debug(target, "the window closed before Vael could go on: {}", check.error());
            co_return std::unexpected(util::SharedString(window_closed));
        }
        auto history = co_await std::move(*check);
        if (history) {
            co_return *kept.id;
        }
        // Only a 404 falls through to creating a conversation. Any other failure, such as a lost
        // connection, ends here, so that a passing fault does not replace a conversation that may
        // still exist.
        if (!not_found(history.error())) {
            co_return std::unexpected(not_sent(history.error()));
        }
    }
    // The id is created here, before the request, and the title is cut from the message: one of
    // 200 characters gives its first 80.
    api::vael::NewConversation asked{api::vael::ConversationId::create(),
                                     std::string(api::vael::run::first_characters(text, title_characters))};
    auto create = connection::start_in(cx, window, connection, [asked = std::move(asked)](api::Client const& client, std::string const& token) {
        return client.create_vael_conversation(token, asked);
    });
    if (!create) {
        util::log::debug(target, "the window closed before Vael could go on: {}", create.error());
        co_return std::unexpected(util::SharedString(window_closed));
    }
    auto made = co_await std::move(*create);
    if (!made) {
        co_return std::unexpected(not_sent(made.error()));
    }
    // The id handed back is the one in the service's reply, not the one proposed above.
    co_return std::move(made->id);
}

}  // namespace workspace::vael
