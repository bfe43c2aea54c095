// The companion's overlays: annotations, fresh ink, held passages, proposals and the scan.

#include <gtest/gtest.h>

#include "editor/annotation.h"
#include "editor/passage.h"
#include "editor/scan.h"
#include "editor/tests/editing_fixture.h"

namespace {

using editor::Editor;
using editor::EditorEvent;
using editor::notation::print;
using editor::proposal::Proposal;
using editor::testing::EditingFixture;
using Ctx = vorn::Context<Editor>;
using document::Range;
using namespace std::chrono_literals;

// The callback holds the vector through its own shared pointer, so the list lives as long as
// either side needs it. Callers keep the returned subscription in a local for as long as they want
// events recorded.
vorn::Subscription record(EditingFixture& f, std::shared_ptr<std::vector<EditorEvent>> events)
{
    return f.cx.update([&](vorn::App& app) {
        return app.subscribe<EditorEvent>(f.editor, [events](vorn::Entity<Editor>, EditorEvent const& e, vorn::App&) {
            events->push_back(e);
        });
    });
}

// This counts change notifications, not EditorEvent values, so it shows whether a call asked for a
// redraw.
vorn::Subscription count_notifies(EditingFixture& f, std::shared_ptr<int> count)
{
    return f.cx.update([&](vorn::App& app) { return app.observe(f.editor, [count](vorn::Entity<Editor>, vorn::App&) { ++*count; }); });
}

// Accepting a proposal or replacing a passage needs the window as well as the editor's context,
// which f.update does not pass on. The body's result is handed back, so a refusal can be checked
// by the caller.
template <typename F>
auto in_window(EditingFixture& f, F&& body)
{
    return f.with_window([&](vorn::Window& window, vorn::App& app) {
        return f.editor.update(app, [&](Editor& e, Ctx& cx) { return body(e, window, cx); });
    });
}

TEST(ScanMerge, SortsAndJoinsTouchingRanges)
{
    using editor::scan::merged;
    // The first two ranges touch at 5 and the third lies inside the first, so all three become
    // one.
    EXPECT_EQ(merged({{1, 5}, {5, 9}, {3, 4}}), (std::vector<Range>{{1, 9}}));
    // A gap of a single position, 5 to 6, is enough to keep two ranges apart; they come back in
    // page order.
    EXPECT_EQ(merged({{6, 9}, {1, 5}}), (std::vector<Range>{{1, 5}, {6, 9}}));
    // A range that is empty or runs backwards covers nothing and is dropped.
    EXPECT_EQ(merged({{4, 4}, {5, 2}}), (std::vector<Range>{}));
}

TEST(Scan, ShowsAtLeast650MsAndEnds220MsAfterResolving)
{
    EditingFixture f("<p>|one two three</p>");
    f.update([](Editor& e, Ctx& cx) { e.start_scan({{1, 4}, {5, 8}}, cx); });
    vorn::Instant const started = f.read().scan()->started;
    // The answer comes at 100 ms, before the 650 ms minimum, so it has to wait. The steps below
    // reach 649 ms, still unresolved, then 650 ms, resolved, then 869 ms, still shown, and 870 ms,
    // gone.
    f.cx.advance_clock(100ms);
    f.update([](Editor& e, Ctx& cx) {
        e.resolve_scan(cx);
        e.resolve_scan(cx);  // a second answer while waiting changes nothing
        e.set_scan_ranges({{1, 2}}, cx);
    });
    // Once an answer is waiting, new ranges are ignored: the scan still shows the two it was
    // started with.
    EXPECT_EQ(f.read().scan()->ranges, (std::vector<Range>{{1, 4}, {5, 8}}));
    f.cx.advance_clock(549ms);
    EXPECT_FALSE(f.read().scan()->resolved);
    f.cx.advance_clock(1ms);
    ASSERT_TRUE(f.read().scan()->resolved);
    EXPECT_EQ(*f.read().scan()->resolved - started, 650ms);
    f.cx.advance_clock(219ms);
    EXPECT_TRUE(f.read().scan());
    f.cx.advance_clock(1ms);
    EXPECT_FALSE(f.read().scan()) << "gone 870 ms after the start";

    // Late answers resolve at once; a new scan during the wait cancels the old wait.
    f.update([](Editor& e, Ctx& cx) { e.start_scan({{1, 4}}, cx); });
    // Two seconds are past the minimum, so the answer below resolves without the clock moving
    // again.
    f.cx.advance_clock(2s);
    f.update([](Editor& e, Ctx& cx) { e.resolve_scan(cx); });
    f.cx.run_until_parked();
    EXPECT_TRUE(f.read().scan()->resolved);
    // The previous scan has resolved and is due to end 220 ms later. The second that passes next
    // covers that moment, and the new scan must survive it, still unresolved because nothing has
    // answered it.
    f.update([](Editor& e, Ctx& cx) { e.start_scan({{5, 8}}, cx); });
    f.cx.advance_clock(1s);
    ASSERT_TRUE(f.read().scan());
    EXPECT_FALSE(f.read().scan()->resolved);
    f.update([](Editor& e, Ctx& cx) { e.clear_scan(cx); });
    EXPECT_FALSE(f.read().scan());
}

TEST(FreshInk, TwoWritesThreeSecondsApartWakeFourTimes)
{
    EditingFixture f("<p>|one two three</p>");
    vorn::Instant const t0 = f.cx.update([](vorn::App& app) { return app.background_executor().now(); });
    f.update([](Editor& e, Ctx& cx) { e.mark_fresh_ink({{1, 4}}, cx); });
    f.cx.advance_clock(3s);
    // The empty range at 2 is dropped on the way in, so the new batch holds one range.
    f.update([](Editor& e, Ctx& cx) { e.mark_fresh_ink({{5, 8}, {2, 2}}, cx); });
    EXPECT_EQ(f.read().fresh_ink().batches.back().ranges, (std::vector<Range>{{5, 8}}));
    // A batch lasts 9.26 s from its own writing. The first, written at 0 s, is gone now; the
    // second, written at 3 s, stays until 12.26 s, so it is still there 1 ms earlier.
    f.cx.advance_clock(6260ms);  // 9.26 s: the first has dried
    ASSERT_EQ(f.read().fresh_ink().batches.size(), 1u);
    EXPECT_EQ(f.read().fresh_ink().batches.front().written - t0, 3s);
    f.cx.advance_clock(2999ms);
    EXPECT_EQ(f.read().fresh_ink().batches.size(), 1u);
    f.cx.advance_clock(1ms);  // 12.26 s
    EXPECT_TRUE(f.read().fresh_ink().batches.empty());
    // With no batch left to dry, no further wake may stay scheduled.
    EXPECT_FALSE(f.read().fresh_ink().wake);

    f.update([](Editor& e, Ctx& cx) { e.mark_fresh_ink({{3, 3}}, cx); });
    EXPECT_TRUE(f.read().fresh_ink().batches.empty());
    EXPECT_FALSE(f.read().fresh_ink().wake) << "an empty write schedules nothing";
}

TEST(Annotations, EqualListsChangeNothingAndReviewsEnd)
{
    EditingFixture f("<p>|one two three</p>");
    using editor::annotation::Annotation;
    std::vector<Annotation> const list{{.id = 1, .start = 1, .end = 4, .text = "one"},
                                       {.id = 2, .start = 5, .end = 8, .text = "two", .kind = 1}};
    f.update([&](Editor& e, Ctx& cx) {
        e.set_annotations(list, cx);
        e.set_annotations_shown(true, cx);
        e.set_open_annotation(2, cx);
    });
    auto notified = std::make_shared<int>(0);
    // Observing starts after the set-up, so the count covers just the second, equal list.
    auto const counting = count_notifies(f, notified);
    f.update([&](Editor& e, Ctx& cx) { e.set_annotations(list, cx); });
    f.cx.run_until_parked();
    EXPECT_EQ(f.read().open_annotation(), 2u);
    EXPECT_EQ(*notified, 0) << "an equal list does not redraw";
    // The new list keeps annotation 1 and drops 2, the open one, so nothing can stay open.
    f.update([&](Editor& e, Ctx& cx) { e.set_annotations({list[0]}, cx); });
    EXPECT_FALSE(f.read().open_annotation()) << "its annotation is gone";
    f.update([&](Editor& e, Ctx& cx) {
        e.set_open_annotation(1, cx);
        e.set_annotations_shown(false, cx);
        e.set_annotations_shown(true, cx);
    });
    EXPECT_FALSE(f.read().open_annotation()) << "hiding ends the review for good";
}

TEST(Proposals, AcceptEmphasiseWithdraw)
{
    // The text style takes up no position: "S" stands at 1, "text" runs from 6 to 10, and the
    // caret is at 10.
    EditingFixture f("<p><ts size=14>Some text|</ts></p>");
    auto events = std::make_shared<std::vector<EditorEvent>>();
    auto const recording = record(f, events);

    // Accepting text equal to what it would replace refuses, and the proposal is gone.
    f.update([](Editor& e, Ctx& cx) { e.show_proposal(Proposal{.text = "text", .from = 6, .to = 10, .kind = Proposal::Replace}, cx); });
    EXPECT_FALSE(in_window(f, [](Editor& e, vorn::Window& w, Ctx& cx) { return e.accept_proposal(w, cx); }));
    EXPECT_FALSE(f.read().proposal());
    EXPECT_EQ(print(f.read().document()), "<p><ts size=14>Some text</ts></p>");

    // Inserted in the paragraph's text style, one undo step that typing does not join.
    f.update([](Editor& e, Ctx& cx) {
        e.show_proposal(Proposal{.text = " more", .from = 10, .to = 10, .fresh_ink = true, .kind = Proposal::Insert}, cx);
    });
    f.update([](Editor& e, Ctx& cx) { e.emphasize_proposal(true, cx); });
    // The start time is kept from the first call. Asking for emphasis again 10 ms later must not
    // move it.
    auto const since = f.read().proposal()->emphasized_since;
    f.cx.advance_clock(10ms);
    f.update([](Editor& e, Ctx& cx) { e.emphasize_proposal(true, cx); });
    EXPECT_EQ(f.read().proposal()->emphasized_since, since) << "already emphasised";
    // Taken before accepting, so that the insertion can be shown to add exactly one undo step.
    std::size_t const entries = f.read().history().undo().size();
    EXPECT_TRUE(in_window(f, [](Editor& e, vorn::Window& w, Ctx& cx) { return e.accept_proposal(w, cx); }));
    EXPECT_EQ(print(f.read().document()), "<p><ts size=14>Some text more</ts></p>");
    EXPECT_EQ(f.read().history().undo().size(), entries + 1);
    // The proposal asked for fresh ink, so accepting it marks the inserted text as one batch.
    EXPECT_EQ(f.read().fresh_ink().batches.size(), 1u);
    f.cx.run_until_parked();
    EXPECT_NE(std::ranges::find(*events, EditorEvent::ProposalAccepted), events->end());

    // The list still holds the events of the acceptance above, which would hide whether
    // withdrawing adds one.
    events->clear();
    f.update([](Editor& e, Ctx& cx) { e.show_proposal(Proposal{.text = "x", .from = 1, .to = 1}, cx); });
    f.update([](Editor& e, Ctx& cx) { e.withdraw_proposal(cx); });
    f.cx.run_until_parked();
    EXPECT_FALSE(f.read().proposal());
    EXPECT_TRUE(events->empty()) << "withdrawing says nothing";
}

TEST(HeldPassages, HoldReplaceAndRelease)
{
    EditingFixture f("<p>|one two three</p>");
    // Nothing is held yet, so there is no passage to replace and the call refuses.
    EXPECT_FALSE(in_window(f, [](Editor& e, vorn::Window& w, Ctx& cx) { return e.replace_passage("x", w, cx); }));
    f.update([](Editor& e, Ctx& cx) {
        e.store_marks(document::MarkSet{}.with(document::Mark::bold()));
        e.hold_passage(5, 8, nullptr, cx);
    });
    // Holding 5 to 8 puts the caret at the passage's end and drops the bold stored just before.
    EXPECT_EQ(f.page(), "<p>one two| three</p>");
    EXPECT_FALSE(f.read().stored_marks());
    EXPECT_TRUE(in_window(f, [](Editor& e, vorn::Window& w, Ctx& cx) { return e.replace_passage("2", w, cx); }));
    EXPECT_EQ(print(f.read().document()), "<p>one 2 three</p>");
    // The passage stays held over what replaced it, and follows later edits.
    using Held = std::pair<document::Position, document::Position>;
    // With no passage held this gives two zeros, so a comparison fails instead of reading through
    // an empty value.
    auto held = [&] { return f.read().passage() ? Held{f.read().passage()->from, f.read().passage()->to} : Held{}; };
    // "two" ran from 5 to 8; its one-character replacement leaves the passage at 5 to 6.
    EXPECT_EQ(held(), (Held{5, 6}));
    // An empty replacement is refused.
    EXPECT_FALSE(in_window(f, [](Editor& e, vorn::Window& w, Ctx& cx) { return e.apply_proposal(1, 4, "", w, cx); }));
    EXPECT_TRUE(in_window(f, [](Editor& e, vorn::Window& w, Ctx& cx) { return e.apply_proposal(1, 4, "1", w, cx); }));
    EXPECT_EQ(print(f.read().document()), "<p>1 2 three</p>");
    // "one" became "1", two characters shorter, in front of the passage, which moves from 5 to 3.
    EXPECT_EQ(held(), (Held{3, 4}));
    f.update([](Editor& e, Ctx& cx) { e.release_passage(cx); });
    EXPECT_FALSE(f.read().passage());

    // The page now reads "1 2 three", so 5 to 10 covers the last word, and the target takes its
    // text from there.
    f.update([](Editor& e, Ctx& cx) { e.set_preview_target(Range{5, 10}, cx); });
    ASSERT_TRUE(f.read().preview_target());
    EXPECT_EQ(f.read().preview_target()->text, "three");
    f.update([](Editor& e, Ctx& cx) { e.set_preview_target(std::nullopt, cx); });
    EXPECT_FALSE(f.read().preview_target());
}

}  // namespace
