// Where a key press goes: bindings or input method first, key equivalents, held keys, and keys the
// input method hands back as commands.

#include <gtest/gtest.h>

#include "vorn_linux/window/key_routing.h"

namespace vorn_linux {
namespace {

vorn::Keystroke stroke(std::string key, std::optional<std::string> text, vorn::Modifiers m = {})
{
    return vorn::Keystroke{m, std::move(key), std::move(text)};
}

// A window whose bindings handle the keys it is told to, and whose input method types printable
// text and hands everything else back as a command.
struct FakeTarget : KeyTarget {
    KeyRouter router{*this};
    std::vector<std::string> bound;  // keys a binding handles
    bool has_callback = true;
    bool marked = false;
    bool prefers_ime = false;
    std::optional<bool> press_and_hold;
    std::vector<std::string> dispatched;
    std::vector<std::string> typed;
    int input_method_calls = 0;
    xcb_keycode_t input_method_keycode = 0;  // of the X event the input method was last handed

    std::optional<vorn::DispatchEventResult> dispatch(vorn::PlatformInput input) override
    {
        if (!has_callback) {
            return std::nullopt;
        }
        std::string key;
        if (auto* down = std::get_if<vorn::KeyDownEvent>(&input)) {
            key = down->keystroke.key;
        } else if (auto* up = std::get_if<vorn::KeyUpEvent>(&input)) {
            key = "up:" + up->keystroke.key;
        }
        dispatched.push_back(key);
        bool const handled = std::find(bound.begin(), bound.end(), key) != bound.end();
        return vorn::DispatchEventResult{!handled, false};
    }
    bool composing() override { return marked; }
    bool input_method_prefers_printable_keys() override { return prefers_ime; }
    std::optional<bool> press_and_hold_enabled() override { return press_and_hold; }
    void insert_text(std::string_view text) override { typed.emplace_back(text); }
    bool send_to_input_method(xcb_key_press_event_t const& press, vorn::KeyDownEvent const& event) override
    {
        ++input_method_calls;
        input_method_keycode = press.detail;
        if (event.keystroke.key_text && KeyRouter::is_printable(*event.keystroke.key_text)) {
            typed.push_back(*event.keystroke.key_text);
            return true;
        }
        return false;
    }

    bool route(vorn::PlatformInput const& input, xcb_keycode_t keycode = 0)
    {
        xcb_key_press_event_t press{};
        press.detail = keycode;
        return router.route(press, input);
    }
};

TEST(KeyRouting, AKeyEquivalentGoesToTheBindingsOnce)
{
    FakeTarget target;
    vorn::KeyDownEvent const save{stroke("s", std::nullopt, {.control = true}), false, false};
    EXPECT_FALSE(target.route(save));
    EXPECT_EQ(target.dispatched, std::vector<std::string>{"s"});
    EXPECT_EQ(target.input_method_calls, 0);

    // When a binding takes it, the key equivalent is handled; pressed again, it is routed again.
    target.bound = {"s"};
    EXPECT_TRUE(target.route(save));
    EXPECT_TRUE(target.route(save));
    EXPECT_EQ(target.dispatched, (std::vector<std::string>{"s", "s", "s"}));
}

TEST(KeyRouting, PlainTextGoesToTheBindingsFirstThenIsTyped)
{
    FakeTarget target;
    EXPECT_TRUE(target.route(vorn::KeyDownEvent{stroke("a", "a"), false, false}));
    EXPECT_EQ(target.dispatched, std::vector<std::string>{"a"});
    EXPECT_EQ(target.typed, std::vector<std::string>{"a"});

    // A binding that takes the key keeps it from being typed.
    target.bound = {"b"};
    EXPECT_TRUE(target.route(vorn::KeyDownEvent{stroke("b", "b"), false, false}));
    EXPECT_EQ(target.typed.size(), 1u);
}

TEST(KeyRouting, KeysWithoutTextAndComposingGoToTheInputMethodFirst)
{
    // Escape: the input method hands it back as a command; the bindings' answer is the key's.
    FakeTarget target;
    target.bound = {"escape"};
    EXPECT_TRUE(target.route(vorn::KeyDownEvent{stroke("escape", std::nullopt), false, false}, 9));
    EXPECT_EQ(target.dispatched, std::vector<std::string>{"escape"});
    EXPECT_EQ(target.input_method_calls, 1);
    EXPECT_EQ(target.input_method_keycode, 9);

    // Not taken by a binding either: the command's answer (not handled) stands.
    target.bound.clear();
    EXPECT_FALSE(target.route(vorn::KeyDownEvent{stroke("up", std::nullopt), false, false}));

    // While composing, even a key with control goes to the input method.
    FakeTarget composing;
    composing.marked = true;
    composing.route(vorn::KeyDownEvent{stroke("a", "a"), false, false});
    EXPECT_EQ(composing.typed, std::vector<std::string>{"a"});
    EXPECT_TRUE(composing.dispatched.empty());

    // An input method that prefers printable keys sees them before the bindings.
    FakeTarget preferring;
    preferring.prefers_ime = true;
    preferring.route(vorn::KeyDownEvent{stroke("k", "k"), false, false});
    EXPECT_TRUE(preferring.dispatched.empty());
    EXPECT_EQ(preferring.typed, std::vector<std::string>{"k"});
}

TEST(KeyRouting, AHeldKeyTypesItselfWhenNoAccentMenuOpens)
{
    FakeTarget target;
    target.press_and_hold = false;
    vorn::KeyDownEvent const held{stroke("e", "e"), true, false};
    EXPECT_TRUE(target.route(held));
    EXPECT_EQ(target.typed, std::vector<std::string>{"e"});
    EXPECT_EQ(target.input_method_calls, 0);

    // With the accent menu, the repeat goes on to the input method.
    target.press_and_hold = true;
    target.route(held);
    EXPECT_EQ(target.input_method_calls, 1);
}

TEST(KeyRouting, KeyEquivalentsReachTheInputMethodOnlyWithFunctionAlone)
{
    struct Case {
        vorn::Modifiers modifiers;
        bool reaches_input_method;
    };
    for (auto const& c : {Case{{.control = true}, false}, Case{{.control = true, .shift = true}, false},
                          Case{{.platform = true}, false}, Case{{.function = true}, true}}) {
        FakeTarget target;
        target.route(vorn::KeyDownEvent{stroke("x", std::nullopt, c.modifiers), false, false});
        EXPECT_EQ(target.input_method_calls, c.reaches_input_method ? 1 : 0);
    }
}

TEST(KeyRouting, KeyUpsAreDispatchedAndUnhandledWithoutACallback)
{
    FakeTarget target;
    target.bound = {"up:a"};
    EXPECT_TRUE(target.route(vorn::KeyUpEvent{stroke("a", "a")}));
    target.has_callback = false;
    EXPECT_FALSE(target.route(vorn::KeyUpEvent{stroke("a", "a")}));
    EXPECT_EQ(target.dispatched.size(), 1u);
}

TEST(KeyRouting, PrintableTextExcludesControlCharacters)
{
    EXPECT_TRUE(KeyRouter::is_printable("a"));
    EXPECT_TRUE(KeyRouter::is_printable("\u00e9\u4e2d"));
    EXPECT_TRUE(KeyRouter::is_printable(" "));
    EXPECT_FALSE(KeyRouter::is_printable(""));
    EXPECT_FALSE(KeyRouter::is_printable("\n"));
    EXPECT_FALSE(KeyRouter::is_printable("\t"));
    EXPECT_FALSE(KeyRouter::is_printable("\x7f"));
    EXPECT_FALSE(KeyRouter::is_printable("\u0085"));
}

}  // namespace
}  // namespace vorn_linux
