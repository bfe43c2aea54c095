// The margin drawn beside the followed page: the marks, the card the writer opened on one, and the
// boxes behind the passages that card is about.

#include <fmt/format.h>

#include "editor/editor.h"
#include "theme/easing.h"
#include "theme/theme.h"
#include "ui/icon/icon.h"
#include "ui/icon_button.h"
#include "ui/tooltip.h"
#include "ui/type_styled.h"
#include "ui/vael_target.h"
#include "vorn/elements/anchored.h"
#include "vorn/elements/animation.h"
#include "vorn/elements/deferred.h"
#include "vorn/elements/div.h"
#include "vorn/elements/text.h"
#include "companion/dock/caption.h"
#include "companion/dock/frames.h"
#include "companion/dock/listener.h"
#include "companion/margin/kept_comments.h"
#include "companion/vael.h"

namespace workspace::vael {

namespace {

namespace reading = realtime::vael::reading;

// Draws the margin from marks that were already placed for this frame. render_margin() passes each
// mark to render_mark(), whose click toggles the card on that mark's ids; render_card() then looks
// for a mark holding one of the open ids and puts the card beside it. The card's buttons lead to
// fix_opened_comments() and remove_opened_comments(), which change the kept comments and so what
// the next drawing shows. render_lit() is separate and only tints the rectangles it is handed.
constexpr theme::Easing fade_in{0.16f, 1.0f, 0.3f, 1.0f};

// Whatever is not a note is labelled and drawn as a reaction in this file, so a further kind of
// comment would need its own case wherever this is called.
bool is_note(reading::Comment const& c) { return c.kind == reading::CommentKind::Note; }

// The label read out for a mark: a single comment is given in full after its kind, while three
// become "3 comments from Vael". The mark must hold at least one comment, since the first is read
// before the count is looked at.
util::SharedString mark_label(margin::Mark const& mark)
{
    auto const& first = mark.comments.front();
    if (mark.comments.size() == 1) {
        return util::SharedString(is_note(first) ? fmt::format("Vael's note: {}", first.content) : fmt::format("Vael's reaction: {}", first.content));
    }
    return util::SharedString(fmt::format("{} comments from Vael", mark.comments.size()));
}

}  // namespace

vorn::AnyElement Vael::render_mark(margin::Mark const& mark, vorn::Window&, vorn::Context<Vael>& cx)
{
    auto const& theme = theme::ActiveTheme::theme(cx);
    auto const& palette = theme.palette();
    // The first comment gives the mark its element id, icon and tooltip. place_marks() puts notes
    // first, so a mark with a note and a reaction looks like a note. Because the id comes from the
    // comment and not from the position, the mark keeps its identity as the page scrolls, and the
    // fade keyed on the same id does not start over.
    auto const& first = mark.comments.front();
    // The ids are gathered into a list that the click handler owns, since a click can come after
    // this frame's marks are gone.
    std::vector<std::string> ids;
    for (auto const& c : mark.comments) {
        ids.push_back(c.id);
    }
    // The height is fixed but the width is only a minimum, so the large corner radius gives a
    // circle around a lone icon and a pill once the count is added below.
    vorn::Div element = ui::type_style(vorn::div()
                                           .id(vorn::ElementId(util::SharedString(fmt::format("vael-mark-{}", first.id))))
                                           .role(vorn::A11yRole::Button)
                                           .aria_label(mark_label(mark))
                                           .absolute()
                                           .left(mark.bounds.origin.x)
                                           .top(mark.bounds.origin.y)
                                           .h(vorn::px(margin::mark_size))
                                           .min_w(vorn::px(margin::mark_size))
                                           .rounded(vorn::px(9999))
                                           .flex()
                                           .flex_row()
                                           .items_center()
                                           .justify_center()
                                           .gap(vorn::rems(0.125f))
                                           .cursor_pointer()
                                           .occlude()
                                           .text_color(palette.text_muted)
                                           .hover([bg = palette.control_hover](vorn::StyleRefinement s) {
                                               s.background = vorn::solid_background(bg);
                                               return s;
                                           }),
                                       theme::type_scale::caption, theme)
                             .tooltip(ui::tooltip::tooltip(util::SharedString(first.content)))
                             .on_click(cx.listener<vorn::ClickEvent>([ids = std::move(ids)](Vael& v, vorn::ClickEvent const&, vorn::Window&,
                                                                                              vorn::Context<Vael>& c) { v.toggle_card(ids, c); }))
                             .child(ui::icon::fitted_svg(is_note(first) ? ui::icon::IconName::VaelNote : ui::icon::IconName::VaelReaction, 0.875f)
                                        .text_color(palette.text_muted));
    // A lone comment shows only its icon. From two on, the number stands beside it, with side
    // padding that widens the mark.
    if (mark.comments.size() >= 2) {
        element = std::move(element).p_x(vorn::rems(0.375f)).child(util::SharedString(fmt::format("{}", mark.comments.size())));
    }
    // Each mark fades in once; the framework shows it at once under reduced motion.
    auto faded = vorn::with_animation(std::move(element), vorn::ElementId(util::SharedString(fmt::format("vael-mark-appears-{}", first.id))),
                                      vorn::Animation::make(std::chrono::milliseconds(180)).with_easing([](float t) { return fade_in.ease(t); }),
                                      [](vorn::Div d, float t) { return std::move(d).opacity(t); });
    return vorn::into_any_element(ui::vael_target::VaelTarget("vael.mark", std::move(faded)));
}

std::vector<vorn::AnyElement> Vael::render_margin(std::vector<margin::Mark> const& marks, vorn::Window& window, vorn::Context<Vael>& cx)
{
    std::vector<vorn::AnyElement> drawn;
    for (auto const& mark : marks) {
        // render_mark() and mark_label() both call front() on the comments, so an empty mark has
        // to be dropped here.
        if (!mark.comments.empty()) {
            drawn.push_back(render_mark(mark, window, cx));
        }
    }
    return drawn;
}

std::optional<vorn::AnyElement> Vael::render_card(std::vector<margin::Mark> const& marks, vorn::Window& window, vorn::Context<Vael>& cx)
{
    auto const* open_card = margin_->card();
    if (!open_card) {
        return std::nullopt;
    }
    auto const& open = open_card->ids;
    // One shared id is enough, because marks are grouped anew for each frame and may no longer
    // match the group that was clicked. A card opened on {a, b} goes beside the first mark that
    // holds either a or b.
    auto const mark = std::ranges::find_if(marks, [&](margin::Mark const& m) {
        return std::ranges::any_of(m.comments, [&](reading::Comment const& c) { return std::ranges::find(open, c.id) != open.end(); });
    });
    // Its comments out of view: the card stays open and shows again with them.
    if (mark == marks.end()) {
        return std::nullopt;
    }
    auto const& theme = theme::ActiveTheme::theme(cx);
    auto const& palette = theme.palette();
    vorn::Div rows = vorn::div().flex().flex_col().items_start().gap(vorn::rems(0.25f)).max_w(vorn::relative(1.0f));
    // Empty at first, so it differs from any kind and the first row always gets a heading. After
    // that a heading appears only where the kind changes: note, note, reaction has headings on the
    // first and third rows.
    std::optional<reading::CommentKind> previous;
    for (auto const& comment : mark->comments) {
        vorn::Div row = dock::answer_panel(cx).flex().flex_col().gap(vorn::rems(0.375f));
        if (previous != comment.kind) {
            row = std::move(row).child(ui::type_style(vorn::div().text_color(palette.text_muted), theme::type_scale::caption, theme)
                                           .child(util::SharedString::from_static(is_note(comment) ? "Vael\u2019s note" : "Vael\u2019s reaction")));
        }
        previous = comment.kind;
        row = std::move(row).child(util::SharedString(comment.content));
        // The sentence fix_opened_comments() left for a fix that did not go in, looked up by
        // comment id so that it stands under its own comment. It lives on the card, so closing the
        // card drops it.
        if (auto message = open_card->messages.find(comment.id); message != open_card->messages.end()) {
            row = std::move(row).child(vorn::div().text_color(palette.danger).child(message->second));
        }
        rows = std::move(rows).child(std::move(row));
    }
    bool const dark = theme.is_dark;
    vorn::Div buttons = vorn::div().flex().items_center().w_full().justify_end().gap(vorn::rems(0.125f));
    // Worked out again at each drawing, so the button goes away once no comment on the card has a
    // fix whose passage still stands, for example after the writer rewrites the paragraph. Done
    // does not depend on this and is added in either case.
    if (!fixable_comments().empty()) {
        auto fix = dock::row_button(vorn::ElementId("vael-card-fix"), util::SharedString::from_static("Fix it"), ui::icon::IconName::Apply, dark);
        fix.on_click = listener([](Vael& v, vorn::ClickEvent const&, vorn::Window&, vorn::Context<Vael>& c) { v.fix_opened_comments(c); }, cx);
        buttons = std::move(buttons).child(std::move(fix).render(window, cx));
    }
    auto done = dock::row_button(vorn::ElementId("vael-card-done"), util::SharedString::from_static("Done"), ui::icon::IconName::Check, dark);
    done.on_click = listener([](Vael& v, vorn::ClickEvent const&, vorn::Window&, vorn::Context<Vael>& c) { v.remove_opened_comments(c); }, cx);
    buttons = std::move(buttons).child(std::move(done).render(window, cx));

    vorn::Div card = dock::thread(false, cx).id("vael-card").occlude().child(std::move(rows)).child(std::move(buttons));
    // The card starts 8 px to the right of the mark's placed bounds and level with its top: a mark
    // at x 700 that is 24 px wide puts it at 732. Near the window's edge the snapping may move it
    // from there.
    auto const& b = mark->bounds;
    return vorn::into_any_element(vorn::deferred(vorn::anchored()
                                                     .position({vorn::px(b.origin.x.value + b.size.width.value + 8.0f), b.origin.y})
                                                     .snap_to_window_with_margin(vorn::Edges<vorn::Pixels>::all(vorn::px(8)))
                                                     .child(ui::vael_target::VaelTarget("vael.card", std::move(card)))));
}

std::vector<vorn::AnyElement> Vael::render_lit(std::vector<vorn::Bounds<vorn::Pixels>> const& rects, vorn::Context<Vael>& cx) const
{
    // The tint is a copy, so lowering its alpha leaves the theme's text colour alone. Multiplying
    // keeps any transparency the colour already has: an alpha of 1.0 becomes 0.12, and 0.5 becomes
    // 0.06.
    vorn::Hsla tint = theme::ActiveTheme::theme(cx).palette().text;
    tint.a *= 0.12f;
    std::vector<vorn::AnyElement> boxes;
    // One box for each rectangle, at the coordinates given, so a passage over three lines gets
    // three boxes; no rectangles give an empty list.
    for (auto const& r : rects) {
        boxes.push_back(vorn::into_any_element(
            vorn::div().absolute().left(r.origin.x).top(r.origin.y).w(r.size.width).h(r.size.height).rounded(vorn::rems(0.25f)).bg(tint)));
    }
    return boxes;
}

}  // namespace workspace::vael
