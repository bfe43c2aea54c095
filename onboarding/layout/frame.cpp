// The frame the sign-in screens share and the small blocks they put in it.

#include "onboarding/layout/frame.h"

#include <memory>
#include <string>

#include "onboarding/layout/balance.h"
#include "ui/heading.h"
#include "ui/type_styled.h"
#include "vorn/elements/text.h"
#include "vorn/platform/platform.h"
#include "vorn/window/window.h"

namespace onboarding::layout {

// Builds the shared frame and its blocks as element trees, taking colours from the light palette
// of the active theme. `screen` first measures its title through `balanced_width`, which shapes
// the text at trial widths for `balance`, and then caps the title box at the width found. The
// other blocks need no measuring and only set style, text and links.
theme::Palette const& light(vorn::App const& app) { return theme::ActiveTheme::theme(app).light; }

vorn::Div column(float gap) { return vorn::div().flex().flex_col().w_full().gap(vorn::rems(gap)); }

vorn::Div screen(util::SharedString title, vorn::AnyElement content, vorn::Window& window, vorn::App& app)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    // The limit in pixels must match the 24 rem cap on the column below: at 16 pixels per rem both
    // are 384.
    float const max_width = 24.0f * window.rem_size().value;
    float const width = balanced_width(title, type::title, theme, window, max_width);
    // The measurement and the heading read `title` before the last call moves it into the visible
    // child, so that move has to stay last.
    vorn::Div title_box =
        ui::type_style(ui::heading(vorn::div().id("screen-title"), title, 1).max_w(vorn::px(width)).text_center(), type::title, theme)
            .child(std::move(title));
    return column(1.5f)
        .max_w(vorn::rems(24.0f))
        .text_color(theme.light.text)
        .child(vorn::div().flex().flex_row().justify_center().w_full().child(std::move(title_box)))
        .child(std::move(content));
}

float balanced_width(util::SharedString const& text, theme::TypeStyle const& style, theme::Theme const& theme,
                     vorn::Window& window, float max_width)
{
    // The style's size is in rem, so a title of 1.5 at 16 pixels per rem is shaped at 24 pixels.
    // Measuring at another size than the drawn one would give wrong line breaks.
    vorn::Pixels const font_size{style.size * window.rem_size().value};
    vorn::TextRun run;
    // One run covers the whole text; its length is the size of the string view, counted in bytes.
    run.len = text.view().size();
    run.font = theme.font(style);
    run.color = theme.light.text;
    run.letter_spacing = style.tracking;
    vorn::TextRun const runs[] = {run};
    // The closure captures by reference, which holds because `balance` calls it only before this
    // function returns.
    auto lines = [&](float width) -> std::size_t {
        auto shaped = window.window_text_system().shape_text(text, font_size, runs, vorn::px(width), std::nullopt);
        // Text that shapes to nothing counts as one line, so `balance` returns `max_width`
        // unchanged.
        if (shaped.empty()) {
            return 1;
        }
        std::size_t count = 0;
        for (auto const& line : shaped) {
            // Each shaped line may itself wrap into several visual lines, so their counts are
            // added up.
            count += line.line_count();
        }
        return count;
    };
    return balance(max_width, lines);
}

vorn::Div terms(vorn::App& app)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    auto open = [](std::string_view path) {
        // The address is built into a string the closure owns, because the click comes long after
        // `path` and this function's locals are gone.
        return std::make_shared<std::function<void(vorn::Window&, vorn::App&)>>(
            [url = std::string(product_site) + std::string(path)](vorn::Window&, vorn::App& app) { app.platform().open_url(url); });
    };
    ui::link_text::LinkText link("terms");
    link.dark = false;
    link.align = vorn::TextAlign::Center;
    // The pieces appear in the order of these calls, so the spaces at the ends of the plain texts
    // are what separates the links from the words around them.
    link = std::move(link)
               .text(util::SharedString::from_static("By continuing, you acknowledge that you understand and agree to the "))
               .link(util::SharedString::from_static("Terms & Conditions"), open("/terms"))
               .text(util::SharedString::from_static(" and "))
               .link(util::SharedString::from_static("Privacy Policy"), open("/privacy"));
    return ui::type_style(vorn::div().w_full().text_center().text_color(theme.light.text_secondary), type::body, theme)
        .child(std::move(link));
}

vorn::Div divider(vorn::App& app)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    // A lambda, because each side of the word needs its own element. A zero basis with growth lets
    // the two rules share the free width equally.
    auto rule = [&] { return vorn::div().flex_grow().flex_shrink().flex_basis(vorn::px(0)).h(vorn::px(1)).bg(theme.light.divider); };
    return ui::type_style(vorn::div().flex().flex_row().items_center().gap(vorn::rems(0.75f)).w_full().text_color(theme.light.text_secondary),
                          type::text, theme)
        .child(rule())
        .child(util::SharedString::from_static("or"))
        .child(rule());
}

vorn::Div help_line(ui::link_text::LinkText link, vorn::App& app)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    // Overrides whatever the caller set, so the link matches the light palette used around it.
    link.dark = false;
    return ui::type_style(vorn::div().w_full().text_center().text_color(theme.light.text_muted), type::text, theme)
        .child(std::move(link));
}

vorn::AnyElement refusal_line(vorn::ElementId id, util::SharedString message, vorn::App& app)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    // The message is used twice, as the alert's label and as the visible text. The label takes a
    // copy, since the last call moves the message into the child.
    return vorn::into_any_element(ui::type_style(vorn::div()
                                                     .id(std::move(id))
                                                     .aria([&](vorn::AriaProperties& aria) {
                                                         aria.role = vorn::A11yRole::Alert;
                                                         aria.label = message;
                                                     })
                                                     .text_color(theme.light.danger_text),
                                                 type::body, theme)
                                      .child(std::move(message)));
}

}  // namespace onboarding::layout
