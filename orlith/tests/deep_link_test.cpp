// Reading callback links.

#include "orlith/deep_link.h"

#include <gtest/gtest.h>

namespace {

using orlith::deep_link::parse;
using orlith::deep_link::Protocol;

// Runs tables of link texts through the two readers and compares each result with the expected
// one. A link that must be refused is paired with an empty optional. `parse` hands back the ticket
// alone and `parse_callback` the ticket together with the state, and both are told which scheme to
// accept.
struct Link {
    char const* text;
    std::optional<std::string> ticket;
};

TEST(DeepLink, ReadsOnlyWellFormedCallbackLinksOfTheScheme)
{
    // The ticket is decoded first and then trimmed: `%20abc%20` and `+abc+` both give `abc`, while
    // `%2B` stays a plus sign. A ticket left empty counts as missing, so `%E3%80%80`, a lone
    // U+3000, is refused.
    Link const cases[] = {
        {"orlith://auth/callback?ticket=abc", "abc"},
        {"ORLITH://auth/callback?ticket=abc", "abc"},
        {"orlith://auth/callback?ticket=%20abc%20", "abc"},
        {"orlith://auth/callback?ticket=+abc+", "abc"},
        {"orlith://auth/callback?state=1&ticket=abc&x", "abc"},
        {"orlith://auth/callback?ticket=", std::nullopt},
        {"orlith://auth/callback?ticket", std::nullopt},
        {"orlith://auth/callback?ticket=a&ticket=b", std::nullopt},
        {"orlith://auth/callback", std::nullopt},
        {"orlith://auth/callback/?ticket=abc", std::nullopt},
        {"orlith://AUTH/callback?ticket=abc", std::nullopt},
        {"orlith://auth:443/callback?ticket=abc", std::nullopt},
        {"orlith://writer@auth/callback?ticket=abc", std::nullopt},
        {"orlith://auth/callback?ticket=abc#", std::nullopt},
        {"brenvale://auth/callback?ticket=abc", std::nullopt},
        {"orlith:/auth/callback?ticket=abc", std::nullopt},
        // Beyond the table: a password alone, a blank that is not ASCII, a ticket named in another case.
        {"orlith://:pw@auth/callback?ticket=abc", std::nullopt},
        {"orlith://auth/callback?ticket=%E3%80%80", std::nullopt},
        {"orlith://auth/callback?Ticket=abc", std::nullopt},
        {"orlith://auth/callback?ticket=%E2%9C%93+x%2By", "\u2713 x+y"},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(parse(c.text, Protocol::orlith), c.ticket) << c.text;
    }
}

TEST(DeepLink, CarriesTheStateTheSignInPageSentBack)
{
    using orlith::deep_link::Callback;
    using orlith::deep_link::parse_callback;
    struct Case {
        char const* text;
        std::optional<Callback> callback;
    };
    // An absent state and an empty one stay distinct: no `state` gives `std::nullopt`, `state=`
    // gives an empty string. An empty ticket, by contrast, refuses the link.
    Case const cases[] = {
        {"orlith://auth/callback?ticket=abc", Callback{"abc", std::nullopt}},
        {"orlith://auth/callback?ticket=abc&state=0f1e", Callback{"abc", "0f1e"}},
        {"orlith://auth/callback?state=0f1e&ticket=abc", Callback{"abc", "0f1e"}},
        {"orlith://auth/callback?ticket=abc&state=", Callback{"abc", ""}},
        {"orlith://auth/callback?ticket=abc&state=a&state=b", std::nullopt},
        {"orlith://auth/callback?state=0f1e", std::nullopt},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(parse_callback(c.text, Protocol::orlith), c.callback) << c.text;
    }
    // A repeated state refuses the link here too, although `parse` does not return the state.
    EXPECT_EQ(parse("orlith://auth/callback?ticket=abc&state=a&state=b", Protocol::orlith), std::nullopt);
}

TEST(DeepLink, EachSchemeBelongsToItsOwnDeployment)
{
    EXPECT_EQ(parse("brenvale://auth/callback?ticket=abc", Protocol::brenvale), "abc");
    EXPECT_EQ(parse("orlith://auth/callback?ticket=abc", Protocol::brenvale), std::nullopt);
    EXPECT_EQ(orlith::deep_link::protocol_named("brenvale"), Protocol::brenvale);
    EXPECT_EQ(orlith::deep_link::protocol_named("Orlith"), std::nullopt);
}

}  // namespace
