// Read-only text in a selectable region as it draws through the real text system and renderer:
// a selection running from the middle of one paragraph through a list into the next paragraph,
// its line breaks shown as selected, and a link under the pointer in its hover colour. In the
// light and the dark palette.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "theme/theme.h"
#include "ui/roles.h"
#include "ui/selectable/region.h"
#include "ui/selectable/text.h"
#include "ui/type_styled.h"
#include "vorn/elements/div.h"
#include "vorn_linux/gpu/tests/gl/sheet_fixture.h"

namespace ui::selectable_golden {
namespace {

using vorn::px;
using vorn::rems;

// The sheet's width decides where `answer` wraps. The pointer positions in sheet() are fixed
// pixels that count on that wrapping, so changing this width, the padding or the words moves the
// text out from under them.
constexpr float sheet_width = 420;
constexpr float sheet_height = 180;

constexpr std::string_view answer =
    "The keeper wrote each night, and the log holds the weather, the ships and the lamp.";
// Must occur in `answer`: render() uses the result of find() without checking it. Here it is found
// at byte 74 and ends at 82, which leaves the closing full stop outside the link.
constexpr std::string_view link_words = "the lamp";

// The view under test. Its one piece of state closes a loop: the hover handler built in render()
// writes it, and the next render() reads it to choose the link's colour.
struct Answer {
    // Index into the link ranges given to Links, empty while the pointer is over none of them.
    // With a single range, render() needs to ask only whether it is set.
    std::optional<std::size_t> hovered;

    vorn::AnyElement render(vorn::Window&, vorn::Context<Answer>& cx)
    {
        theme::Theme const& theme = theme::ActiveTheme::theme(cx);
        theme::Palette const& palette = theme.palette();
        // One offset serves both the clickable range and the highlighted range, so the words that
        // react to the pointer are the ones drawn as a link.
        std::size_t const start = answer.find(link_words);
        vorn::HighlightStyle link;
        link.color = hovered ? palette.*roles::link_hover : palette.*roles::link;
        // Reads back the colour assigned just above, so the underline follows the hover colour
        // too. It has to come after that assignment, because it dereferences the optional.
        link.underline = vorn::UnderlineStyle{px(1), *link.color, false};
        // The hover handler runs after render() has returned, so it captures this handle by value
        // instead of `this`. Being weak, the handle does not keep the view alive.
        auto self = cx.weak_entity();
        // Clicking does nothing here, since the picture depends on hover alone. The hover handler
        // stores whatever index it is given, including the empty one when the pointer leaves.
        selectable::text::Links links{
            {{start, start + link_words.size()}},
            vorn::ElementId("answer-links"),
            std::make_shared<std::function<void(std::size_t, vorn::Window&, vorn::App&)>>([](std::size_t, vorn::Window&, vorn::App&) {}),
            std::make_shared<std::function<void(std::optional<std::size_t>, vorn::Window&, vorn::App&)>>(
                [self](std::optional<std::size_t> i, vorn::Window&, vorn::App& app) {
                    (void)self.update(app, [&](Answer& a, vorn::Context<Answer>&) { a.hovered = i; });
                })};
        auto paragraph = [](std::string_view text) {
            return selectable::text::SelectableText(vorn::StyledText(util::SharedString(text)));
        };
        // The gap separates the two paragraphs and the list. The list is a nested column with no
        // gap of its own, so its three items sit directly under one another.
        vorn::Div column = vorn::div().flex().flex_col().gap(rems(0.75f));
        column = std::move(column)
                     .child(selectable::text::SelectableText(
                         vorn::StyledText(util::SharedString(answer)).with_highlights({{{start, start + link_words.size()}, link}}),
                         std::move(links)))
                     .child(vorn::div().flex().flex_col().child(paragraph("Tide tables")).child(paragraph("Lamp oil")).child(paragraph("Letters home")))
                     .child(paragraph("Nothing else was kept."));
        // One region wraps the whole column, which is what lets a drag begin in the first
        // paragraph and end in a list item.
        return vorn::into_any_element(type_style(vorn::div(), theme::type_scale::body, theme)
                                          .size_full()
                                          .p(rems(1.0f))
                                          .bg(palette.app_background)
                                          .text_color(palette.text)
                                          .child(selectable::region::Selectable(vorn::ElementId("answer"),
                                                                                vorn::into_any_element(std::move(column)))));
    }
};

class SelectableGolden : public vorn_linux::testing::GlTest {
protected:
    // Written relative to the ui directory, as is the path to fonts.conf in sheet().
    SelectableGolden() { golden_dir_ = "tests/gl/golden"; }

    // Opens a new window, installs the theme, plays a drag and then a hover through the platform
    // window, and returns the rendered result. Each call starts afresh, so no selection or hover
    // carries over from one palette to the next.
    vorn_linux::testing::Rendered sheet(bool dark)
    {
        vorn_linux::testing::Sheet window(*renderer_, {px(sheet_width), px(sheet_height)}, "../vorn_linux/text/tests/fonts/fonts.conf",
                                          [&](vorn::App& app) {
                                              theme::Theme theme{theme::Palette::light(), theme::Palette::dark(),
                                                                 theme::Faces::resolve(app.text_system()->all_font_names())};
                                              // The theme carries both palettes and this flag
                                              // picks one. It has to be set before the theme is
                                              // moved into the app's globals, and the view reads
                                              // it from there when it renders.
                                              theme.is_dark = dark;
                                              app.set_global(std::move(theme));
                                          });
        auto view = window.cx.new_entity<Answer>([](vorn::Context<Answer>&) { return Answer{}; });
        window.show(vorn::AnyView(view));
        // Draws a first frame before any input, because the pointer positions below refer to text
        // that must already be laid out.
        window.present();
        // Presents after each event, so the next one meets a frame that already reflects the last.
        auto input = [&](vorn::PlatformInput event) {
            window.platform->simulate_input(std::move(event));
            window.present();
        };
        // From the middle of the first paragraph's second row to the middle of "Lamp oil".
        vorn::Point<vorn::Pixels> const from{px(120), px(36)};
        vorn::Point<vorn::Pixels> const to{px(50), px(100)};
        // The pointer arrives with no button held, then presses. The following move carries the
        // left button, which makes it a drag, and the release ends the selection at `to`.
        input(vorn::MouseMoveEvent{from, std::nullopt, {}});
        input(vorn::MouseDownEvent{vorn::MouseButton::left(), from, {}, 1, false});
        input(vorn::MouseMoveEvent{to, vorn::MouseButton::left(), {}});
        input(vorn::MouseUpEvent{vorn::MouseButton::left(), to, {}, 1});
        // Then over the link at the end of the first paragraph.
        input(vorn::MouseMoveEvent{{px(250), px(36)}, std::nullopt, {}});
        // One frame more than input() already presents, so that a hover index stored while
        // handling the last move can reach the link colour in render().
        window.present();
        return window.render(*this);
    }
};

TEST_F(SelectableGolden, ASelectionAcrossParagraphsWithAHoveredLink)
{
    expect_golden("selectable_light", sheet(false), 6);
    expect_golden("selectable_dark", sheet(true), 6);
}

}  // namespace
}  // namespace ui::selectable_golden
