// Typing through the compose table on an X server.

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "vorn/window_input/tests/scripted_input.h"
#include "vorn_linux/input_method/compose_input.h"
#include "vorn_linux/keyboard/tests/x11/keyboard_fixture.h"

namespace vorn_linux::testing {
namespace {

using Calls = std::vector<std::string>;

// Keys typed into a scripted text element through the compose table of the test's own compose
// file, on a US layout with dead keys and the right Alt as the compose key.
struct ComposeInputTest : KeyboardFixture {
    // The process id keeps test runs going on at the same time from sharing a file.
    std::filesystem::path compose_file =
        std::filesystem::temp_directory_path() / ("orlith-compose-" + std::to_string(::getpid()));
    vorn::input_test::TextInputFixture text;
    std::unique_ptr<ComposeInput> compose;

    void SetUp() override
    {
        // The stream is a temporary, so the file is written and closed at the end of this
        // statement, before the fixture sets up.
        std::ofstream(compose_file) << "<dead_acute> <e> : \"é\" eacute\n"
                                       "<dead_acute> <dead_acute> : \"´\" acute\n"
                                       "<Multi_key> <a> <e> : \"æ\" ae\n";
        ::setenv("XCOMPOSEFILE", compose_file.c_str(), 1);
        // XCOMPOSEFILE is set only around this call, so the keyboard has to load its compose table
        // here to see the test's file.
        KeyboardFixture::SetUp();
        ::unsetenv("XCOMPOSEFILE");
        set_layout("-layout us -variant intl -option compose:ralt");
        // ComposeInput accepts a missing table and types plain text, so without this check the
        // sequence tests would fail with a misleading call log.
        ASSERT_NE(keyboard->compose_table(), nullptr);
        compose = std::make_unique<ComposeInput>(*keyboard, text.client);
    }
    void TearDown() override { std::filesystem::remove(compose_file); }

    // Types the keys; answers what the text element was told, and what each key down's text
    // pass answered.
    std::vector<bool> type(std::vector<KeyAction> const& actions)
    {
        std::vector<bool> taken;
        // Each event goes through the keyboard first, and only those it turns into a key down
        // reach compose. Releases therefore add nothing to the answers.
        press(actions, [&](xcb_key_press_event_t const& event) {
            auto input = keyboard->handle_key_event(event);
            if (auto const* down = input ? std::get_if<vorn::KeyDownEvent>(&*input) : nullptr) {
                taken.push_back(compose->handle_key(event, *down));
            }
        });
        return taken;
    }
};

TEST_F(ComposeInputTest, ADeadKeyShowsItsAccentUntilTheNextKeyComposes)
{
    // On the intl variant this key is dead_acute, which has an accent to show but inserts nothing
    // yet.
    EXPECT_EQ(type(tap(keys::apostrophe)), std::vector<bool>{true});
    EXPECT_EQ(text.script->calls, (Calls{"mark ´ at none selecting 1..1"}));
    type(tap(keys::e));
    EXPECT_EQ(text.script->calls, (Calls{"mark ´ at none selecting 1..1", "insert é at none"}));
}

TEST_F(ComposeInputTest, AComposeKeySequence)
{
    // Six events give three answers, one for each press. The compose key marks nothing, a shows as
    // itself, and e completes the sequence, so æ replaces the marked a.
    auto const taken = type({{keys::alt_graph, true}, {keys::alt_graph, false}, {keys::a, true}, {keys::a, false},
                             {keys::e, true}, {keys::e, false}});
    EXPECT_EQ(taken, (std::vector<bool>{true, true, true})) << "the compose key starts the sequence";
    EXPECT_EQ(text.script->calls, (Calls{"mark a at none selecting 1..1", "insert æ at none"}));
}

TEST_F(ComposeInputTest, ASequenceCutShortTypesWhatItShowedAndTheKey)
{
    type(tap(keys::apostrophe));
    // The compose file has no sequence of dead_acute and q, so this key cancels the one under way.
    // The accent and the letter arrive as two inserts.
    type(tap(keys::q));
    EXPECT_EQ(text.script->calls, (Calls{"mark ´ at none selecting 1..1", "insert ´ at none", "insert q at none"}));
}

TEST_F(ComposeInputTest, KeysTypeWhatTheLayoutGivesThem)
{
    EXPECT_EQ(type(tap(keys::a)), std::vector<bool>{true});
    // Control returns before the key reaches the compose state, whereas Enter gets through it and
    // is refused for its control character.
    EXPECT_EQ(type(with(keys::left_control, keys::a)), std::vector<bool>{false}) << "a command types nothing";
    EXPECT_EQ(type(tap(keys::enter)), std::vector<bool>{false});
    type(tap(keys::caps_lock));
    type(tap(keys::a));
    EXPECT_EQ(text.script->calls, (Calls{"insert a at none", "insert A at none"}));
}

TEST_F(ComposeInputTest, LosingFocusDropsASequence)
{
    type(tap(keys::apostrophe));
    // Has to reset the compose state as well as the marked text, or the e that follows would still
    // compose é.
    compose->reset();
    type(tap(keys::e));
    EXPECT_EQ(text.script->calls, (Calls{"mark ´ at none selecting 1..1", "mark  at none selecting none", "unmark",
                                         "insert e at none"}));
}

}  // namespace
}  // namespace vorn_linux::testing
