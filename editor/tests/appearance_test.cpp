// The page appearance's actions, the editor's fonts and block styles.

#include "editor/appearance.h"

#include <gtest/gtest.h>

#include "editor/init.h"
#include "editor/tests/page_fixture.h"
#include "editor/typography.h"
#include "vorn/application/test_app_context.h"
#include "vorn/input/action_registry.h"
#include "vorn_linux/text/tests/text_fixture.h"

namespace {

using editor::appearance::Appearance;
using editor::blocks::BlockKind;
using editor::typography::BlockStyle;
using editor::typography::EditorFonts;
using vorn::App;

// Runs a test app with the editor initialised and counts every notification that the Appearance
// global changed. Tests send an action through dispatch, then read the result back through
// appearance and compare notices with their own count. All access to the app goes through
// cx.update. The observer captures this, so the object must stay where it was constructed. Members
// are destroyed in reverse order, so the subscription goes before the app context it was made on.
struct Installed {
    vorn::TestAppContext cx{vorn_linux::testing::make_test_platform(editor::testing::fonts_conf)};
    int notices = 0;
    vorn::Subscription heard;

    Installed()
    {
        // Init has to come first, since the Appearance global exists only after it. The observer
        // is added last, and the first dispatched action is expected to bring notices to exactly
        // 1.
        cx.update([&](App& app) {
            editor::init(app);
            heard = app.observe_global<Appearance>([this](App&) { ++notices; });
        });
    }
    Appearance appearance()
    {
        // The lambda's return type is deduced by value, so a copy leaves the update and later
        // actions cannot alter what a test already holds.
        return cx.update([](App& app) { return app.global<Appearance>(); });
    }
    void dispatch(vorn::Action const& action)
    {
        cx.update([&](App& app) { app.dispatch_action(action); });
    }
};

TEST(Appearance, EachActionSetsItsFieldAndNotifiesOnlyOnAChange)
{
    Installed installed;
    EXPECT_EQ(installed.appearance(), Appearance{});
    // Spelling the values out pins the defaults themselves; the check above would still pass if a
    // default changed. The order is font, text size, line height, alignment, text width, word
    // count.
    EXPECT_EQ(installed.appearance(), (Appearance{0, 4, 1, 0, 1, true}));

    struct Case {
        std::unique_ptr<vorn::Action> action;
        Appearance expected;
    };
    // The rows build on each other and must run in this order: each expected value carries the
    // changes of the rows before it, so SetTextSize(6) still expects font 3 from the first row. A
    // field changed by the wrong action therefore shows up too.
    Case cases[] = {
        {std::make_unique<editor::appearance::SetFont>(3), {3, 4, 1, 0, 1, true}},
        {std::make_unique<editor::appearance::SetTextSize>(6), {3, 6, 1, 0, 1, true}},
        {std::make_unique<editor::appearance::SetLineHeight>(0), {3, 6, 0, 0, 1, true}},
        {std::make_unique<editor::appearance::SetTextAlign>(3), {3, 6, 0, 3, 1, true}},
        {std::make_unique<editor::appearance::SetTextWidth>(2), {3, 6, 0, 3, 2, true}},
        {std::make_unique<editor::appearance::ToggleWordCount>(), {3, 6, 0, 3, 2, false}},
    };
    int notices = 0;
    for (auto const& c : cases) {
        installed.dispatch(*c.action);
        EXPECT_EQ(installed.appearance(), c.expected) << c.action->name();
        // The expected count grows by one per row, so an action that told observers twice, or not
        // at all, fails at its own row. It stands at 6 after the loop.
        EXPECT_EQ(installed.notices, ++notices) << c.action->name();
    }
    // The current size again: nothing changes, no one is told.
    installed.dispatch(editor::appearance::SetTextSize(6));
    EXPECT_EQ(installed.notices, notices);
    // Toggling twice comes back, telling twice.
    installed.dispatch(editor::appearance::ToggleWordCount());
    // The loop left the word count hidden, so this second toggle shows it again and brings the
    // notices to 7.
    EXPECT_TRUE(installed.appearance().show_word_count);
    EXPECT_EQ(installed.notices, notices + 1);
}

TEST(Appearance, ChoicesComeOnlyFromCode)
{
    // Registration comes before build_default so that the registry can find the editor's actions
    // by name. No app is needed for this.
    editor::register_actions();
    auto const registry = vorn::ActionRegistry::build_default();
    for (std::string_view name : {"appearance::SetFont", "appearance::SetTextSize", "appearance::SetLineHeight",
                                  "appearance::SetTextAlign", "appearance::SetTextWidth"}) {
        // The data "2" is a plausible choice number, so the refusal concerns the action itself and
        // not malformed input.
        auto built = registry.build_action(name, "2");
        ASSERT_FALSE(built) << name;
        EXPECT_EQ(built.error().message(), std::string(name) + " cannot be built from JSON");
    }
    // The toggle carries no value, so whatever JSON comes with it is accepted and the same action
    // is built.
    for (std::string_view const data : {"null", "3", "{}"}) {
        auto built = registry.build_action("appearance::ToggleWordCount", data);
        ASSERT_TRUE(built);
        EXPECT_EQ((*built)->name(), "appearance::ToggleWordCount");
    }
    EXPECT_EQ(registry.documentation("appearance::SetLineHeight"),
              "Sets the line height, which, as on the web, only the settings' preview\nshows: pages keep the manuscript's.");
    EXPECT_EQ(registry.documentation("appearance::ToggleWordCount"),
              "Shows the page's word count in the header, or hides it.");
    // Equality needs both the same action type and the same value: SetFont(2) differs from
    // SetTextSize(2) although both hold 2.
    EXPECT_TRUE(editor::appearance::SetFont(2).partial_eq(editor::appearance::SetFont(2)));
    EXPECT_FALSE(editor::appearance::SetFont(2).partial_eq(editor::appearance::SetFont(3)));
    EXPECT_FALSE(editor::appearance::SetFont(2).partial_eq(editor::appearance::SetTextSize(2)));
}

TEST(AppearanceDeathTest, ReadingItBeforeInitStopsTheProgram)
{
    // A bare context on which editor::init has not run, so nothing has installed the Appearance
    // global.
    vorn::TestAppContext cx;
    EXPECT_DEATH(cx.update([](App& app) { (void)app.global<Appearance>(); }),
                 "no state of type editor::appearance::Appearance exists");
}

TEST(EditorFonts, EachStackResolvesToTheFirstFamilyThisMachineHas)
{
    Installed installed;
    EditorFonts const fonts = installed.cx.update([](App& app) { return app.global<EditorFonts>(); });
    // Indexed by the font choice, 0 to 4. Each entry is the family expected once the stack has
    // been matched against the fonts of the test platform.
    std::string_view const expected[] = {
        ".SystemUIFont",     // always there
        ".SystemUIFont",     // no Helvetica and no Arial among the tests' faces
        "Orlith Sans",       // the carried face answers for Inter Variable
        "Orlith Serif",      // and for Libre Baskerville
        "Liberation Mono",   // the editor's own monospace stack, not the theme's
    };
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(fonts.fonts[i].family.view(), expected[i]) << i;
    }
    // An index past the end falls back to the last stack. Comparing addresses also shows that of
    // returns a reference into fonts, which must outlive it.
    EXPECT_EQ(&fonts.of(9), &fonts.fonts[4]);
}

TEST(BlockStyle, SizesFontsAndColours)
{
    // The fonts are resolved directly from the text system's names, so the styles can be checked
    // without an app.
    EditorFonts const fonts = EditorFonts::resolve(editor::testing::text_system()->all_font_names());
    theme::Palette const light = theme::Palette::light();
    theme::Palette const dark = theme::Palette::dark();
    Appearance const defaults;
    // Sizes are for the default appearance with a rem of 16. Body text is 20, which is 1.25 rem,
    // with a line height of 1.6 times that, 32. A level 1 heading doubles the size to 40 and uses
    // 1.2, giving 48.
    struct Case {
        BlockKind kind;
        bool quoted;
        float size;
        float line_height;
        vorn::FontWeight weight;
        std::string_view family;
        vorn::Hsla light_colour;
        vorn::Hsla dark_colour;
    } const cases[] = {
        {BlockKind::paragraph(document::TextAlign::Left), false, 20, 32, vorn::font_weight_normal, ".SystemUIFont",
         vorn::rgb(0x4D4D4D), vorn::rgb(0xB8B8B8)},
        {BlockKind::heading(document::TextAlign::Left, 1), false, 40, 48, vorn::font_weight_medium, ".SystemUIFont",
         vorn::rgb(0x0E0E0E), vorn::rgb(0xFCFCFC)},
        {BlockKind::heading(document::TextAlign::Left, 3), false, 27, 32.4f, vorn::font_weight_medium, ".SystemUIFont",
         vorn::rgb(0x0E0E0E), vorn::rgb(0xFCFCFC)},
        // A level outside 1 to 5 keeps the base size, still medium with a 1.2 line height.
        {BlockKind::heading(document::TextAlign::Left, 6), false, 20, 24, vorn::font_weight_medium, ".SystemUIFont",
         vorn::rgb(0x0E0E0E), vorn::rgb(0xFCFCFC)},
        {BlockKind::code_block(), false, 20, 32, vorn::font_weight_normal, "Liberation Mono", vorn::rgb(0x4D4D4D),
         vorn::rgb(0xB8B8B8)},
        {BlockKind::code_block(), true, 20, 32, vorn::font_weight_normal, "Liberation Mono", vorn::rgb(0x4D4D4D),
         vorn::rgb(0xB8B8B8)},
        {BlockKind::paragraph(document::TextAlign::Left), true, 20, 32, vorn::font_weight_normal, ".SystemUIFont",
         vorn::rgb(0x4D4D4D), vorn::rgb(0xB8B8B8)},
    };
    for (auto const& c : cases) {
        BlockStyle const style = BlockStyle::create(c.kind, c.quoted, defaults, fonts, light, 16);
        EXPECT_FLOAT_EQ(style.size, c.size) << int(c.kind.type) << int(c.kind.level);
        EXPECT_FLOAT_EQ(style.line_height, c.line_height);
        EXPECT_EQ(style.font.weight, c.weight);
        EXPECT_EQ(style.font.family.view(), c.family);
        // Italics follow from being quoted alone, whatever the kind: the quoted code block is
        // italic as well.
        EXPECT_EQ(style.font.style, c.quoted ? vorn::FontStyle::Italic : vorn::FontStyle::Normal);
        EXPECT_EQ(style.color, c.light_colour);
        // Only the palette differs from the call above, so the colour must come from it and not
        // from the block.
        EXPECT_EQ(BlockStyle::create(c.kind, c.quoted, defaults, fonts, dark, 16).color, c.dark_colour);
    }

    // The text size scales with the rem; the line height choice never enters.
    Appearance chosen;
    chosen.text_size = 0;
    chosen.line_height = 3;
    BlockStyle const small = BlockStyle::create(BlockKind::paragraph(document::TextAlign::Left), false, chosen, fonts,
                                                light, 20);
    // Text size 0 is 0.75 rem, so a rem of 20 gives 15. The line height is still 1.6 times the
    // size, 24, although the line height choice is now 3.
    EXPECT_FLOAT_EQ(small.size, 15.0f);
    EXPECT_FLOAT_EQ(small.line_height, 24.0f);
    // With the Courier New choice body text and code share one stack.
    chosen.font = 4;
    // Code takes the last stack whatever the font choice, as the rows above show with choice 0.
    // Choice 4 moves the paragraph onto that same stack.
    EXPECT_EQ(BlockStyle::create(BlockKind::paragraph(document::TextAlign::Left), false, chosen, fonts, light, 16).font,
              BlockStyle::create(BlockKind::code_block(), false, chosen, fonts, light, 16).font);
}

}  // namespace
