// Drawing a lens answer's persona header and reader-reactions report.

#include "workspace/chat/lens/reader_reactions.h"

#include <fmt/format.h>

#include "theme/theme.h"
#include "theme/type_scale.h"
#include "ui/icon/icon.h"
#include "ui/type_styled.h"
#include "util/utf8.h"
#include "vorn/elements/text.h"
#include "workspace/chat/composer/lens/lens.h"
#include "workspace/chat/lens/avatar.h"

namespace workspace::chat::lens {

using vorn::rems;

// Builds the persona's header row and, for a reader-reactions answer, the report with its own
// heading. The report settles the audience name once for its heading, section titles and labels,
// then draws either the answer's Markdown or the structured parts: overview paragraphs, numbered
// remembered points, then questions. The heading and each item hand a bare element to the caller's
// pointing function, with a pointer made of the answer's index and, for an item, its position in
// its list. Nothing is kept between calls, so element ids are built from those same numbers.
vorn::Div persona_name(api::lens::Persona persona)
{
    return vorn::div()
        .flex()
        .flex_row()
        .items_center()
        .gap(rems(0.5f))
        .child(avatar(persona, 1.25f))
        .child(util::SharedString(std::string(composer::lens::label(persona))));
}

}  // namespace workspace::chat::lens

namespace workspace::chat::lens::reader_reactions {

using vorn::rems;

namespace {

constexpr theme::TypeStyle section_title{0.875f, 500.0f, 1.4286f, 0.0f, theme::Face::Sans};
constexpr theme::TypeStyle badge_type{0.75f, 500.0f, 1.3334f, 0.0f, theme::Face::Sans};

// Text of white space alone counts as blank, so it does not leave an empty gap in the report.
bool blank(std::string const& text) { return util::utf8::trim_white_space(text).empty(); }

// A fixed circle of 1.5 rems; flex_none stops long text beside it from narrowing it.
vorn::Div badge(std::string text, vorn::Hsla background, vorn::Hsla ink, theme::Theme const& theme)
{
    return ui::type_style(vorn::div(), badge_type, theme)
        .size(rems(1.5f))
        .flex_none()
        .flex()
        .items_center()
        .justify_center()
        .rounded_full()
        .bg(background)
        .text_color(ink)
        .child(util::SharedString(std::move(text)));
}

// The pointing function gets the div first, and the id, label and layout are then set on what it
// returns. The report passes a pointer made on the spot for this call, so a pointing function that
// needs it later must keep a copy.
vorn::AnyElement row(vorn::ElementId id, util::SharedString label, vorn::Div mark, vorn::AnyElement text, theme::Palette const& p,
                     target_preview::Pointer const& pointer, Pointing const& pointing)
{
    // The zero minimum width lets the text column shrink below its natural width, so a long
    // sentence wraps instead of pushing the row wider than the answer.
    return vorn::into_any_element(pointing(vorn::div(), pointer)
                                      .id(std::move(id))
                                      .aria_label(std::move(label))
                                      .flex()
                                      .flex_row()
                                      .gap(rems(0.75f))
                                      .text_color(p.text)
                                      .child(std::move(mark))
                                      .child(vorn::div().flex_1().min_w(rems(0.0f)).child(std::move(text))));
}

}  // namespace

std::string audience_label(api::lens::ReaderReactions const& reactions)
{
    // The trimmed label is only a view, so the return copies it into a string of its own. "
    // Editors " gives "Editors", and "   " gives "Readers".
    std::string_view const label = util::utf8::trim_white_space(reactions.audience.label);
    return label.empty() ? std::string("Readers") : std::string(label);
}

bool empty(api::lens::ReaderReactions const& reactions)
{
    // The two lists count by length alone: one remembered item with blank text is enough to make
    // the report non-empty. The audience label plays no part.
    return blank(reactions.overview) && blank(reactions.opening_read) && reactions.remembered.empty() && reactions.questions.empty();
}

// The pointing function is called for the heading even when the report is empty, so it must hold a
// callable; an empty std::function would throw.
vorn::AnyElement render_report(std::size_t index, api::lens::ReaderReactions const& reactions, vorn::AnyElement markdown,
                               Pointing const& pointing, vorn::App& app)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    theme::Palette const& p = theme.palette();
    std::string const audience = audience_label(reactions);

    // The outer element names the heading, while the inner row is the one that points at the whole
    // analyzed text.
    vorn::Div heading =
        vorn::div()
            .id(vorn::ElementId::named_integer(util::SharedString::from_static("chat-reader-reactions-heading"), index))
            .aria_label(util::SharedString(fmt::format("Reader reactions for {}", audience)))
            .child(pointing(vorn::div(), target_preview::pointers::Whole{index})
                       .id(vorn::ElementId::named_integer(util::SharedString::from_static("chat-lens-target-whole"), index))
                       .aria_label(util::SharedString(fmt::format("Highlight text analyzed for {} reader reactions", audience)))
                       .flex()
                       .flex_row()
                       .items_center()
                       .gap(rems(0.5f))
                       .child(ui::icon::Icon{ui::icon::IconName::ReaderReactions, 1.0f, p.text_muted})
                       .child(ui::type_style(vorn::div(), section_title, theme).text_color(p.text).child("Reader reactions"))
                       .child(ui::type_style(vorn::div(), theme::type_scale::body, theme)
                                  .flex_1()
                                  .text_color(p.text_muted)
                                  .child(util::SharedString(audience))));

    // Adding a child consumes the div and gives it back, so each step below moves the body in and
    // assigns the result to it again.
    vorn::Div body = ui::type_style(vorn::div(), theme::type_scale::body_large, theme).flex().flex_col().gap(rems(0.75f));
    if (empty(reactions)) {
        // The Markdown element is used in this branch only; otherwise it is dropped unused when
        // the function returns.
        body = std::move(body).child(std::move(markdown));
    } else {
        // Pointers let one loop walk both strings without copying them, the overview ahead of the
        // opening read.
        for (std::string const* paragraph : {&reactions.overview, &reactions.opening_read}) {
            if (!blank(*paragraph)) {
                body = std::move(body).child(vorn::div().child(util::SharedString(*paragraph)));
            }
        }
        if (!reactions.remembered.empty()) {
            body = std::move(body).child(
                ui::type_style(vorn::div(), section_title, theme).child(util::SharedString(fmt::format("{} will remember", audience))));
            // The id and the pointer count from zero and the reader sees a count from one: item 0
            // of answer 2 has the id "chat-lens-target-remembered:2:0" and the badge "1".
            for (std::size_t k = 0; k < reactions.remembered.size(); ++k) {
                body = std::move(body).child(row(
                    vorn::ElementId(util::SharedString(fmt::format("chat-lens-target-remembered:{}:{}", index, k))),
                    util::SharedString(fmt::format("Highlight source for remembered reaction {}", k + 1)),
                    badge(std::to_string(k + 1), p.surface_muted, p.text, theme),
                    vorn::into_any_element(vorn::div().child(util::SharedString(reactions.remembered[k].text))), p,
                    target_preview::pointers::Remembered{index, k}, pointing));
            }
        }
        if (!reactions.questions.empty()) {
            body = std::move(body).child(
                ui::type_style(vorn::div(), section_title, theme).child(util::SharedString(fmt::format("{} might ask", audience))));
            for (std::size_t k = 0; k < reactions.questions.size(); ++k) {
                auto const& question = reactions.questions[k];
                // A blank category drops both the bold prefix and its separator, and shortens the
                // spoken label. With "Scope" the row starts "Scope · " and the label ends in ":
                // Scope".
                std::string_view const category = util::utf8::trim_white_space(question.category);
                // Category, separator and question are separate children, so wrapping lets a long
                // question move below its category.
                vorn::Div text = vorn::div().flex().flex_row().flex_wrap();
                if (!category.empty()) {
                    text = std::move(text)
                               .child(vorn::div().font_weight(vorn::FontWeight(500.0f)).child(util::SharedString(std::string(category))))
                               .child(vorn::div().text_color(p.text_muted).child(" · "));
                }
                text = std::move(text).child(util::SharedString(question.question));
                std::string const label = category.empty() ? std::string("Highlight source for reader question")
                                                           : fmt::format("Highlight source for reader question: {}", category);
                // Questions have their own id prefix, so question 0 and remembered item 0 of the
                // same answer do not collide.
                body = std::move(body).child(row(vorn::ElementId(util::SharedString(fmt::format("chat-lens-target-question:{}:{}", index, k))),
                                                 util::SharedString(label), badge("?", p.accent_soft, p.accent, theme),
                                                 vorn::into_any_element(std::move(text)), p,
                                                 target_preview::pointers::Question{index, k}, pointing));
            }
        }
    }
    return vorn::into_any_element(vorn::div()
                                      .id(vorn::ElementId::named_integer(util::SharedString::from_static("chat-reader-reactions"), index))
                                      .aria_label(util::SharedString(fmt::format("{} reader reactions", audience)))
                                      .flex()
                                      .flex_col()
                                      .gap(rems(0.75f))
                                      .text_color(p.text)
                                      .child(std::move(heading))
                                      .child(std::move(body)));
}

}  // namespace workspace::chat::lens::reader_reactions
