#pragma once

#include "auth/signed_in.h"
#include "collab/session/signed_in.h"

namespace workspace::connection {

// The signed-in session as the collaboration sessions ask it for tokens: one holder for every page,
// so a refresh is made once for all of them.
class CollabTokens final : public collab::session::SignedIn {
public:
    explicit CollabTokens(auth::SignedIn signed_in) : signed_in_(std::move(signed_in)) {}

    api::Call<std::expected<std::string, collab::session::TokenError>> id_token() override;

private:
    auth::SignedIn signed_in_;
};

}  // namespace workspace::connection
