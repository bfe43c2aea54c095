// The runner's calls as main-thread tasks await them.

#include "connection/on_main.h"

namespace connection::detail {

// Flattens two layers of outcome into one RequestResult: the outer is empty when the call ended
// without a result, the inner holds the auth failure. The outer has to be tested first, because
// the inner can be read only when it is there.
vorn::Task<RequestResult<auth::ProviderProfile>> settled_provider(vorn::Task<api::Joined<auth::AuthResult<auth::ProviderProfile>>> joined)
{
    auto outcome = co_await std::move(joined);
    if (!outcome) {
        co_return std::unexpected(RequestError::stopped());
    }
    if (!*outcome) {
        co_return std::unexpected(RequestError::auth(std::move(outcome->error())));
    }
    co_return std::move(**outcome);
}

vorn::Task<RequestResult<void>> settled_renewal(vorn::Task<api::Joined<auth::AuthResult<void>>> joined)
{
    auto outcome = co_await std::move(joined);
    if (!outcome) {
        co_return std::unexpected(RequestError::stopped());
    }
    if (!*outcome) {
        co_return std::unexpected(RequestError::auth(std::move(outcome->error())));
    }
    co_return RequestResult<void>{};
}

}  // namespace connection::detail
