// Requesting the collaboration grant and opening the socket with it.

#include "collab/session/grant.h"

namespace collab::session {

// Gets a collaboration grant in two steps, an identity token and then the REST call made with it,
// and sorts the failures of both into the NotGranted reasons. The gateway at the end binds these
// steps to one endpoint, token source and project, so its caller can ask again without arguments.
NotGranted grant_error(api::ApiError const& error)
{
    if (auto const* rejection = error.rejection()) {
        // Tested before the reason, so a 403 gives NotOpen even when its reason is
        // AuthenticationFailed.
        if (rejection->status == 403 || rejection->status == 404) {
            return not_granted::NotOpen{};
        }
        if (rejection->code == "live_editing_paused") {
            return not_granted::NotOpen{};
        }
        if (rejection->reason() == api::rejection::Reason::AuthenticationFailed) {
            return not_granted::SessionEnded{};
        }
    }
    // Errors that carry no rejection come straight here, as do rejections that matched no test
    // above.
    return not_granted::Failed{"no live grant: " + error.message()};
}

api::Call<GrantResult> request_grant(api::Client const& api, std::shared_ptr<api::TokenSource> signed_in, std::string project)
{
    // The continuation may run after this function has returned, so it holds its own client and
    // project name instead of the reference.
    return signed_in->id_token().then([api, project = std::move(project)](api::TokenResult token) {
        if (!token) {
            if (token.error().session_ended()) {
                // Without a token no request is made; the reason goes into a finished call so that
                // every branch returns the same type.
                return api::Call<GrantResult>::ready(std::unexpected(NotGranted(not_granted::SessionEnded{})));
            }
            return api::Call<GrantResult>::ready(
                std::unexpected(NotGranted(not_granted::Failed{"no ID token for a live grant: " + token.error().text})));
        }
        return api.issue_collaboration_grant(*token, project).map([](api::ApiResult<GrantReply> reply) -> GrantResult {
            if (!reply) {
                return std::unexpected(grant_error(reply.error()));
            }
            return std::move(*reply);
        });
    });
}

namespace {

class EndpointGateway : public Gateway {
public:
    EndpointGateway(Endpoint endpoint, std::shared_ptr<api::TokenSource> signed_in, std::string project)
        : endpoint_(std::move(endpoint)), signed_in_(std::move(signed_in)), project_(std::move(project))
    {
    }

    api::Call<GrantResult> request_grant() override { return session::request_grant(endpoint_.api(), signed_in_, project_); }
    api::Call<Handshake> handshake() override { return endpoint_.upgrades()->handshake(endpoint_.url()); }

private:
    Endpoint endpoint_;
    std::shared_ptr<api::TokenSource> signed_in_;
    std::string project_;
};

}  // namespace

std::shared_ptr<Gateway> endpoint_gateway(Endpoint endpoint, std::shared_ptr<api::TokenSource> signed_in, std::string project)
{
    return std::make_shared<EndpointGateway>(std::move(endpoint), std::move(signed_in), std::move(project));
}

}  // namespace collab::session
