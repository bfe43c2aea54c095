// Parsing, matching and showing keystrokes.

#include <gtest/gtest.h>

#include "vorn/input/keyboard.h"
#include "vorn/input/keystroke.h"

namespace vorn {
namespace {

// Runs Keystroke and the key-equivalent mappers over source strings and compares the results with
// expected values, mostly row by row from tables. Tables write a modifier set as flag letters,
// which mods turns into a Modifiers value: "cs" is control plus shift, and the order of the
// letters does not matter. An unknown letter fails the test, but the scan goes on. Checks inside
// loops print the source, since one loop serves many rows.
Modifiers mods(std::string_view flags)
{
    Modifiers m;
    for (char c : flags) {
        switch (c) {
        case 'c': m.control = true; break;
        case 'a': m.alt = true; break;
        case 's': m.shift = true; break;
        case 'p': m.platform = true; break;
        case 'f': m.function = true; break;
        default: ADD_FAILURE() << "unknown flag " << c;
        }
    }
    return m;
}

TEST(KeystrokeTest, ParsesModifiersKeysAndKeyTexts)
{
    struct Case {
        std::string_view source;
        std::string_view modifiers;
        std::string_view key;
        std::optional<std::string_view> key_text;
    };
    // A dash right after a separator is the key itself, so "ctrl--" is control plus "-", while
    // "ctrl-" leaves the key empty. A capital letter becomes the small letter plus shift, but
    // "A->å" keeps its capital and gains no shift. With modifiers alone, one of them becomes the
    // key, and not by position: "ctrl-shift" gives key "shift", yet "alt-cmd" gives key "alt" with
    // platform set.
    Case const cases[] = {
        {"secondary-shift-z", "cs", "z", {}},
        {"platform-k", "p", "k", {}},
        {"cmd-shift-left", "sp", "left", {}},
        {"alt-shift-cmd-v", "asp", "v", {}},
        {"ctrl-s", "c", "s", {}},
        {"super-enter", "p", "enter", {}},
        {"win-a", "p", "a", {}},
        {"fn-f10", "f", "f10", {}},
        {"secondary--", "c", "-", {}},
        {"secondary-+", "c", "+", {}},
        {"secondary-=", "c", "=", {}},
        {"A", "s", "a", {}},
        {"shift-A", "s", "a", {}},
        {"ctrl-A", "cs", "a", {}},
        {"Enter", "", "enter", {}},
        {"CTRL-SHIFT-x", "cs", "x", {}},
        {"ctrl--", "c", "-", {}},
        {"-", "", "-", {}},
        {"--", "", "-", {}},
        {"ctrl-", "c", "", {}},
        {"a->b", "", "a", "b"},
        {"A->å", "", "A", "å"},
        {"shift", "", "shift", {}},
        {"ctrl-shift", "c", "shift", {}},
        {"alt-cmd", "p", "alt", {}},
        {"ctrl", "", "control", {}},
        {"", "", "", {}},
        {"ctrl-ctrl-k", "c", "k", {}},
    };
    for (auto const& c : cases) {
        auto parsed = Keystroke::parse(c.source);
        // ASSERT leaves the test at the first source that fails to parse, before the lines below
        // dereference the result.
        ASSERT_TRUE(parsed) << c.source;
        EXPECT_EQ(parsed->modifiers, mods(c.modifiers)) << c.source;
        EXPECT_EQ(parsed->key, c.key) << c.source;
        // A row without a key text expects nullopt, which differs from an empty string.
        EXPECT_EQ(parsed->key_text, c.key_text ? std::optional<std::string>(*c.key_text) : std::nullopt) << c.source;
    }
}

TEST(KeystrokeTest, RefusesTextThatIsNotOneKeystrokeWithTheWholeSource)
{
    // These sources either go on after a key that is not a modifier or, as in "a->", have nothing
    // behind the arrow. A modifier is refused there too, as in "shift-x-ctrl".
    for (std::string_view source : {"a-b", "ctrl-a-b", "a->", "a--b", "shift-x-ctrl"}) {
        auto parsed = Keystroke::parse(source);
        ASSERT_FALSE(parsed) << source;
        EXPECT_EQ(parsed.error().keystroke, source);
    }
    EXPECT_EQ(Keystroke::parse("a-\"b\\").error().debug_text(),
              "InvalidKeystrokeError { keystroke: \"a-\\\"b\\\\\" }");
}

TEST(KeystrokeTest, UnparseReadsBackAndDisplayTextIsForPeople)
{
    struct Case {
        std::string_view source;
        std::string_view unparsed;
        std::string_view shown;
    };
    // Modifiers come out in a fixed order under one name, so "cmd-shift-z" unparses as
    // "shift-super-z". The key text survives in the unparsed form but not in the shown one, where
    // "a->b" is just "A".
    Case const cases[] = {
        {"secondary-shift-z", "ctrl-shift-z", "Ctrl+Shift+Z"},
        {"cmd-shift-z", "shift-super-z", "Shift+Super+Z"},
        {"ctrl-s", "ctrl-s", "Ctrl+S"},
        {"alt-pagedown", "alt-pagedown", "Alt+Page Down"},
        {"ctrl--", "ctrl--", "Ctrl+-"},
        {"escape", "escape", "Esc"},
        {"shift", "shift", "Shift"},
        {"ctrl-shift", "ctrl-shift", "Ctrl+Shift"},
        {"a->b", "a->b", "A"},
        {"fn-f10", "fn-f10", "Fn+F10"},
    };
    for (auto const& c : cases) {
        auto parsed = Keystroke::parse(c.source);
        ASSERT_TRUE(parsed) << c.source;
        EXPECT_EQ(parsed->unparse(), c.unparsed) << c.source;
        EXPECT_EQ(parsed->display_text(), c.shown) << c.source;
        // The unparsed text may differ from the source, so the round trip is checked on the parsed
        // value.
        EXPECT_EQ(Keystroke::parse(parsed->unparse()), parsed) << c.source;
    }
}

TEST(KeystrokeTest, KeyTextsTellKeystrokesApartAndLetBindingsNameTheTypedCharacter)
{
    Keystroke const plain{mods("a"), "s", std::nullopt};
    Keystroke const typed{mods("a"), "s", "ß"};
    EXPECT_NE(plain, typed);
    // Alt went into typing "ß", so a binding that names "ß" without modifiers matches, and so does
    // one that names the physical combination alt and "s".
    EXPECT_TRUE(typed.matches(Keystroke{{}, "ß", std::nullopt}));
    EXPECT_TRUE(typed.matches(Keystroke{mods("a"), "s", std::nullopt}));
    EXPECT_FALSE(typed.matches(Keystroke{mods("a"), "ß", std::nullopt})) << "alt is part of producing the text";

    Keystroke const command{mods("cp"), "q", "й"};
    // Control and platform stay required when a binding names the typed character: dropping
    // platform from the binding breaks the match below.
    EXPECT_TRUE(command.matches(Keystroke{mods("cp"), "й", std::nullopt}));
    EXPECT_FALSE(command.matches(Keystroke{mods("c"), "й", std::nullopt}));
    // Without a key text the modifiers must agree exactly, so an extra shift in the binding is
    // enough to refuse.
    EXPECT_FALSE(Keystroke(mods("c"), "s", std::nullopt).matches(Keystroke{mods("cs"), "s", std::nullopt}));
}

TEST(KeystrokeTest, KeyEquivalentsRewriteOneCharacterKeysOnlyWhenAsked)
{
    KeyEquivalentMapper const mapper(PlatformKeyboardMapper::KeyEquivalents{{U'z', U'y'}, {U'-', U'ß'}});
    // The parse result is dereferenced unchecked, so sources given to this helper must be valid
    // keystrokes.
    auto key_of = [&](std::string_view source, bool use) {
        return mapper.map_key_equivalent(*Keystroke::parse(source), use).keystroke.key;
    };
    EXPECT_EQ(key_of("ctrl-z", true), "y");
    EXPECT_EQ(key_of("ctrl--", true), "ß");
    EXPECT_EQ(key_of("ctrl-z", false), "z");
    // "left" is longer than one character, so it passes through even when mapping is asked for.
    EXPECT_EQ(key_of("left", true), "left");
    EXPECT_EQ(KeyEquivalentMapper(std::nullopt).map_key_equivalent(*Keystroke::parse("z"), true).keystroke.key, "z");
    EXPECT_EQ(DummyKeyboardMapper().get_key_equivalents(), nullptr);
}

}  // namespace
}  // namespace vorn
