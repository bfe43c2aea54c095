// The identity token the live services ask for.

#include "connection/session_tokens.h"

namespace connection {

// Asks the session for its token and recasts a failure as a TokenError, so a caller can tell an
// ended session from other failures and still has the auth error's sentence.
api::Call<api::TokenResult> SessionTokens::id_token()
{
    return signed_in_.id_token().map([](auth::AuthResult<std::string> token) -> api::TokenResult {
        if (!token) {
            bool const ended = token.error() == auth::AuthError::Kind::SessionEnded;
            using Kind = api::TokenError::Kind;
            return std::unexpected(api::TokenError{ended ? Kind::SessionEnded : Kind::Other, token.error().message()});
        }
        return std::move(*token);
    });
}

}  // namespace connection
