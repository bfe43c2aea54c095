// The margin's comments, the fixes they carry and the notice's answers, on a real editor and store
// with the fake clock. The companion has no realtime channel here, so every exchange it starts
// fails at once: a delete it sent shows as the warning of a failed delete.

#include <algorithm>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "util/log_capture.h"
#include "vorn/window/window.h"
#include "workspace/vael/tests/follow_fixture.h"
#include "companion/tests/vael_view.h"

namespace workspace::vael {
namespace {

using namespace document::testing;
using namespace std::chrono_literals;
namespace reading = realtime::vael::reading;

// The quotes in the tests are cut from these two sentences, and the texts expected after a fix are
// built from them. "the blue door", "house" and "lane" stand once in the first, "lamps" once in
// the second, so a changed word here changes which comments are found.
constexpr std::string_view door = "The house at the end of the lane had the blue door.";
constexpr std::string_view gate = "Mara waited at the gate until the lamps went out.";

// Builds a comment by position, so the order of the braces must follow the fields of
// `reading::Comment`. The remark itself is the same throughout; the tests tell comments apart by
// id, paragraph, quote, kind and fix.
reading::Comment comment(std::string id, std::string_view paragraph, std::string quote, std::optional<std::string> fix = std::nullopt,
                         reading::CommentKind kind = reading::CommentKind::Note)
{
    return {std::move(id), kind, std::string(paragraph), std::move(quote), "Earlier the door was red.", std::move(fix)};
}

// Matches the start of a message, so the reason that follows the colon need not be known. It looks
// through the whole capture and clears nothing, so a record from earlier in the capture would
// count as well.
bool warned(std::string_view start)
{
    return std::ranges::any_of(util::log::capture::records(), [&](auto const& r) { return r.message.starts_with(start); });
}

class MarginTest : public fixture::FollowTest {
protected:
    // Puts comments straight into the margin of page "p1", as if the service had just listed them,
    // stamped with the fake clock's time. The pruning afterwards is what notes which quotes are
    // found on the page, and a comment can count as lost only once it has been found.
    void list(std::vector<reading::Comment> comments)
    {
        update([&](Vael& v, vorn::Window&, vorn::Context<Vael>& c) {
            VaelTestView::of(v).margin.listed["p1"] = margin::Listed{std::move(comments), c.background_executor().now()};
            v.prune_lost_comments(c);
        });
    }
    std::vector<std::string> listed_ids()
    {
        return read([](Vael const& v) {
            std::vector<std::string> ids;
            for (auto const& c : VaelTestView::of(v).margin.comments("p1")) {
                ids.push_back(c.id);
            }
            return ids;
        });
    }
    // The page as the companion reads it: the text of its paragraphs with a blank line between
    // them, which is why the expected texts join theirs with "\n\n".
    std::string page_text()
    {
        return cx->read_entity(*editor, [](editor::Editor const& e, vorn::App&) {
            return follow::page::page_text(follow::page::collect_textblocks(e.document().root()));
        });
    }
};

// Places marks without a window: the lines' boxes come from a callback, so the arithmetic can be
// checked to the pixel.
TEST(MarginMarksTest, MarksSitBesideTheColumnLevelWithTheirLinesAndGroupWhenClose)
{
    // The frame spans 100..600 px; the column ends at 500 px, so marks stand at x = 508.
    struct Case {
        char const* what;
        std::vector<std::pair<float, float>> lines;  // each comment's first line: top, height
        std::vector<std::pair<float, std::size_t>> marks;  // each mark: top, comments
    };
    // The expected tops follow from a mark 24 px high. A 16 px line at 200 has its middle at 208,
    // and 208 - 12 = 196; a taller line keeps its own top. At the lower edge 576 + 24 = 600 still
    // fits the frame, while 577 + 24 = 601 gets no mark. Two lines need tops at least 48 px apart,
    // twice a mark's height, for a mark each.
    Case const cases[] = {
        {"a 16 px line: centred on it", {{200, 16}}, {{196, 1}}},
        {"a 40 px line: level with its top", {{200, 40}}, {{200, 1}}},
        {"47 px apart share the first's place", {{200, 24}, {247, 24}}, {{200, 2}}},
        {"48 px apart get two", {{200, 24}, {248, 24}}, {{200, 1}, {248, 1}}},
        {"the bottom edge exactly", {{576, 24}}, {{576, 1}}},
        {"one pixel past the bottom", {{577, 24}}, {}},
        {"above the top", {{99, 24}}, {}},
    };
    for (auto const& c : cases) {
        std::vector<reading::Comment> comments;
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            // The first comment is a reaction and the second a note. Where the two share a mark,
            // the note must therefore have been moved ahead of the reaction, which the last check
            // of the loop relies on.
            comments.push_back(comment("c" + std::to_string(i), door, "door", std::nullopt,
                                       i % 2 ? reading::CommentKind::Note : reading::CommentKind::Reaction));
        }
        auto const placed = margin::place_marks(
            comments,
            [&](reading::Comment const& cm) -> std::optional<vorn::Bounds<vorn::Pixels>> {
                // The digits after the "c" of the id are the index into the case's lines. The
                // boxes all run from x = 120 to 420, so a mark at 508 cannot have been placed from
                // its line's right edge; it comes from the column's.
                auto const& [top, height] = c.lines[static_cast<std::size_t>(std::stoi(cm.id.substr(1)))];
                return vorn::Bounds<vorn::Pixels>{{vorn::px(120), vorn::px(top)}, {vorn::px(300), vorn::px(height)}};
            },
            500.0f, 100.0f, 500.0f);
        std::vector<std::pair<float, std::size_t>> got;
        for (auto const& m : placed) {
            EXPECT_EQ(m.bounds.origin.x.value, 508.0f) << c.what;
            got.emplace_back(m.bounds.origin.y.value, m.comments.size());
        }
        EXPECT_EQ(got, c.marks) << c.what;
        // Of the cases above, just the one 47 px apart ends with a single mark holding two
        // comments, so the order within a mark is checked there.
        if (got.size() == 1 && got[0].second == 2) {
            EXPECT_EQ(placed[0].comments.front().kind, reading::CommentKind::Note) << "notes come first on a mark";
        }
    }
}

// A comment is dropped when its quote was found earlier and is now missing from a page that still
// has text. The three comments below differ in where their quote stands, so each meets that rule
// differently.
TEST_F(MarginTest, APassageLeavingThePageTakesItsCommentOutOfViewButNeverOffTheService)
{
    follow(doc(p(door), p(gate)));
    // "c1" is found in its own paragraph. The paragraph of "c2" is not on the page, but "lamps"
    // stands in the second one, so it is found there. "c3" is found nowhere.
    list({comment("c1", door, "the blue door"), comment("c2", "A paragraph never written.", "lamps"),
          comment("c3", "Elsewhere.", "nowhere at all")});
    EXPECT_EQ(read([](Vael const& v) { return VaelTestView::of(v).margin.found->second; }), (std::set<std::string>{"c1", "c2"}))
        << "a quote is found in its paragraph, else anywhere on the page";

    // A cut of the paragraph: the note leaves the margin, and nothing is deleted on the service.
    edit(doc(p(gate)), 3);
    // "c1" was found before and its passage is gone, so it leaves. "c2" is still found in the
    // paragraph that remains, and "c3" cannot be lost because it was never found.
    EXPECT_EQ(listed_ids(), (std::vector<std::string>{"c2", "c3"})) << "a comment never found on the page stays";
    EXPECT_FALSE(warned("Vael's note could not be taken out of the margin")) << "pruning sent a delete";

    // With the page emptied, a found comment stays: its passage is not lost, the page is blank.
    edit(doc(p("")), 1);
    EXPECT_EQ(listed_ids(), (std::vector<std::string>{"c2", "c3"}));
}

// Removal happens in two stages: the comment leaves the margin within the call, and the outcome of
// the delete arrives when the pending tasks run. The checks before and after `run_until_parked`
// must stay on their sides of it.
TEST_F(MarginTest, RemovingOptimisticallyAndListingAgainWhenTheDeleteFails)
{
    follow(doc(p(door)));
    list({comment("c1", door, "the blue door"), comment("c2", door, "house")});
    update([](Vael& v, vorn::Window&, vorn::Context<Vael>& c) { v.toggle_card({"c1", "c2"}, c); });
    update([](Vael& v, vorn::Window&, vorn::Context<Vael>& c) { v.remove_comment({"pr", "p1"}, "c9", c); });
    EXPECT_TRUE(read([](Vael const& v) { return VaelTestView::of(v).margin.card.has_value(); })) << "an id the card does not hold leaves it open";
    // Both comments go in one update, so neither delete can fail in between and disturb the list
    // before the card has lost its last comment.
    update([](Vael& v, vorn::Window&, vorn::Context<Vael>& c) {
        v.remove_comment({"pr", "p1"}, "c1", c);
        v.remove_comment({"pr", "p1"}, "c2", c);
    });
    EXPECT_FALSE(read([](Vael const& v) { return VaelTestView::of(v).margin.card.has_value(); })) << "the card closes with its last comment";
    EXPECT_TRUE(listed_ids().empty());
    cx->run_until_parked();
    EXPECT_TRUE(warned("Vael's note could not be taken out of the margin: "));
    EXPECT_TRUE(warned("Vael's notes on the page could not be listed: ")) << "a failed delete lists the page again at once";
    // This is more than an empty list: the page's entry itself is gone after the failures, so the
    // margin no longer holds the shortened list as if it were the service's answer.
    EXPECT_FALSE(read([](Vael const& v) { return VaelTestView::of(v).margin.listed.contains("p1"); }));
}

TEST_F(MarginTest, APageIsListedAtMostOnceAMinute)
{
    follow(doc(p(door)));
    // An empty list counts as a listing too. Its time stamp starts the minute, though there is
    // nothing to show.
    list({});
    // Asks for a listing and looks in the same update whether a request is under way. Looking
    // later would not do: without a channel the request fails as soon as the tasks run.
    auto const listing = [&] {
        return update([](Vael& v, vorn::Window&, vorn::Context<Vael>& c) {
            v.list_comments(c);
            return VaelTestView::of(v).margin.listing.has_value();
        });
    };
    // The limit is inclusive: refused at 59 s, allowed at exactly 60 s. The refused call leaves
    // the time stamp alone, or the second wait of 1 s would not be enough.
    wait(59s);
    EXPECT_FALSE(listing());
    wait(1s);
    EXPECT_TRUE(listing());
}

// A fix needs both its paragraph and its quote. If either cannot be found, the page stays
// untouched and the writer gets a message instead.
TEST_F(MarginTest, FixesGoInWhereTheParagraphStillStands)
{
    // Holds "blue door" twice, to show that a fix replaces the quote wherever it stands in the
    // paragraph, not just the first time.
    std::string const twice = "The blue door and the blue door again.";
    struct Case {
        std::string paragraph;
        std::string quote;
        std::optional<std::string> message;
        std::string after;
    };
    // In turn: spaces and a line break around the paragraph do not keep it from matching; a quote
    // standing twice is replaced twice; a paragraph not on the page is refused, although its quote
    // stands in another one; and a quote missing from a paragraph that is there is refused as
    // well.
    Case const cases[] = {
        {"  " + std::string(door) + "\n", "the blue door", std::nullopt,
         "The house at the end of the lane had the red door.\n\n" + twice},
        {twice, "blue door", std::nullopt, std::string(door) + "\n\nThe red door and the red door again."},
        {"The house had the blue door.", "the blue door", "That paragraph has changed since I read it, so I left it as it is.",
         std::string(door) + "\n\n" + twice},
        {std::string(door), "green", "That paragraph has changed since I read it, so I left it as it is.",
         std::string(door) + "\n\n" + twice},
    };
    for (auto const& c : cases) {
        // Each case starts from a fresh page. Without this, the red door of the first case would
        // still be there when the later ones compare the whole text.
        follow(doc(p(door), p(twice)));
        auto const message = update([&](Vael& v, vorn::Window&, vorn::Context<Vael>& cx) {
            // The replacement has to cover the same words as the quote, with or without "the". In
            // the two refused cases it must not appear on the page at all.
            auto replacement = c.quote == "blue door" ? "red door" : "the red door";
            return VaelTestView::of(v).following.put_fix_in(c.paragraph, c.quote, replacement, cx);
        });
        // No message means that the fix went in. The message is turned into a plain string so that
        // both outcomes can be compared with the case in one check.
        EXPECT_EQ(message ? std::optional<std::string>(std::string(message->view())) : std::nullopt, c.message) << c.paragraph;
        EXPECT_EQ(page_text(), c.after) << c.paragraph;
    }
}

TEST_F(MarginTest, TheCardFixesWhatItCanAndKeepsTheRestWithTheirMessage)
{
    follow(doc(p(door), p(gate)));
    // The reaction is listed first, so that the card has something to reorder. "c1" and "c2" carry
    // fixes for the same paragraph, which makes the second depend on the first, and "c3" has a fix
    // but no quote to put it in place of.
    list({comment("r1", gate, "", std::nullopt, reading::CommentKind::Reaction), comment("c1", door, "the blue door", "the red door"),
          comment("c2", door, "lane", "road"), comment("c3", gate, "", "Nothing.")});
    update([](Vael& v, vorn::Window&, vorn::Context<Vael>& c) { v.toggle_card({"r1", "c1", "c2", "c3"}, c); });
    auto const ids = [](std::vector<reading::Comment> const& comments) {
        std::vector<std::string> out;
        for (auto const& c : comments) {
            out.push_back(c.id);
        }
        return out;
    };
    EXPECT_EQ(read([&](Vael const& v) { return ids(v.opened_comments()); }), (std::vector<std::string>{"c1", "c2", "c3", "r1"}))
        << "notes first, then reactions";
    EXPECT_EQ(read([&](Vael const& v) { return ids(v.fixable_comments()); }), (std::vector<std::string>{"c1", "c2"}))
        << "a fix with an empty quote is not fixable";

    // The first fix changes the paragraph, so the second finds it changed; its passage still stands
    // on the page, so it stays listed.
    update([](Vael& v, vorn::Window&, vorn::Context<Vael>& c) { v.fix_opened_comments(c); });
    // Putting "c1" in changes the paragraph to "... had the red door.", which no longer equals the
    // paragraph "c2" was written about. That is why "lane" does not become "road", although the
    // word is still there.
    EXPECT_EQ(page_text(), "The house at the end of the lane had the red door.\n\n" + std::string(gate));
    // Only the comment whose fix went in has left. The rest keep the order they were listed in,
    // with the reaction first: notes come first on the card, but the margin's own list is not
    // sorted.
    EXPECT_EQ(listed_ids(), (std::vector<std::string>{"r1", "c2", "c3"}));
    // Messages are kept on the card by comment id, so a refusal stays with the comment it belongs
    // to.
    EXPECT_EQ(read([](Vael const& v) { return std::string(VaelTestView::of(v).margin.card->messages.at("c2").view()); }),
              "That paragraph has changed since I read it, so I left it as it is.");

    // Done takes every shown comment away and closes the card.
    update([](Vael& v, vorn::Window&, vorn::Context<Vael>& c) { v.remove_opened_comments(c); });
    EXPECT_TRUE(listed_ids().empty());
    EXPECT_FALSE(read([](Vael const& v) { return VaelTestView::of(v).margin.card.has_value(); }));
}

// The notice's answers run one after another on one companion, so each part starts from what the
// part before it left behind.
TEST_F(MarginTest, TheNoticesAnswers)
{
    follow(doc(p(door)));
    // Sets a notice directly, as if reading along had raised it about the door paragraph in
    // project "pr". That project id later becomes the first part of the key for the quiet list.
    auto const show = [&](reading::Notice notice) {
        update([&](Vael& v, vorn::Window&, vorn::Context<Vael>& c) {
            VaelTestView::of(v).following.notice = follow::NoticeView{follow::Noticed{std::move(notice), std::string(door), "pr"}};
            c.notify();
        });
    };
    EXPECT_EQ(read([](Vael const& v) { return v.shows(); }), Shown::Nothing);

    // Fix later without a channel: the note could not be kept, and the failure shows in its place.
    show({reading::NoticeKind::Continuity, "the blue door", "Earlier the door was red.", "the red door"});
    EXPECT_EQ(read([](Vael const& v) { return v.shows(); }), Shown::NoticeShown);
    update([](Vael& v, vorn::Window&, vorn::Context<Vael>& c) {
        // Hidden on purpose before the answer: the check after the tasks have run then shows that
        // a failure brings the companion back into view, where its message can be seen.
        VaelTestView::of(v).hidden = true;
        v.keep_notice_for_later(c);
    });
    EXPECT_FALSE(read([](Vael const& v) { return VaelTestView::of(v).following.notice.has_value(); })) << "the notice goes at once";
    cx->run_until_parked();
    EXPECT_TRUE(read([](Vael const& v) {
        return !VaelTestView::of(v).hidden && VaelTestView::of(v).following.notice && std::holds_alternative<follow::Failed>(*VaelTestView::of(v).following.notice);
    }));

    // Never again: the key joins the list, which keeps its newest 200 on this computer.
    update([](Vael& v, vorn::Window&, vorn::Context<Vael>&) {
        // Fills the list to its limit, oldest first, so that one more key has to push one out.
        VaelTestView::of(v).quiet.clear();
        for (int i = 0; i < 200; ++i) {
            VaelTestView::of(v).quiet.push_back("pr:tense:" + std::to_string(i));
        }
    });
    // The leading space and the capitals are there to be removed. The key is the project, the kind
    // and the quote, trimmed and in lower case: " The Blue Door" becomes "pr:continuity:the blue
    // door".
    show({reading::NoticeKind::Continuity, " The Blue Door", "Earlier the door was red.", std::nullopt});
    update([](Vael& v, vorn::Window&, vorn::Context<Vael>& c) { v.never_mention_again(c); });
    cx->run_until_parked();
    auto const quiet = read([](Vael const& v) { return VaelTestView::of(v).quiet; });
    // 200 keys and one more make 201, so "pr:tense:0" drops off the front and the new key stands
    // at the back.
    ASSERT_EQ(quiet.size(), 200u);
    EXPECT_EQ(quiet.front(), "pr:tense:1");
    EXPECT_EQ(quiet.back(), "pr:continuity:the blue door");
    auto const kept = local().setting("orlith.vael-quiet");
    ASSERT_TRUE(kept && *kept);
    // Reads the stored value back the way it is read from the computer, so the stored form and the
    // list in memory must agree in content and order.
    EXPECT_EQ(follow::kept_quiet(kept_on_computer(local()).read, "orlith.vael-quiet"), quiet);

    // A purr shows only while the dock is the launcher.
    update([](Vael& v, vorn::Window&, vorn::Context<Vael>&) { VaelTestView::of(v).following.struck = follow::Struck{std::string(door), "the lane", {}}; });
    EXPECT_EQ(read([](Vael const& v) { return v.shows(); }), Shown::Purr);
    // The purr itself is still set here. Taking the launcher away is enough to stop it from
    // showing.
    update([](Vael& v, vorn::Window&, vorn::Context<Vael>&) { VaelTestView::of(v).launcher.reset(); });
    EXPECT_EQ(read([](Vael const& v) { return v.shows(); }), Shown::Nothing);
}

// Each press of Escape puts one thing away. With a card and a notice both open, two presses are
// needed, and the comments stay listed after both.
TEST_F(MarginTest, EscapeClosesTheCardFirstThenPutsTheNoticeAway)
{
    follow(doc(p(door)));
    list({comment("c1", door, "the blue door")});
    update([](Vael& v, vorn::Window&, vorn::Context<Vael>& c) {
        v.toggle_card({"c1"}, c);
        VaelTestView::of(v).following.notice = follow::NoticeView{follow::Failed{util::SharedString::from_static("The connection to Orlith was closed.")}};
    });
    update([](Vael& v, vorn::Window&, vorn::Context<Vael>& c) { v.escape(c); });
    EXPECT_TRUE(read([](Vael const& v) { return !VaelTestView::of(v).margin.card && VaelTestView::of(v).following.notice; }));
    update([](Vael& v, vorn::Window&, vorn::Context<Vael>& c) { v.escape(c); });
    EXPECT_FALSE(read([](Vael const& v) { return VaelTestView::of(v).following.notice.has_value(); }));
    EXPECT_EQ(listed_ids(), std::vector<std::string>{"c1"}) << "closing the card takes nothing away";
}

TEST_F(MarginTest, TheMenuSwitchesAreKeptAndStartReadingAlongAfresh)
{
    follow(doc(p(door)), false);
    auto const said_now = [&] { return read([](Vael const& v) { return VaelTestView::of(v).saying ? std::string(VaelTestView::of(v).saying->text.view()) : std::string(); }); };
    // A setting that could not be read and one that was never kept both come out as empty text, so
    // comparing with "true" or "false" also proves that something was written.
    auto const kept = [&](std::string_view key) { return local().setting(key).value_or(std::nullopt).value_or(""); };

    update([](Vael& v, vorn::Window& w, vorn::Context<Vael>& c) { v.follow_me(w, c); });
    cx->run_until_parked();
    // The switch and the watcher are checked together: the flag alone would not show that reading
    // along has actually begun.
    EXPECT_TRUE(read([](Vael const& v) { return VaelTestView::of(v).follows && VaelTestView::of(v).following.watcher.has_value(); }));
    EXPECT_EQ(kept("orlith.vael-follows"), "true");
    EXPECT_TRUE(said_now().starts_with("I'll read along and keep notes on your story."));

    update([](Vael& v, vorn::Window& w, vorn::Context<Vael>& c) { v.watch_my_voice(w, c); });
    cx->run_until_parked();
    EXPECT_EQ(kept("orlith.vael-watches-voice"), "true");
    EXPECT_EQ(said_now(), "I'll also tell you when a paragraph drifts far from the writing voice you set for Caret and Dari Vuzar.");

    // The same call turns following off again. The watcher must go along with the flag, and
    // "false" is written to the store rather than the key being left at "true".
    update([](Vael& v, vorn::Window& w, vorn::Context<Vael>& c) { v.follow_me(w, c); });
    cx->run_until_parked();
    EXPECT_FALSE(read([](Vael const& v) { return VaelTestView::of(v).follows || VaelTestView::of(v).following.watcher.has_value(); }));
    EXPECT_EQ(kept("orlith.vael-follows"), "false");
    EXPECT_EQ(said_now(), "Okay, I'll stop reading along. Turn Follow me back on whenever you like.");
}

}  // namespace
}  // namespace workspace::vael
