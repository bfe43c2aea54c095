#pragma once

#include <expected>
#include <string>

#include "api/call.h"

// What a collaboration session needs of the signed-in account: fresh identity tokens. The account
// session itself lives elsewhere and plugs in through this interface; one holder is shared by
// every copy, so a renewal is made once for all its callers.
namespace collab::session {

// Why no identity token could be had; its text is a whole sentence for the writer.
struct TokenError {
    enum class Kind {
        SessionEnded,  // "Your session has ended. Sign in again."
        Other,
    };
    Kind kind = Kind::Other;
    std::string text;

    bool session_ended() const { return kind == Kind::SessionEnded; }
};

class SignedIn {
public:
    virtual ~SignedIn() = default;
    // The account's current identity token, renewed first when it is about to expire.
    virtual api::Call<std::expected<std::string, TokenError>> id_token() = 0;
};

}  // namespace collab::session
