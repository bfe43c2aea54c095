// Selecting across read-only texts with the pointer and keys, copying with separators that
// follow the layout, and following links only on a press that did not become a drag.

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "theme/theme.h"
#include "ui/init.h"
#include "ui/roles.h"
#include "ui/selectable/region.h"
#include "ui/selectable/text.h"
#include "ui/tests/kit_fixture.h"
#include "vorn/platform/platform.h"

namespace ui::testing {
namespace {

using selectable::region::Selectable;
using selectable::text::Links;
using selectable::text::SelectableText;
using vorn::px;

// Presses, drags and keys are played on a fixed page of read-only texts, and the tests check what
// Ctrl-C copies, which highlights are painted and which links are reported. `SelectableFixture`
// builds the page from a shared `Sheet` that its closure reads at each draw, so a test can change
// the sheet and draw again. The fixed character and row sizes let a test name a character by
// coordinates: x 85 on the first row lies in the character at index 8. Link callbacks write to a
// shared `LinkLog`.
vorn::Point<vorn::Pixels> at(float x, float y) { return {px(x), px(y)}; }

vorn::AnyElement text(std::string s, std::optional<Links> links = std::nullopt)
{
    return vorn::into_any_element(SelectableText(vorn::StyledText(util::SharedString(s)), std::move(links)));
}

// Every character is 10 px wide and every row 20 px high. Texts 0 and 1 are paragraphs 20 px
// apart (y 0 and 40), texts 2 and 3 list lines with no gap (y 60 and 80), texts 4 and 5 cells of
// one row (y 120, x 0 and 200). A second region lies below, at y 200.
struct Sheet {
    // The index decides the place on the page: the first four go into the column, and the row of
    // cells appears only when there are at least six.
    std::vector<std::string> texts = {"alpha  beta gamma", "second paragraph", "one", "two", "left", "right"};
    // Applied to text 0 alone.
    std::optional<Links> links;
    bool second_region = true;
    bool no_id = false;
};

struct SelectableFixture : KitFixture {
    std::shared_ptr<Sheet> sheet;

    // The base is initialised before the `sheet` member, so the closure has copied `s` by the time
    // it is moved from. Both then share one sheet, which is how later changes reach the next draw.
    explicit SelectableFixture(std::shared_ptr<Sheet> s = std::make_shared<Sheet>())
        : KitFixture([s](vorn::Window&, vorn::App&) {
              vorn::Div column = vorn::div().flex().flex_col().w(px(400));
              auto const& t = s->texts;
              for (std::size_t i = 0; i < t.size() && i < 4; ++i) {
                  // Only text 1 gets a margin: text 0 ends at 20, text 1 runs from 40 to 60, and
                  // texts 2 and 3 follow at 60 and 80 without a gap.
                  vorn::Div slot = vorn::div().h(px(20)).mt(px(i == 1 ? 20.0f : 0.0f));
                  column = std::move(column).child(std::move(slot).child(i == 0 && s->links ? text(t[i], s->links) : text(t[i])));
              }
              // The column ends at 100 and the margin puts this row at 120. Each cell is 200 px
              // wide, so x 212 lies in the second character of text 5.
              if (t.size() > 5) {
                  column = std::move(column).child(vorn::div().flex().flex_row().h(px(20)).mt(px(20))
                                                       .child(vorn::div().w(px(200)).child(text(t[4])))
                                                       .child(vorn::div().w(px(200)).child(text(t[5]))));
              }
              std::optional<vorn::ElementId> id;
              if (!s->no_id) {
                  id = vorn::ElementId("answer");
              }
              // The fixed height of 180 px plus the 20 px margin keeps the second region at y 200,
              // however many texts the first one holds.
              vorn::Div root = page().flex().flex_col().child(
                  vorn::div().h(px(180)).child(Selectable(id, vorn::into_any_element(std::move(column)))));
              if (s->second_region) {
                  root = std::move(root).child(vorn::div().mt(px(20)).h(px(20)).w(px(400)).child(
                      Selectable(vorn::ElementId("other"), text("elsewhere"))));
              }
              return vorn::into_any_element(std::move(root));
          }),
          sheet(std::move(s))
    {
        cx.update([](vorn::App& app) { init(app); });
        draw();
    }

    // What Ctrl-C copies now; "<nothing>" when it leaves the clipboard alone.
    std::string copied()
    {
        // Without this marker, text copied earlier in the same test would still be on the
        // clipboard and pass for a new copy.
        cx.update([](vorn::App& app) {
            app.platform().write_to_clipboard(vorn::ClipboardItem{{vorn::ClipboardString{"<nothing>", std::nullopt}}});
        });
        key("ctrl-c");
        // The write above ensures there is an item to read. One without text reads as an empty
        // string, which differs from the marker.
        return cx.update([](vorn::App& app) { return app.platform().read_from_clipboard()->text().value_or(""); });
    }
    // `count` is the click count of the press and so sets the unit: 1 drags by character, 2 by
    // word.
    void drag(vorn::Point<vorn::Pixels> from, vorn::Point<vorn::Pixels> to, std::uint64_t count = 1)
    {
        press(from, vorn::MouseButton::left(), count);
        // The pointer jumps to the end in a single move with the button held, so texts in between
        // are selected without having been under it.
        platform->simulate_input(vorn::MouseMoveEvent{to, vorn::MouseButton::left(), {}});
        draw();
        release(to, vorn::MouseButton::left(), count);
    }
    // The events are built by hand so that press and release carry the shift modifier. The move
    // before them holds no button and is therefore no drag.
    void shift_press(vorn::Point<vorn::Pixels> where)
    {
        vorn::Modifiers shift;
        shift.shift = true;
        platform->simulate_input(vorn::MouseMoveEvent{where, std::nullopt, {}});
        platform->simulate_input(vorn::MouseDownEvent{vorn::MouseButton::left(), where, shift, 1, false});
        platform->simulate_input(vorn::MouseUpEvent{vorn::MouseButton::left(), where, shift, 1});
        draw();
    }
    std::vector<vorn::Bounds<vorn::ScaledPixels>> highlights()
    {
        // Highlights are told apart by colour alone, so any other quad filled with the light
        // `fill_pressed` would be counted too.
        vorn::Hsla const fill = theme::Palette::light().*roles::fill_pressed;
        std::vector<vorn::Bounds<vorn::ScaledPixels>> found;
        for (vorn::Quad const& q : scene().quads()) {
            if (q.background.solid == fill) {
                found.push_back(q.bounds);
            }
        }
        return found;
    }
    vorn::CursorStyle cursor() { return platform->cursor_style.value_or(vorn::CursorStyle::Arrow); }
};

TEST(Selectable, PressesSelectByCharacterWordAndLine)
{
    struct Case {
        char const* name;
        float x;
        std::uint64_t count;
        char const* expected;
    };
    // "alpha  beta gamma": a double press on a word takes the word, on the two spaces the run.
    for (Case c : {Case{"word", 85.0f, 2, "beta"}, Case{"spaces", 55.0f, 2, "  "},
                   Case{"line", 85.0f, 3, "alpha  beta gamma"}, Case{"single press", 85.0f, 1, "<nothing>"}}) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, so no selection or focus carries over from the case before.
        SelectableFixture f;
        f.click(at(c.x, 10.0f), c.count);
        EXPECT_EQ(f.copied(), c.expected);
        // A single press sets a position without covering anything, so it alone paints no
        // highlight.
        EXPECT_EQ(f.highlights().empty(), c.count == 1);
    }
}

TEST(Selectable, ALinePressTakesEveryRowOfAWrappedParagraphWithoutItsBreak)
{
    auto sheet = std::make_shared<Sheet>();
    // 50 characters in 400 px wrap onto two rows; the slot grows to hold them.
    sheet->texts = {"the quick brown fox jumps over the lazy dog again\nnext line"};
    sheet->second_region = false;
    SelectableFixture f(sheet);
    f.click(at(15.0f, 5.0f), 3);
    // The unit is the line up to its newline, not the row on screen: both rows are taken, while
    // the newline and "next line" stay out.
    EXPECT_EQ(f.copied(), "the quick brown fox jumps over the lazy dog again");
}

TEST(Selectable, DragsGrowByThePressedUnit)
{
    SelectableFixture f;
    // From inside "gamma" (double press) back to "alpha": the whole of "gamma" stays selected.
    f.drag(at(145.0f, 10.0f), at(15.0f, 10.0f), 2);
    EXPECT_EQ(f.copied(), "alpha  beta gamma");
    // A character drag from inside "beta" backwards selects exactly what it covered.
    f.drag(at(92.0f, 10.0f), at(72.0f, 10.0f));
    EXPECT_EQ(f.copied(), "be");
    // Past the last text (below the region) to its end; above the first text to its start.
    f.drag(at(20.0f, 90.0f), at(380.0f, 170.0f));
    // x 20 in "two" is index 2, which leaves "o". The 20 px gap before the cells gives the blank
    // line, and their shared row gives the tab.
    EXPECT_EQ(f.copied(), "o\n\nleft\tright");
    f.drag(at(30.0f, 50.0f), at(30.0f, -5.0f));
    // The drag started at index 3 of "second paragraph", so running upwards it keeps "sec" and
    // takes all of the first text.
    EXPECT_EQ(f.copied(), "alpha  beta gamma\n\nsec");
}

TEST(Selectable, ShiftPressMovesOnlyTheHead)
{
    SelectableFixture f;
    f.drag(at(70.0f, 10.0f), at(120.0f, 10.0f));
    EXPECT_EQ(f.copied(), "beta ");
    // The anchor stays at index 7 of the first text, where the drag began, and the head moves from
    // 12 to index 2 of the second paragraph.
    f.shift_press(at(25.0f, 50.0f));
    EXPECT_EQ(f.copied(), "beta gamma\n\nse");
    // Now the head lands before the anchor, at index 1. The selection turns round and covers 1 to
    // 7: four letters and both spaces.
    f.shift_press(at(12.0f, 10.0f));
    EXPECT_EQ(f.copied(), "lpha  ");
}

TEST(Selectable, CopySeparatorsFollowTheGapsBetweenTexts)
{
    struct Case {
        char const* name;
        vorn::Point<vorn::Pixels> from;
        vorn::Point<vorn::Pixels> to;
        char const* expected;
    };
    // The 20 px between paragraphs give a blank line, lines that touch give one newline, and texts
    // on one row give a tab. In the last case x 395 lies beyond the 170 px of text 0, so the drag
    // starts at its end and takes none of its characters.
    for (Case c : {
             Case{"paragraphs", at(120.0f, 10.0f), at(60.0f, 50.0f), "gamma\n\nsecond"},
             Case{"list lines", at(10.0f, 70.0f), at(20.0f, 90.0f), "ne\ntw"},
             Case{"cells", at(20.0f, 130.0f), at(212.0f, 130.0f), "ft\tr"},
             // From the very end of a text into the next: the copy starts with the separator.
             Case{"from a text's end", at(395.0f, 10.0f), at(20.0f, 50.0f), "\n\nse"},
         }) {
        SCOPED_TRACE(c.name);
        SelectableFixture f;
        f.drag(c.from, c.to);
        EXPECT_EQ(f.copied(), c.expected);
    }
}

TEST(Selectable, OtherPressesClearTheSelection)
{
    struct Case {
        char const* name;
        vorn::Point<vorn::Pixels> where;
        vorn::MouseButton button;
    };
    // x 450 is right of the 400 px column, and y 30 falls between text 0, ending at 20, and text
    // 1, starting at 40.
    for (Case c : {Case{"empty part of the window", at(450.0f, 10.0f), vorn::MouseButton::left()},
                   Case{"gap between texts", at(10.0f, 30.0f), vorn::MouseButton::left()},
                   Case{"right press on the text", at(20.0f, 10.0f), vorn::MouseButton::right()}}) {
        SCOPED_TRACE(c.name);
        SelectableFixture f;
        f.click(at(20.0f, 10.0f), 2);
        // Makes sure there is a selection to clear; otherwise the last check would pass without
        // proving anything.
        ASSERT_FALSE(f.highlights().empty());
        f.press(c.where, c.button);
        f.release(c.where, c.button);
        EXPECT_TRUE(f.highlights().empty());
    }
}

TEST(Selectable, OneRegionHoldsTheWindowsSelection)
{
    SelectableFixture f;
    f.click(at(20.0f, 10.0f), 2);
    f.click(at(20.0f, 210.0f), 2);
    EXPECT_EQ(f.copied(), "elsewhere");
    // Only the second region's text is highlighted.
    auto const lit = f.highlights();
    ASSERT_EQ(lit.size(), 1u);
    // y 200 is where the second region begins, so the highlight left over is not one from the
    // first.
    EXPECT_EQ(lit[0].origin.y.value, 200.0f);
}

TEST(Selectable, SelectAllTakesEveryTextAndNothingWithoutTexts)
{
    SelectableFixture f;
    // The press gives this region the focus, so that Ctrl-A goes to it.
    f.click(at(20.0f, 10.0f));
    f.key("ctrl-a");
    EXPECT_EQ(f.copied(), "alpha  beta gamma\n\nsecond paragraph\none\ntwo\n\nleft\tright");

    auto empty = std::make_shared<Sheet>();
    empty->texts.clear();
    SelectableFixture none(empty);
    // Focus the empty region's neighbour first, then the empty region keeps nothing selected.
    none.click(at(20.0f, 210.0f), 2);
    none.key("ctrl-a");
    // "elsewhere" is a single word, so the double press had already taken all of it and Ctrl-A
    // changes nothing.
    EXPECT_EQ(none.copied(), "elsewhere");
}

TEST(Selectable, HighlightCoversAMiddleTextAndItsBreak)
{
    SelectableFixture f;
    f.drag(at(120.0f, 10.0f), at(20.0f, 70.0f));
    auto const lit = f.highlights();
    // "gamma" plus its break, the whole of "second paragraph" plus its break, and "o".
    ASSERT_EQ(lit.size(), 3u);
    EXPECT_EQ(lit[0].origin.x.value, 120.0f);
    // Five characters make 50 px, and the selected break after them adds 4.
    EXPECT_EQ(lit[0].size.width.value, 54.0f);
    EXPECT_EQ(lit[1].origin.y.value, 40.0f);
    // Sixteen characters make 160 px, plus 4 for the break.
    EXPECT_EQ(lit[1].size.width.value, 164.0f);
    // The selection ends inside this text, at index 2, so it is two characters wide and has no
    // break to show.
    EXPECT_EQ(lit[2].size.width.value, 20.0f);
}

TEST(Selectable, ASelectionNamingAMissingTextIsDropped)
{
    SelectableFixture f;
    f.drag(at(10.0f, 70.0f), at(20.0f, 90.0f));
    ASSERT_EQ(f.copied(), "ne\ntw");
    // Removes text 3, which holds the end of the selection, and the row of cells. Text 2, where
    // the drag began, is still there, yet the selection is dropped whole and not cut short.
    f.sheet->texts.resize(3);
    f.draw();
    EXPECT_TRUE(f.highlights().empty());
    EXPECT_EQ(f.copied(), "<nothing>");
}

TEST(Selectable, WithoutAnIdNothingStaysSelected)
{
    auto sheet = std::make_shared<Sheet>();
    // The region is then built with an empty id, and the double press that would otherwise select
    // "alpha" leaves no highlight.
    sheet->no_id = true;
    SelectableFixture f(sheet);
    f.click(at(20.0f, 10.0f), 2);
    EXPECT_TRUE(f.highlights().empty());
}

struct LinkLog {
    std::vector<std::size_t> clicked;
    // An empty entry means that the pointer went from a link to a place without one.
    std::vector<std::optional<std::size_t>> hovered;
};

std::shared_ptr<Sheet> linked(std::shared_ptr<LinkLog> log)
{
    auto sheet = std::make_shared<Sheet>();
    // "alpha" and "beta" are links 0 and 1.
    sheet->links = Links{{{0, 5}, {7, 11}},
                         vorn::ElementId("links"),
                         std::make_shared<std::function<void(std::size_t, vorn::Window&, vorn::App&)>>(
                             [log](std::size_t i, vorn::Window&, vorn::App&) { log->clicked.push_back(i); }),
                         std::make_shared<std::function<void(std::optional<std::size_t>, vorn::Window&, vorn::App&)>>(
                             [log](std::optional<std::size_t> i, vorn::Window&, vorn::App&) { log->hovered.push_back(i); })};
    return sheet;
}

TEST(SelectableText, ALinkIsFollowedOnlyWhenTheReleaseStaysWithinThreePixels)
{
    struct Case {
        char const* name;
        vorn::Point<vorn::Pixels> release;
        std::vector<std::size_t> clicked;
    };
    // All presses are at x 20, inside "alpha", which spans 0 to 50. At 24 the release is still on
    // the same link, so it is the distance that stops it. At 75 it lies on "beta", and neither
    // link is followed.
    for (Case c : {Case{"2 px", at(22.0f, 10.0f), {0}}, Case{"4 px", at(24.0f, 10.0f), {}},
                   Case{"another link", at(75.0f, 10.0f), {}}}) {
        SCOPED_TRACE(c.name);
        auto log = std::make_shared<LinkLog>();
        SelectableFixture f(linked(log));
        f.press(at(20.0f, 10.0f));
        f.platform->simulate_input(vorn::MouseMoveEvent{c.release, vorn::MouseButton::left(), {}});
        f.release(c.release);
        EXPECT_EQ(log->clicked, c.clicked);
    }
}

TEST(SelectableText, HoverIsToldOncePerChangeAndTheCursorShowsTheLink)
{
    auto log = std::make_shared<LinkLog>();
    SelectableFixture f(linked(log));
    f.move_to(at(15.0f, 10.0f));
    f.move_to(at(25.0f, 10.0f));
    EXPECT_EQ(f.cursor(), vorn::CursorStyle::PointingHand);
    f.move_to(at(75.0f, 10.0f));
    f.move_to(at(125.0f, 10.0f));
    EXPECT_EQ(f.cursor(), vorn::CursorStyle::IBeam);
    f.move_to(at(135.0f, 10.0f));
    // Five moves give three entries: 15 and 25 are both on link 0, 75 is on link 1, and 125 and
    // 135 are both on plain text.
    EXPECT_EQ(log->hovered, (std::vector<std::optional<std::size_t>>{0, 1, std::nullopt}));
}

TEST(SelectableText, OutsideAnyRegionItPaintsAndFollowsLinksButSelectsNothing)
{
    auto log = std::make_shared<LinkLog>();
    // Only the links are kept and the sheet is dropped; their callbacks still share the log.
    auto links = linked(log)->links;
    KitFixture f([links](vorn::Window&, vorn::App&) {
        return vorn::into_any_element(page().child(vorn::div().w(px(400)).h(px(20)).child(text("alpha  beta", links))));
    });
    f.cx.update([](vorn::App& app) { init(app); });
    f.move_to(at(80.0f, 10.0f));
    EXPECT_EQ(f.platform->cursor_style.value_or(vorn::CursorStyle::Arrow), vorn::CursorStyle::PointingHand);
    // Inside a region a count of 2 would select the word. Here it follows the link, and does so
    // once.
    f.click(at(80.0f, 10.0f), 2);
    EXPECT_EQ(log->clicked, std::vector<std::size_t>{1});
    f.move_to(at(60.0f, 10.0f));
    // x 60 lies between the two links. Without a region the text cannot be selected, so the cursor
    // is the arrow and not the text beam.
    EXPECT_EQ(f.platform->cursor_style.value_or(vorn::CursorStyle::Arrow), vorn::CursorStyle::Arrow);
}

TEST(SelectableText, EachLinkIsALinkNodeThatAClickRequestFollows)
{
    auto log = std::make_shared<LinkLog>();
    SelectableFixture f(linked(log));
    (void)f.platform->simulate_a11y_activation();
    // Accessibility was switched on just above, so a further draw is needed for the links to
    // appear in an update.
    f.draw();
    auto const tree = f.platform->a11y_tree();
    ASSERT_TRUE(tree);
    std::vector<std::pair<std::uint64_t, vorn::A11yNode>> links;
    for (auto const& [id, node] : f.platform->a11y_updates.back().nodes) {
        if (node.role == vorn::A11yRole::Link) {
            links.emplace_back(id, node);
        }
    }
    ASSERT_EQ(links.size(), 2U);
    // Sorted from left to right, so the checks below do not depend on the order of nodes in the
    // update.
    std::ranges::sort(links, {}, [](auto const& link) { return link.second.bounds.x0; });
    double const scale = f.platform->scale;
    EXPECT_EQ(links[0].second.label.view(), "alpha");
    EXPECT_EQ(links[1].second.label.view(), "beta");
    // "beta" starts at the eighth character, ten pixels each, on the first row.
    EXPECT_DOUBLE_EQ(links[1].second.bounds.x0, 70.0 * scale);
    // Node bounds are in device pixels, hence the scale. "beta" ends after its eleventh character,
    // at 110.
    EXPECT_DOUBLE_EQ(links[1].second.bounds.x1, 110.0 * scale);
    EXPECT_LT(links[1].second.bounds.y0, 20.0 * scale);
    EXPECT_NE(std::ranges::find(links[1].second.actions, vorn::A11yAction::Click), links[1].second.actions.end());

    // The request names the node by its id and involves no pointer, so neither position nor drag
    // distance plays a part.
    f.platform->simulate_a11y_action({vorn::A11yAction::Click, links[1].first, std::nullopt});
    f.cx.run_until_parked();
    EXPECT_EQ(log->clicked, std::vector<std::size_t>{1});
    f.platform->simulate_a11y_deactivation();
    f.cx.run_until_parked();
}

}  // namespace
}  // namespace ui::testing
