// The handlers that apply the writer's look and keep it for the next start, against a real store.

#include <gtest/gtest.h>

#include "editor/appearance.h"
#include "orlith/appliers/appliers.h"
#include "orlith/kept.h"
#include "orlith/tests/temporary_folder.h"
#include "theme/actions.h"
#include "theme/theme.h"
#include "util/log_capture.h"
#include "vorn/application/test_app_context.h"
#include "vorn_linux/text/tests/text_fixture.h"

namespace orlith {
namespace {

// Runs the handlers for the theme, the sidebar and the editor's appearance in a test application,
// and compares the look in force with what the store holds. start wires the handlers to the store
// it is given, the fixture's own or a closed one, and has to come first, because cx is empty until
// then and the helpers use it unchecked. dispatch sends an action and lets the resulting work
// finish, after which theme shows the applied side and kept the stored one.
class AppliersTest : public ::testing::Test {
protected:
    void start(workspace::local::LocalStore with)
    {
        cx.emplace(vorn_linux::testing::make_test_platform("../vorn_linux/text/tests/fonts/fonts.conf"));
        cx->update([&](vorn::App& app) {
            theme::init(theme::ThemePreference::System, app);
            theme_choice::init(app, with);
            translucent_sidebar::init(app, with);
            appearance::follow(app, with);
        });
    }

    void dispatch(vorn::Action const& action)
    {
        cx->update([&](vorn::App& app) { app.dispatch_action(action); });
        // The writes run as tasks, so a check made straight after the action could read the store
        // too early.
        cx->run_until_parked();
    }

    // nullopt means that the key is absent; a read that fails is not passed off as that, since
    // value() unwraps the read's own result.
    std::optional<std::string> kept(std::string_view key) { return store.setting(key).value(); }
    theme::Theme theme() { return cx->update([](vorn::App& app) { return app.global<theme::Theme>(); }); }

    void TearDown() override
    {
        cx->release_app();
        // Runs what the release set going while the store and the folder still exist: members are
        // destroyed only after TearDown.
        cx->run_until_parked();
    }

    // Declared first because the store opens its file inside it. Members are destroyed in reverse
    // order, so cx goes first, then the store, and the folder last.
    TemporaryFolder folder;
    workspace::local::LocalStore store = workspace::local::LocalStore::open(*storage::Store::open(folder.path() / "orlith.sqlite"));
    std::optional<vorn::TestAppContext> cx;
};

TEST_F(AppliersTest, AThemeChoiceAppliesAtOnceAndIsKeptOnlyWhenItChanges)
{
    start(store);
    // start already put System in force, so this choice changes nothing.
    dispatch(theme::SetTheme(theme::ThemePreference::System));
    EXPECT_EQ(kept("theme"), std::nullopt) << "the choice in force writes nothing";

    dispatch(theme::SetTheme(theme::ThemePreference::Dark));
    EXPECT_EQ(theme().preference, theme::ThemePreference::Dark);
    EXPECT_EQ(kept("theme"), "dark");

    // Two quick choices: both writes run, the later one stays.
    cx->update([](vorn::App& app) {
        app.dispatch_action(theme::SetTheme(theme::ThemePreference::Light));
        app.dispatch_action(theme::SetTheme(theme::ThemePreference::System));
    });
    cx->run_until_parked();
    // The three values tell the outcomes apart: dark would mean that neither write ran, light that
    // the first choice was written last.
    EXPECT_EQ(kept("theme"), "system");
    EXPECT_EQ(read_kept(store.store()->settings().value(), std::nullopt).theme, theme::ThemePreference::System)
        << "the next start reads back what was kept";
}

TEST_F(AppliersTest, TheSidebarIsKeptAsOnOrOff)
{
    start(store);
    dispatch(theme::SetTranslucentSidebar(true));
    EXPECT_TRUE(theme().translucent_sidebar);
    EXPECT_EQ(kept("desktop:translucent-sidebar"), "on");
    dispatch(theme::SetTranslucentSidebar(false));
    EXPECT_FALSE(theme().translucent_sidebar);
    EXPECT_EQ(kept("desktop:translucent-sidebar"), "off");
    // With off still stored, writing off again would look the same as writing nothing. Once the
    // key is gone, a needless write would show.
    ASSERT_TRUE(store.forget_setting("desktop:translucent-sidebar"));
    dispatch(theme::SetTranslucentSidebar(false));
    EXPECT_EQ(kept("desktop:translucent-sidebar"), std::nullopt) << "the value in force writes nothing";
}

TEST_F(AppliersTest, EveryAppearanceChangeRewritesAllSixSettingsAndReadsBack)
{
    start(store);
    editor::appearance::Appearance changed;
    // These numbers are positions in lists of choices, not the values themselves: font 3 is kept
    // as serif, text_size 6 as 28, line_height 3 as 1.8 and text_width 0 as narrow.
    changed.font = 3;
    changed.text_size = 6;
    changed.line_height = 3;
    changed.text_align = 3;
    changed.text_width = 0;
    changed.show_word_count = false;
    // No action is sent here: follow reacts to the global itself, whoever sets it.
    cx->update([&](vorn::App& app) { app.set_global(changed); });
    cx->run_until_parked();
    EXPECT_EQ(store.store()->settings().value(), (storage::Settings{{"settings:font", "serif"},
                                                                    {"settings:fontSize", "28"},
                                                                    {"settings:lineHeight", "1.8"},
                                                                    {"settings:textAlign", "justify"},
                                                                    {"settings:textWidth", "narrow"},
                                                                    {"settings:showWordCount", "false"}}));
    auto const read = read_kept(store.store()->settings().value(), std::nullopt);
    ASSERT_TRUE(read.appearance);
    EXPECT_EQ(appearance::of_kept(*read.appearance), changed) << "what is kept is what the next start applies";

    // One value changed: all six are written again.
    ASSERT_TRUE(store.forget_setting("settings:font"));
    // Only the size changes, from position 6 to 0, which is kept as 12. The forgotten font coming
    // back shows that the whole set is written and not just the difference.
    changed.text_size = 0;
    cx->update([&](vorn::App& app) { app.set_global(changed); });
    cx->run_until_parked();
    EXPECT_EQ(kept("settings:font"), "serif");
    EXPECT_EQ(kept("settings:fontSize"), "12");
}

TEST_F(AppliersTest, WithoutAStoreTheLookStillChangesAndNothingIsLogged)
{
    // Cleared before start, so that records made while the handlers are set up count as well.
    util::log::capture::clear();
    start(workspace::local::LocalStore::closed(util::SharedString("no store here")));
    dispatch(theme::SetTheme(theme::ThemePreference::Dark));
    dispatch(theme::SetTranslucentSidebar(true));
    cx->update([](vorn::App& app) { app.set_global(editor::appearance::Appearance{}); });
    cx->run_until_parked();
    EXPECT_EQ(theme().preference, theme::ThemePreference::Dark);
    EXPECT_TRUE(theme().translucent_sidebar);
    for (auto const& record : util::log::capture::records()) {
        // Records below info are let through; one at info or above fails the test and is printed.
        EXPECT_LT(record.level, util::log::Level::info) << record.target << ": " << record.message;
    }
}

TEST_F(AppliersTest, AFailedWriteIsAWarningAndTheLookStays)
{
    start(store);
    // start has already run with the folder in place, so it is the write after the choice that
    // fails, not the setting up.
    std::filesystem::remove_all(folder.path());
    util::log::capture::clear();
    dispatch(theme::SetTheme(theme::ThemePreference::Dark));
    EXPECT_EQ(theme().preference, theme::ThemePreference::Dark);
    bool warned = false;
    for (auto const& record : util::log::capture::records()) {
        // The target and the level must match too, but the message only up to the colon, because
        // the cause that follows comes from the failed write.
        warned |= record.target == "orlith::theme_choice" && record.level == util::log::Level::warn &&
                  record.message.starts_with("the theme could not be kept: ");
    }
    EXPECT_TRUE(warned);
}

}  // namespace
}  // namespace orlith
