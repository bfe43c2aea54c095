// Where a key press goes: bindings or input method first, the key equivalent's plain repeat, held
// keys, and keys the input method hands back as commands.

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
    bool send_to_input_method(vorn::KeyDownEvent const& event) override
    {
        ++input_method_calls;
        if (event.keystroke.key_text && KeyRouter::is_printable(*event.keystroke.key_text)) {
            typed.push_back(*event.keystroke.key_text);
            return true;
        }
        router.do_command();
        return false;
    }
};

TEST(KeyRouting, AKeyEquivalentNoBindingTookIsNotDispatchedAgainOnItsPlainDelivery)
{
    FakeTarget target;
    vorn::KeyDownEvent const save{stroke("s", std::nullopt, {.control = true}), false, false};
    EXPECT_FALSE(target.router.handle_key_event(save, true));
    EXPECT_FALSE(target.router.handle_key_event(save, false));
    EXPECT_EQ(target.dispatched, std::vector<std::string>{"s"});

    // When a binding takes it, the key equivalent is handled.
    target.bound = {"s"};
    EXPECT_TRUE(target.router.handle_key_event(save, true));
    // A plain key clears the bookkeeping, matching or not.
    vorn::KeyDownEvent const a{stroke("a", "a"), false, false};
    target.router.handle_key_event(a, false);
    target.dispatched.clear();
    EXPECT_TRUE(target.router.handle_key_event(save, false));
    EXPECT_EQ(target.dispatched, std::vector<std::string>{"s"});
}

TEST(KeyRouting, PlainTextGoesToTheBindingsFirstThenIsTyped)
{
    FakeTarget target;
    EXPECT_TRUE(target.router.handle_key_event(vorn::KeyDownEvent{stroke("a", "a"), false, false}, false));
    EXPECT_EQ(target.dispatched, std::vector<std::string>{"a"});
    EXPECT_EQ(target.typed, std::vector<std::string>{"a"});

    // A binding that takes the key keeps it from being typed.
    target.bound = {"b"};
    EXPECT_TRUE(target.router.handle_key_event(vorn::KeyDownEvent{stroke("b", "b"), false, false}, false));
    EXPECT_EQ(target.typed.size(), 1u);
}

TEST(KeyRouting, KeysWithoutTextAndComposingGoToTheInputMethodFirst)
{
    // Escape: the input method hands it back as a command; the bindings' answer is the key's.
    FakeTarget target;
    target.bound = {"escape"};
    EXPECT_TRUE(target.router.handle_key_event(vorn::KeyDownEvent{stroke("escape", std::nullopt), false, false}, false));
    EXPECT_EQ(target.dispatched, std::vector<std::string>{"escape"});
    EXPECT_EQ(target.input_method_calls, 1);

    // Not taken by a binding either: the command's answer (not handled) stands.
    target.bound.clear();
    EXPECT_FALSE(target.router.handle_key_event(vorn::KeyDownEvent{stroke("up", std::nullopt), false, false}, false));

    // While composing, even a key with control goes to the input method.
    FakeTarget composing;
    composing.marked = true;
    composing.router.handle_key_event(vorn::KeyDownEvent{stroke("a", "a"), false, false}, false);
    EXPECT_EQ(composing.typed, std::vector<std::string>{"a"});
    EXPECT_TRUE(composing.dispatched.empty());

    // An input method that prefers printable keys sees them before the bindings.
    FakeTarget preferring;
    preferring.prefers_ime = true;
    preferring.router.handle_key_event(vorn::KeyDownEvent{stroke("k", "k"), false, false}, false);
    EXPECT_TRUE(preferring.dispatched.empty());
    EXPECT_EQ(preferring.typed, std::vector<std::string>{"k"});
}

TEST(KeyRouting, AHeldKeyTypesItselfWhenNoAccentMenuOpens)
{
    FakeTarget target;
    target.press_and_hold = false;
    vorn::KeyDownEvent const held{stroke("e", "e"), true, false};
    EXPECT_TRUE(target.router.handle_key_event(held, false));
    EXPECT_EQ(target.typed, std::vector<std::string>{"e"});
    EXPECT_EQ(target.input_method_calls, 0);

    // With the accent menu, the repeat goes on to the input method.
    target.press_and_hold = true;
    target.router.handle_key_event(held, false);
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
        target.router.handle_key_event(vorn::KeyDownEvent{stroke("x", std::nullopt, c.modifiers), false, false}, true);
        EXPECT_EQ(target.input_method_calls, c.reaches_input_method ? 1 : 0);
    }
}

TEST(KeyRouting, KeyUpsAreDispatchedAndUnhandledWithoutACallback)
{
    FakeTarget target;
    target.bound = {"up:a"};
    EXPECT_TRUE(target.router.handle_key_event(vorn::KeyUpEvent{stroke("a", "a")}, false));
    target.has_callback = false;
    EXPECT_FALSE(target.router.handle_key_event(vorn::KeyUpEvent{stroke("a", "a")}, false));
    // A command outside a key in the input method does nothing.
    target.router.do_command();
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
