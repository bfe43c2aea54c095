// The place after each scene: closed it is an "Add here" button; open it holds the insert menu,
// the continue-from-here form or the card of the scenes being drafted there.

#include "workspace/outline/insert_slot.h"

#include <fmt/format.h>

#include "theme/theme.h"
#include "ui/dialog.h"
#include "ui/focus_events.h"
#include "ui/icon/icon.h"
#include "ui/skeleton.h"
#include "ui/spinner.h"
#include "ui/type_styled.h"
#include "vorn/elements/animation.h"
#include "vorn/elements/div.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"
#include "workspace/outline/links.h"
#include "workspace/outline/outline.h"
#include "workspace/outline/scene_row.h"
#include "workspace/outline/view.h"

namespace workspace::outline {

using vorn::rems;

namespace insert_slot {

// Wraps `element` in a div of its own and sets that div's opacity to the eased progress, so the
// element's own style isn't touched. The menu, the continue form and the drafting card all fade in
// under the one id "insert-band"; they can share it because at most one slot is open.
vorn::AnyElement reveal(vorn::AnyElement element)
{
    auto animation = vorn::Animation::make(std::chrono::milliseconds(120)).with_easing([](float t) { return reveal_easing.ease(t); });
    return vorn::into_any_element(vorn::with_animation(vorn::div().child(std::move(element)), vorn::ElementId("insert-band"),
                                                       std::move(animation),
                                                       [](vorn::Div shown, float p) { return std::move(shown).opacity(p); }));
}

// Every argument comes by value, so the new slot owns its key, its focus handles and the focus-out
// subscription.
void InsertSlot::open(scenes::SceneKey at, menu::MenuFocus menu, vorn::FocusHandle focus, vorn::Subscription focus_out)
{
    // The earlier slot, with its view and its focus-out subscription, is destroyed before the new
    // one is built, so the two never exist side by side.
    open_.reset();
    open_ = Open{std::move(at), std::move(menu), std::move(focus), std::move(focus_out)};
}

// The pointer leads into the open slot, so it holds only until the slot closes, opens elsewhere or
// changes its view. Look it up again after any call that may do one of these.
menu::MenuFocus const* InsertSlot::menu() const
{
    return open_ ? std::get_if<menu::MenuFocus>(&open_->view) : nullptr;
}

// Null both when the slot is closed and when it shows the menu. As with `menu()`, the pointer dies
// with the view it points into.
continue_form::Continue* InsertSlot::form()
{
    return open_ ? std::get_if<continue_form::Continue>(&open_->view) : nullptr;
}

continue_form::Continue const* InsertSlot::form() const
{
    return open_ ? std::get_if<continue_form::Continue>(&open_->view) : nullptr;
}

// An open menu gives 1 + 0 + 0 = 1. The form is the variant's second alternative, so it gives 1 +
// 1 + count: 3 for one scene, 22 for twenty. The leading 1 keeps an open menu apart from the 0 of
// a closed slot.
std::uint64_t InsertSlot::look_at(scenes::SceneKey const& key) const
{
    if (!opens_at(key)) {
        return 0;
    }
    auto const* shown = form();
    return 1 + open_->view.index() + (shown != nullptr ? shown->count : 0);
}

// Only the view changes: the anchor, the band's focus handle and the focus-out subscription stay
// as `open` set them. On a closed slot the form is dropped, so a caller must check `form()` before
// it counts on one being there.
void InsertSlot::show_form(continue_form::Continue form)
{
    if (open_) {
        open_->view = std::move(form);
    }
}

// A slot is matched to its row by key. Without this step a slot open after a scene that has just
// been saved would no longer match that scene under its new key: its place would draw the closed
// button while `is_open()` still said true. A slot open after another scene is left alone.
void InsertSlot::rekey(scenes::SceneKey const& local, scenes::SceneKey const& saved)
{
    if (open_ && open_->at == local) {
        open_->at = saved;
    }
}

std::string drafting_text(std::uint32_t count)
{
    return count == 1 ? std::string("Drafting 1 scene") : fmt::format("Drafting {} scenes", count);
}

// `position` counts from 0, so the anchor itself is number position + 1 and the first scene after
// it is position + 2. With page 1, position 1 and i = 0 this gives 1 + 0 + 2 = 3, shown as "1.3",
// or as "3" when the row has no page number.
std::string drafting_number(Row const& row, std::uint32_t i)
{
    std::uint64_t const n = std::uint64_t{row.position} + i + 2;
    return row.page_number ? fmt::format("{}.{}", *row.page_number, n) : fmt::format("{}", n);
}

}  // namespace insert_slot

// Opens the slot on its menu and puts the focus on "Write blank". An open slot that isn't drafting
// is replaced without being closed first.
void Outline::open_insert(scenes::SceneKey at, vorn::Window& window, vorn::Context<Outline>& cx)
{
    // Opening replaces the slot's view, and with it the form that owns the task waiting for the
    // continuation. A run under way therefore keeps its slot.
    if (insert_->drafting()) {
        return;
    }
    auto focus = cx->focus_handle();
    // Closes the slot when the focus leaves the band. Both conditions are read when the event
    // comes, not when it is subscribed: by then the slot may be closed already, or may show the
    // drafting card, which doesn't track this focus handle and must stay until its run ends.
    auto focus_out = ui::focus_events::after_focus_out(focus, window, cx, [](Outline& outline, vorn::Window& window, vorn::Context<Outline>& cx) {
        if (outline.insert_->is_open() && !outline.insert_->drafting()) {
            outline.close_insert(window, cx);
        }
    });
    // Each entry of the menu gets its own handle, made a tab stop so that the keyboard can reach
    // it.
    auto entry = [&] {
        auto handle = cx->focus_handle();
        handle.set_tab_stop(true);
        return handle;
    };
    insert_slot::menu::MenuFocus menu{entry(), entry(), entry()};
    // The focus is set before the next line moves `menu` into the slot; afterwards `menu.blank`
    // could no longer be read here.
    window.input()->focus(menu.blank, cx);
    insert_->open(std::move(at), std::move(menu), std::move(focus), std::move(focus_out));
    cx.notify();
}

// Does nothing when no slot is open, so a second call doesn't pull the focus back to the links.
// The slot is closed before the focus moves, so a focus-out caused by that move finds nothing left
// to close. A drafting slot is closed too: `continued` relies on that when its run succeeds, and
// other callers have to check `drafting()` themselves.
void Outline::close_insert(vorn::Window& window, vorn::Context<Outline>& cx)
{
    if (insert_->close()) {
        window.input()->focus(links_->focus(), cx);
        cx.notify();
    }
}

// The frame shared by the menu and the continue form: a titled band that tracks the slot's focus
// and closes on DismissDialog. The slot must be open, since its focus handle is read without a
// check. `label` goes through `from_static`, so pass a string literal.
vorn::AnyElement Outline::render_band(std::string_view label, std::vector<vorn::AnyElement> children, vorn::Context<Outline>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    view::Colours const colours = view::colours(theme.palette());
    // The dismiss handler holds the outline weakly, so the band doesn't keep it alive; if the
    // outline is gone, the failed update is ignored.
    auto band = vorn::div()
                    .key_context("Dialog")
                    .id("insert-popup")
                    .aria_label(util::SharedString::from_static(label))
                    .track_focus(insert_->focus())
                    .on_action<ui::dialog::DismissDialog>([self = cx.weak_entity()](ui::dialog::DismissDialog const&, vorn::Window& window, vorn::App& app) {
                        (void)self.update(app, [&](Outline& outline, vorn::Context<Outline>& cx) { outline.close_insert(window, cx); });
                    })
                    .flex()
                    .flex_col()
                    .gap(rems(0.5f))
                    .m_x(rems(0.75f))
                    .mt(rems(0.25f))
                    .p(rems(0.75f))
                    .rounded(rems(0.75f))
                    .border_1()
                    .border_color(colours.border)
                    .bg(colours.band_background)
                    .shadow(theme.palette().shadow_popover)
                    .child(ui::type_style(vorn::div(), theme::type_scale::label, theme)
                               .text_color(colours.text)
                               .child(util::SharedString::from_static(label)));
    // The children follow the title in the order of the vector. `child` consumes the div and
    // returns it, hence the assignment back to `band` on each turn.
    for (auto& child : children) {
        band = std::move(band).child(std::move(child));
    }
    return insert_slot::reveal(vorn::into_any_element(std::move(band)));
}

// Picks one of four looks for the place after `at`: the button when the slot isn't open there,
// else the menu, the form, or the drafting card once the form holds a task.
vorn::AnyElement Outline::render_insert_slot(scenes::SceneKey const& at, insert_slot::Row row, scene_row::SceneFocus const& stops,
                                             vorn::Window& window, vorn::Context<Outline>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    view::Colours const colours = view::colours(theme.palette());
    if (!insert_->opens_at(at)) {
        auto button = vorn::div()
                          .id(at.element_id("add-here"))
                          .role(vorn::A11yRole::Button)
                          .aria_label(util::SharedString::from_static("Add here"))
                          .track_focus(stops.add_here)
                          .relative()
                          .flex()
                          .flex_row()
                          .items_center()
                          .gap(rems(0.375f))
                          .p_x(rems(0.5f))
                          .p_y(rems(0.125f))
                          .rounded(rems(0.375f))
                          .text_color(colours.text_secondary)
                          .on_click(cx.listener<vorn::ClickEvent>([at](Outline& outline, vorn::ClickEvent const&, vorn::Window& window,
                                                                       vorn::Context<Outline>& cx) { outline.open_insert(at, window, cx); }))
                          .child(ui::icon::Icon{ui::icon::IconName::InsertPlus, 0.875f, colours.scene_icon})
                          .child(ui::type_style(vorn::div(), theme::type_scale::small, theme).child(util::SharedString::from_static("Add here")));
        button = view::pressable(std::move(button), colours);
        bool const shown = stops.within;
        // The closed place is hidden by opacity, not left out: it keeps its height of 1.5 rem, so
        // rows don't jump when it appears, and its button keeps its focus handle. It shows while
        // `stops.within` is set or the pointer is over the "outline-scene" group.
        auto place = vorn::div()
                         .id(at.element_id("insert"))
                         .flex()
                         .flex_row()
                         .justify_center()
                         .h(rems(1.5f))
                         .opacity(shown ? 1.0f : 0.0f)
                         .group_hover(util::SharedString::from_static("outline-scene"), [](vorn::StyleRefinement s) {
                             s.opacity = 1.0f;
                             return s;
                         })
                         .child(first_target(row.first, "editor.outline.add", "Add a scene here", vorn::into_any_element(std::move(button))));
        return vorn::into_any_element(std::move(place));
    }
    if (auto const* menu = insert_->menu()) {
        return render_menu(*menu, row.first, window, cx);
    }
    // The dereference holds because the slot is known to be open here and not on its menu, and the
    // form is the only other view. A third alternative in `SlotView` would need its own branch
    // above.
    auto const& form = *insert_->form();
    if (!form.drafting) {
        return render_continue(form, row.first, window, cx);
    }
    std::string const text = insert_slot::drafting_text(form.count);
    auto card = vorn::div()
                    .id(at.element_id("drafting"))
                    .role(vorn::A11yRole::Status)
                    .aria_label(util::SharedString(text))
                    .flex()
                    .flex_col()
                    .gap(rems(0.5f))
                    .m_x(rems(0.75f))
                    .p(rems(0.75f))
                    .child(vorn::div()
                               .flex()
                               .flex_row()
                               .items_center()
                               .gap(rems(0.5f))
                               .child(ui::spinner::Spinner(colours.scene_icon, 0.875f))
                               .child(ui::type_style(vorn::div(), theme::type_scale::body_medium, theme)
                                          .text_color(colours.text)
                                          .child(util::SharedString(text))));
    // One placeholder for each scene asked for, numbered as the scenes would be after the anchor.
    // The count can't change meanwhile, because the stepper isn't drawn while the card is.
    for (std::uint32_t i = 0; i < form.count; ++i) {
        auto lines = vorn::div().flex().flex_col().flex_1().gap(rems(0.375f));
        // The index and the name together make each bar's id unique within the card, such as
        // "drafting-0-title" and "drafting-1-title". The shares are widths relative to the column:
        // 34, 78 and 53 percent.
        for (auto const& [name, share] : {std::pair{"title", 0.34f}, std::pair{"body", 0.78f}, std::pair{"short", 0.53f}}) {
            lines = std::move(lines).child(ui::skeleton::Skeleton(at.element_id(fmt::format("drafting-{}-{}", i, name)))
                                               .h(rems(0.625f))
                                               .w(vorn::relative(share)));
        }
        card = std::move(card).child(vorn::div()
                                         .flex()
                                         .flex_row()
                                         .items_start()
                                         .gap(rems(0.625f))
                                         .p(rems(0.5f))
                                         .child(ui::type_style(vorn::div(), view::scene_style, theme)
                                                    .text_color(colours.text_quiet)
                                                    .w(rems(1.75f))
                                                    .child(util::SharedString(insert_slot::drafting_number(row, i))))
                                         .child(std::move(lines)));
    }
    return insert_slot::reveal(vorn::into_any_element(std::move(card)));
}

}  // namespace workspace::outline
