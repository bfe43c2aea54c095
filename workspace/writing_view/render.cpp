// What the view draws: the header band over the page column (banners, the find bar, then the
// editor or the loading placeholder) with the side panel beside it; or, in place of all of these,
// the recovery screen.

#include "editor/appearance.h"
#include "editor/find.h"
#include "editor/skeleton.h"
#include "theme/theme.h"
#include "ui/button.h"
#include "ui/heading.h"
#include "ui/input.h"
#include "ui/motion/transition.h"
#include "ui/type_styled.h"
#include "ui/vael_target.h"
#include "vorn/elements/div.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"
#include "workspace/writing_view/header.h"
#include "workspace/writing_view/header_view.h"
#include "workspace/writing_view/title.h"
#include "workspace/writing_view/word_count.h"
#include "workspace/writing_view/writing_view.h"

namespace workspace::writing_view {

namespace {

// The header's inset follows the sidebar on the UI's one curve for panels.
constexpr ui::motion::Timing header_inset{{0.2f, 0.0f, 0.0f, 1.0f}, std::chrono::milliseconds(260)};

}  // namespace

// Shared by the view's banners: the page's warnings and the moved search passage.
vorn::Div banner_frame(vorn::ElementId id, vorn::App& app)
{
    // Returns the bare frame so that the caller adds its own lines. The text colour set here is a
    // default: both callers in this file override it with the secondary colour. It does not shrink
    // with the column, so a short window takes height from the editor and not from the banner.
    auto const& theme = theme::ActiveTheme::theme(app);
    auto const& palette = theme.palette();
    return ui::type_style(vorn::div(), theme::type_scale::body, theme)
        .id(std::move(id))
        .flex()
        .flex_col()
        .flex_none()
        .items_start()
        .pt(vorn::rems(0.5f))
        .pb(vorn::rems(0.5f))
        .pl(vorn::rems(1.5f))
        .pr(vorn::rems(1.5f))
        .gap(vorn::rems(0.375f))
        .bg(palette.surface_muted)
        .text_color(palette.text);
}

// Gathers what the header band shows from the view's state and leaves the drawing to header::band.
// The buttons for the panels only emit events; this view does not open or close them itself.
vorn::Div WritingView::header(vorn::Window& window, vorn::Context<WritingView>& cx)
{
    // Starts with the two titles and nothing else, which is the whole content for a page without
    // an open draft. The later fields are filled in below before the value is moved into the band.
    header::Shown shown{project_title_, shown_title_, {}, std::nullopt, std::nullopt, std::nullopt};
    // Statuses and the word count belong to an open editor: a page still loading has neither.
    if (auto* open = draft_mut()) {
        shown.statuses = header::statuses(open->checks_running, open->autosave.status, flashing());
        if (cx.global<editor::appearance::Appearance>().show_word_count) {
            // The measured size is stored on the draft before the placing line reads it, so the
            // two lines must keep this order. It is measured at each draw because the count and
            // the window's text size can both change.
            open->word_count_size = word_count::label_size(open->words, window, cx);
            shown.word_count = word_count::placed(open->word_count, open->word_count_size);
        }
    }
    shown.buttons = header::Buttons{
        side_panel_ == SidePanel::Outline,
        side_panel_ == SidePanel::Chat,
        options_open_,
        anchors_,
        cx.listener<vorn::ClickEvent>([](WritingView&, vorn::ClickEvent const&, vorn::Window&, vorn::Context<WritingView>& cx) {
            cx.emit(WritingEvent{events::ToggleOutline{}});
        }),
        cx.listener<vorn::ClickEvent>([](WritingView&, vorn::ClickEvent const&, vorn::Window&, vorn::Context<WritingView>& cx) {
            cx.emit(WritingEvent{events::ToggleChat{}});
        }),
        cx.listener<vorn::ClickEvent>([](WritingView& view, vorn::ClickEvent const&, vorn::Window&, vorn::Context<WritingView>& cx) {
            // Before the button was ever laid out there is nowhere to anchor the menu.
            if (auto bounds = view.anchors_.get(header::options_anchor)) {
                // The event carries the bounds the options button had when it was last laid out,
                // and whoever opens the menu places it by them.
                cx.emit(WritingEvent{events::OpenOptions{*bounds}});
            }
        }),
    };
    float const rem = window.rem_size().value;
    // The progress towards the open sidebar's inset: 0 when closed, 1 when open, and between the
    // two while the transition runs.
    float const t = ui::motion::transition::toggled("page-header-inset", framing_ == Framing::SidebarOpen, header_inset, window, cx);
    float const closed = header::closed_inset(rem);
    // Blends from the closed inset to one rem. With a rem of 16 and a closed inset of 80, t = 0
    // gives 80, t = 0.5 gives 80 + 0.5 × (16 − 80) = 48, and t = 1 gives 16.
    shown.left_padding = closed + t * (rem - closed);
    // The window buttons' reach is looked up with the try form because it may not have been set;
    // end_inset is given the result either way.
    shown.right_padding = header::end_inset(rem, cx->try_global<header::WindowButtonsReach>());
    return header::band(std::move(shown), cx);
}

// Draws the bar from the editor's current matches. It keeps no counts of its own, so it must be
// drawn again after a search or a step for them to follow, which is why the step handler notifies.
vorn::AnyElement WritingView::render_find_bar(find_bar::FindBar const& bar, vorn::Context<WritingView>& cx)
{
    auto const& theme = theme::ActiveTheme::theme(cx);
    auto const& palette = theme.palette();
    std::size_t matches = 0;
    std::size_t current = 0;
    // Tells a search that found nothing from no search at all: in both cases the match count is 0,
    // and only this flag lets the status text differ.
    bool searched = false;
    if (auto const* open = draft()) {
        // The matches belong to the editor entity, which may hold none; the counts then keep their
        // zeros and the two step buttons below are disabled.
        if (auto const& find = cx.read_entity(open->editor).find_matches()) {
            searched = true;
            matches = find->matches.size();
            current = find->current;
        }
    }
    auto step = [&](bool forward) {
        return cx.listener<vorn::ClickEvent>([forward](WritingView& view, vorn::ClickEvent const&, vorn::Window&, vorn::Context<WritingView>& cx) {
            // The handler runs after the draw that made it, and the page may have been replaced
            // since, so the draft is looked up again instead of being captured.
            if (view.draft() != nullptr) {
                view.step_find(forward, cx);
                cx.notify();
            }
        });
    };
    auto button = [&](vorn::ElementId id, util::SharedString label, bool disabled, ui::press::ClickHandler click) {
        ui::button::Button made(std::move(id), std::move(label));
        made.on_click = std::move(click);
        made.disabled = disabled;
        return made;
    };
    // One text serves both the visible count and the field's description, so what is seen and what
    // is spoken cannot differ.
    util::SharedString const found(find_bar::status(matches, current, searched, find_text_));
    // The count describes the field too, so that it is spoken as it changes while the writer types
    // or steps: a screen reader reads no live region outside web content.
    bar.field.update(cx, [&](ui::text_field::TextField& field, vorn::Context<ui::text_field::TextField>& fcx) {
        field.set_description(found, fcx);
    });
    // Previous and Next are disabled without matches, so a step always has somewhere to go. Done
    // stays enabled, so the bar can be closed after a search that found nothing.
    return vorn::into_any_element(
        ui::type_style(vorn::div(), theme::type_scale::body, theme)
            .id("find-bar")
            .key_context(find_bar::key_context)
            .aria_label("Find in page")
            .flex()
            .flex_row()
            .flex_none()
            .items_center()
            .pt(vorn::rems(0.375f))
            .pb(vorn::rems(0.375f))
            .pl(vorn::rems(1.5f))
            .pr(vorn::rems(1.5f))
            .gap(vorn::rems(0.5f))
            .border_b(vorn::px(1))
            .border_color(palette.border_subtle)
            .child(vorn::div().w(vorn::rems(12.0f)).child(vorn::into_any_element(ui::input::Input(bar.field))))
            // Heard through the find field's description, where the focus is: a live count would
            // be said twice.
            .child(vorn::div()
                       .id("find-status")
                       .role(vorn::A11yRole::Status)
                       .aria_label(found)
                       .flex_1()
                       .text_color(palette.text_secondary)
                       .child(found))
            .child(button("find-previous", "Previous", matches == 0, step(false)))
            .child(button("find-next", "Next", matches == 0, step(true)))
            .child(button("find-done", "Done", false,
                          cx.listener<vorn::ClickEvent>([](WritingView& view, vorn::ClickEvent const&, vorn::Window& window,
                                                           vorn::Context<WritingView>& cx) { view.close_find(window, cx); }))));
}

// Stacks the column from top to bottom: warnings, the moved-passage notice, then either the open
// editor with its banner and find bar, or the loading placeholder. The first two do not depend on
// the draft, so they can appear while the page still loads.
vorn::AnyElement WritingView::page_column(vorn::Window& window, vorn::Context<WritingView>& cx)
{
    auto const& palette = theme::ActiveTheme::theme(cx).palette();
    // The zero minimum sizes let the column become smaller than its content. Without them a long
    // line or a tall document could push the side panel or the window's edge.
    auto column = vorn::div().flex().flex_col().flex_1().min_w(vorn::px(0)).min_h(vorn::px(0));
    if (!warnings_.empty()) {
        auto banner = banner_frame("page-warnings", cx).text_color(palette.text_secondary);
        for (auto const& warning : warnings_) {
            banner = std::move(banner).child(util::SharedString(warning));
        }
        column = std::move(column).child(std::move(banner));
    }
    if (passage_moved_) {
        column = std::move(column).child(banner_frame("search-passage-moved", cx)
                                             .text_color(palette.text_secondary)
                                             .child("The page has changed. Search again to find the latest match."));
    }
    if (auto const* open = draft()) {
        // The transfer banner and the find bar are drawn only with an open editor. Their state may
        // be set while the page loads, but it shows only once there is a draft.
        if (transfer_banner_) {
            column = std::move(column).child(*transfer_banner_);
        }
        if (find_bar_) {
            column = std::move(column).child(render_find_bar(*find_bar_, cx));
        }
        return vorn::into_any_element(std::move(column).child(
            vorn::div().relative().flex_1().min_h(vorn::px(0)).child(
                // Cached at the column's size: a keystroke draws the editor again alone.
                ui::vael_target::VaelTarget("editor.document",
                                            vorn::div().size_full().child(vorn::AnyView(open->editor).cached(vorn::div().size_full().style())))
                    .label("Write and select text in the document"))));
    }
    // Without a draft the content must be Loading here, because render has already sent Recovery
    // elsewhere. Calling this method with a recovery in place would make the get throw.
    auto const& loading = std::get<Loading>(content_);
    auto area = vorn::div().id("page-loading").aria_label("Loading editor").flex_1().min_h(vorn::px(0));
    // Until the load is marked slow the area stays empty, so a page that opens quickly does not
    // flash a skeleton first.
    if (loading.slow) {
        // The skeleton takes the size and line height the real title would have at this window
        // width, so that the text does not jump when the page replaces it.
        auto const style = title::page_title_style(window.viewport_size().width.value);
        area = std::move(area).child(editor::skeleton::DocumentSkeleton(style.size, style.line_height));
    }
    return vorn::into_any_element(std::move(column).child(std::move(area)));
}

// Chooses between the recovery screen and the writing layout. Recovery returns early, so the find
// actions, the header and the side panel do not exist while it is shown.
vorn::AnyElement WritingView::render(vorn::Window& window, vorn::Context<WritingView>& cx)
{
    auto const& palette = theme::ActiveTheme::theme(cx).palette();
    // Focus is tracked on the root in both layouts, so the view keeps its focus handle when
    // content changes between recovery and editing.
    auto root = vorn::div().id("writing-view").track_focus(focus_);
    if (auto const* recovery = std::get_if<Recovery>(&content_)) {
        return vorn::into_any_element(std::move(root).size_full().child(render_recovery(*recovery->screen, window, cx)));
    }
    auto body = vorn::div().flex().flex_row().flex_1().min_h(vorn::px(0)).child(page_column(window, cx));
    // A framed view draws neither the side panel nor, further down, the header; only the page
    // column is left. In the other framings the panel appears when there is one.
    if (framing_ != Framing::Framed && beside_) {
        body = std::move(body).child(*beside_);
    }
    // The find actions are bound on the root and not on the bar, so the shortcuts also work from
    // the editor and before the bar has been opened.
    auto view = std::move(root)
                    .aria_label(shown_title_)
                    .flex()
                    .flex_col()
                    .flex_1()
                    .h_full()
                    .min_w(vorn::px(0))
                    .bg(palette.surface)
                    .rounded(vorn::rems(0.75f))
                    .on_action<find_bar::Find>(cx.listener<find_bar::Find>([](WritingView& view, find_bar::Find const&, vorn::Window& window,
                                                                               vorn::Context<WritingView>& cx) { view.find(window, cx); }))
                    .on_action<find_bar::FindNext>(cx.listener<find_bar::FindNext>([](WritingView& view, find_bar::FindNext const&,
                                                                                       vorn::Window& window, vorn::Context<WritingView>& cx) {
                        view.find_next(window, cx);
                    }))
                    .on_action<find_bar::FindPrevious>(cx.listener<find_bar::FindPrevious>(
                        [](WritingView& view, find_bar::FindPrevious const&, vorn::Window& window, vorn::Context<WritingView>& cx) {
                            view.find_previous(window, cx);
                        }));
    // Added before the body because children stack in order: the header has to come first to lie
    // above the row.
    if (framing_ != Framing::Framed) {
        view = std::move(view).child(header_view::placed(*header_view_));
    }
    return vorn::into_any_element(std::move(view).child(std::move(body)));
}

}  // namespace workspace::writing_view
