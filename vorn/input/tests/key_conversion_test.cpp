// Keystrokes from keys on several layouts.

#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "vorn/input/key_conversion.h"

namespace vorn {
namespace {

namespace ls = layout_state;

// Keycodes of the keys the cases press (XKB keycodes: evdev + 8).
constexpr std::uint32_t key_1 = 10, key_7 = 16, key_minus = 20, key_q = 24, key_e = 26, key_y = 29, key_a = 38,
                        key_apostrophe = 48, key_z = 52, key_c = 54;

// A keyboard layout given as a table of what each key types per modifier state. A state the table
// does not list types what the key types with fewer modifiers: the command layout is the layout
// itself, option and AltGr leave a key as it is.
class FakeLayout final : public KeyboardLayoutKeys {
public:
    FakeLayout(std::map<std::pair<std::uint32_t, unsigned>, std::string> table) : table_(std::move(table)) {}

    // Answers with the first listed state among ever simpler ones, so a table needs only the
    // states where a key types something different.
    std::string chars_for_modified_key(std::uint32_t key_code, unsigned state) const override
    {
        // The order matters: command goes first, then option and AltGr, then all but shift, and
        // the bare key last. Option-shift on the us e key has no entry, falls to shift and types
        // "E"; trying the bare key earlier would lose the capital. The cyrillic c key under
        // command is listed, so it answers the Latin "c" at once.
        for (unsigned fallback : {state, state & ~ls::command, state & ~(ls::option | ls::alt_graph),
                                  state & ls::shift, ls::none}) {
            if (auto it = table_.find({key_code, fallback}); it != table_.end()) {
                return it->second;
            }
        }
        // A key the table does not hold types nothing, which the unknown-key case relies on.
        return {};
    }

private:
    // Keyed by keycode and layout state together; the value is UTF-8 and may be more than one
    // byte.
    std::map<std::pair<std::uint32_t, unsigned>, std::string> table_;
};

// Holds only the keys the cases press; the other layouts do the same.
FakeLayout const us({
    {{key_a, ls::none}, "a"}, {{key_a, ls::shift}, "A"},
    {{key_1, ls::none}, "1"}, {{key_1, ls::shift}, "!"},
    // Option-e is a dead key: it answers the acute accent it composes with the space bar.
    {{key_e, ls::none}, "e"}, {{key_e, ls::shift}, "E"}, {{key_e, ls::option}, "´"},
});

// The key constants name positions, not what is typed: here key_y types "z", key_z types "y", and
// key_minus types "ß".
FakeLayout const german({
    {{key_a, ls::none}, "a"}, {{key_a, ls::shift}, "A"},
    {{key_y, ls::none}, "z"}, {{key_y, ls::shift}, "Z"},
    {{key_z, ls::none}, "y"}, {{key_z, ls::shift}, "Y"},
    {{key_7, ls::none}, "7"}, {{key_7, ls::shift}, "/"},
    {{key_minus, ls::none}, "ß"}, {{key_minus, ls::shift}, "?"},
    {{key_q, ls::none}, "q"}, {{key_q, ls::shift}, "Q"}, {{key_q, ls::alt_graph}, "@"},
});

// A layout with dead keys: the apostrophe key is a dead acute, shifted a dead diaeresis.
FakeLayout const dead_keys({
    {{key_a, ls::none}, "a"}, {{key_a, ls::shift}, "A"},
    {{key_apostrophe, ls::none}, "´"}, {{key_apostrophe, ls::shift}, "¨"},
    {{key_e, ls::none}, "e"}, {{key_e, ls::shift}, "E"}, {{key_e, ls::alt_graph}, "é"},
});

// Cyrillic letters; its command layout is Latin.
FakeLayout const cyrillic({
    {{key_a, ls::none}, "ф"}, {{key_a, ls::shift}, "Ф"}, {{key_a, ls::command}, "a"},
    {{key_a, ls::command | ls::shift}, "A"},
    {{key_c, ls::none}, "с"}, {{key_c, ls::shift}, "С"}, {{key_c, ls::command}, "c"},
    {{key_c, ls::command | ls::shift}, "C"},
    {{key_1, ls::none}, "1"}, {{key_1, ls::shift}, "!"},
});

// Modifiers as an event reports them, not to be confused with ls::none and ls::shift, which are
// the states a layout is asked about.
Modifiers const none{};
Modifiers const shift{.shift = true};
Modifiers const control{.control = true};
Modifiers const alt{.alt = true};
Modifiers const function{.function = true};

struct Case {
    char const* what;
    // Points at one of the file's constant layouts, which outlive the tables of cases.
    KeyboardLayoutKeys const* layout;
    // Keycode, keysym and modifiers, with a fourth value set to true in the AltGr cases. AltGr is
    // not among the modifiers, so those cases expect none.
    NativeKeyEvent event;
    // Modifiers, key name and typed text. The text is nullopt when the keystroke types nothing by
    // its nature, as with ctrl, but an empty string for the unknown key, and the comparison tells
    // the two apart.
    Keystroke expected;
};

// Makes a present text, even an empty one, stand apart from std::nullopt in the tables.
std::optional<std::string> text(char const* t) { return std::string(t); }

TEST(KeyConversionTest, KeystrokesOnEachLayout)
{
    // Shift stays when it only turns a letter into its capital: shift on a gives key "a" with
    // shift, typing "A". When it yields another symbol, the symbol becomes the key and shift is
    // dropped, so German shift-7 is "/" and ctrl-shift-1 is ctrl with "!". AltGr changes only the
    // text: the q key is still named "q" though it types "@". A Cyrillic key takes its name from
    // the command layout, so bindings written in Latin letters still match, while the text stays
    // Cyrillic.
    Case const cases[] = {
        {"a letter", &us, {key_a, 'a', none}, {none, "a", text("a")}},
        {"shift stays with a letter", &us, {key_a, 'A', shift}, {shift, "a", text("A")}},
        {"shift is folded into a digit's symbol", &us, {key_1, '!', shift}, {none, "!", text("!")}},
        {"ctrl types nothing", &us, {key_a, 'a', control}, {control, "a", std::nullopt}},
        {"ctrl-shift-1 names the symbol", &us, {key_1, '!', {.control = true, .shift = true}},
         {control, "!", std::nullopt}},
        {"option on a dead key types the dead key's own character", &us, {key_e, 0xfe51, alt}, {alt, "e", text("´")}},
        {"fn with a letter", &us, {key_a, 'a', function}, {function, "a", std::nullopt}},
        {"an unknown key types nothing", &us, {200, 0, none}, {none, "", text("")}},
        {"german z on the y key", &german, {key_y, 'z', none}, {none, "z", text("z")}},
        {"german ctrl-z", &german, {key_y, 'z', control}, {control, "z", std::nullopt}},
        {"german shift-7 is a slash", &german, {key_7, '/', shift}, {none, "/", text("/")}},
        {"german sharp s", &german, {key_minus, 0xdf, none}, {none, "ß", text("ß")}},
        {"german shift-ß is a question mark", &german, {key_minus, '?', shift}, {none, "?", text("?")}},
        {"AltGr types the third level", &german, {key_q, '@', none, true}, {none, "q", text("@")}},
        {"a dead key answers its character", &dead_keys, {key_apostrophe, 0xfe51, none}, {none, "´", text("´")}},
        {"a shifted dead key", &dead_keys, {key_apostrophe, 0xfe57, shift}, {none, "¨", text("¨")}},
        {"AltGr-e types é", &dead_keys, {key_e, 0xe9, none, true}, {none, "e", text("é")}},
        {"a cyrillic letter is named by its latin key", &cyrillic, {key_a, 0x6c6, none}, {none, "a", text("ф")}},
        {"shifted cyrillic", &cyrillic, {key_a, 0x6e6, shift}, {shift, "a", text("Ф")}},
        {"ctrl with a cyrillic letter is the latin binding", &cyrillic, {key_c, 0x6d3, control},
         {control, "c", std::nullopt}},
        {"ctrl-shift on cyrillic", &cyrillic, {key_a, 0x6e6, {.control = true, .shift = true}},
         {{.control = true, .shift = true}, "a", std::nullopt}},
        {"digits on cyrillic", &cyrillic, {key_1, '!', shift}, {none, "!", text("!")}},
    };
    for (auto const& c : cases) {
        // Modifiers, key and text are compared together, so a right name with a wrong text still
        // fails.
        EXPECT_EQ(parse_keystroke(c.event, *c.layout), c.expected) << c.what;
    }
}

TEST(KeyConversionTest, SpecialKeysAreNamedWhateverTheLayout)
{
    // These names follow from the keysym: f35 is recognised with keycode 0, and the layouts list
    // none of these keys. Three different keysyms give enter. Enter keeps its text even under
    // ctrl, but shift-tab has none. Shift stays on space, since it yields no other symbol there.
    // The fn modifier is dropped for arrows and function keys but kept for backspace.
    Case const cases[] = {
        {"enter types a line feed", &cyrillic, {36, 0xff0d, none}, {none, "enter", text("\n")}},
        {"ctrl-enter still types it", &us, {36, 0xff0d, control}, {control, "enter", text("\n")}},
        {"keypad enter", &us, {104, 0xff8d, none}, {none, "enter", text("\n")}},
        {"a typed newline's linefeed", &us, {109, 0xff0a, none}, {none, "enter", text("\n")}},
        {"tab", &us, {23, 0xff09, none}, {none, "tab", text("\t")}},
        {"shift-tab types nothing", &us, {23, 0xfe20, shift}, {shift, "tab", std::nullopt}},
        {"space", &german, {65, 0x20, shift}, {shift, "space", text(" ")}},
        {"escape", &us, {9, 0xff1b, none}, {none, "escape", std::nullopt}},
        {"backspace keeps fn", &us, {22, 0xff08, function}, {function, "backspace", std::nullopt}},
        {"an arrow never reports fn", &us, {111, 0xff52, function}, {none, "up", std::nullopt}},
        {"a keypad arrow is an arrow", &us, {80, 0xff97, shift}, {shift, "up", std::nullopt}},
        {"page down", &us, {117, 0xff56, alt}, {alt, "pagedown", std::nullopt}},
        {"f1", &us, {67, 0xffbe, none}, {none, "f1", std::nullopt}},
        {"f12 never reports fn", &us, {96, 0xffc9, function}, {none, "f12", std::nullopt}},
        {"f35", &us, {0, 0xffe0, none}, {none, "f35", std::nullopt}},
        {"delete", &us, {119, 0xffff, none}, {none, "delete", std::nullopt}},
        {"insert", &us, {118, 0xff63, none}, {none, "insert", std::nullopt}},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(parse_keystroke(c.event, *c.layout), c.expected) << c.what;
    }
}

}  // namespace
}  // namespace vorn
