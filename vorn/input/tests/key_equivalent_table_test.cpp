// The key equivalent tables and their mappers.

#include <gtest/gtest.h>

#include "vorn/application/test_app_context.h"
#include "vorn/application/test_platform.h"
#include "vorn/input/key_equivalent_table.h"
#include "vorn/input/keymap.h"
#include "vorn/input/tests/test_actions.h"

namespace vorn {
namespace {

// Looks up key equivalent tables by layout id, maps keystrokes through the mappers built on them,
// and follows a layout change from the platform to bindings loaded by the application. A table
// maps the character a binding is written with to the one the layout uses in its place. Layouts
// without a table still get a mapper, whose table pointer is null and which leaves keystrokes
// alone. Mappers are replaced on a layout change, not altered, so code that needs the current
// layout has to ask for the mapper again.
TEST(KeyEquivalentTableTest, LayoutsFindTheirTables)
{
    struct Case {
        char const* id;
        std::size_t pairs;
        // The character as a binding writes it, such as '/' in "ctrl-/".
        char32_t names;
        // What the mapper puts in its place on this layout; for "de" that turns '/' into 'ß'.
        char32_t typed;
    };
    // A variant in parentheses may have a table of its own, as "fr(mac)" with 36 pairs against 38
    // for "fr", or one where its base layout has none, as "us(haw)".
    Case const cases[] = {
        {"de", 23, U'/', U'ß'},          {"de(nodeadkeys)", 23, U'[', U'ö'}, {"at", 23, U'}', U'Ä'},
        {"fr", 38, U'1', U'&'},          {"fr(mac)", 36, U'6', U'§'},        {"ch(fr)", 26, U'[', U'é'},
        {"ch", 26, U'[', U'ö'},          {"gb", 1, U'#', U'£'},             {"ie", 1, U'#', U'£'},
        {"us(haw)", 1, U'\'', U'ʻ'},     {"us(intl)", 2, U'~', U'˜'},       {"tr", 27, U'}', U'Ü'},
        {"tr(f)", 27, U'}', U'I'},       {"tm", 17, U'^', U'№'},            {"pl(qwertz)", 31, U'/', U'ż'},
    };
    for (auto const& c : cases) {
        auto const equivalents = key_equivalents_for_layout(c.id);
        // Has to stop the test here, since the lines below dereference the result.
        ASSERT_TRUE(equivalents) << c.id;
        EXPECT_EQ(equivalents->size(), c.pairs) << c.id;
        EXPECT_EQ(equivalents->at(c.names), c.typed) << c.id;
    }
}

TEST(KeyEquivalentTableTest, OtherLayoutsHaveNoTableRatherThanAnEmptyOne)
{
    // Besides real layouts without a table, the list holds near misses of "de": other case, a
    // trailing space, a longer word, and a variant whose parenthesis is never closed. None of them
    // may fall back to the German table.
    for (char const* id : {"us", "ru", "pl", "", "DE", "de(", "de(nodeadkeys", "de ", "german", "dede"}) {
        EXPECT_FALSE(key_equivalents_for_layout(id)) << '"' << id << '"';
        EXPECT_EQ(keyboard_mapper_for_layout(id)->get_key_equivalents(), nullptr) << id;
    }
}

TEST(KeyEquivalentTableTest, TheMapperReplacesOneCharacterKeysOnly)
{
    auto const german = keyboard_mapper_for_layout("de");
    auto map = [&](char const* keystroke, bool use) {
        // Parses the text, maps the key and prints the result, so an expectation also shows that
        // the modifiers were kept.
        return german->map_key_equivalent(*Keystroke::parse(keystroke), use).keystroke.unparse();
    };
    EXPECT_EQ(map("ctrl-/", true), "ctrl-ß");
    EXPECT_EQ(map("ctrl-[", true), "ctrl-ö");
    EXPECT_EQ(map("ctrl-/", false), "ctrl-/") << "key equivalents not wanted";
    // Named keys such as enter and f1 are longer than one character and are passed through without
    // a lookup.
    EXPECT_EQ(map("enter", true), "enter");
    EXPECT_EQ(map("f1", true), "f1");
    EXPECT_EQ(map("ctrl-a", true), "ctrl-a") << "a key the table does not hold";
}

TEST(KeyEquivalentTableTest, TheTestPlatformSwitchesLayoutsWithTheirMappers)
{
    auto dispatcher = std::make_shared<runtime::TestDispatcher>(0);
    TestPlatform platform(dispatcher);
    int changes = 0;
    platform.on_keyboard_layout_change([&] { ++changes; });
    // Held across the switch to check that the old mapper does not take on the new layout.
    auto const us = platform.keyboard_mapper();
    EXPECT_EQ(platform.keyboard_layout()->id(), "us");
    platform.simulate_keyboard_layout("de", "German");
    // Lets the queued work finish before the count is read.
    dispatcher->run_until_parked();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(platform.keyboard_layout()->name(), "German");
    ASSERT_NE(platform.keyboard_mapper()->get_key_equivalents(), nullptr);
    EXPECT_EQ(us->get_key_equivalents(), nullptr) << "the mapper handed out before is not changed";
}

TEST(KeyEquivalentTableTest, BindingsLoadedWithKeyEquivalentsTakeTheApplicationsCurrentMapper)
{
    TestAppContext cx;
    // Asks the app for its mapper at each call, so the result depends on the layout in force at
    // that moment. A binding that fails to parse gives a marker text, which then shows up in the
    // failed comparison.
    auto load = [](App& app, bool use_key_equivalents) {
        auto binding = KeyBinding::load("ctrl-/ ctrl-[", std::make_unique<test_actions::Undo>(), nullptr,
                                        use_key_equivalents, std::nullopt, *app.keyboard_mapper());
        return binding ? unparse(binding->keystrokes()) : std::string("(did not parse)");
    };
    // What the observers of a layout change load already takes the new layout's mapper.
    std::vector<std::string> loaded_on_change;
    cx.update([&](App& app) {
        EXPECT_EQ(app.keyboard_layout().id(), "us");
        EXPECT_EQ(load(app, true), "ctrl-/ ctrl-[");
        // The subscription has to outlive this closure, hence the detach, and stay in place after
        // the first change: the switch to "ru" below expects a second entry.
        app.on_keyboard_layout_change([&](App& app) {
            loaded_on_change.push_back(load(app, true));
            return true;
        }).detach();
    });

    cx.platform().simulate_keyboard_layout("de", "German");
    cx.run_until_parked();
    // Each keystroke of the sequence is mapped by itself, '/' to 'ß' and '[' to 'ö'. One entry
    // means the observer ran once.
    EXPECT_EQ(loaded_on_change, std::vector<std::string>{"ctrl-ß ctrl-ö"});
    cx.update([&](App& app) {
        EXPECT_EQ(app.keyboard_layout().name(), "German");
        EXPECT_EQ(load(app, false), "ctrl-/ ctrl-[") << "without key equivalents asked for";
        // Bindings the program makes itself are never rewritten by a layout.
        EXPECT_EQ(unparse(KeyBinding::make("ctrl-/", test_actions::Undo{}).keystrokes()), "ctrl-/");
    });

    // A layout without a table: keystrokes stay as written.
    cx.platform().simulate_keyboard_layout("ru", "Russian");
    cx.run_until_parked();
    // The observer ran again. It asked for key equivalents as before, but without a table the
    // German replacements are gone and the text is as written.
    EXPECT_EQ(loaded_on_change, (std::vector<std::string>{"ctrl-ß ctrl-ö", "ctrl-/ ctrl-["}));
    cx.update([&](App& app) { EXPECT_EQ(app.keyboard_mapper()->get_key_equivalents(), nullptr); });
}

}  // namespace
}  // namespace vorn
