// The stand-in's walkthrough rule: which guidance a message asks for and the one sentence with it.

#include <gtest/gtest.h>

#include "testing/service/assistant/companion_rules.h"
#include "testing/service/assistant/guidance_rule.h"

namespace standin::assistant {
namespace {

using api::vael::command::ExportFormat;
using api::vael::command::ExportScope;
using api::vael::command::Teaching;
using api::vael::context::Capability;
using api::vael::context::Guidance;

// "show" in the message selects Teaching::demonstrate and "guide" selects Teaching::guide; the
// remaining words pick the capability. The table checks the capability, mode and sentence
// together, and the checks after it look at the optional details a message may carry.
TEST(GuidanceRuleTest, TheMessageNamesTheFeatureTheModeAndTheDetails)
{
    struct Case {
        char const* said;
        Capability capability;
        Teaching mode;
        char const* sentence;
    };
    // Near-identical messages sit side by side so that a change in matching shows up. "guide me to
    // appearance" gives appearance, while the extra word in "show me the app appearance" moves the
    // match to theme; "move a scene" and "move a page" differ by their last word alone.
    Case const cases[] = {
        {"show me minimal mode", Capability::minimal_mode, Teaching::demonstrate, "I\u2019ll show you Minimal Mode."},
        {"guide me to appearance", Capability::appearance, Teaching::guide, "I\u2019ll guide you to Writing appearance."},
        {"guide me to rename the page", Capability::rename, Teaching::guide, "I\u2019ll guide you to Rename."},
        {"show me how to move a scene", Capability::scene_move, Teaching::demonstrate, "I\u2019ll show you Move a scene."},
        {"show me how to move a page", Capability::move_page, Teaching::demonstrate, "I\u2019ll show you Move a page."},
        {"show me how to delete a scene", Capability::scene_delete, Teaching::demonstrate, "I\u2019ll show you Delete a scene."},
        // Alike in words held: the one named first, then the protocol's first.
        {"show me how to rename this page", Capability::rename, Teaching::demonstrate, "I\u2019ll show you Rename."},
        {"show me how to add a page", Capability::page, Teaching::demonstrate, "I\u2019ll show you Create a page."},
        {"show me how to link cards", Capability::canvas_link, Teaching::demonstrate, "I\u2019ll show you Link Canvas cards."},
        {"show me the cards", Capability::canvas_card, Teaching::demonstrate, "I\u2019ll show you Canvas cards."},
        {"show me the app appearance", Capability::theme, Teaching::demonstrate, "I\u2019ll show you App appearance."},
    };
    for (auto const& c : cases) {
        // The empty second argument means there is no earlier guidance, so the answer must come
        // from the words alone.
        auto const reply = guidance_reply(c.said, std::nullopt);
        // An empty reply has to stop the test here, because the lines below dereference it.
        ASSERT_TRUE(reply) << c.said;
        EXPECT_EQ(reply->guidance.capability, c.capability) << c.said;
        EXPECT_EQ(reply->guidance.mode, c.mode) << c.said;
        EXPECT_EQ(reply->sentence, c.sentence) << c.said;
    }

    // One message can fill several details at once: "markdown" becomes the md format and "this
    // page" becomes the current_page scope.
    auto const exported = guidance_reply("guide me to export this page as markdown", std::nullopt);
    ASSERT_TRUE(exported);
    EXPECT_EQ(exported->guidance.format, ExportFormat::md);
    EXPECT_EQ(exported->guidance.scope, ExportScope::current_page);
    EXPECT_EQ(guidance_reply("show me rewrite with show dont tell", std::nullopt)->guidance.variant, "show_dont_tell");
    EXPECT_EQ(guidance_reply("guide me to settings for my name", std::nullopt)->guidance.field, api::vael::context::ProfileField::name);
    EXPECT_EQ(guidance_reply("guide me to rename the project", std::nullopt)->guidance.target, api::vael::run::Renamed::project);
    EXPECT_FALSE(guidance_reply("show me", std::nullopt)) << "no feature named";
    EXPECT_FALSE(guidance_reply("make it minimal", std::nullopt)) << "neither show nor guide";
}

TEST(GuidanceRuleTest, ContinueSendsTheLastGuidanceAgainAndAWalkthroughComesBeforeOtherRules)
{
    // With no earlier guidance there is nothing to repeat, so the rule declines the message.
    EXPECT_FALSE(guidance_reply("continue", std::nullopt));
    Guidance const last{.capability = Capability::appearance, .mode = Teaching::guide};
    auto const again = guidance_reply("continue", last);
    ASSERT_TRUE(again);
    // The whole Guidance is compared, so fields left unset in `last` must come back unset too.
    EXPECT_EQ(again->guidance, last);

    // "minimal" alone sets the appearance; asked to be shown, it is a walkthrough instead.
    auto const reply = companion_reply("Show me Minimal Mode", api::vael::context::Context{}, CompanionLookups{});
    // A walkthrough must not also carry a command, or the appearance would change while it is
    // being shown.
    EXPECT_FALSE(reply.command);
    ASSERT_TRUE(reply.guidance);
    EXPECT_EQ(reply.guidance->capability, Capability::minimal_mode);
    EXPECT_EQ(reply.text, "I\u2019ll show you Minimal Mode.");
}

}  // namespace
}  // namespace standin::assistant
