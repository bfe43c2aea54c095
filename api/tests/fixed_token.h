#pragma once

#include "api/token_source.h"

namespace api::testing_support {

// A signed-in account whose token is fixed, or whose token request fails.
class FixedToken final : public TokenSource {
public:
    explicit FixedToken(TokenResult result) : result_(std::move(result)) {}
    Call<TokenResult> id_token() override { return Call<TokenResult>::ready(result_); }

private:
    TokenResult result_;
};

}  // namespace api::testing_support
