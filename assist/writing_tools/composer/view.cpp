// Drawing the Ask and Instruct buttons and an open composer.

#include "assist/writing_tools/composer/view.h"

#include <fmt/format.h>

#include "assist/writing_tools/menu.h"
#include "theme/theme.h"
#include "ui/button.h"
#include "ui/icon_button.h"
#include "ui/menu_row.h"
#include "ui/tool_button.h"
#include "ui/type_styled.h"
#include "ui/vael_target.h"
#include "util/utf8.h"
#include "vorn/element/view.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"

namespace assist::writing_tools::composer::view {

using vorn::rems;

namespace {

// Builds both buttons, with `ask` choosing the id, label, marker or icon, and target name. The two
// differ in nothing else but the mode handed to the composer, so a change to the shared part
// reaches both.
vorn::AnyElement compose_button(Mode mode, editor::Selection selection, vorn::Window& window, vorn::Context<WritingTools>& cx)
{
    bool const ask = mode == Mode::Ask;
    ui::tool_button::ToolButton button(ask ? vorn::ElementId("ask") : vorn::ElementId("instruct"),
                                       ask ? util::SharedString("Ask") : util::SharedString("Instruct"));
    if (ask) {
        button.marker = true;
    } else {
        button.leading_icon = ui::icon::IconName::Instruct;
    }
    button.dark = true;
    // The handler keeps the mode and the selection this button was drawn with, so a click opens
    // the composer on that selection and not on one read at click time.
    button.on_click = cx.listener<vorn::ClickEvent>(
        [mode, selection](WritingTools& tools, vorn::ClickEvent const&, vorn::Window& window, vorn::Context<WritingTools>& cx) {
            tools.open_composer(mode, selection.anchor, selection.head, window, cx);
        });
    return vorn::into_any_element(ui::vael_target::VaelTarget(ask ? "editor.ask" : "editor.rewrite.instruct", std::move(button).render(window, cx))
                                      .label(ask ? util::SharedString("Ask about the selection") : util::SharedString("Rewrite: instruct")));
}

// One edge of the suggestion strip, as a block that goes from clear to the solid surface colour.
// The left and right edges use opposite angles, 270 and 90, so they mirror each other. The right
// block is 2.5 rem wide, the same as the row's right padding, which lets the last prompt scroll
// clear of it.
vorn::AnyElement fade(theme::Theme const& theme, bool left)
{
    // Both gradient stops come from this one colour, the first with its alpha at 0, so the fade
    // changes only in opacity and blends into the surface behind the row.
    vorn::Hsla const surface = theme.dark.surface_raised;
    auto block = vorn::div().absolute().top(vorn::px(0)).bottom(vorn::px(0)).w(rems(left ? 1.5f : 2.5f));
    block = left ? std::move(block).left(vorn::px(0)).rounded_bl(rems(1.0f)) : std::move(block).right(vorn::px(0)).rounded_br(rems(1.0f));
    return vorn::into_any_element(
        std::move(block).bg(vorn::linear_gradient(left ? 270.0f : 90.0f, vorn::linear_color_stop(surface.alpha(0.0f), 0.0f),
                                                  vorn::linear_color_stop(surface, 1.0f))));
}

}  // namespace

vorn::AnyElement render_ask(editor::Selection selection, vorn::Window& window, vorn::Context<WritingTools>& cx)
{
    return compose_button(Mode::Ask, selection, window, cx);
}

vorn::AnyElement render_instruct(editor::Selection selection, vorn::Window& window, vorn::Context<WritingTools>& cx)
{
    return compose_button(Mode::Instruct, selection, window, cx);
}

// The scrolling row sits inside a strip that does not scroll, and the fades are children of the
// strip, so they stay at the edges while the prompts move beneath them. An empty list would still
// draw the strip with its border and right fade, so the caller has to check for entries first.
vorn::AnyElement render_suggestions(Composer const& open, std::vector<std::string> const& list, vorn::Context<WritingTools>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    Texts const& words = texts(open.mode);
    // The row tracks the same handle that the ticker's loops write to, which is how a hover scroll
    // moves it. Hover changes go to suggestions_hovered for both entering and leaving. The id
    // starts with the mode's word, so the rows of the two modes do not share an id.
    auto row = vorn::div()
                   .id(vorn::ElementId(fmt::format("{}-suggestions", words.word)))
                   .role(vorn::A11yRole::Group)
                   .aria_label(util::SharedString(std::string(words.strip_label)))
                   .flex()
                   .flex_row()
                   .gap(rems(0.75f))
                   .pt(rems(0.375f))
                   .pb(rems(0.375f))
                   .pl(rems(0.375f))
                   .pr(rems(2.5f))
                   .overflow_x_scroll()
                   .track_scroll(open.ticker.handle)
                   .on_hover([self = cx.weak_entity()](bool hovered, vorn::Window&, vorn::App& app) {
                       (void)self.update(app, [&](WritingTools& tools, vorn::Context<WritingTools>& cx) { tools.suggestions_hovered(hovered, cx); });
                   })
                   .on_scroll_wheel(cx.listener<vorn::ScrollWheelEvent>(
                       [](WritingTools& tools, vorn::ScrollWheelEvent const&, vorn::Window&, vorn::Context<WritingTools>&) {
                           // Only halts the ticker; the scrolling itself comes from the row's own
                           // horizontal overflow.
                           tools.suggestions_wheeled();
                       }));
    // The style closures below stay with the element after this function returns, so they take
    // copies of the colours and not a reference to the theme.
    vorn::Hsla const hover = theme.dark.control_hover;
    vorn::Hsla const hover_text = theme.dark.text;
    vorn::Hsla const pressed = theme.dark.field;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The full prompt serves as the label read aloud, the visible text and the text put in the
        // field. A long prompt cut by the ellipsis is therefore still inserted whole.
        util::SharedString const text(list[i]);
        // Prompts are identified by their position, so two with the same text still get separate
        // ids. They may not shrink, which is what makes the row overflow and gives the ticker a
        // distance to travel; each is capped at 70% of the available width.
        row = std::move(row).child(
            ui::type_style(vorn::div(), theme::type_scale::small, theme)
                .id(vorn::ElementId::named_integer("suggestion", i))
                .role(vorn::A11yRole::Button)
                .aria_label(text)
                .flex()
                .items_center()
                .h(rems(1.75f))
                .p_x(rems(0.375f))
                .rounded(rems(0.5f))
                .flex_none()
                .max_w(vorn::relative(0.7f))
                .cursor_pointer()
                .text_color(theme.dark.text_muted)
                .hover([hover, hover_text](vorn::StyleRefinement s) {
                    s.background = vorn::solid_background(hover);
                    s.text.color = hover_text;
                    return s;
                })
                .active([pressed](vorn::StyleRefinement s) {
                    s.background = vorn::solid_background(pressed);
                    return s;
                })
                .on_click(cx.listener<vorn::ClickEvent>([text](WritingTools& tools, vorn::ClickEvent const&, vorn::Window& window,
                                                               vorn::Context<WritingTools>& cx) { tools.suggest(text.view(), window, cx); }))
                .child(vorn::div().whitespace_nowrap().overflow_hidden().text_ellipsis().child(text)));
    }
    auto strip = vorn::div().relative().border_t(vorn::px(1)).border_color(theme.dark.border).child(std::move(row));
    // At rest the left fade is left out so that it does not cover the first prompt. The half pixel
    // of slack ignores tiny offsets: 0.3 draws no fade, 1.6 does. It appears during a scroll
    // because each tick asks for another drawing.
    if (ticker::position(open.ticker.handle) > 0.5f) {
        strip = std::move(strip).child(fade(theme, true));
    }
    return vorn::into_any_element(std::move(strip).child(fade(theme, false)));
}

// Has three results: a muted label that cannot be clicked when there are no models, a clickable
// control when the list is closed, and the control with its list below when it is open. The
// control is built once, and the later steps add to it.
vorn::AnyElement render_model_choice(Composer const& open, host::AssistHost const& host, vorn::Window& window,
                                     vorn::Context<WritingTools>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    Texts const& words = texts(open.mode);
    util::SharedString const label = model_choice_label(host, open);
    auto const& listed = models(host, open.mode);
    // Covers both a missing list and an empty one. The early return that depends on it is also
    // what makes it valid to dereference `listed` in the loop further down.
    bool const live = listed && !listed->empty();
    auto choice = ui::type_style(vorn::div(), theme::type_scale::body, theme)
                      .id(vorn::ElementId(fmt::format("{}-control", words.model_stem)))
                      .role(vorn::A11yRole::Button)
                      .aria_label(util::SharedString(fmt::format("{}: {}", words.model_label, label.view())))
                      .flex()
                      .flex_row()
                      .items_center()
                      .max_w(vorn::relative(1.0f))
                      .h(rems(1.75f))
                      .p_x(rems(0.375f))
                      .rounded(rems(0.5f))
                      .child(vorn::div().min_w(vorn::px(0)).whitespace_nowrap().overflow_hidden().text_ellipsis().child(label));
    // A zero basis and a zero minimum width let this area shrink below the length of the model's
    // name, so a long name ends in an ellipsis and does not push its neighbours aside.
    auto area = vorn::div().relative().flex().flex_1().flex_basis(vorn::px(0)).min_w(vorn::px(0));
    if (!live) {
        return vorn::into_any_element(std::move(area).child(std::move(choice).text_color(theme.dark.text_muted)));
    }
    vorn::Hsla const hover = theme.dark.control_hover;
    // The press is stopped here so that it does not travel on to handlers further out; the control
    // acts on the click instead.
    choice = std::move(choice)
                 .text_color(theme.dark.text_secondary)
                 .cursor_pointer()
                 .hover([hover](vorn::StyleRefinement s) {
                     s.background = vorn::solid_background(hover);
                     return s;
                 })
                 .on_mouse_down(vorn::MouseButton::left(), [](vorn::MouseDownEvent const&, vorn::Window&, vorn::App& app) { app.stop_propagation(); })
                 .on_click(cx.listener<vorn::ClickEvent>(
                     [](WritingTools& tools, vorn::ClickEvent const&, vorn::Window&, vorn::Context<WritingTools>& cx) {
                         // Finds the composer again at click time, since the one passed in for
                         // drawing may have been closed or replaced by then. In that case the
                         // click does nothing.
                         auto* open = tools.open_now_mut(cx);
                         if (auto* composer = open ? std::get_if<Composer>(&open->menu) : nullptr) {
                             composer->models_open = !composer->models_open;
                             cx.notify();
                         }
                     }));
    if (open.models_open) {
        choice = std::move(choice).bg(theme.dark.field);
    }
    area = std::move(area).child(std::move(choice));
    if (!open.models_open) {
        return vorn::into_any_element(std::move(area));
    }
    // The marked row follows the model in effect, the same notion the code asks the host and
    // composer for together, and not the composer's own pick alone.
    util::SharedString const key = effective_model(host, open);
    auto menu = menu::menu_surface(words.menu_id, util::SharedString(std::string(words.menu_label)), cx)
                    .on_mouse_down(vorn::MouseButton::left(), [](vorn::MouseDownEvent const&, vorn::Window&, vorn::App& app) { app.stop_propagation(); });
    for (host::CatalogModel const& model : *listed) {
        ui::menu_row::MenuRow row(vorn::ElementId(fmt::format("model-{}", model.key.view())), model.display_name);
        row.is_selected = model.key == key;
        row.dark = true;
        // Each handler holds its own copy of the key, so it does not depend on the catalogue entry
        // still existing when the row is clicked.
        row.click = cx.listener<vorn::ClickEvent>(
            [picked = model.key](WritingTools& tools, vorn::ClickEvent const&, vorn::Window&, vorn::Context<WritingTools>& cx) {
                auto* open = tools.open_now_mut(cx);
                if (auto* composer = open ? std::get_if<Composer>(&open->menu) : nullptr) {
                    // The pick and the closing of the list are stored together, so a single redraw
                    // shows the new label with the list gone.
                    composer->model = picked;
                    composer->models_open = false;
                    cx.notify();
                }
            });
        menu = std::move(menu).child(std::move(row).render(window, cx));
    }
    // The list is attached to the area and not to the control, so its rows are not part of the
    // element whose click toggles the list.
    return vorn::into_any_element(std::move(area).child(below("models-motion", vorn::into_any_element(std::move(menu)), cx->reduced_motion)));
}

// Draws the notice and its button but keeps no state of its own. A click only emits a request from
// the host; whether the notice is still drawn afterwards is up to the caller.
vorn::AnyElement render_retry(vorn::Window& window, vorn::Context<WritingTools>& cx)
{
    // Used for both the label read aloud and the visible sentence, so the two cannot drift apart.
    constexpr std::string_view unavailable = "Writing settings unavailable. Retry before generating.";
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    ui::button::Button retry(vorn::ElementId("retry-writing-settings"), util::SharedString("Retry loading settings"));
    retry.dark = true;
    retry.on_click = cx.listener<vorn::ClickEvent>(
        [](WritingTools& tools, vorn::ClickEvent const&, vorn::Window&, vorn::Context<WritingTools>& cx) {
            tools.assistant().host.update(cx, [](host::AssistHost&, vorn::Context<host::AssistHost>& hcx) {
                hcx.emit(host::HostRequest{host::requests::RetrySettings{}});
            });
        });
    return vorn::into_any_element(
        vorn::div()
            .id("instruct-settings-failed")
            // Read out as the reason the composer cannot send.
            .role(vorn::A11yRole::Status)
            .aria_label(util::SharedString(unavailable))
            .flex()
            .flex_row()
            .flex_none()
            .items_center()
            .justify_between()
            .min_h(rems(2.5f))
            .pt(rems(0.375f))
            .pr(rems(0.375f))
            .pb(rems(0.375f))
            .pl(rems(0.75f))
            .gap(rems(0.625f))
            .border_t(vorn::px(1))
            .border_color(theme.dark.border)
            // The sentence wraps and the button keeps its width: in the 24 rem panel both do not
            // fit on one line, and a button pushed past the panel's edge is drawn over the page.
            .child(ui::type_style(vorn::div(), theme::type_scale::caption, theme)
                       .flex_1()
                       .min_w(vorn::px(0))
                       .text_color(theme.dark.text_muted)
                       .child(util::SharedString(unavailable)))
            .child(vorn::div().flex_none().child(std::move(retry).render(window, cx))));
}

}  // namespace assist::writing_tools::composer::view
