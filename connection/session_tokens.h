#pragma once

#include "api/token_source.h"
#include "auth/signed_in.h"

namespace connection {

// The signed-in session as the live services (live pages, the realtime channel) ask it for tokens:
// one holder for all of them, so a refresh is made once for every caller.
class SessionTokens final : public api::TokenSource {
public:
    explicit SessionTokens(auth::SignedIn signed_in) : signed_in_(std::move(signed_in)) {}

    api::Call<api::TokenResult> id_token() override;

private:
    auth::SignedIn signed_in_;
};

}  // namespace connection
