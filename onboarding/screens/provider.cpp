// The browser sign-in page's address for a provider.

#include "onboarding/screens/provider.h"

namespace onboarding::screens {

std::string_view provider_id(Provider provider)
{
    return provider == Provider::Google ? "sign-in-google" : "sign-in-apple";
}

std::string_view provider_label(Provider provider)
{
    return provider == Provider::Google ? "Continue with Google" : "Continue with Apple";
}

std::string_view provider_query(Provider provider)
{
    return provider == Provider::Google ? "google" : "apple";
}

util::url::Url provider_address(util::url::Url const& page, Provider provider, std::optional<std::string_view> state)
{
    std::string query(page.query().value_or(""));
    auto const pair = [&query](std::string_view key, std::string_view value) {
        if (!query.empty()) {
            query += '&';
        }
        util::url::append_form_encoded(query, key);
        query += '=';
        util::url::append_form_encoded(query, value);
    };
    pair("provider", provider_query(provider));
    if (state) {
        pair("state", *state);
    }
    return page.with_query(query);
}

}  // namespace onboarding::screens
