// Drawing a passage review's issues.

#include "workspace/chat/review.h"

#include <fmt/format.h>

#include "vorn/elements/text.h"

#include "theme/theme.h"
#include "vorn/elements/text.h"

namespace workspace::chat::review {

using vorn::px;
using vorn::rems;

// Builds a column with one row per issue: a number that keeps a fixed width, so that the texts
// line up, and beside it the type, the quote and the reason stacked. No issues give an empty
// column, not a missing one. The strings are copied into the elements, so the span need only last
// for the call.
vorn::Div render_issues(std::span<api::chat_meta::FeedbackIssue const> issues, vorn::App& app)
{
    theme::Palette const& p = theme::ActiveTheme::theme(app).palette();
    vorn::Div rows = vorn::div().flex().flex_col().gap(rems(0.75f));
    for (std::size_t i = 0; i < issues.size(); ++i) {
        auto const& issue = issues[i];
        // `child` consumes the column and hands it back, so the result must be assigned again.
        // Numbers start at one: index 0 shows as "1.".
        rows = std::move(rows).child(
            vorn::div()
                .flex()
                .flex_row()
                .child(vorn::div().w(rems(1.5f)).flex_none().child(util::SharedString(fmt::format("{}.", i + 1))))
                .child(vorn::div()
                           .flex_1()
                           .flex()
                           .flex_col()
                           .gap(rems(0.25f))
                           .child(vorn::div().font_weight(700.0f).child(util::SharedString(issue.type)))
                           .child(vorn::div()
                                      .pl(rems(0.75f))
                                      .border_l(px(2))
                                      .border_color(p.accent)
                                      .text_color(p.text_secondary)
                                      .child(util::SharedString(issue.quote)))
                           .child(vorn::div().child(util::SharedString(issue.why)))));
    }
    return rows;
}

}  // namespace workspace::chat::review
