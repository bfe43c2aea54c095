#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "util/shared_string.h"
#include "vorn/app/app.h"
#include "connection/connection.h"
#include "workspace/local/local_store.h"

// The newsletter choice a writer makes at sign-up reaches the service only from the workspace,
// once signed in. It is sent once; when sending fails it is kept on this computer, so that the
// next workspace start of the same writer sends it again, and the library home says so.
namespace workspace::newsletter_signup {

// The kept form of one writer's choice: a local setting whose key names the user and whose value
// names the address, so a kept choice counts only for that user at that address.
struct Pending {
    std::string key;
    std::string value;

    // The choice of the connection's signed-in writer; none when the session has no address.
    static std::optional<Pending> of(connection::Connection const& connection);
};

inline constexpr std::string_view key_prefix = "orlith.newsletter_signup_v1.";
inline constexpr std::string_view failed_notice =
    "You are signed in, but your newsletter choice could not be saved. Open Orlith again to retry.";

// How the task reaches the workspace after a failed send: sets its library notice (which
// notifies it) and answers false when the workspace is gone.
using ShowNotice = std::move_only_function<bool(vorn::AsyncApp&, util::SharedString)>;

// Sends the choice and keeps or forgets it, on the main thread; dropping the task cancels it.
// With `retry` only a choice kept by an earlier failed attempt, for this user and address, is sent;
// without it the writer has just chosen, and it is sent now.
vorn::Task<void> subscribe(connection::Connection connection, local::LocalStore store, Pending pending, bool retry,
                           ShowNotice show_notice, vorn::App& app);

// The same for a workspace `W` whose `set_library_notice(text, cx)` shows the notice.
template <typename W>
vorn::Task<void> subscribe(connection::Connection connection, local::LocalStore store, Pending pending, bool retry,
                           vorn::Context<W>& cx)
{
    ShowNotice show = [workspace = cx.weak_entity()](vorn::AsyncApp& async, util::SharedString text) {
        return workspace
            .update(async, [&](W& state, vorn::Context<W>& cx) { state.set_library_notice(std::move(text), cx); })
            .has_value();
    };
    return subscribe(std::move(connection), std::move(store), std::move(pending), retry, std::move(show), cx.app());
}

}  // namespace workspace::newsletter_signup
