// Reading along on a real editor, a real store and the fake clock: when the followed page's
// changes hand a paragraph on, keep the stuck offer waiting, or do nothing at all.

#include <algorithm>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "document/tests/builders.h"
#include "editor/editor.h"
#include "editor/init.h"
#include "theme/theme.h"
#include "util/log_capture.h"
#include "util/utf8.h"
#include "vorn/window/window.h"
#include "workspace/vael/tests/follow_fixture.h"
#include "companion/tests/vael_view.h"

namespace workspace::vael {
namespace {

using namespace document::testing;
using namespace std::chrono_literals;

// Nine words, without and with the end of a sentence.
constexpr std::string_view said = "The night was long and the sea was loud";
// The added full stop takes the text from 39 to 40 UTF-16 units, so end_of() moves from 40 to 41.
// Swapping said for this is one keystroke that ends the sentence.
constexpr std::string_view finished = "The night was long and the sea was loud.";
constexpr std::string_view other = "Morning came slowly over the grey roofs of town";

using fixture::FollowTest;
using fixture::end_of;

TEST_F(FollowTest, APauseAfterASentenceHandsTheParagraphOnOnce)
{
    follow(doc(p(said), p(other)));
    // Only the caret moves here, so the page is seen with the caret in the first paragraph before
    // its text changes.
    edit(std::nullopt, end_of(said));
    edit(doc(p(finished), p(other)), end_of(finished));
    EXPECT_TRUE(pending());
    wait(5s - 1ms);
    EXPECT_EQ(handed(), 0u);
    wait(1ms);
    EXPECT_EQ(handed(), 1u);
    EXPECT_FALSE(pending());
    // Without a realtime channel the reading fails, and says so where the notice would be.
    EXPECT_TRUE(read([](Vael const& v) { return VaelTestView::of(v).following.notice && std::holds_alternative<follow::Failed>(*VaelTestView::of(v).following.notice); }));

    // Typed again within the pause: a text that still ends a sentence waits afresh; one that no
    // longer does waits for nothing.
    std::string const again = std::string(finished) + " Then the rain.";
    // The longer text ends a sentence too, so a new pause starts. The next edit comes after 4 s,
    // before that pause can run out.
    edit(doc(p(again), p(other)), end_of(again));
    wait(4s);
    std::string const more = again + " It";
    edit(doc(p(more), p(other)), end_of(more));
    EXPECT_FALSE(pending());
    // Ten seconds is twice the pause. A wait left over from the earlier text would show up here as
    // a second paragraph handed on.
    wait(10s);
    EXPECT_EQ(handed(), 1u);
}

// No case waits on the clock, and the first block has no full stop. What is counted is handed on
// by the caret's move itself, not by the pause.
TEST_F(FollowTest, LeavingABlockHandsItOnByHowTheCaretLeft)
{
    struct Case {
        char const* name;
        document::Document after;      // the page once the caret left the first block
        document::Position caret;      // where it went
        bool typed_first;              // the writer typed in the first block before
        std::size_t handed;
    };
    auto const typed = doc(p(said), p(other));
    auto const split = doc(p(said), p(""), p(other));
    // The first text is 39 units long, so its end is 40. One step leaves the paragraph and one
    // enters the next, giving 42, which is inside the second block both in typed and in split,
    // where that block is empty.
    document::Position const second = end_of(said) + 2;
    Case const cases[] = {
        {"Return after typing", split, second, true, 1},
        {"Return without typing, the block as long", split, second, false, 0},
        {"an arrow after typing", typed, second, true, 1},
        {"an arrow without typing", typed, second, false, 0},
        {"a block removed as the caret left", doc(p(said)), 3, true, 0},
    };
    // Each case follows a fresh editor, and its count must start at zero: a case expecting 0 comes
    // right after one expecting 1.
    for (auto const& c : cases) {
        if (c.typed_first) {
            // The page opens without the last letter, so the edit to typed is a real change of one
            // character in the block the caret is in.
            follow(doc(p("The night was long and the sea was lou"), p(other)));
            edit(typed, end_of(said));
        } else {
            follow(typed);
            // The caret enters the first block and the text stays as it was opened, so leaving it
            // later counts as leaving without typing.
            edit(std::nullopt, 3);
        }
        edit(c.after, c.caret);
        EXPECT_EQ(handed(), c.handed) << c.name;
    }
}

TEST_F(FollowTest, OnlyParagraphsOfOnePageAreWatched)
{
    // A heading that ends a sentence never starts the pause.
    follow(doc(h(1, "The night was long"), p(other)));
    // Position 3 is two characters into the heading, so the heading is the block being changed
    // when its full stop arrives.
    edit(std::nullopt, 3);
    edit(doc(h(1, "The night was long."), p(other)), 3);
    EXPECT_FALSE(pending());

    // Another page between two changes: the pages differ, nothing goes.
    follow(doc(p(said), p(other)));
    edit(std::nullopt, end_of(said));
    edit(doc(p(finished), p(other)), end_of(finished));
    open("p2");
    // The caret goes to 44, one character into the second paragraph. On a single page, leaving a
    // typed block like this would hand it on, and the wait after it covers the pause started
    // before p2 was opened.
    edit(std::nullopt, end_of(finished) + 3);
    wait(5s);
    EXPECT_EQ(handed(), 0u);
}

// The fixture's edit() notifies even when nothing differs, so repeating the same caret gives a
// notification with no change behind it.
TEST_F(FollowTest, UnchangedNotificationsDoNothingAndTheCaretAloneKeepsTheBlocks)
{
    follow(doc(p(said), p(other)));
    edit(std::nullopt, 2);
    auto const seen = read([](Vael const& v) { return VaelTestView::of(v).following.page->seen; });
    edit(std::nullopt, 2);
    EXPECT_EQ(read([](Vael const& v) { return VaelTestView::of(v).following.page->seen; }), seen);
    edit(std::nullopt, 4);
    auto const moved = read([](Vael const& v) { return VaelTestView::of(v).following.page->seen; });
    ASSERT_TRUE(moved && seen);
    // Only the selection moved from 2 to 4, so the document's revision must stay while the
    // recorded head follows the caret.
    EXPECT_EQ(moved->revision, seen->revision);
    EXPECT_EQ(moved->head, 4u);
    EXPECT_EQ(read([](Vael const& v) { return VaelTestView::of(v).following.page->blocks.size(); }), 2u);
}

// Both runs make the same edits, and only the kept setting differs. The watcher is checked
// directly because handed() and pending() also give 0 and false when there is none.
TEST_F(FollowTest, TypingKeepsTheOfferWaitingOnlyWhileReadingAlong)
{
    for (bool const follows : {true, false}) {
        follow(doc(p(said), p(other)), follows);
        edit(std::nullopt, end_of(said));
        edit(doc(p(finished), p(other)), end_of(finished));
        EXPECT_EQ(read([](Vael const& v) { return VaelTestView::of(v).stuck_offer.waiting.has_value() && VaelTestView::of(v).stuck_offer.armed; }), follows) << follows;
        EXPECT_EQ(read([](Vael const& v) { return VaelTestView::of(v).following.watcher.has_value(); }), follows);
    }
}

TEST_F(FollowTest, AFlagThatIsNoBooleanReadsAsOff)
{
    // The kept value is text in its own quotes, not true or false. It is stored before follow(),
    // which makes the companion and writes only the follows setting.
    ASSERT_TRUE(local().keep_setting(std::string(follow::keys::watches_voice), "\"yes\""));
    follow(doc(p(said)));
    EXPECT_FALSE(read([](Vael const& v) { return VaelTestView::of(v).watches_voice; }));
    EXPECT_TRUE(std::ranges::any_of(util::log::capture::records(), [](auto const& r) {
        return r.target == "workspace::vael::follow" && r.message.starts_with("Vael's kept orlith.vael-watches-voice is not one: ");
    }));
}


// Joins n words with single spaces: many(3) is "word word word" and many(0) is empty. There is no
// punctuation, so the text never ends a sentence.
std::string many(std::size_t n)
{
    std::string text;
    for (std::size_t i = 0; i < n; ++i) {
        text += i ? " word" : "word";
    }
    return text;
}

// Words already on the page when it is followed do not count. With 1,000 at the start, a page of
// 1,249 has 249 new words and stays silent, and one more brings the first remark.
TEST_F(FollowTest, MilestonesCountNewWordsOnce)
{
    // Gives an empty string when nothing is being said, so silence and a remark can be compared in
    // the same way.
    auto const said_now = [&] { return read([](Vael const& v) { return VaelTestView::of(v).saying ? std::string(VaelTestView::of(v).saying->text.view()) : std::string(); }); };
    follow(doc(p(many(1000))));
    edit(doc(p(many(1000)), p(many(249))), 3);
    wait(2s);
    EXPECT_EQ(said_now(), "");
    edit(doc(p(many(1000)), p(many(250))), 3);
    wait(2s);
    EXPECT_EQ(said_now(), "250 new words already. Keep going.");

    // A paste of 2,100 words after 240: one remark, for 2,000, and none for those passed.
    follow(doc(p(many(1000))));
    edit(doc(p(many(1000)), p(many(240))), 3);
    wait(5s);
    // The new words jump from 240 to 2,340, passing 250 and 2,000 in one change.
    edit(doc(p(many(1000)), p(many(2340))), 3);
    wait(2s);
    EXPECT_EQ(said_now(), "2,000 new words. You're on a roll.");
    // The position has moved on past the skipped milestones too, so later typing cannot bring them
    // up.
    EXPECT_EQ(read([](Vael const& v) { return VaelTestView::of(v).milestones.next; }), 5u);
}

// Results go straight into paragraph_read(), so no channel is needed. The steps share one
// companion, and each check relies on what the earlier results left behind.
TEST_F(FollowTest, WhatAReadingLeavesForTheDock)
{
    namespace reading = realtime::vael::reading;
    using Result = std::expected<reading::ParagraphReading, realtime::RealtimeError>;
    follow(doc(p(said)));
    follow::watcher::FinishedParagraph const paragraph{"pr", "p1", std::string(said), ""};
    // A Result holds either a reading or an error, so the same helper feeds in both the remarks
    // and the closed connection.
    auto const apply = [&](Result result) {
        update([&](Vael& v, vorn::Window&, vorn::Context<Vael>& c) { v.paragraph_read(std::move(result), paragraph, c); });
    };
    reading::Notice const tense{reading::NoticeKind::Tense, "  The Sea ", "Present here.", std::nullopt};
    // The key joins project, kind and passage, with the passage trimmed and put in lower case: "
    // The Sea " becomes "the sea".
    EXPECT_EQ(follow::quiet_key("pr", tense), "pr:tense:the sea");

    apply(reading::NothingToSay{});
    EXPECT_FALSE(read([](Vael const& v) { return VaelTestView::of(v).following.notice || VaelTestView::of(v).following.struck; }));

    apply(reading::Striking{"the sea was loud"});
    EXPECT_EQ(read([](Vael const& v) { return VaelTestView::of(v).following.struck ? VaelTestView::of(v).following.struck->striking : ""; }), "the sea was loud");
    wait(4s);
    EXPECT_FALSE(read([](Vael const& v) { return VaelTestView::of(v).following.struck.has_value(); })) << "the purr lasts 4 s";

    // A quieted remark about the same passage, whatever its case, leaves no trace.
    update([&](Vael& v, vorn::Window&, vorn::Context<Vael>&) { VaelTestView::of(v).quiet.push_back("pr:tense:the sea"); });
    apply(reading::Notice{reading::NoticeKind::Tense, "the sea", "Present here.", std::nullopt});
    EXPECT_FALSE(read([](Vael const& v) { return VaelTestView::of(v).following.notice.has_value(); }));
    // Same passage but another kind, so the quieted tense key does not match and the notice
    // appears.
    apply(reading::Notice{reading::NoticeKind::Voice, "the sea", "Twice.", std::nullopt});
    EXPECT_TRUE(read([](Vael const& v) {
        auto const* shown = VaelTestView::of(v).following.notice ? std::get_if<follow::Noticed>(&*VaelTestView::of(v).following.notice) : nullptr;
        return shown && shown->paragraph == said && shown->project_id == "pr";
    })) << "another kind still shows";

    // A notice is still showing from the step before. The error has to replace it, since the check
    // finds a message only if the notice now holds a Failed.
    apply(std::unexpected(realtime::RealtimeError(realtime::RealtimeError::Kind::Closed)));
    EXPECT_TRUE(read([](Vael const& v) {
        auto const* failed = VaelTestView::of(v).following.notice ? std::get_if<follow::Failed>(&*VaelTestView::of(v).following.notice) : nullptr;
        return failed && failed->message.view() == "The connection to Orlith was closed.";
    }));
}

}  // namespace
}  // namespace workspace::vael
