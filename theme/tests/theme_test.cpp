// The theme global and its actions.

#include "theme/theme.h"

#include <gtest/gtest.h>

#include "theme/actions.h"
#include "util/log.h"
#include "vorn/application/test_app_context.h"
#include "vorn/input/action_registry.h"
#include "vorn/window/tests/platform_window_fixture.h"
#include "vorn_linux/text/carried_fonts.h"
#include "vorn_linux/text/tests/text_fixture.h"

namespace theme {
namespace {

using vorn::App;
using vorn::TestAppContext;
using vorn::WindowAppearance;

// Drives the theme global through a test application and counts what its changes set off. init
// creates the global, set_preference and set_translucent_sidebar change it, and
// follow_system_appearance feeds it the appearance a window reports. The window tests share an
// order: init first, then the observer, so that init is not counted, then one frame to settle the
// drawing before the render count is noted. A change followed by one more frame then shows whether
// it caused a redraw.
constexpr char const* fonts_conf = "../vorn_linux/text/tests/fonts/fonts.conf";

// Counts the notifications of the theme global.
struct Heard {
    int notices = 0;
    vorn::Subscription subscription;
    // The callback captures this, so a Heard must stay where it is once it listens. The tests
    // declare it after the fixture, so it is destroyed before the application it observes.
    void listen(App& app)
    {
        subscription = app.observe_global<Theme>([this](App&) { ++notices; });
    }
};

TEST(Theme, InitRegistersTheCarriedFacesAndResolvesTheStacksAgainstThem)
{
    TestAppContext cx(vorn_linux::testing::make_test_platform(fonts_conf));
    // Set before init, which picks the palette for the System choice from the appearance it finds;
    // VibrantDark has to count as dark.
    cx.platform().set_desktop_appearance(WindowAppearance::VibrantDark);
    cx.update([](App& app) {
        // The source must be in place before init, which loads the faces from it and then resolves
        // the stacks.
        app.set_asset_source(std::make_shared<vorn_linux::CarriedFontAssets>());
        init(ThemePreference::System, app);
    });
    cx.update([](App& app) {
        Theme const& theme = ActiveTheme::theme(app);
        EXPECT_TRUE(theme.is_dark);
        EXPECT_FALSE(theme.translucent_sidebar);
        EXPECT_EQ(theme.preference, ThemePreference::System);
        EXPECT_EQ(theme.faces.sans.family.view(), "Orlith Sans");
        EXPECT_EQ(theme.faces.serif.family.view(), "Orlith Serif");
        EXPECT_EQ(theme.faces.mono.family.view(), "Liberation Mono");
        // Compares addresses: palette() must hand out the theme's own dark palette, not one that
        // merely looks equal.
        EXPECT_EQ(&theme.palette(), &theme.dark);
        EXPECT_EQ(theme.light.text, Palette::light().text);
        EXPECT_EQ(theme.dark.canvas_accent, Palette::dark().canvas_accent);
    });
}

TEST(Theme, WithoutTheCarriedFacesTheStacksEndAtWhatTheMachineHas)
{
    // Only the installed families: the serif stack finds none of its names.
    auto installed = vorn_linux::FontconfigFonts::from_file(fonts_conf);
    ASSERT_TRUE(installed);
    TestAppContext cx(std::make_shared<vorn_linux::LinuxTextSystem>(std::move(*installed)));
    cx.update([](App& app) { init(ThemePreference::Light, app); });
    cx.update([](App& app) {
        Theme const& theme = ActiveTheme::theme(app);
        EXPECT_EQ(theme.faces.sans.family.view(), "Inter");
        // The name a stack falls back to when none of its families is installed.
        EXPECT_EQ(theme.faces.serif.family.view(), ".SystemUIFont");
        EXPECT_FALSE(theme.is_dark);
    });
}

// An asset source whose font folder cannot be read.
struct UnreadableAssets final : vorn::AssetSource {
    // Finding nothing is no error here, so the failure the test looks for in the log can come only
    // from list.
    util::Result<std::optional<vorn::AssetData>> load(std::string_view) override { return std::nullopt; }
    util::Result<std::vector<util::SharedString>> list(std::string_view) override
    {
        return util::fail("the asset archive is damaged");
    }
};

TEST(Theme, FacesThatCannotBeLoadedAreLoggedAndTheStacksResolveToWhatIsThere)
{
    TestAppContext cx(vorn_linux::testing::make_test_platform(fonts_conf));
    util::log::init(util::log::Filter::parse("warn"), util::log::Style::never);
    ::testing::internal::CaptureStderr();
    cx.update([](App& app) {
        app.set_asset_source(std::make_shared<UnreadableAssets>());
        init(ThemePreference::System, app);
    });
    // Lines still held by the logger would miss the capture, so it is flushed before the captured
    // text is taken.
    util::log::flush();
    std::string const logged = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find("the application's faces could not be loaded: the asset archive is damaged"), std::string::npos)
        << logged;
    EXPECT_NE(logged.find("theme::faces"), std::string::npos) << logged;
    // The test platform's faces came in through its own set-up; the theme still resolves them.
    cx.update([](App& app) { EXPECT_EQ(ActiveTheme::theme(app).faces.serif.family.view(), "Orlith Serif"); });
}

// The statement runs in a child process, so its end does not take the test program with it; the
// child's error output must contain the message.
TEST(Theme, ReadingItBeforeInitStopsTheProgram)
{
    TestAppContext cx;
    EXPECT_DEATH(cx.update([](App& app) { (void)ActiveTheme::theme(app); }), "no state of type theme::Theme exists");
}

TEST(Theme, AChoiceAppliesAtOnceForcesTheWindowsAppearanceAndRedraws)
{
    // Each case starts from System on the given desktop. A forced choice overrides the windows'
    // appearance, while System leaves the desktop's own in place, with VibrantDark kept as it is
    // and not reduced to Dark.
    struct Case {
        WindowAppearance desktop;
        ThemePreference choice;
        bool is_dark;
        WindowAppearance windows;  // what the platform draws the windows in afterwards
    } const cases[] = {
        {WindowAppearance::Dark, ThemePreference::Light, false, WindowAppearance::Light},
        {WindowAppearance::Light, ThemePreference::Dark, true, WindowAppearance::Dark},
        {WindowAppearance::VibrantDark, ThemePreference::System, true, WindowAppearance::VibrantDark},
        {WindowAppearance::Light, ThemePreference::System, false, WindowAppearance::Light},
    };
    for (auto const& c : cases) {
        vorn::testing::PlatformWindowFixture f;
        f.cx.platform().set_desktop_appearance(c.desktop);
        Heard heard;
        f.cx.update([&](App& app) {
            init(ThemePreference::System, app);
            heard.listen(app);
        });
        // Draws whatever init left pending, so that the next render can be put down to the choice
        // alone.
        f.platform->simulate_request_frame();
        int const renders = f.renders;
        f.cx.update([&](App& app) { set_preference(c.choice, app); });
        f.cx.run_until_parked();
        f.cx.update([&](App& app) {
            EXPECT_EQ(ActiveTheme::theme(app).is_dark, c.is_dark) << int(c.choice);
            EXPECT_EQ(ActiveTheme::theme(app).preference, c.choice);
        });
        EXPECT_EQ(f.cx.platform().window_appearance(), c.windows) << int(c.choice);
        // Holds for the two System cases as well: choosing what is already chosen still notifies
        // once and redraws.
        EXPECT_EQ(heard.notices, 1);
        f.platform->simulate_request_frame();
        EXPECT_EQ(f.renders, renders + 1) << "every window redraws";
    }
}

TEST(Theme, BackToSystemFromAForcedChoiceStillSeesTheForcedAppearanceUntilTheWindowSays)
{
    vorn::testing::PlatformWindowFixture f;
    f.cx.platform().set_desktop_appearance(WindowAppearance::Dark);
    vorn::Subscription following;
    f.cx.update([&](App& app) {
        init(ThemePreference::Light, app);
        // This call forces the platform's windows to Light although the desktop is Dark. Choosing
        // System below then reads that forced value, which is why the theme is still light at
        // first.
        set_preference(ThemePreference::Light, app);
    });
    f.window([&](vorn::Window& window, App& app) { following = follow_system_appearance(window, app); });
    f.cx.update([](App& app) { set_preference(ThemePreference::System, app); });
    f.cx.update([](App& app) { EXPECT_FALSE(ActiveTheme::theme(app).is_dark); });
    // The platform switches back and the window reports the desktop's appearance.
    f.platform->window_appearance = WindowAppearance::Dark;
    f.platform->simulate_appearance_changed();
    f.cx.run_until_parked();
    f.cx.update([](App& app) { EXPECT_TRUE(ActiveTheme::theme(app).is_dark); });
}

TEST(Theme, TheWindowsAppearanceIsFollowedOnlyWhileTheChoiceIsSystem)
{
    // The observers are notified for every report, but a redraw follows only when is_dark flips.
    // VibrantLight under System starts and stays light, so nothing is redrawn; a forced choice
    // keeps its own side whatever is reported.
    struct Case {
        ThemePreference choice;
        WindowAppearance reported;
        bool is_dark;
        bool redrawn;
    } const cases[] = {
        {ThemePreference::System, WindowAppearance::Dark, true, true},
        {ThemePreference::System, WindowAppearance::VibrantDark, true, true},
        {ThemePreference::System, WindowAppearance::VibrantLight, false, false},
        {ThemePreference::Light, WindowAppearance::Dark, false, false},
        {ThemePreference::Dark, WindowAppearance::Light, true, false},
    };
    for (auto const& c : cases) {
        vorn::testing::PlatformWindowFixture f;
        Heard heard;
        // Declared outside the callback that fills it, so that the subscription is still held when
        // the report arrives.
        vorn::Subscription following;
        f.cx.update([&](App& app) {
            init(c.choice, app);
            heard.listen(app);
        });
        f.window([&](vorn::Window& window, App& app) { following = follow_system_appearance(window, app); });
        f.platform->simulate_request_frame();
        int const renders = f.renders;
        f.platform->window_appearance = c.reported;
        f.platform->simulate_appearance_changed();
        f.cx.run_until_parked();
        f.cx.update([&](App& app) { EXPECT_EQ(ActiveTheme::theme(app).is_dark, c.is_dark) << int(c.choice); });
        EXPECT_EQ(heard.notices, 1) << "every change updates the global";
        f.platform->simulate_request_frame();
        EXPECT_EQ(f.renders, renders + (c.redrawn ? 1 : 0)) << int(c.choice) << " " << int(c.reported);
    }
}

// The flag touches neither palette nor preference, yet turning it on must notify once and cause
// one redraw, as a new choice does.
TEST(Theme, TheSidebarsTranslucencyNotifiesAndRedraws)
{
    vorn::testing::PlatformWindowFixture f;
    Heard heard;
    f.cx.update([&](App& app) {
        init(ThemePreference::System, app);
        heard.listen(app);
    });
    f.platform->simulate_request_frame();
    int const renders = f.renders;
    f.cx.update([](App& app) { set_translucent_sidebar(true, app); });
    f.cx.update([](App& app) { EXPECT_TRUE(ActiveTheme::theme(app).translucent_sidebar); });
    EXPECT_EQ(heard.notices, 1);
    f.platform->simulate_request_frame();
    EXPECT_EQ(f.renders, renders + 1);
}

TEST(ThemeActions, CarryTheirValueAndCannotBeBuiltFromJson)
{
    // Must come before the registry is built, which is how the two names come to be in it.
    register_actions();
    auto const registry = vorn::ActionRegistry::build_default();
    struct Case {
        std::string_view name;
        std::string_view message;
    } const cases[] = {
        {"theme::SetTheme", "theme::SetTheme cannot be built from JSON"},
        {"theme::SetTranslucentSidebar", "theme::SetTranslucentSidebar cannot be built from JSON"},
    };
    for (auto const& c : cases) {
        // The argument is a well-formed JSON string, so the refusal is about the action and not
        // about broken input.
        auto built = registry.build_action(c.name, R"("dark")");
        ASSERT_FALSE(built) << c.name;
        EXPECT_EQ(built.error().message(), c.message);
    }
    EXPECT_EQ(registry.documentation("theme::SetTheme"), SetTheme::documentation);
    EXPECT_TRUE(SetTheme(ThemePreference::Dark).partial_eq(SetTheme(ThemePreference::Dark)));
    EXPECT_FALSE(SetTheme(ThemePreference::Dark).partial_eq(SetTheme(ThemePreference::Light)));
    EXPECT_FALSE(SetTranslucentSidebar(true).partial_eq(SetTranslucentSidebar(false)));
    // Actions of different types must compare unequal, not fail.
    EXPECT_FALSE(SetTranslucentSidebar(true).partial_eq(SetTheme(ThemePreference::Dark)));
}

}  // namespace
}  // namespace theme
