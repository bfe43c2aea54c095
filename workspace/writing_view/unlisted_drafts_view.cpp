// Drawing the unlisted drafts.

#include <fmt/format.h>

#include "theme/theme.h"
#include "ui/button.h"
#include "ui/disclosure.h"
#include "ui/selectable/region.h"
#include "ui/selectable/text.h"
#include "ui/type_styled.h"
#include "vorn/elements/div.h"
#include "vorn/elements/text.h"
#include "vorn/elements/styled_text.h"
#include "vorn/window/window.h"
#include "workspace/writing_view/unlisted_drafts.h"

namespace workspace::writing_view::unlisted_drafts {

namespace {

// Draws one of three things from the state of the last read: a retry message when the drafts were
// unreadable, an empty element when there is nothing to offer, or a list with one disclosure per
// draft. Clicks go through `on_drafts` to `read`, `toggle` or `download`, which change the state
// and ask for another drawing. The drawing itself changes nothing, and drafts are addressed by
// their position in the list that was read.
template <typename F>
ui::press::ClickHandler on_drafts(vorn::Context<UnlistedDrafts>& cx, F f)
{
    return cx.listener<vorn::ClickEvent>(
        [f = std::move(f)](UnlistedDrafts& drafts, vorn::ClickEvent const&, vorn::Window&, vorn::Context<UnlistedDrafts>& cx) {
            f(drafts, cx);
        });
}

// Shared by the unreadable message and the list, so both sit in the same full-width column with
// centred children. The caller's id must differ between the two.
vorn::Div centred_column(vorn::ElementId id)
{
    return vorn::div().id(id).flex().flex_col().w_full().items_center().gap(vorn::rems(0.5f));
}

}  // namespace

vorn::AnyElement UnlistedDrafts::render(vorn::Window&, vorn::Context<UnlistedDrafts>& cx)
{
    auto const& theme = theme::ActiveTheme::theme(cx);
    auto const& palette = theme.palette();
    // The message stays up during a retry, because `drafts_` changes only when the new read
    // finishes.
    if (std::holds_alternative<Unreadable>(drafts_)) {
        ui::button::Button retry("retry-backups", "Retry backups");
        retry.on_click = on_drafts(cx, [](UnlistedDrafts& drafts, vorn::Context<UnlistedDrafts>& cx) { drafts.read(cx); });
        return vorn::into_any_element(
            centred_column("unlisted-drafts-unreadable")
                .text_color(palette.text)
                .child("The backups on this computer could not be read. Keep Orlith open until your writing is saved.")
                .child(std::move(retry)));
    }
    auto const* read = std::get_if<Read>(&drafts_);
    // Not yet read and read but empty look the same here: a bare element, with no heading or
    // alert.
    if (read == nullptr || read->drafts.empty()) {
        return vorn::into_any_element(vorn::div());
    }
    auto list = centred_column("unlisted-drafts")
                    .aria_label("Retained local drafts")
                    .text_color(palette.text)
                    .child(vorn::div().id("unlisted-drafts-alert").child(
                        "This computer has drafts for pages that are no longer in this project\u2019s page list. Download them "
                        "before clearing Orlith's data from this computer."));
    for (std::size_t position = 0; position < read->drafts.size(); ++position) {
        // Ids and labels count from 1 while the handlers keep the position from 0: the first draft
        // is labelled "Retained local draft 1" and toggles position 0.
        auto const n = position + 1;
        ui::disclosure::Disclosure disclosure(vorn::ElementId(util::SharedString(retained_name(position))),
                                              util::SharedString(fmt::format("Retained local draft {}", n)));
        disclosure.centered = true;
        disclosure.open = std::ranges::find(expanded_, position) != expanded_.end();
        // The position is captured by value, as the handler runs after this loop has ended.
        disclosure.on_toggle = on_drafts(cx, [position](UnlistedDrafts& drafts, vorn::Context<UnlistedDrafts>& cx) {
            drafts.toggle(position, cx);
        });
        // The button and the text are built only for open drafts, so a closed one costs no layout
        // of what may be a whole page.
        if (disclosure.open) {
            ui::button::Button download(vorn::ElementId(util::SharedString(fmt::format("download-retained-draft-{}", n))),
                                        util::SharedString(fmt::format("Download draft {}", n)));
            download.on_click = on_drafts(cx, [position](UnlistedDrafts& drafts, vorn::Context<UnlistedDrafts>& cx) {
                drafts.download(position, cx);
            });
            // The draft's stored content is shown as it was kept, without being parsed into a
            // document, so even content the editor could not open can be read and copied.
            auto text = ui::type_style(vorn::div(), theme::type_scale::body, theme)
                            .id(vorn::ElementId(util::SharedString(fmt::format("retained-draft-text-{}", n))))
                            .w_full()
                            .min_w(vorn::px(0))
                            .child(ui::selectable::text::SelectableText(vorn::StyledText(util::SharedString(read->drafts[position].content))));
            disclosure = std::move(disclosure)
                             .child(std::move(download))
                             .child(ui::selectable::region::Selectable(std::nullopt, vorn::into_any_element(std::move(text))));
        }
        list = std::move(list).child(std::move(disclosure));
    }
    // One message serves the whole list, below the last draft, and does not say which download
    // failed. It is drawn only while there are drafts to list.
    if (problem_) {
        list = std::move(list).child(vorn::div().id("unlisted-drafts-problem").mt(vorn::rems(0.25f)).text_color(palette.danger_text).child(util::SharedString(*problem_)));
    }
    return vorn::into_any_element(std::move(list));
}

}  // namespace workspace::writing_view::unlisted_drafts
