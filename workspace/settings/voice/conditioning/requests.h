#pragma once

#include <string>
#include <string_view>

#include "util/log.h"
#include "vorn/app/app.h"
#include "connection/connection.h"
#include "connection/on_main.h"
#include "workspace/settings/section.h"

// The requests of the conditioning card and the project voice field: each for one project, its
// reply handed back with that project's id, so that the entity can tell a reply for the project
// shown from one for a project chosen since.
namespace workspace::settings::voice::conditioning {

// Whether the service refused the request with this error code (a stale revision, for one).
inline bool refused_with(connection::RequestError const& error, std::string_view code)
{
    auto const* api = error.api_error();
    auto const* rejection = api ? api->rejection() : nullptr;
    return rejection && rejection->code == code;
}

// A failed read or save: a warning "`what`: the error", and the session's end passed on.
template <typename Entity>
void report(connection::RequestError const& error, std::string_view target, std::string_view what, vorn::Context<Entity>& cx)
{
    util::log::warn(target, "{}: {}", what, error.display());
    if (error.session_ended()) {
        cx.emit(SettingsEvent::SessionEnded);
    }
}

// Runs `request(client, token)` through the connection and then `ended(entity, project, outcome,
// cx)` on the main thread; when the entity is gone by then, logs `closed` at debug level instead.
template <typename Entity, typename Request, typename Ended>
vorn::Task<void> for_project(vorn::Context<Entity>& cx, connection::Connection const& connection, std::string project, Request request,
                             Ended ended, std::string_view target, std::string closed)
{
    auto call = connection::run(cx, connection, std::move(request));
    return cx.spawn([project = std::move(project), call = std::move(call), ended = std::move(ended), target,
                     closed = std::move(closed)](vorn::WeakEntity<Entity> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto outcome = co_await std::move(call);
        auto alive = self.update(cx, [&](Entity& entity, vorn::Context<Entity>& cx) { ended(entity, project, std::move(outcome), cx); });
        if (!alive) {
            util::log::debug(target, "{}", closed);
        }
    });
}

}  // namespace workspace::settings::voice::conditioning
