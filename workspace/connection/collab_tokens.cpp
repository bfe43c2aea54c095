/*
 * Hands a collaboration session's request for an identity token on to the signed-in session and
 * recasts a failure in the collaboration layer's own error type, keeping an ended session apart
 * from other failures and the message unchanged.
 */
#include "workspace/connection/collab_tokens.h"

namespace workspace::connection {

api::Call<std::expected<std::string, collab::session::TokenError>> CollabTokens::id_token()
{
    using Kind = collab::session::TokenError::Kind;
    return signed_in_.id_token().map(
        [](auth::AuthResult<std::string> token) -> std::expected<std::string, collab::session::TokenError> {
            if (!token) {
                bool const ended = token.error() == auth::AuthError::Kind::SessionEnded;
                return std::unexpected(collab::session::TokenError{ended ? Kind::SessionEnded : Kind::Other, token.error().message()});
            }
            return std::move(*token);
        });
}

}  // namespace workspace::connection
