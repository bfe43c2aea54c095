#include <gtest/gtest.h>

#include "computer/desktop/named_app.h"

// The one rule by which a name from the companion, or from the driver's caller, gives a running app.
namespace computer::apps {
namespace {

TEST(NamedApp, IsTheIdElseTheOneNameThatHoldsAndEqualsIt)
{
    std::vector<App> const running{{"org.example.Zenity", "Zenity"}, {"gedit", "Gedit"}, {"zenity-helper", "Helper"}};
    struct Case {
        std::string_view name;
        std::optional<std::string_view> bundle_id;
    };
    Case const cases[] = {
        {"gedit", "gedit"},
        {"zenity-helper", "zenity-helper"},
        {"ZENITY", "org.example.Zenity"},
        {"Gedit", "gedit"},
        {"Zen", {}},  // held but not equal
        {"e", {}},    // held by more than one
        {"Writer", {}},
    };
    for (auto const& c : cases) {
        auto const found = find(running, c.name);
        ASSERT_EQ(found.has_value(), c.bundle_id.has_value()) << c.name;
        if (found) {
            EXPECT_EQ(found->bundle_id, *c.bundle_id) << c.name;
        }
    }
}

}  // namespace
}  // namespace computer::apps
