// Drawing the attachment cards.

#include "workspace/chat/attachments/cards.h"

#include <algorithm>

#include <fmt/format.h>

#include "theme/theme.h"
#include "ui/icon/icon.h"
#include "ui/type_styled.h"
#include "vorn/elements/img.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"
#include "workspace/chat/attachments/colours.h"

namespace workspace::chat::attachments {

using vorn::px;
using vorn::rems;

namespace card_look {

// Draws the row of attachment cards above the next message. render_attachments makes one card for
// each file and quote, pairs it with its id, sorts the pairs and puts them into a wrapping row.
// Both card types start from card_look::frame and carry a RemoveControl, whose callback comes from
// the caller's remove_for. Nothing here changes the attachments: a click only runs that callback.
// The render methods consume their card, so each card object is drawn once.
constexpr theme::TypeStyle name_type{0.8125f, 500.0f, 1.2308f, 0.0f, theme::Face::Sans};
constexpr theme::TypeStyle size_type{0.8125f, 400.0f, 1.3847f, 0.0f, theme::Face::Sans};
constexpr theme::TypeStyle quote_type{0.75f, 500.0f, 1.3334f, 0.01f, theme::Face::Sans};

// The look and the accessible group that file, image and quote cards share. It is positioned
// relative so that the absolutely placed remove control is laid out against the card and not
// against some outer element. The Div is returned by value for each card to add its own size and
// layout.
vorn::Div frame(vorn::ElementId id, util::SharedString label, theme::Palette const& palette)
{
    return vorn::div()
        .id(std::move(id))
        .aria([&](vorn::AriaProperties& aria) {
            aria.role = vorn::A11yRole::Group;
            aria.label = std::move(label);
        })
        .relative()
        .flex_none()
        .rounded(rems(0.5f))
        .bg(palette.*colours::surface_raised)
        .shadow(palette.shadow_card);
}

}  // namespace card_look

// Fills its positioned parent and centres the icon there. Because it is absolute it takes no room
// in the layout, so two glyphs given to one parent lie exactly on top of each other; the file card
// uses this to draw the page and its fold in two colours.
vorn::AnyElement glyph(ui::icon::IconName icon, vorn::Hsla colour)
{
    return vorn::into_any_element(vorn::div()
                                      .absolute()
                                      .inset(px(0))
                                      .size_full()
                                      .flex()
                                      .items_center()
                                      .justify_center()
                                      .child(ui::icon::Icon{icon, 1.5f, colour}));
}

// Draws the close button in the card's top right corner. It reaches 0.25 + 1.5 = 1.75 rem in from
// the right edge, and the file and quote cards pad their right side by 2 rem to keep text from
// running under it. Change these sizes together.
vorn::AnyElement RemoveControl::render(vorn::Window&, vorn::App& app) &&
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    theme::Palette const& palette = theme.palette();
    bool const dark = theme.is_dark;
    // The colours:: names are pointers to members of Palette, so `palette.*` reads the active
    // theme's value. A light theme goes from fill_soft to fill_mid to fill_pressed; a dark one
    // starts at fill_mid and uses fill_pressed for both hover and press.
    vorn::Hsla const rest = palette.*(dark ? colours::fill_mid : colours::fill_soft);
    vorn::Hsla const hover = palette.*(dark ? colours::fill_pressed : colours::fill_mid);
    vorn::Hsla const pressed = palette.*colours::fill_pressed;
    // The label serves as the element's id as well as its accessible name, so changing its wording
    // changes the id too.
    util::SharedString const id = label;
    return vorn::into_any_element(
        ui::press::clicks_alone(vorn::div()
                                    .id(vorn::ElementId(id))
                                    .aria([&](vorn::AriaProperties& aria) {
                                        aria.role = vorn::A11yRole::Button;
                                        aria.label = label;
                                    })
                                    .absolute()
                                    .top(rems(0.25f))
                                    .right(rems(0.25f))
                                    .size(rems(1.5f))
                                    .flex()
                                    .items_center()
                                    .justify_center()
                                    .rounded(rems(0.375f))
                                    .border(px(1))
                                    .border_color(palette.*colours::border_strong)
                                    .cursor_pointer()
                                    .bg(rest)
                                    .hover([hover](vorn::StyleRefinement s) {
                                        // The colour is captured by value, so this callback holds
                                        // no reference to the locals of render. The same goes for
                                        // the pressed state below.
                                        s.background = vorn::solid_background(hover);
                                        return s;
                                    })
                                    .active([pressed](vorn::StyleRefinement s) {
                                        s.background = vorn::solid_background(pressed);
                                        return s;
                                    })
                                    .child(ui::icon::Icon{ui::icon::IconName::Close, 0.875f, palette.*colours::text}),
                                std::move(on_remove)));
}

// One method draws two shapes: a square preview for an image, and a wider card with icon, name and
// size for a file. The alternative held in `shown` decides, not the file's name or type.
vorn::AnyElement AttachmentCard::render(vorn::Window&, vorn::App& app) &&
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    theme::Palette const& palette = theme.palette();
    bool const image = std::holds_alternative<shown::Image>(shown);
    // Built before the branch because both shapes need it. on_remove is moved out here and must
    // not be used afterwards, while name is only read, as the labels and the file's name line
    // still need it. An image named cover.png gives "Remove image cover.png from chat context".
    RemoveControl remove{util::SharedString(fmt::format("Remove {} {} from chat context", image ? "image" : "file", name.view())),
                         std::move(on_remove)};
    vorn::Div card = card_look::frame(vorn::ElementId(id),
                                      util::SharedString(fmt::format("{} attachment {}", image ? "Image" : "File", name.view())),
                                      palette);
    if (auto const* picture = std::get_if<shown::Image>(&shown)) {
        // The preview fills a square of 2.75 rem, and Cover crops what does not fit instead of
        // distorting it. The file card's least height is also 2.75 rem, so the two line up in a
        // row.
        return vorn::into_any_element(std::move(card)
                                          .size(rems(2.75f))
                                          .child(vorn::img(vorn::ImageSource(picture->preview))
                                                     .size_full()
                                                     .rounded(rems(0.5f))
                                                     .object_fit(vorn::ObjectFit::Cover))
                                          .child(std::move(remove)));
    }
    // std::get throws when another alternative is held, so this has to stay below the image
    // branch, which has returned by now.
    std::string const& size = std::get<shown::File>(shown).size;
    // One line of text, cut with an ellipsis when too long. This relies on the column that holds
    // the lines having a zero basis and a zero least width: otherwise a long name could widen the
    // column instead of being cut. The lambda refers to the local theme and is used only within
    // this call.
    auto line = [&](theme::TypeStyle const& type, vorn::Hsla colour, util::SharedString text) {
        return ui::type_style(vorn::div().text_color(colour).whitespace_nowrap().overflow_hidden().text_ellipsis(), type, theme)
            .child(std::move(text));
    };
    return vorn::into_any_element(
        std::move(card)
            .flex()
            .flex_row()
            .items_center()
            .flex_basis(vorn::relative(0.5f))
            .min_w(rems(12.0f))
            .min_h(rems(2.75f))
            .pt(rems(0.5f))
            .pr(rems(2.0f))
            .pb(rems(0.5f))
            .pl(rems(0.5f))
            .gap(rems(0.75f))
            .child(vorn::div()
                       .relative()
                       .flex_none()
                       .w(rems(1.5f))
                       .h(rems(2.0f))
                       .child(glyph(ui::icon::IconName::FileDocument, palette.*colours::text_secondary))
                       .child(glyph(ui::icon::IconName::FileDocumentFold, palette.*colours::document_fold)))
            .child(vorn::div()
                       .flex()
                       .flex_col()
                       .flex_grow()
                       .flex_shrink()
                       .flex_basis(px(0))
                       .min_w(px(0))
                       .gap(rems(0.25f))
                       .child(line(card_look::name_type, palette.*colours::text, name))
                       .child(line(card_look::size_type, palette.*colours::text_faint, util::SharedString(fmt::format("File · {}", size)))))
            .child(std::move(remove)));
}

// A narrow card showing at most two lines of the quote; the full text stays in the attachment. Its
// accessible label is the same for each quote, so only the id tells one quote card from another.
vorn::AnyElement QuoteCard::render(vorn::Window&, vorn::App& app) &&
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    theme::Palette const& palette = theme.palette();
    return vorn::into_any_element(
        card_look::frame(vorn::ElementId(id), util::SharedString::from_static("Text quote attachment"), palette)
            .flex()
            .flex_col()
            .w(rems(6.0f))
            .min_h(rems(2.75f))
            .pt(rems(0.25f))
            .pr(rems(2.0f))
            .pb(rems(0.25f))
            .pl(rems(0.5f))
            .gap(rems(0.25f))
            .overflow_hidden()
            .child(RemoveControl{util::SharedString::from_static("Remove quote from chat context"), std::move(on_remove)})
            .child(ui::icon::Icon{ui::icon::IconName::QuoteMark, 0.75f, palette.*colours::text_faint})
            .child(ui::type_style(vorn::div().text_color(palette.*colours::text).line_clamp(2).overflow_hidden(),
                                  card_look::quote_type, theme)
                       .child(text)));
}

std::optional<vorn::AnyElement> render_attachments(Attachments const& attachments, RemoveFor const& remove_for, vorn::Window&,
                                                   vorn::App&)
{
    // Error lines and a read under way are not looked at, so attachments that hold nothing else
    // give no row. The caller gets nullopt rather than an empty list element.
    if (attachments.files.empty() && attachments.quotes.empty()) {
        return std::nullopt;
    }
    std::vector<std::pair<std::uint64_t, vorn::AnyElement>> cards;
    for (Attachment const& file : attachments.files) {
        // A file without a preview is drawn as a file card with its size, even when it is an
        // image.
        Shown shown = file.file.preview ? Shown(shown::Image{file.file.preview}) : Shown(shown::File{size_text(file.file.size())});
        // The id is used three times: as the sort key, as the element's id and to ask remove_for
        // for the callback that removes this very entry. Name and preview are copied, since the
        // attachments are only borrowed here.
        cards.emplace_back(file.id, vorn::into_any_element(AttachmentCard{std::move(shown), file.file.name, remove_for(file.id), file.id}));
    }
    for (Quote const& quote : attachments.quotes) {
        cards.emplace_back(quote.id, vorn::into_any_element(QuoteCard{quote.text, remove_for(quote.id), quote.id}));
    }
    // Files were collected before quotes, and sorting by id restores the order in which they were
    // added: file 0, quote 1 and file 2 are collected as 0, 2, 1 and shown as 0, 1, 2. The
    // projection compares the ids alone, so the elements themselves need no ordering.
    std::ranges::stable_sort(cards, {}, &std::pair<std::uint64_t, vorn::AnyElement>::first);
    vorn::Div row = vorn::div()
                        .id("chat-attachments")
                        .aria([](vorn::AriaProperties& aria) {
                            aria.role = vorn::A11yRole::List;
                            aria.label = util::SharedString::from_static("Chat context attachments");
                        })
                        .flex()
                        .flex_row()
                        .flex_wrap()
                        .gap(rems(0.5f))
                        .pt(rems(0.5f))
                        .pr(rems(0.5f))
                        .pl(rems(0.5f));
    for (auto& [id, card] : cards) {
        // The row is moved through child and assigned back, so it holds all the cards added so far
        // when the next one comes.
        row = std::move(row).child(std::move(card));
    }
    return vorn::into_any_element(std::move(row));
}

}  // namespace workspace::chat::attachments
