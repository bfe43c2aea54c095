/*
 * Fakes key presses on a private X server through XTEST, lets them come back as X events, and
 * compares the framework events made of them with the expected keystrokes, modifiers and layout.
 * The fixture waits for the server after each sequence, so checks can follow at once. Every test
 * starts with a fixture of its own, but within a test a locked modifier, a key still down or a
 * chosen layout carries over to the next sequence.
 */
#include <variant>

// xkb.h names a member "explicit", a C++ keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include "vorn/input/keyboard.h"
#include "vorn_linux/keyboard/tests/x11/keyboard_fixture.h"

namespace vorn_linux::testing {
namespace {

using vorn::Keystroke;
using vorn::Modifiers;

// The text member of an expected Keystroke; std::nullopt there means that the key types nothing.
std::optional<std::string> text(char const* t) { return std::string(t); }

// The keystrokes of the key downs among the events.
std::vector<Keystroke> key_downs(std::vector<vorn::PlatformInput> const& events)
{
    std::vector<Keystroke> downs;
    for (auto const& event : events) {
        if (auto const* down = std::get_if<vorn::KeyDownEvent>(&event)) {
            downs.push_back(down->keystroke);
        }
    }
    return downs;
}

// Uses EXPECT because ASSERT needs a void function; with no key down it returns an empty
// Keystroke, so the caller's comparison fails too instead of reading past the end.
Keystroke only_key_down(std::vector<vorn::PlatformInput> const& events)
{
    auto const downs = key_downs(events);
    EXPECT_EQ(downs.size(), 1u);
    return downs.empty() ? Keystroke{} : downs.front();
}

using KeyboardStateTest = KeyboardFixture;

TEST_F(KeyboardStateTest, KeysArriveAsTheFrameworksEvents)
{
    auto const events = events_of(tap(keys::a));
    ASSERT_EQ(events.size(), 2u);
    auto const* down = std::get_if<vorn::KeyDownEvent>(&events[0]);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->keystroke, (Keystroke{{}, "a", text("a")}));
    EXPECT_FALSE(down->is_held);
    auto const* up = std::get_if<vorn::KeyUpEvent>(&events[1]);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->keystroke, (Keystroke{{}, "a", text("a")}));

    struct Case {
        char const* what;
        std::vector<KeyAction> keys;
        Keystroke expected;
    };
    // Shift stays a modifier when the key keeps its name (shift-a is "a" with shift), but is
    // dropped when it picks another symbol: shift-1 is a plain "!". Control takes away the text of
    // a letter, though not that of enter.
    Case const cases[] = {
        {"shift-a", with(keys::left_shift, keys::a), {{.shift = true}, "a", text("A")}},
        {"shift-1", with(keys::left_shift, keys::one), {{}, "!", text("!")}},
        {"ctrl-a", with(keys::left_control, keys::a), {{.control = true}, "a", std::nullopt}},
        {"ctrl-enter", with(keys::left_control, keys::enter), {{.control = true}, "enter", text("\n")}},
        {"space", tap(keys::space), {{}, "space", text(" ")}},
        {"f1", tap(keys::f1), {{}, "f1", std::nullopt}},
        {"up", tap(keys::up), {{}, "up", std::nullopt}},
    };
    // Inside the loop `c` is the case and hides the fixture's connection of that name.
    for (auto const& c : cases) {
        EXPECT_EQ(only_key_down(events_of(c.keys)), c.expected) << c.what;
    }
}

TEST_F(KeyboardStateTest, ModifierKeysReportTheModifiersTheyLeave)
{
    // Four events: shift down, a down, a up, shift up; the modifier changes are the first and the
    // last.
    auto const events = events_of(with(keys::left_shift, keys::a));
    ASSERT_EQ(events.size(), 4u);
    auto const* pressed = std::get_if<vorn::ModifiersChangedEvent>(&events[0]);
    auto const* released = std::get_if<vorn::ModifiersChangedEvent>(&events[3]);
    ASSERT_TRUE(pressed && released);
    // An X key event carries the modifiers from before it, so the shift press itself says none are
    // held; the reported value must already count the key's own press or release.
    EXPECT_EQ(pressed->modifiers, (Modifiers{.shift = true}));
    EXPECT_EQ(released->modifiers, Modifiers{});

    // The tap leaves caps lock on for the checks that follow.
    auto const caps = events_of(tap(keys::caps_lock));
    ASSERT_EQ(caps.size(), 2u);
    EXPECT_TRUE(std::get<vorn::ModifiersChangedEvent>(caps[0]).capslock);
    EXPECT_TRUE(std::get<vorn::ModifiersChangedEvent>(caps[1]).capslock) << "still locked after its release";
    EXPECT_TRUE(keyboard->capslock()) << "the server's state notice was taken over";
    // Caps lock does not change the keystroke: bindings see "a"; only the typed text is capital.
    EXPECT_EQ(only_key_down(events_of(tap(keys::a))), (Keystroke{{}, "a", text("a")}));
    // The event is freed once the callback returns, so typed_text is asked inside it.
    press(tap(keys::a), [&](xcb_key_press_event_t const& event) {
        if ((event.response_type & 0x7f) == XCB_KEY_PRESS) {
            EXPECT_EQ(keyboard->typed_text(event), "A");
        }
    });
}

TEST_F(KeyboardStateTest, AModifierStaysWhileItsOtherKeyIsStillDown)
{
    struct Case {
        char const* keys;
        std::uint8_t first, second;
        Modifiers held;
    };
    Case const cases[] = {
        {"both shift keys", keys::left_shift, keys::right_shift, {.shift = true}},
        {"both control keys", keys::left_control, keys::right_control, {.control = true}},
    };
    for (auto const& c : cases) {
        // The second key is still down on the server when this returns; its release comes with the
        // next call.
        auto const first_released = events_of({{c.first, true}, {c.second, true}, {c.first, false}});
        ASSERT_EQ(first_released.size(), 3u) << c.keys;
        EXPECT_EQ(std::get<vorn::ModifiersChangedEvent>(first_released[2]).modifiers, c.held) << c.keys;
        auto const second_released = events_of({{c.second, false}});
        ASSERT_EQ(second_released.size(), 1u) << c.keys;
        EXPECT_EQ(std::get<vorn::ModifiersChangedEvent>(second_released[0]).modifiers, Modifiers{}) << c.keys;
    }
}

TEST_F(KeyboardStateTest, AHeldKeyRepeatsAsHeldKeyDowns)
{
    // The server repeats a held key after 50 ms, 50 times a second.
    std::string const rate = "xset -display " + server.display() + " r rate 50 50";
    ASSERT_EQ(std::system(rate.c_str()), 0);
    std::vector<vorn::PlatformInput> events;
    auto collect = [&](xcb_key_press_event_t const& event) {
        if (auto input = keyboard->handle_key_event(event)) {
            events.push_back(std::move(*input));
        }
    };
    press({{keys::a, true}}, collect);
    // Repeats come with time, not in answer to a request, so the loop blocks for each event until
    // three framework events are there.
    while (events.size() < 3) {
        xcb_generic_event_t* event = xcb_wait_for_event(c);
        ASSERT_NE(event, nullptr);
        if ((event->response_type & 0x7f) == XCB_KEY_PRESS || (event->response_type & 0x7f) == XCB_KEY_RELEASE) {
            collect(*reinterpret_cast<xcb_key_press_event_t*>(event));
        }
        std::free(event);
    }
    press({{keys::a, false}}, collect);
    // Further repeats may arrive before the release is handled, hence at least four events, with
    // the key up looked for at the end.
    ASSERT_GE(events.size(), 4u);
    EXPECT_FALSE(std::get<vorn::KeyDownEvent>(events[0]).is_held);
    // std::get throws on another alternative, so a key up reported between the repeats fails here
    // as well.
    EXPECT_TRUE(std::get<vorn::KeyDownEvent>(events[1]).is_held) << "a repeat comes without a release before it";
    EXPECT_TRUE(std::get<vorn::KeyDownEvent>(events[2]).is_held);
    EXPECT_TRUE(std::holds_alternative<vorn::KeyUpEvent>(events.back()));
    EXPECT_FALSE(std::get<vorn::KeyDownEvent>(events_of(tap(keys::a))[0]).is_held) << "released in between";
}

TEST_F(KeyboardStateTest, GermanLayout)
{
    EXPECT_EQ(keyboard->keyboard_layout()->id(), "us");
    EXPECT_EQ(keyboard->keyboard_mapper()->get_key_equivalents(), nullptr);
    set_layout("de");
    // One run of setxkbmap may be reported in more than one event, so only a lower bound holds.
    EXPECT_GE(layout_changes, 1);
    EXPECT_EQ(keyboard->keyboard_layout()->id(), "de");
    EXPECT_EQ(keyboard->keyboard_layout()->name(), "German");
    auto const* equivalents = keyboard->keyboard_mapper()->get_key_equivalents();
    ASSERT_NE(equivalents, nullptr);
    EXPECT_EQ(equivalents->at(U'/'), U'ß');

    struct Case {
        char const* what;
        std::vector<KeyAction> keys;
        Keystroke expected;
    };
    // Keycodes name positions: 29 is y on a US keyboard and z on a German one, and 16 is the 7
    // key, six after `one` at 10. AltGr is no modifier of the keystroke and changes only the text,
    // so the key stays "q".
    Case const cases[] = {
        {"z on the y key", tap(keys::y), {{}, "z", text("z")}},
        {"ctrl-z", with(keys::left_control, keys::y), {{.control = true}, "z", std::nullopt}},
        {"shift-7 is a slash", with(keys::left_shift, 16), {{}, "/", text("/")}},
        {"AltGr-q types @", with(keys::alt_graph, keys::q), {{}, "q", text("@")}},
        {"the dead acute names its character", tap(21), {{}, "´", text("´")}},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(only_key_down(events_of(c.keys)), c.expected) << c.what;
    }
}

TEST_F(KeyboardStateTest, RussianLayoutNamesShortcutsInLatin)
{
    set_layout("ru");
    EXPECT_EQ(keyboard->keyboard_layout()->id(), "ru");
    EXPECT_EQ(keyboard->keyboard_mapper()->get_key_equivalents(), nullptr);
    // The name bindings match is Latin while the text stays Cyrillic, so one press serves both
    // shortcuts and typing.
    EXPECT_EQ(only_key_down(events_of(tap(keys::a))), (Keystroke{{}, "a", text("ф")}));
    EXPECT_EQ(only_key_down(events_of(with(keys::left_shift, keys::a))), (Keystroke{{.shift = true}, "a", text("Ф")}));
    EXPECT_EQ(only_key_down(events_of(with(keys::left_control, keys::c))),
              (Keystroke{{.control = true}, "c", std::nullopt}));
}

TEST_F(KeyboardStateTest, SwitchingBetweenTheLayoutsOfAKeymap)
{
    set_layout("-layout us,ru");
    // Loading the two-layout keymap has counted as a change already; from here only the switch
    // counts.
    layout_changes = 0;
    EXPECT_EQ(keyboard->keyboard_layout()->id(), "us");
    // Holding the old mapper keeps its address from being reused, so the pointer comparison below
    // can be relied on.
    auto const us_mapper = keyboard->keyboard_mapper();
    // The second layout becomes current, as a layout switcher does it.
    xcb_xkb_latch_lock_state(c, XCB_XKB_ID_USE_CORE_KBD, 0, 0, 1, 1, 0, 0, 0);
    // The request locks group 1, counted from 0, which is ru in "us,ru", and touches no modifiers.
    // Syncing sends it and hands over the state notice, without which the keyboard would still
    // answer "us".
    sync();
    EXPECT_EQ(layout_changes, 1);
    EXPECT_EQ(keyboard->keyboard_layout()->id(), "ru");
    EXPECT_NE(keyboard->keyboard_mapper(), us_mapper) << "a new mapper for the new layout";
    EXPECT_EQ(only_key_down(events_of(tap(keys::a))), (Keystroke{{}, "a", text("ф")}));
    // Here the keymap has a Latin layout of its own beside ru, and the shortcut must get the same
    // name as with ru alone.
    EXPECT_EQ(only_key_down(events_of(with(keys::left_control, keys::c))),
              (Keystroke{{.control = true}, "c", std::nullopt}));
}

}  // namespace
}  // namespace vorn_linux::testing
