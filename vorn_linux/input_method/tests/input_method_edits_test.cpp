// What the input method server's edits do.

#include <gtest/gtest.h>

#include "vorn/window_input/tests/scripted_input.h"
#include "vorn_linux/input_method/compose_input.h"
#include "vorn_linux/input_method/input_method_edits.h"
#include "vorn_linux/input_method/xim_input_method.h"

namespace vorn_linux {
namespace {

using vorn::input_test::TextInputFixture;
using Calls = std::vector<std::string>;

// Feeds InputMethodEdits the draws, caret moves and commits a server would send and compares the
// calls that reach a scripted text element. PreeditText is also driven directly with positions
// outside its text, and the last test checks input_method_name and is_typed_text on plain strings.
TEST(InputMethodEditsTest, PreeditIsMarkedTextAndCommitsAreTyped)
{
    TextInputFixture f;
    InputMethodEdits edits(f.client);
    edits.preedit_draw(0, 0, "k", 1);
    edits.preedit_draw(0, 1, "か", 1);
    // A length of 0 replaces nothing, so the text goes in after か while the caret stays at 1.
    edits.preedit_draw(1, 0, "😀な", 1);
    edits.preedit_caret(3);
    EXPECT_TRUE(edits.composing());
    // The log shows a lone insert, with no unmark, because the inserted text takes the marked
    // text's place.
    edits.commit("かな");
    EXPECT_FALSE(edits.composing());
    EXPECT_EQ(f.script->calls, (Calls{"mark k at none selecting 1..1", "mark か at none selecting 1..1",
                                      "mark か😀な at none selecting 1..1",
                                      // The caret after three characters is four UTF-16 units in.
                                      "mark か😀な at none selecting 4..4", "insert かな at none"}));
}

TEST(InputMethodEditsTest, AnEndedOrEmptiedCompositionTakesItsMarkedTextAway)
{
    TextInputFixture f;
    InputMethodEdits edits(f.client);
    edits.preedit_done();
    EXPECT_TRUE(f.script->calls.empty()) << "nothing was marked";
    edits.preedit_draw(0, 0, "ab", 2);
    // Drawing the text down to nothing clears the mark just as preedit_done does, so the next draw
    // starts afresh.
    edits.preedit_draw(0, 2, "", 0);
    edits.preedit_draw(0, 0, "c", 1);
    edits.preedit_done();
    EXPECT_EQ(f.script->calls, (Calls{"mark ab at none selecting 2..2", "mark  at none selecting none", "unmark",
                                      "mark c at none selecting 1..1", "mark  at none selecting none", "unmark"}));
}

TEST(InputMethodEditsTest, TheServersNumbersAreCutToTheText)
{
    PreeditText preedit;
    preedit.draw(0, 0, "abc");
    preedit.draw(7, 4, "d");  // past the end: appended
    EXPECT_EQ(preedit.text(), "abcd");
    // The length is cut to the two characters left after position 2, without adding it to the
    // start, so a huge value cannot wrap.
    preedit.draw(2, 4'000'000'000u, "");  // a stretch longer than the text
    EXPECT_EQ(preedit.text(), "ab");
    preedit.set_caret(99);
    EXPECT_EQ(preedit.caret_range(), (vorn::Utf16Range{2, 2}));
    preedit.draw(0, 2, "x");
    EXPECT_EQ(preedit.caret_range(), (vorn::Utf16Range{1, 1})) << "a caret past a shortened text comes back to its end";
    preedit.draw(0, 1, "\xff\xfe");
    EXPECT_EQ(preedit.text(), "\uFFFD\uFFFD") << "malformed bytes are repaired";
}

TEST(InputMethodEditsTest, TheInputMethodIsTheOneXModifiersNames)
{
    EXPECT_EQ(input_method_name("@im=fcitx"), "fcitx");
    // The name is found behind another modifier too, and in the next case it ends at the following
    // @.
    EXPECT_EQ(input_method_name("@foo=bar@im=ibus"), "ibus");
    EXPECT_EQ(input_method_name("@im=uim@foo=bar"), "uim");
    for (char const* none : {(char const*)nullptr, "", "@im=", "@im=none", "ibus"}) {
        EXPECT_EQ(input_method_name(none), std::nullopt) << (none ? none : "(unset)");
    }
    for (char const* text : {"a", "é", "😀", " "}) {
        EXPECT_TRUE(is_typed_text(text)) << text;
    }
    // One control character refuses the whole text, as in "a\x7f". The last entry is U+0085 in two
    // bytes, which only a check on decoded characters catches.
    for (char const* text : {"", "\n", "\t", "\x1b", "a\x7f", "\xc2\x85"}) {
        EXPECT_FALSE(is_typed_text(text));
    }
}

}  // namespace
}  // namespace vorn_linux
