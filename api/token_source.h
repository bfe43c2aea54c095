#pragma once

#include <expected>
#include <string>

#include "api/call.h"

// What the services that talk to the service for the signed-in account need of it: a current
// identity token. The account session plugs its token holder in behind `TokenSource`; one holder is
// shared by every caller, so that a renewal is made once for all of them.
namespace api {

// Why no identity token could be had. The kind decides what follows; the text is a whole sentence
// for the writer and decides nothing, since a refusal of the service may carry any sentence.
struct TokenError {
    enum class Kind {
        SessionEnded,  // the signed-in session is over: the writer must sign in again
        Other,
    };
    Kind kind = Kind::Other;
    std::string text;

    bool session_ended() const { return kind == Kind::SessionEnded; }

    friend bool operator==(TokenError const&, TokenError const&) = default;
};

using TokenResult = std::expected<std::string, TokenError>;

class TokenSource {
public:
    virtual ~TokenSource() = default;
    // The current identity token, renewed first when it is missing or about to expire.
    virtual Call<TokenResult> id_token() = 0;
};

}  // namespace api
