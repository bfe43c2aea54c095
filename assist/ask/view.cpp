// Drawing one turn of an Ask card.

#include "assist/ask/view.h"

#include <fmt/format.h>

#include "assist/ask/answer.h"
#include "assist/result_card/frame.h"
#include "assist/result_card/roles.h"
#include "theme/theme.h"
#include "ui/selectable/region.h"
#include "ui/type_styled.h"
#include "util/overloaded.h"
#include "vorn/elements/div.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"

namespace assist::ask::view {

namespace roles = result_card::roles;
using vorn::px;
using vorn::rems;

namespace {

// Turns one question and its state into an element, keeping nothing between calls. The question
// always comes first; the status then selects a waiting line, a problem line or the answer, which
// is parsed from Markdown into blocks on each call. The turn's index runs through the element ids,
// so turns shown together need different indices.
vorn::AnyElement answer_of(Turn const& turn, std::size_t index, theme::Theme const& theme, vorn::Window& window,
                           vorn::App& app)
{
    std::string const region = fmt::format("ask-answer-{}", index);
    // This also runs on a partial answer while it streams, so the parser is given Markdown that
    // may stop in the middle of a construct.
    std::vector<answer::Block> const blocks = answer::read(turn.answer);
    vorn::Div column = ui::type_style(vorn::div(), theme::type_scale::body, theme)
                           .flex()
                           .flex_col()
                           .gap(rems(1.0f))
                           .text_color(roles::secondary_text(theme));
    // The block number extends the region's name: the first block of the second turn is
    // "ask-answer-1-0", which no other turn or block shares.
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        column = std::move(column).child(
            answer::render_block(blocks[b], util::SharedString(fmt::format("{}-{}", region, b)), window, app));
    }
    return vorn::into_any_element(
        vorn::div()
            .id(vorn::ElementId::named_integer("ask-answer", index))
            .child(ui::selectable::region::Selectable(vorn::ElementId(util::SharedString(region)),
                                                      vorn::into_any_element(std::move(column)))));
}

}  // namespace

vorn::AnyElement render_turn(Turn const& turn, std::size_t index, vorn::Window& window, vorn::App& app)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    // Only the display is cut to two lines; the turn keeps the full question for the history and
    // the hand-off.
    vorn::Div question = ui::type_style(vorn::div(), theme::type_scale::body_medium, theme)
                             .text_color(roles::primary_text(theme))
                             .line_clamp(2)
                             .overflow_hidden()
                             .child(util::SharedString(turn.question));
    // The generic arm takes Streaming and Answered alike, so completing an answer does not change
    // how it is drawn. A status added to the variant would also land there without a compile
    // error, and needs an arm of its own if it has no answer to show.
    vorn::AnyElement second = std::visit(
        util::Overloaded{
            [&](statuses::Thinking const&) { return result_card::status("ask-status", "Thinking\xE2\x80\xA6", app); },
            [&](statuses::LookingUp const&) {
                // The status id carries no index, which works because only the last turn of a card
                // can be in flight.
                return result_card::status("ask-status", "Looking things up\xE2\x80\xA6", app);
            },
            [&](statuses::Failed const& failed) {
                // Several turns of one card can have failed, so this id needs the index.
                return vorn::into_any_element(ui::type_style(vorn::div(), theme::type_scale::body, theme)
                                                  .id(vorn::ElementId::named_integer("ask-problem", index))
                                                  .role(vorn::A11yRole::Alert)
                                                  .text_color(roles::status_text(theme))
                                                  .child(failed.message));
            },
            [&](auto const&) { return answer_of(turn, index, theme, window, app); },
        },
        turn.status);
    return vorn::into_any_element(vorn::div()
                                      .id(vorn::ElementId::named_integer("ask-turn", index))
                                      .flex()
                                      .flex_col()
                                      .gap(rems(0.625f))
                                      .child(std::move(question))
                                      .child(std::move(second)));
}

}  // namespace assist::ask::view
