#pragma once

#include <expected>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "api/call.h"
#include "api/client.h"
#include "auth/signed_in.h"
#include "collab/session/endpoint.h"
#include "realtime/endpoint.h"
#include "connection/request_error.h"

// The runner of authenticated service calls: every REST call of the signed-in writer
// gets a fresh identity token first and runs on the I/O runtime; dropping the waiting side aborts
// it. Failures come back as a `RequestError` whose `message` is the writer's sentence.
namespace connection {

class Connection {
public:
    Connection(api::Client client, auth::SignedIn signed_in, std::optional<collab::session::Endpoint> collaboration,
               std::optional<realtime::Endpoint> realtime = std::nullopt)
        : client_(std::move(client)),
          signed_in_(std::move(signed_in)),
          collaboration_(std::move(collaboration)),
          realtime_(std::move(realtime))
    {
    }

    api::Client const& client() const { return client_; }
    auth::SignedIn const& signed_in() const { return signed_in_; }
    std::optional<collab::session::Endpoint> const& collaboration() const { return collaboration_; }
    // The deployment's realtime channel; none where the application runs without one (tests).
    std::optional<realtime::Endpoint> const& realtime_endpoint() const { return realtime_; }

    // Starts the call now: takes an identity token (refreshing the session when it is close to
    // expiry; on failure no request is made), then runs `request(client, token)`, which returns the
    // REST call. Dropping the returned call aborts whichever step is under way.
    template <typename F>
    auto run(F request) const
    {
        using Call = std::invoke_result_t<F&, api::Client const&, std::string const&>;
        using Reply = typename Call::value_type;  // api::ApiResult<T>
        using T = typename Reply::value_type;
        return signed_in_.id_token().then(
            [client = client_, request = std::move(request)](auth::AuthResult<std::string> token) mutable
            -> api::Call<RequestResult<T>> {
                if (!token) {
                    return api::Call<RequestResult<T>>::ready(std::unexpected(RequestError::auth(std::move(token.error()))));
                }
                return request(client, *token).map([](Reply reply) -> RequestResult<T> {
                    if (reply) {
                        if constexpr (std::is_void_v<T>) {
                            return {};
                        } else {
                            return std::move(*reply);
                        }
                    }
                    return std::unexpected(classify(std::move(reply.error())));
                });
            });
    }

    // Renews the session now, whatever its expiry (after the account's address changed).
    auth::AuthCall<void> renew_session() const { return signed_in_.renew(); }
    // The account's name and photo from the identity service.
    auth::AuthCall<auth::ProviderProfile> provider_profile() const { return signed_in_.provider_profile(); }

private:
    // A request the runtime abandoned (it is shutting down) stopped without an outcome.
    static RequestError classify(api::ApiError error);

    api::Client client_;
    auth::SignedIn signed_in_;
    std::optional<collab::session::Endpoint> collaboration_;
    std::optional<realtime::Endpoint> realtime_;
};

}  // namespace connection
