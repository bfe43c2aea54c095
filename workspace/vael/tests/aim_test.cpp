// Where the docked figure goes and the look it shows: beside the page's column, the fallbacks
// without a page, the order of the aims that override the rest point, clear of an open margin
// card, the ride along a draft the companion types into the page, and the looks of what it says.

#include <gtest/gtest.h>

#include "editor/agent/draft.h"
#include "editor/agent/write.h"
#include "editor/editor.h"
#include "editor/frame.h"
#include "vorn/window_input/window_input.h"
#include "workspace/vael/tests/dock_fixture.h"
#include "companion/tests/vael_view.h"

// GCC 12 loses track of a place request's empty anchor once its building is inlined, and warns of
// a read of the unset string; an empty optional is never read.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

namespace workspace::vael::aim_tests {

using fixture::VaelDockTest;
using navigation::Place;
using presence::Aim;
using ::presence::rig::Look;
using vorn::px;
using P = vorn::Point<vorn::Pixels>;
using namespace std::chrono_literals;

// Most tests put the companion into a state by writing its fields through VaelTestView, then ask
// aim() for the spot without drawing it. The question has an effect of its own: docked_aim() also
// stores the rest point it finds as home, so the order of calls and reads of home matters.
class VaelAimTest : public VaelDockTest {
protected:
    // Both arguments stay empty in a plain call, so the answer comes from the companion's own
    // state: carried, put down, riding a draft, reading along or at rest. A test passes `fixed` to
    // stand for the dock view's target and `card` for an open margin card's bounds.
    Aim aim(std::optional<Aim> fixed = std::nullopt, std::optional<vorn::Bounds<vorn::Pixels>> card = std::nullopt)
    {
        return with_vael([&](Vael& v, vorn::Window& window, vorn::Context<Vael>& c) { return v.docked_aim(fixed, card, window, c); });
    }

    // Dereferences what vael_editor() returns, so a page must be open first; the tests call
    // open_on_page() before it.
    vorn::Entity<editor::Editor> page_editor()
    {
        return *read([](Workspace const& w, vorn::App& app) { return w.vael_editor(app); });
    }

    // The plain `auto` return hands the result back by value, so what a test keeps is a copy that
    // later edits and frames don't change.
    template <typename F>
    auto with_editor(F&& f)
    {
        return cx->read_entity(page_editor(), [&](editor::Editor const& e, vorn::App&) { return f(e); });
    }

    // The page's spot: 44 px right of the text column, at least 64 px inside the editor, half-way down.
    P page_spot()
    {
        // The smaller x wins. With an editor from 0 to 800 and a column from 100 to 700, 700 + 44
        // = 744 is past 800 - 64 = 736, so x is 736; a column ending at 600 gives 644. The editor
        // must have been laid out, as frame() is dereferenced.
        return with_editor([](editor::Editor const& e) {
            auto const& frame = *e.frame();
            auto const& b = frame.bounds;
            return P{px(std::min(b.origin.x.value + b.size.width.value - 64.0f, frame.column.x + frame.column.width + 44.0f)),
                     px(b.origin.y.value + b.size.height.value / 2.0f)};
        });
    }
};

TEST_F(VaelAimTest, TheFigureRestsBesideTheColumnAndKeepsThatAsItsHome)
{
    open_on_page();
    Aim const a = aim();
    EXPECT_EQ(a.spot, page_spot());
    EXPECT_FALSE(a.target);
    EXPECT_FALSE(a.spring);
    // Home is what the figure falls back on once the page is gone, so the rest point has to be
    // stored as well as returned.
    EXPECT_EQ(with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>&) { return VaelTestView::of(v).home; }), page_spot());
}

TEST_F(VaelAimTest, WithoutAPageTheFigureStaysHomeWhileHomeIsInsideTheWindow)
{
    open_on_page();
    // Leaving for the library takes the page away, and with it the column that the rest point is
    // measured from.
    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.navigate(Place::Library{}, window, c); });
    frame();
    struct Case {
        char const* what;
        std::optional<P> home;
        P spot;
    };
    // The window is 800 × 600.
    Case const cases[] = {
        {"no home yet", std::nullopt, {px(688), px(300)}},
        {"a home inside", P{px(120), px(80)}, {px(120), px(80)}},
        {"a home on the edge", P{px(800), px(600)}, {px(800), px(600)}},
        {"a home left outside a window made smaller", P{px(900), px(500)}, {px(688), px(300)}},
        {"a home above the window", P{px(100), px(-1)}, {px(688), px(300)}},
    };
    // Home is written afresh for each case because the aim() before it left its own answer there.
    // The edges count as inside: (800, 600) is kept, while x = 900 or y = -1 gives up that home
    // for (688, 300), which is 112 px in from the right edge and half-way down.
    for (auto const& c : cases) {
        with_vael([&](Vael& v, vorn::Window&, vorn::Context<Vael>&) { VaelTestView::of(v).home = c.home; });
        EXPECT_EQ(aim().spot, c.spot) << c.what;
        // The fallback replaces a home that can't be used: after the (900, 500) case home itself
        // reads (688, 300).
        EXPECT_EQ(with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>&) { return VaelTestView::of(v).home; }), c.spot) << c.what;
    }
}

TEST_F(VaelAimTest, CarryingThenAPutDownThenTheDockViewsTargetOverrideTheRestPoint)
{
    open_on_page();
    P const carried{px(50), px(60)};
    P const put{px(70), px(80)};
    // The spot is separate from the bounds pointed at: the target spans x from 10 to 40 and starts
    // at y = 20, and the spot (25, 15) is at its middle, 5 px above its top.
    Aim const fixed{vorn::Bounds<vorn::Pixels>{{px(10), px(20)}, {px(30), px(40)}}, P{px(25), px(15)}, false};
    // A put-down carries the visit it was made in and holds while that equals the current one, so
    // the real value is read here and compared with a made-up one in the third case.
    auto const visit = with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>&) { return v.visit(); });
    struct Case {
        char const* what;
        bool carrying;
        std::optional<std::string> put_down_visit;
        bool fixed;
        P spot;
        bool targeted;
    };
    // Each row takes away the winner of the row before, so the next in line shows. The first row
    // has all three set at once; in the third the put-down is still there but belongs to another
    // visit, and the target wins.
    Case const cases[] = {
        {"carried, over everything", true, visit, true, carried, false},
        {"put down for this visit, over the target", false, visit, true, put, false},
        {"put down for another visit", false, "recap @ ", true, fixed.spot, true},
        {"the pointed target", false, std::nullopt, true, fixed.spot, true},
        {"nothing: the rest point", false, std::nullopt, false, page_spot(), false},
    };
    for (auto const& c : cases) {
        // Both fields are written on every pass, to a value or to nothing, so no case inherits the
        // carrying or the put-down of the one before.
        with_vael([&](Vael& v, vorn::Window&, vorn::Context<Vael>&) {
            VaelTestView::of(v).carrying = c.carrying ? std::optional(carry::Carrying{carried, {}, carried}) : std::nullopt;
            VaelTestView::of(v).carry.put_down = c.put_down_visit ? std::optional(carry::PutDown{*c.put_down_visit, put, std::nullopt})
                                                : std::nullopt;
        });
        Aim const a = aim(c.fixed ? std::optional(fixed) : std::nullopt);
        EXPECT_EQ(a.spot, c.spot) << c.what;
        // A target comes back with the pointed aim alone; carrying and a put-down drop it even
        // when `fixed` was passed in.
        EXPECT_EQ(a.target.has_value(), c.targeted) << c.what;
        EXPECT_FALSE(a.spring) << c.what;
    }
}

TEST_F(VaelAimTest, ReadingAlongTheFigureRestsLevelWithTheCaretsParagraph)
{
    open_on_page();
    auto editor = page_editor();
    with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>&) { VaelTestView::of(v).follows = true; });
    // Reading along is set up in two parts, the follows flag above and the keyboard focus in the
    // page's editor here.
    in_window([&](vorn::Window& window, vorn::App& app) { window.input()->focus(editor.read(app).focus_handle(), app); });
    auto const blocks = with_editor([](editor::Editor const& e) { return follow::page::collect_textblocks(e.document().root()); });
    // Stops the test before blocks[3] is indexed in a shorter page.
    ASSERT_GE(blocks.size(), 4U);
    // The offset counts from the block's start. The frame drawn afterwards brings the laid-out
    // geometry up to date with the new caret, which both aim() and level_with() rely on.
    auto const caret_in = [&](follow::page::TextBlock const& block, document::Position offset) {
        cx->update_entity(editor, [&](editor::Editor& e, vorn::Context<editor::Editor>& c) { e.place_caret(block.from + offset, c); });
        frame();
    };
    // The figure's height: the first line of the block's paragraph, one caret height down.
    auto const level_with = [&](follow::page::TextBlock const& block) {
        // The rects cover the whole block, so the front one is its first line wherever the caret
        // is. A first line at y = 200 with a 24 px caret gives 224. The caret must be laid out in
        // the frame, as its bounds are dereferenced.
        return with_editor([&](editor::Editor const& e) {
            auto const lines = e.text_rects(block.from, block.to);
            auto const caret = e.frame()->caret_bounds(e.blocks(), e.selection().head);
            return lines.front().origin.y + caret->size.height;
        });
    };
    auto const look = [&] { return with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>& c) { return v.look(c); }); };

    // A caret late in the third paragraph still puts the figure by the paragraph's first line.
    caret_in(blocks[3], 30);
    Aim a = aim();
    EXPECT_EQ(a.spot, (P{page_spot().x, level_with(blocks[3])}));
    EXPECT_EQ(look(), Look::AtCaret);
    caret_in(blocks[1], 2);
    a = aim();
    EXPECT_EQ(a.spot, (P{page_spot().x, level_with(blocks[1])}));
    // Shows that the height really moved with the caret: the earlier block gives a smaller y than
    // the later one.
    EXPECT_LT(a.spot.y, level_with(blocks[3]));

    // Not following, the figure rests beside the page's middle, idle.
    with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>&) { VaelTestView::of(v).follows = false; });
    EXPECT_EQ(aim().spot, page_spot());
    EXPECT_EQ(look(), Look::Idle);

    // A caret below the frame of a window made low: the page spot and the idle look again.
    with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>&) { VaelTestView::of(v).follows = true; });
    // The caret goes into the last block while the window is still tall, and the resize to 160 px
    // then leaves it below what the frame shows.
    caret_in(blocks.back(), 1);
    platform->simulate_resize({px(800), px(160)}, 1.0f);
    frame();
    frame();
    // Hidden means no caret bounds at all, or a caret not wholly within the frame. In a frame from
    // 0 to 160, a 24 px caret at y = 150 ends at 174 and counts as hidden.
    auto const hidden = with_editor([](editor::Editor const& e) {
        auto const caret = e.frame()->caret_bounds(e.blocks(), e.selection().head);
        auto const& b = e.frame()->bounds;
        return !caret || caret->origin.y.value + caret->size.height.value > b.origin.y.value + b.size.height.value ||
               caret->origin.y.value < b.origin.y.value;
    });
    ASSERT_TRUE(hidden) << "the caret lies outside the low frame";
    // page_spot() is worked out again from the low frame, so the expected height is the middle of
    // the smaller editor, not the earlier one.
    EXPECT_EQ(aim().spot, page_spot());
    EXPECT_EQ(look(), Look::Idle);
}

// The figure's own box around a spot, 8 px larger on every side: what must stay off a card.
vorn::Bounds<vorn::Pixels> kept_off(P spot)
{
    // The origin moves by 8 px but the size grows by 16, once for each side. With the figure
    // reaching from (-5, -11) to (24, 25), a spot at (100, 100) gives a box from (87, 81) to (132,
    // 133).
    return {{spot.x + presence::figure_offset.x - px(8), spot.y + presence::figure_offset.y - px(8)},
            {presence::figure_size.width + px(16), presence::figure_size.height + px(16)}};
}

// The comparisons are strict, so boxes that merely touch don't overlap: 0 to 10 and 10 to 20 are
// apart. The tests need this, since a figure moved off a card ends exactly 8 px from it.
bool overlap(vorn::Bounds<vorn::Pixels> const& a, vorn::Bounds<vorn::Pixels> const& b)
{
    return a.origin.x < b.origin.x + b.size.width && b.origin.x < a.origin.x + a.size.width && a.origin.y < b.origin.y + b.size.height &&
           b.origin.y < a.origin.y + a.size.height;
}

TEST_F(VaelAimTest, TheFigureReadingAlongStandsClearOfTheMarginCardTheWriterOpened)
{
    open_on_page();
    auto editor = page_editor();
    with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>&) { VaelTestView::of(v).follows = true; });
    in_window([&](vorn::Window& window, vorn::App& app) { window.input()->focus(editor.read(app).focus_handle(), app); });
    auto const blocks = with_editor([](editor::Editor const& e) { return follow::page::collect_textblocks(e.document().root()); });
    ASSERT_GE(blocks.size(), 2U);
    cx->update_entity(editor, [&](editor::Editor& e, vorn::Context<editor::Editor>& c) { e.place_caret(blocks[1].to, c); });
    frame();
    // Taken before there is a card, this is both the spot the card must cover and the one the
    // figure must return to.
    P const beside_caret = aim().spot;

    // A note on the caret's own paragraph, its card open: the card stands in the margin level with
    // the paragraph, where the figure reading along would stand.
    auto const page_id = with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>&) { return VaelTestView::of(v).following.page->page_id; });
    // The quote is the paragraph's first word; without a space find() gives npos and the whole
    // text is used.
    std::string const quote = blocks[1].text.substr(0, blocks[1].text.find(' '));
    // The note is put straight into the margin's list under the open page's id, and toggle_card()
    // then opens it by the same "c1".
    with_vael([&](Vael& v, vorn::Window&, vorn::Context<Vael>& c) {
        VaelTestView::of(v).margin.listed[page_id] = margin::Listed{
            {{"c1", realtime::vael::reading::CommentKind::Note, blocks[1].text, quote, "Earlier the door was red.", std::nullopt}},
            c.background_executor().now()};
        v.toggle_card({"c1"}, c);
    });
    // The figure gives way in the very frame that first draws the card.
    frame();
    auto const cards = targets("vael.card");
    ASSERT_EQ(cards.size(), 1U) << "the card is drawn";
    // Without a collision the later checks would pass even if the figure ignored cards, so the
    // test stops here when the card stands elsewhere.
    ASSERT_TRUE(overlap(kept_off(beside_caret), cards.front())) << "the card stands where the figure would";

    // Home is read directly because it holds the spot of the frame just drawn. A call to aim()
    // passes no card and would overwrite it with the spot beside the caret.
    auto const home = with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>&) { return VaelTestView::of(v).home; });
    ASSERT_TRUE(home);
    EXPECT_FALSE(overlap(kept_off(*home), cards.front())) << "the figure drawn with the card stands clear of it";
    EXPECT_EQ(home->x, beside_caret.x) << "in the margin, off the page's text";

    // Closed, the card no longer moves the figure.
    with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>& c) { v.toggle_card({"c1"}, c); });
    frame();
    EXPECT_TRUE(targets("vael.card").empty());
    // The figure returns to exactly the old spot, so the step aside leaves nothing behind once the
    // card is closed.
    EXPECT_EQ(with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>&) { return VaelTestView::of(v).home; }), beside_caret);
}

TEST_F(VaelAimTest, AnOpenCardSendsTheFigureToItsNearerSideInsideTheWindow)
{
    open_on_page();
    P const s = page_spot();
    using B = vorn::Bounds<vorn::Pixels>;
    // The window is 800 × 600; the figure takes (−5, −11) to (24, 25) around its spot and keeps
    // 8 px off the card and the window's edges.
    struct Case {
        char const* what;
        B card;
        P spot;
    };
    // The box kept clear runs from 19 px above the spot to 33 px below it. In the first case the
    // card's top is at s.y - 5, so the spot goes to s.y - 5 - 33 = s.y - 38; going below would
    // take 75 + 19 = 94 px. With the card's top at 4, above would mean y = -29, outside the
    // window. With its bottom at 570, below would mean 589, and 589 + 33 = 622 passes 600.
    Case const cases[] = {
        {"over the figure's top: above it", B{{s.x - px(20), s.y - px(5)}, {px(120), px(80)}}, P{s.x, s.y - px(38)}},
        {"over the figure's bottom: below it", B{{s.x - px(20), s.y - px(70)}, {px(120), px(80)}}, P{s.x, s.y + px(29)}},
        {"no room above: below", B{{s.x - px(20), px(4)}, {px(120), s.y + px(6)}}, P{s.x, s.y + px(29)}},
        {"no room below: above", B{{s.x - px(20), s.y - px(70)}, {px(120), px(600) - s.y + px(70) - px(30)}}, P{s.x, s.y - px(103)}},
        {"the window's height: left of it", B{{s.x - px(20), px(4)}, {px(120), px(592)}}, P{s.x - px(52), s.y}},
        {"8 px right of the figure: where it was", B{{s.x + px(32), s.y - px(50)}, {px(100), px(100)}}, s},
    };
    for (auto const& c : cases) {
        Aim const a = aim(std::nullopt, c.card);
        EXPECT_EQ(a.spot, c.spot) << c.what;
        EXPECT_FALSE(overlap(kept_off(a.spot), c.card)) << c.what;
        // Home now holds the moved spot, yet the next case starts from the column again: the last
        // one ends at `s` although the case before it left home 52 px to the left.
        EXPECT_EQ(with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>&) { return VaelTestView::of(v).home; }), c.spot)
            << c.what << ": kept as the figure's home";
    }

    // The writer's own put-down is where the writer wants it, card or not.
    P const put{s.x, s.y};
    auto const visit = with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>&) { return v.visit(); });
    with_vael([&](Vael& v, vorn::Window&, vorn::Context<Vael>&) { VaelTestView::of(v).carry.put_down = carry::PutDown{visit, put, std::nullopt}; });
    // This card sends the resting figure 38 px up from the same point, so an unchanged spot shows
    // that a put-down isn't moved for a card.
    EXPECT_EQ(aim(std::nullopt, cases[0].card).spot, put);
}

TEST_F(VaelAimTest, ADraftBeingTypedHasTheFigureRideAboveItThenAlongItsLine)
{
    open_on_page();
    with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>&) { VaelTestView::of(v).turn.emplace("run-1", api::vael::SubmissionMode::act); });
    auto const look = [&] { return with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>& c) { return v.look(c); }); };
    EXPECT_EQ(look(), Look::Thinking) << "a turn at work, nothing written yet";

    // The draft's caret before any text arrives, at the start of the page: the figure waits 20 px
    // above it.
    auto editor = page_editor();
    document::Position const start = 1;
    // The draft's cursor is set by hand, with no text, so notify() is called to have the editor
    // drawn again before its caret is measured.
    cx->update_entity(editor, [&](editor::Editor& e, vorn::Context<editor::Editor>& c) {
        e.draft_for("d").cursor = start;
        c.notify();
    });
    frame();
    auto const caret = with_editor([&](editor::Editor const& e) { return e.frame()->caret_bounds(e.blocks(), start); });
    ASSERT_TRUE(caret);
    auto const draft_head = [&] { return with_editor([](editor::Editor const& e) { return e.draft_head(); }); };
    auto head = draft_head();
    ASSERT_TRUE(head);
    EXPECT_FALSE(head->typing);
    EXPECT_EQ(head->line, *caret);
    Aim a = aim();
    // A caret whose top is at y = 200 puts the spot at 180, with the same x. The spring flag is
    // set for riding a draft, unlike the resting, carried and pointed aims above.
    EXPECT_EQ(a.spot, (P{caret->origin.x, caret->origin.y - px(20)}));
    EXPECT_TRUE(a.spring);
    EXPECT_EQ(look(), Look::Thinking);

    // Typing at the writer's caret, at the start of the page too: the figure keeps to the middle
    // of the line the text is typed on, right of the text.
    cx->update_entity(editor, [&](editor::Editor& e, vorn::Context<editor::Editor>& c) {
        // The caret is placed before the draft is shown because the request asks for the Cursor
        // placement, which takes the writer's caret.
        e.place_caret(start, c);
        e.show_draft("d", 0, "The lamp was lit an hour before the tide.",
                     editor::agent::draft::PlaceRequest::at(editor::agent::write::Placement::Cursor), c);
    });
    // The clock moves just 50 ms so that the head is caught while the text is still being typed.
    cx->advance_clock(50ms);
    frame();
    head = draft_head();
    ASSERT_TRUE(head);
    EXPECT_TRUE(head->typing);
    auto const column = with_editor([](editor::Editor const& e) { return e.frame()->column; });
    // While typing, the head's line spans the whole column instead of the caret's box, so the
    // figure's x has to come from the head's point.
    EXPECT_EQ(head->line.origin.x.value, column.x);
    EXPECT_EQ(head->line.size.width.value, column.width);
    EXPECT_GT(head->line.size.height.value, 0.0f);
    EXPECT_EQ(head->point.y, head->line.origin.y) << "the head on its line";
    a = aim();
    // A line at y = 200 that is 28 px high puts the spot at 214.
    EXPECT_EQ(a.spot, (P{head->point.x, head->line.origin.y + px(head->line.size.height.value / 2.0f)}));
    EXPECT_TRUE(a.spring);
    EXPECT_FALSE(a.target);
    EXPECT_EQ(look(), Look::Writing);

    // The dock view's target still wins over the draft.
    Aim const fixed{vorn::Bounds<vorn::Pixels>{{px(10), px(20)}, {px(30), px(40)}}, P{px(25), px(15)}, false};
    EXPECT_EQ(aim(fixed).spot, fixed.spot);
}

TEST_F(VaelAimTest, AMilestoneLineLooksDoneAndAnyOtherLineBreathes)
{
    open_on_page();
    struct Case {
        char const* what;
        bool celebrates;
        Look look;
    };
    for (Case const& c : {Case{"a word milestone", true, Look::Done}, Case{"an ordinary line", false, Look::Breathing}}) {
        // Both cases speak the same words, so the look can come from the flag alone. The second
        // line is spoken while the first still has its 5 s to run, and the look follows the newer
        // one.
        with_vael([&](Vael& v, vorn::Window&, vorn::Context<Vael>& cx) { v.speak("Two hundred words today.", 5s, c.celebrates, cx); });
        EXPECT_EQ(with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>& cx) { return v.look(cx); }), c.look) << c.what;
    }
}

TEST_F(VaelAimTest, TheTurnsLookByItsFailureItsRunAndWhatItBrings)
{
    open_on_page();
    struct Case {
        char const* what;
        std::function<void(Vael&)> set;
        Look look;
    };
    using State = api::vael::run::RunState;
    // The rows fix an order of precedence: a failure not dismissed, a live spotlight, a turn at
    // work, a paused walkthrough's kept spotlight, then what the ended turn brought. The pointing
    // row leaves the turn at work, so Guiding there beats Thinking.
    Case const cases[] = {
        {"the message failed to start", [](Vael& v) { VaelTestView::of(v).send_failure = util::SharedString("Vael couldn't start."); }, Look::Declined},
        {"following the run failed", [](Vael& v) { VaelTestView::of(v).turn->failure = util::SharedString("lost"); VaelTestView::of(v).turn->state = State::failed; }, Look::Declined},
        {"a failed run the writer dismissed",
         [](Vael& v) {
             VaelTestView::of(v).turn->failure = util::SharedString("lost");
             VaelTestView::of(v).turn->state = State::failed;
             // The dismissal names the turn by its id; with the same failure and state as the row
             // above, this alone turns Declined into Idle.
             VaelTestView::of(v).dismissed_turn = VaelTestView::of(v).turn->id;
         },
         Look::Idle},
        {"pointing", [](Vael& v) { VaelTestView::of(v).spotlight = Spotlight{"vael.dock", util::SharedString("Here"), std::nullopt}; }, Look::Guiding},
        {"at work, a paused walkthrough's spotlight set aside",
         [](Vael& v) {
             VaelTestView::of(v).walkthrough.emplace();
             VaelTestView::of(v).walkthrough->status = guidance::Status::paused;
             VaelTestView::of(v).walkthrough->kept_spotlight = Spotlight{"vael.dock", util::SharedString("Here"), std::nullopt};
         },
         Look::Thinking},
        {"ended, a paused walkthrough's spotlight set aside",
         [](Vael& v) {
             // The answer would give Breathing by itself, as a later row shows, so Guiding here
             // means the kept spotlight comes before it.
             VaelTestView::of(v).turn->state = State::succeeded;
             VaelTestView::of(v).turn->answer = "Fine.";
             VaelTestView::of(v).walkthrough.emplace();
             VaelTestView::of(v).walkthrough->status = guidance::Status::paused;
             VaelTestView::of(v).walkthrough->kept_spotlight = Spotlight{"vael.dock", util::SharedString("Here"), std::nullopt};
         },
         Look::Guiding},
        {"at work", [](Vael&) {}, Look::Thinking},
        {"ended with an answer", [](Vael& v) { VaelTestView::of(v).turn->state = State::succeeded; VaelTestView::of(v).turn->answer = "Fine."; }, Look::Breathing},
        {"ended with a result", [](Vael& v) { VaelTestView::of(v).turn->state = State::succeeded; VaelTestView::of(v).turn->artifact = "Scenes"; }, Look::Done},
        {"ended with nothing", [](Vael& v) { VaelTestView::of(v).turn->state = State::succeeded; }, Look::Idle},
    };
    for (auto const& c : cases) {
        // Everything a case may set is cleared first and a new turn put in place, and only then
        // does set() run, since several of the cases dereference the turn.
        Look const got = with_vael([&](Vael& v, vorn::Window&, vorn::Context<Vael>& cx) {
            VaelTestView::of(v).send_failure.reset();
            VaelTestView::of(v).dismissed_turn.reset();
            VaelTestView::of(v).spotlight.reset();
            VaelTestView::of(v).walkthrough.reset();
            VaelTestView::of(v).turn.emplace("run-1", api::vael::SubmissionMode::act);
            c.set(v);
            return v.turn_look(cx);
        });
        EXPECT_EQ(got, c.look) << c.what;
    }
}

}  // namespace workspace::vael::aim_tests
