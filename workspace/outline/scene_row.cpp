// One scene's row: the number that selects it, its title and description (static or edited in
// place), its failure line, and a saved scene's delete and rewrite actions.

#include "workspace/outline/scene_row.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "theme/theme.h"
#include "ui/focus.h"
#include "ui/icon/icon.h"
#include "ui/press.h"
#include "ui/spinner.h"
#include "ui/tooltip.h"
#include "ui/type_styled.h"
#include "ui/text_area/text_area.h"
#include "ui/vael_target.h"
#include "vorn/elements/div.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"
#include "workspace/outline/editing.h"
#include "workspace/outline/insert_slot.h"
#include "workspace/outline/outline.h"
#include "workspace/outline/rewriting.h"
#include "workspace/outline/scene_list.h"
#include "workspace/outline/view.h"

namespace workspace::outline {

using vorn::px;
using vorn::rems;

namespace row_parts {

// The keyboard's focus ring around a control of the row.
vorn::AnyElement ring(vorn::Hsla colour, float radius)
{
    // Lies 4 pixels outside the control on each side without taking space in its layout. The
    // control has to be `relative()` for the inset to be measured from it. `radius` is in pixels.
    return vorn::into_any_element(vorn::div().absolute().inset(px(-4.0f)).border_2().border_color(colour).rounded(px(radius)));
}

std::string lower(std::string_view text)
{
    std::string out(text);
    // `std::tolower` is undefined for negative values, and a plain `char` may be negative for
    // bytes outside ASCII, hence the `unsigned char` parameter.
    std::ranges::transform(out, out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Builds the square button that both row actions share. What the action leaves out decides its
// form: no icon gives a spinner, no focus handle gives a button the keyboard does not reach, and
// `disabled` gives one that is drawn and labelled but takes neither focus nor clicks.
vorn::AnyElement action_button(scene_row::Action action, view::Colours const& colours, vorn::Window& window,
                               ui::press::ClickHandler click)
{
    vorn::Hsla const tint = action.disabled ? colours.icon_disabled : colours.scene_icon;
    auto button = vorn::div()
                      .id(action.id)
                      .role(vorn::A11yRole::Button)
                      .aria_label(util::SharedString(action.aria))
                      .tooltip(ui::tooltip::tooltip(action.label))
                      .relative()
                      .flex()
                      .items_center()
                      .justify_center()
                      .content_center()
                      .w(rems(1.5f))
                      .h(rems(1.5f))
                      .rounded(rems(0.375f));
    // The rewrite action passes no icon while its scene is being rewritten, which turns the button
    // into a spinner in the same square.
    if (action.icon) {
        button = std::move(button).child(ui::icon::Icon{*action.icon, 1.0f, tint});
    } else {
        button = std::move(button).child(ui::spinner::Spinner(tint, 0.75f));
    }
    if (!action.disabled) {
        // A null handle comes from a row whose actions are not offered at the moment. The button
        // still gets its click handler, because hovering can reveal it to the pointer.
        if (action.focus != nullptr) {
            button = std::move(button).track_focus(*action.focus);
            if (ui::shows_focus_ring(*action.focus, window)) {
                // The ring's corner follows the button's: the button's 0.375 rem radius in pixels,
                // plus the 4 pixels the ring stands outside. With a rem of 16 pixels that is 6 + 4
                // = 10.
                button = std::move(button).child(ring(colours.focus_ring, 0.375f * window.rem_size().value + 4.0f));
            }
        }
        button = view::pressable(std::move(button), colours)
                     .on_click(std::move(click));
    }
    return vorn::into_any_element(std::move(button));
}

}  // namespace row_parts

// Gives one of three forms: the text area when this field is the one being edited, static text
// that opens the edit when pressed, or static text alone while editing is barred. `number` is the
// number the row shows and is used for the spoken label; `stop` is tracked in the second form
// alone.
vorn::AnyElement Outline::render_field(scenes::OutlineScene const& scene, editing::SceneField field, std::string const& number,
                                       vorn::FocusHandle const& stop, vorn::Window& window, vorn::Context<Outline>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    view::Colours const colours = view::colours(theme.palette());
    bool const title = field == editing::SceneField::Title;
    // The editing form returns early, so none of the static text's id, label or click handling
    // applies to it. Its ring is drawn without asking whether focus should show.
    if (edit_->edits(scene.key, field)) {
        return vorn::into_any_element(vorn::div()
                                          .relative()
                                          .w_full()
                                          .child(vorn::AnyView(edit_->area()))
                                          .child(row_parts::ring(colours.focus_ring, 0.0f)));
    }
    std::string_view const text = title ? std::string_view() : std::string_view(scene.summary);
    // A title goes through `display_title()`, while a description is shown as stored. The
    // placeholder test below looks at the stored text of both.
    std::string const shown = title ? scene.display_title() : std::string(text);
    // The key is tested first: a saved scene never gets the placeholder look, whatever its text
    // says.
    bool const placeholder_look = scene.key.local() && scenes::blank_or(title ? scene.title : scene.summary, editing::placeholder(field));
    auto static_text = ui::type_style(vorn::div(), title ? view::scene_style : view::description_style, theme)
                           .id(scene.key.element_id(editing::name(field)))
                           .aria_label(util::SharedString(fmt::format("Scene {} {}", number, editing::name(field))))
                           .relative()
                           .w_full()
                           .min_w(px(0.0f))
                           .text_color(placeholder_look ? colours.text_placeholder : colours.text)
                           .child(util::SharedString(shown));
    if (placeholder_look && !title) {
        static_text = std::move(static_text).italic();
    }
    // A finished rewrite overwrites both the title and the description through
    // `SceneList::stored`, so an edit opened in the meantime would lose its text. A rewrite of
    // another scene does not bar editing here.
    bool const can_edit = !insert_->is_open() && !rewrite_->rewriting(scene.key);
    if (can_edit) {
        // Read as the field it becomes when pressed: its text (none while a placeholder stands in),
        // one line for a title and several for a description.
        util::SharedString const value(placeholder_look ? std::string() : shown);
        static_text = std::move(static_text)
                          .role(title ? vorn::A11yRole::TextInput : vorn::A11yRole::MultilineTextInput)
                          .aria([&](vorn::AriaProperties& aria) {
                              aria.value = value;
                              if (placeholder_look) {
                                  aria.placeholder = util::SharedString(shown);
                              }
                          })
                          .track_focus(stop)
                          .cursor_text()
                          .on_click(cx.listener<vorn::ClickEvent>([key = scene.key, field](Outline& outline, vorn::ClickEvent const&,
                                                                                           vorn::Window& window, vorn::Context<Outline>& cx) {
                              // The handler runs after this call has returned, when `scene` may
                              // have moved or left the list, so it carries a copy of the key and
                              // the field rather than a reference.
                              outline.edit(key, field, window, cx);
                          }));
        // Asked inside this branch because `stop` is tracked here; text that cannot be edited has
        // no focus to show.
        if (ui::shows_focus_ring(stop, window)) {
            static_text = std::move(static_text).child(row_parts::ring(colours.focus_ring, 0.0f));
        }
    }
    return vorn::into_any_element(std::move(static_text));
}

// Builds the row from the inside out: the number, then the column of fields with the failure under
// it, then the actions beside that column, and last the block around them all. An open insert slot
// makes the row passive: the number and fields take no presses, the actions are disabled and
// hidden, and no highlight is drawn.
vorn::AnyElement Outline::render_scene(scenes::OutlineScene const& scene, std::optional<std::string> shifted, bool first,
                                       scene_row::SceneFocus const& stops, vorn::Window& window, vorn::Context<Outline>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    view::Colours const colours = view::colours(theme.palette());
    // A shifted number, when given, replaces the scene's own throughout the row, in the visible
    // number as well as in the spoken labels, so that the two agree.
    std::string const number = shifted ? *shifted : scene.display_number();
    bool const is_selected = scenes_->selected() == scene.key;
    bool const rewriting = rewrite_->rewriting(scene.key);
    // Any of the three keeps the row highlighted and its actions visible without the pointer over
    // it. Counting the rewrite in keeps its spinner in view after the writer selects another
    // scene.
    bool const active = stops.within || is_selected || rewriting;
    bool const slot_open = insert_->is_open();
    // The actions and the block's background react to the same group name, so both appear together
    // on hover.
    util::SharedString const hover_group = util::SharedString::from_static("outline-scene");

    auto number_element = ui::type_style(vorn::div(), view::scene_style, theme)
                              .id(scene.key.element_id("number"))
                              .role(vorn::A11yRole::Button)
                              .aria_label(util::SharedString(fmt::format("Select scene {}", number)))
                              .relative()
                              .flex()
                              .flex_none()
                              .items_center()
                              .w(rems(1.75f))
                              .h(rems(1.75f))
                              .mt(rems(-0.25f))
                              .mr(rems(0.25f))
                              .ml(rems(-0.25f))
                              .pl(rems(0.25f))
                              .rounded(rems(0.375f))
                              .text_color(scene.untouched() ? colours.text_quiet : colours.text)
                              .child(util::SharedString(number));
    if (!slot_open) {
        number_element = view::pressable(std::move(number_element), colours)
                             .track_focus(stops.number)
                             .on_click(cx.listener<vorn::ClickEvent>([key = scene.key](Outline& outline, vorn::ClickEvent const&, vorn::Window&,
                                                                                      vorn::Context<Outline>& cx) {
                                 // Pressing the number of the selected scene clears the selection.
                                 // `notify` is needed for the rows to be drawn again with the new
                                 // state.
                                 outline.scenes_->toggle_selected(key);
                                 cx.notify();
                             }));
    }
    if (ui::shows_focus_ring(stops.number, window)) {
        number_element = std::move(number_element).child(row_parts::ring(colours.focus_ring, 0.375f * window.rem_size().value + 4.0f));
    }
    vorn::AnyElement number_shown = vorn::into_any_element(std::move(number_element));
    // The target's name is fixed, so it is given to the first row alone and stands for one
    // element. It is told whether that scene is selected.
    if (first) {
        number_shown = vorn::into_any_element(ui::vael_target::VaelTarget("editor.outline.scene", std::move(number_shown))
                                                  .label(util::SharedString::from_static("Select the first scene"))
                                                  .on(is_selected));
    }

    // The zero minimum width lets the column shrink below the natural width of its text; without
    // it a long unbroken word could push the actions out of the row.
    auto fields = vorn::div()
                      .flex()
                      .flex_col()
                      .flex_1()
                      .min_w(px(0.0f))
                      .gap(rems(0.375f))
                      .child(render_field(scene, editing::SceneField::Title, number, stops.title, window, cx))
                      .child(first_target(first, "editor.outline.description", "Edit the first scene description",
                                          render_field(scene, editing::SceneField::Description, number, stops.description, window, cx)));
    // Placed in the fields' column, so the message stands under the description and lines up with
    // it. The text is copied, since the element lives on after this call.
    if (auto const failure = failure_of(scene.key)) {
        fields = std::move(fields).child(ui::type_style(vorn::div(), view::note_style, theme)
                                             .id(scene.key.element_id("rewrite-error"))
                                             .role(vorn::A11yRole::Alert)
                                             .mt(rems(0.25f))
                                             .line_height(rems(1.0f))
                                             .text_color(colours.error_text)
                                             .child(util::SharedString(std::string(*failure))));
    }
    auto content = vorn::div().flex().flex_row().flex_1().flex_basis(px(0.0f)).min_w(px(0.0f)).items_start().gap(rems(2.0f)).child(std::move(fields));

    // A scene made here that is not yet on the service has no actions, and its fields take the
    // whole width.
    if (scene.key.saved() != nullptr) {
        // When this is false both actions get a null focus handle, which keeps the keyboard from
        // stopping on a button that is invisible.
        bool const offered = active && !slot_open;
        // Deleting is barred for the scene under rewrite but not for the others: with scene 2
        // being rewritten, scene 3 can still be deleted.
        scene_row::Action remove{util::SharedString::from_static("Delete scene"), fmt::format("delete scene {}", number),
                                 scene.key.element_id("delete"), ui::icon::IconName::SceneDelete, slot_open || rewriting,
                                 offered ? &stops.delete_ : nullptr};
        util::SharedString const rewrite_name = util::SharedString::from_static(rewriting ? scene_row::rewriting_label : scene_row::rewrite_label);
        // This asks `running()` where the delete action asks about this scene: one rewrite runs
        // per outline, so a rewrite of scene 2 also disables the button of scene 3. The spinner
        // shows in the row of scene 2 alone. Too low a readiness of the story disables the button
        // as well.
        scene_row::Action again{rewrite_name, fmt::format("{} {}", row_parts::lower(rewrite_name.view()), number), scene.key.element_id("rewrite"),
                                rewriting ? std::nullopt : std::optional(ui::icon::IconName::SceneRewrite),
                                slot_open || rewrite_->running() || readiness(cx) < enough_story, offered ? &stops.rewrite : nullptr};
        auto actions = vorn::div()
                           .flex()
                           .flex_col()
                           .flex_none()
                           .gap(rems(0.25f))
                           .child(row_parts::action_button(std::move(remove), colours, window,
                                                           cx.listener<vorn::ClickEvent>([key = scene.key](Outline& outline, vorn::ClickEvent const&,
                                                                                                           vorn::Window&, vorn::Context<Outline>& cx) {
                                                               outline.delete_scene(key, cx);
                                                           })))
                           .child(row_parts::action_button(std::move(again), colours, window,
                                                           cx.listener<vorn::ClickEvent>([key = scene.key](Outline& outline, vorn::ClickEvent const&,
                                                                                                           vorn::Window&, vorn::Context<Outline>& cx) {
                                                               outline.rewrite_scene(key, cx);
                                                           })));
        // Invisible actions keep their place in the layout, so the text beside them does not wrap
        // anew when hovering reveals them. With the insert slot open the hover rule is left out
        // and they stay hidden.
        if (!offered) {
            actions = std::move(actions).invisible();
            if (!slot_open) {
                actions = std::move(actions).group_hover(hover_group, [](vorn::StyleRefinement s) {
                    s.visibility = vorn::Visibility::Visible;
                    return s;
                });
            }
        }
        content = std::move(content).child(std::move(actions));
    }

    auto block = vorn::div()
                     .id(scene.key.element_id("block"))
                     .role(vorn::A11yRole::Group)
                     .aria_label(util::SharedString(fmt::format("Scene {}", number)))
                     .relative()
                     .flex()
                     .flex_row()
                     .items_start()
                     .gap(rems(0.625f))
                     .p(rems(0.75f))
                     .m_x(rems(0.75f))
                     .rounded(rems(0.75f))
                     .child(std::move(number_shown))
                     .child(std::move(content));
    // With the slot open even a selected scene loses its highlight. Otherwise an active row has
    // the background at all times, and any row gets the same one on hover.
    if (!slot_open) {
        if (active) {
            block = std::move(block).bg(colours.scene_highlight);
        }
        // The colour is copied into the handler because `colours` ends with this call.
        block = std::move(block).group_hover(hover_group, [bg = colours.scene_highlight](vorn::StyleRefinement s) {
            s.background = vorn::solid_background(bg);
            return s;
        });
    }
    return vorn::into_any_element(std::move(block));
}

}  // namespace workspace::outline
