#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "api/call.h"

// What the realtime channel needs of the signed-in account: a current identity token for each
// ticket request. The account session plugs its token holder in behind `SignedIn`.
namespace realtime {

inline constexpr std::string_view session_ended_text = "Your session has ended. Sign in again.";

// A sign-in failure; its text is a whole sentence for the writer.
struct AuthError {
    std::string text;

    // The signed-in account's session is over: the writer must sign in again.
    bool session_ended() const { return text == session_ended_text; }
};

using TokenResult = std::expected<std::string, AuthError>;

// The shared holder of the signed-in account's tokens; one copy per workspace, handed to every
// opening of the socket.
class SignedIn {
public:
    virtual ~SignedIn() = default;
    // The current identity token, renewed first when it is missing or about to expire.
    virtual api::Call<TokenResult> id_token() = 0;
};

}  // namespace realtime
