#pragma once

#include <expected>
#include <memory>
#include <string>
#include <variant>

#include "api/client.h"
#include "api/token_source.h"
#include "collab/session/endpoint.h"
#include "runtime/instant.h"

// The collaboration grant: the writer's role in a project's live pages, carried by every room's
// authentication.
namespace collab::session {

using api::collaboration_grants::CollaborationRole;
using api::collaboration_grants::GrantReply;

struct Grant {
    std::string token;
    CollaborationRole role;
    runtime::Instant obtained;
};

namespace not_granted {
// Live pages are not open to this writer here.
struct NotOpen {
    bool operator==(NotOpen const&) const = default;
};
struct SessionEnded {
    bool operator==(SessionEnded const&) const = default;
};
struct Failed {
    std::string text;
    bool operator==(Failed const&) const = default;
};
}  // namespace not_granted

// Why an opening attempt or a room's grant failed.
using NotGranted = std::variant<not_granted::NotOpen, not_granted::SessionEnded, not_granted::Failed>;

using GrantResult = std::expected<GrantReply, NotGranted>;

// The REST client's error as a reason not to open: 403 and 404 and "live_editing_paused" close live
// pages to this writer, a failed authentication ends the session, anything else is a failure.
NotGranted grant_error(api::ApiError const& error);

// POST projects/<project>/collaboration-grants with a fresh identity token.
api::Call<GrantResult> request_grant(api::Client const& api, std::shared_ptr<api::TokenSource> signed_in, std::string project);

// What the live connection task asks of the service: a grant and an open socket. The session's
// gateway does it over the endpoint; tests script it.
class Gateway {
public:
    virtual ~Gateway() = default;
    virtual api::Call<GrantResult> request_grant() = 0;
    virtual api::Call<Handshake> handshake() = 0;
};

std::shared_ptr<Gateway> endpoint_gateway(Endpoint endpoint, std::shared_ptr<api::TokenSource> signed_in, std::string project);

}  // namespace collab::session
