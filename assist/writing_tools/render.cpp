// The toolbar as it draws each frame: the composer when one is open for this selection, else the
// panel with whichever of its menus is open.

#include "assist/writing_tools/composer/view.h"
#include "assist/writing_tools/define.h"
#include "assist/writing_tools/formatting.h"
#include "assist/writing_tools/menu.h"
#include "assist/writing_tools/writing_tools.h"
#include "editor/actions.h"
#include "theme/theme.h"
#include "ui/icon_button.h"
#include "util/utf8.h"
#include "vorn/element/view.h"
#include "vorn/window/window.h"

namespace assist::writing_tools {

using vorn::rems;

vorn::AnyElement WritingTools::render(vorn::Window& window, vorn::Context<WritingTools>& cx)
{
    // The editor is held weakly, so it may be gone by the time a frame is drawn; an empty element
    // then stands in for the toolbar.
    auto const editor = editor_.upgrade();
    if (!editor) {
        return vorn::into_any_element(vorn::div());
    }
    // open_now gives null when the selection has moved on since the menu was opened, so a composer
    // left over from another selection is not drawn and the panel shows instead. The other kinds
    // of menu also fall through, because the panel draws them under their own triggers.
    if (auto const* open = open_now(cx)) {
        if (auto const* composer = std::get_if<composer::Composer>(&open->menu)) {
            return render_composer(*composer, window, cx);
        }
    }
    return render_panel(cx.read_entity(*editor), window, cx);
}

vorn::AnyElement WritingTools::render_panel(editor::Editor const& editor, vorn::Window& window, vorn::Context<WritingTools>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    bool const instant = cx->reduced_motion;
    editor::Selection const selection = editor.selection();
    // The highlight state is asked of the editor on each draw and kept nowhere here, so the button
    // follows the page even when the mark changes by other means.
    bool const highlighted = editor.is_active(editor::format::Mark{document::Mark::highlight()});
    auto const* open = open_now(cx);
    // The open menu is a single variant, so at most one of these two pointers is set and the two
    // menus can never show together. Both point into open_ and hold only as long as nothing
    // replaces or resets it.
    auto const* rewrites = open ? std::get_if<menus::Rewrites>(&open->menu) : nullptr;
    auto const* formatting = open ? std::get_if<menus::Formatting>(&open->menu) : nullptr;

    auto compose = pair("compose-pair", composer::view::render_ask(selection, window, cx), composer::view::render_instruct(selection, window, cx),
                        theme.dark.border);
    // The menu is a child of the same trigger as its button, which gives it the position to hang
    // from. The button is also told whether its menu is open.
    auto define = trigger("define-trigger", cx).child(define::render_define(selection, rewrites != nullptr, window, cx));
    if (rewrites != nullptr) {
        define = std::move(define).child(below("define-menu-motion", define::render_define_menu(*rewrites, window, cx), instant));
    }
    auto format = trigger("formatting-trigger", cx).child(formatting::render_formatting(selection, formatting != nullptr, window, cx));
    if (formatting != nullptr) {
        // Two different flags are in play: the button above learns whether the panel is open at
        // all, while the panel receives its own `expanded` flag, stored in the open menu.
        format = std::move(format).child(below("formatting-motion", formatting::render_panel(editor, formatting->expanded, window, cx), instant));
    }
    ui::icon_button::IconButton highlight(vorn::ElementId("highlight"), util::SharedString("Highlight"), ui::icon::IconName::Highlight);
    highlight.icon_size = 1.0f;
    highlight.dark = true;
    highlight.toggled = highlighted;
    // The click only dispatches the editor's action and changes nothing in the tools; the toggled
    // look comes from the editor when the panel is next drawn.
    highlight.on_click = [](vorn::ClickEvent const&, vorn::Window& window, vorn::App& app) {
        window.dispatch_action(std::make_unique<editor::actions::ToggleHighlight>(), app);
    };
    // The whole trigger, with any open panel hanging from it, is the first half of the pair, so
    // the divider stands between the formatting button and the highlight button.
    auto format_pair = pair("format-pair", vorn::into_any_element(std::move(format)), std::move(highlight).render(window, cx), theme.dark.border);
    // The focus guard goes around the entire panel, so each button added below is covered without
    // a guard of its own. Presses are not tracked at this level: the triggers and the menus report
    // them.
    return vorn::into_any_element(menu::keeps_focus(vorn::div())
                                      .id("writing-tools")
                                      .role(vorn::A11yRole::Group)
                                      .aria_label("Writing tools")
                                      .occlude()
                                      .flex()
                                      .flex_row()
                                      .items_center()
                                      .p(rems(0.25f))
                                      .gap(rems(0.125f))
                                      .rounded(rems(0.75f))
                                      .bg(theme.dark.surface)
                                      .shadow(theme.dark.shadow_popover)
                                      .child(std::move(compose))
                                      .child(std::move(define))
                                      .child(std::move(format_pair)));
}

// Draws one of two layouts depending on whether the field holds a draft. The width is 24 rem,
// capped at the viewport less one rem on each side: with a 16 px rem and a 360 px window the cap
// is 360 - 32 = 328 px, which wins over 384 px.
vorn::AnyElement WritingTools::render_composer(composer::Composer const& open, vorn::Window& window, vorn::Context<WritingTools>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    host::AssistHost const& host = cx.read_entity(assistant_.host);
    composer::Texts const& words = composer::texts(open.mode);
    bool const instruct = open.mode == composer::Mode::Instruct;
    // White space alone is not a draft. A field holding two spaces keeps the one-line layout and a
    // disabled button, which agrees with send(), where the same trimming leaves nothing to send.
    bool const drafted = !util::utf8::trim_white_space(cx.read_entity(composer_field_).content.text.view()).empty();

    ui::icon_button::IconButton send(vorn::ElementId(fmt::format("send-{}", words.word)), util::SharedString(std::string(words.send_label)),
                                     ui::icon::IconName::ArrowUp);
    send.icon_size = 1.0f;
    send.size = ui::ControlSize::Medium;
    send.circular = true;
    send.primary = true;
    send.dark = true;
    // Asking needs only a draft. Instructing also needs the host's settings to have been read, so
    // a drafted instruction stays disabled while they are loading or have failed. send() repeats
    // both checks, because submitting from the field does not go through this button.
    send.disabled = !drafted || (instruct && host.settings != host::SettingsState::Read);
    send.on_click = cx.listener<vorn::ClickEvent>(
        [](WritingTools& tools, vorn::ClickEvent const&, vorn::Window& window, vorn::Context<WritingTools>& cx) {
            tools.send(window, cx);
        });
    // Both layouts place this same field entity, so its text and focus carry over when the first
    // character typed switches from one layout to the other.
    vorn::AnyElement field = vorn::into_any_element(composer_field_);

    // The field holds the focus from the composer's opening on; its buttons must not take it, or
    // the editor would stop showing the composer under the press.
    auto panel = menu::tracks_presses(menu::keeps_focus(vorn::div())
                                          .id(vorn::ElementId(fmt::format("{}-composer", words.word)))
                                          .role(vorn::A11yRole::Dialog)
                                          .aria_label(util::SharedString(std::string(words.title)))
                                          // A press in the composer must not reach the page under it.
                                          .occlude()
                                          .flex()
                                          .flex_col()
                                          .w(rems(24.0f))
                                          .max_w(vorn::px(window.viewport_size().width.value - 2.0f * window.rem_size().value))
                                          // Not clipped: the editor may lay the composer out shorter
                                          // than its content for a frame, and a clipped retry strip
                                          // lets its press through to the page below.
                                          .rounded(rems(1.0f))
                                          .bg(theme.dark.surface_raised)
                                          .shadow(theme.dark.shadow_popover),
                                      cx)
                     .on_any_mouse_down(cx.listener<vorn::MouseDownEvent>(
                         [](WritingTools& tools, vorn::MouseDownEvent const&, vorn::Window&, vorn::Context<WritingTools>& cx) {
                             // `open` is a const reference from the draw, so the listener looks
                             // the composer up again when the press comes, by which time it may
                             // have closed or the selection changed. A press that bubbles up to
                             // the panel folds the model list, and a redraw is asked for only if
                             // the list was open.
                             auto* open = tools.open_now_mut(cx);
                             if (auto* composer = open ? std::get_if<composer::Composer>(&open->menu) : nullptr; composer && composer->models_open) {
                                 composer->models_open = false;
                                 cx.notify();
                             }
                         }));
    // With no draft the field and the send button share one row, and suggestions may follow. The
    // zero basis and zero minimum width let the field take the space the button leaves, and shrink
    // when there is little.
    if (!drafted) {
        panel = std::move(panel).child(vorn::div()
                                           .flex()
                                           .flex_row()
                                           .items_center()
                                           .gap(rems(0.5f))
                                           .pt(rems(0.375f))
                                           .pr(rems(0.375f))
                                           .pb(rems(0.375f))
                                           .pl(rems(0.75f))
                                           .child(vorn::div().flex_1().flex_basis(vorn::px(0)).min_w(vorn::px(0)).child(std::move(field)))
                                           .child(std::move(send).render(window, cx)));
        auto const lists = composer_lists(open, cx);
        auto const& list = open.mode == composer::Mode::Ask ? lists.ask : lists.instruct;
        // An empty list adds no child at all, so the composer ends at its single row.
        if (!list.empty()) {
            panel = std::move(panel).child(composer::view::render_suggestions(open, list, cx));
        }
    } else {
        // Once there is a draft the field gets a row of its own, the suggestions go, and the model
        // choice appears beside the send button.
        panel = std::move(panel).child(vorn::div()
                                           .flex()
                                           .flex_col()
                                           .p(rems(0.375f))
                                           .gap(rems(0.625f))
                                           .child(vorn::div().flex().flex_row().items_center().min_h(rems(1.75f)).p(rems(0.375f)).child(std::move(field)))
                                           .child(vorn::div()
                                                      .flex()
                                                      .flex_row()
                                                      .items_center()
                                                      .justify_between()
                                                      .gap(rems(0.5f))
                                                      .min_h(rems(1.75f))
                                                      .child(composer::view::render_model_choice(open, host, window, cx))
                                                      .child(std::move(send).render(window, cx))));
    }
    // Only instructing depends on the settings, so an ask composer shows no retry strip even after
    // they failed to load. The strip comes last in either layout.
    if (instruct && host.settings == host::SettingsState::Failed) {
        panel = std::move(panel).child(composer::view::render_retry(window, cx));
    }
    return vorn::into_any_element(std::move(panel));
}

}  // namespace assist::writing_tools
