// Synthetic keys through XTEST take the window's whole key path: the platform's keyboard turns
// them into the framework's key events, the bindings see them first, and what no binding takes is
// typed (shifted keys included) or composed into the focused text element.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include <xcb/xtest.h>

#include "vorn/window_input/tests/scripted_input.h"
#include "vorn_linux/keyboard/tests/x11/keyboard_fixture.h"
#include "vorn_linux/window/tests/x11/window_fixture.h"

namespace vorn_linux::testing {
namespace {

using Calls = std::vector<std::string>;

// XKB keycodes beyond the keyboard tests' own.
namespace more_keys {
inline constexpr std::uint8_t h = 43, i = 31, s = 39;
}

class KeyInputTest : public WindowTest {
protected:
    // The compose table is read when the platform's keyboard is made, with the window test's
    // platform: the file is in place before any test of the suite builds one.
    static void SetUpTestSuite()
    {
        std::ofstream(compose_file()) << "<Multi_key> <a> <e> : \"\u00e6\" ae\n";
        ::setenv("XCOMPOSEFILE", compose_file().c_str(), 1);
    }
    static void TearDownTestSuite()
    {
        ::unsetenv("XCOMPOSEFILE");
        std::filesystem::remove(compose_file());
    }
    static std::filesystem::path compose_file()
    {
        return std::filesystem::temp_directory_path() / ("orlith-window-compose-" + std::to_string(::getpid()));
    }

    void SetUp() override
    {
        WindowTest::SetUp();
        std::string const command =
            "setxkbmap -display " + server_.display() + " -layout us -option compose:ralt";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        window_ = open({});
        ASSERT_TRUE(window_);
        window_->on_input([this](vorn::PlatformInput input) {
            bool handled = false;
            if (auto const* down = std::get_if<vorn::KeyDownEvent>(&input)) {
                keys_down_.push_back(down->keystroke.unparse());
                handled = down->keystroke.key == "s" && down->keystroke.modifiers.control;
            }
            return vorn::DispatchEventResult{!handled, false};
        });
        // The focused text element of a framework window; the X11 window holds its handler.
        window_->set_input_handler(std::move(text_.platform->input_handler));
        ASSERT_TRUE(pump_until([&] { return window_->is_active(); }));
    }
    void TearDown() override { window_.reset(); }

    void keys(std::vector<KeyAction> const& actions)
    {
        for (auto [key, down] : actions) {
            xcb_test_fake_input(test_connection(), down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, key, XCB_CURRENT_TIME,
                                XCB_NONE, 0, 0, 0);
        }
        xcb_flush(test_connection());
    }

    vorn::input_test::TextInputFixture text_;
    std::shared_ptr<X11Window> window_;
    std::vector<std::string> keys_down_;
};

TEST_F(KeyInputTest, ShiftedKeysAreTypedAndABindingKeepsItsKey)
{
    keys(with(keys::left_shift, more_keys::h));
    keys(tap(more_keys::i));
    keys(with(keys::left_shift, keys::one));
    keys(with(keys::left_control, more_keys::s));
    ASSERT_TRUE(pump_until([&] { return keys_down_.size() >= 4; }));
    pump_for(std::chrono::milliseconds(50));
    EXPECT_EQ(keys_down_, (std::vector<std::string>{"shift-h->H", "i->i", "!->!", "ctrl-s"}));
    EXPECT_EQ(text_.script->calls, (Calls{"insert H at none", "insert i at none", "insert ! at none"}))
        << "the bound ctrl-s types nothing";
}

TEST_F(KeyInputTest, AComposeSequenceShowsItsKeysThenTypesTheCharacter)
{
    keys(tap(keys::alt_graph));
    keys(tap(keys::a));
    keys(tap(keys::e));
    ASSERT_TRUE(pump_until([&] { return text_.script->calls.size() >= 2; }));
    EXPECT_EQ(text_.script->calls, (Calls{"mark a at none selecting 1..1", "insert \u00e6 at none"}));
}

// As xdotool, text expanders and on-screen keyboards type a character the keymap lacks: a spare key
// is mapped to it, pressed, and mapped back a few milliseconds later, all while the window's
// thread is busy elsewhere and reads none of it until after the key is mapped back.
TEST_F(KeyInputTest, AKeyMappedForOnePressTypesItsCharacterThoughTheMappingIsUndoneBeforeItIsRead)
{
    xcb_connection_t* c = test_connection();
    xcb_setup_t const* setup = xcb_get_setup(c);
    xcb_keycode_t const spare = setup->max_keycode;
    auto map = [&](xcb_keysym_t keysym) {
        xcb_change_keyboard_mapping(c, 1, spare, 1, &keysym);
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    };
    for (xcb_keysym_t const keysym : {xcb_keysym_t{0xe9}, xcb_keysym_t{0x1002014}}) {  // é, then — as a Unicode keysym
        map(keysym);
        keys(tap(spare));
        // Long enough for the watching thread to be scheduled on a loaded machine; the window's own
        // thread still reads nothing until after the key is mapped back.
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        map(0);
    }
    ASSERT_TRUE(pump_until([&] { return text_.script->calls.size() >= 2; }));
    pump_for(std::chrono::milliseconds(50));
    EXPECT_EQ(text_.script->calls, (Calls{"insert \u00e9 at none", "insert \u2014 at none"}));
}

}  // namespace
}  // namespace vorn_linux::testing
