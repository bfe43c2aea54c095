// The access gate and start-up failure screens.

#include "orlith/main_window/own_screens.h"

#include "ui/button.h"
#include "ui/type_styled.h"
#include "vorn/elements/div.h"
#include "vorn/elements/text.h"

namespace orlith::main_window {

namespace {

// Body text of the two screens.
constexpr theme::TypeStyle text_style{1.0f, 400.0f, 1.5f, -0.008f, theme::Face::Sans};

// Starts the column both screens fill: children stacked with half a rem between them, at most 32
// rem wide so that a long error chain wraps instead of running across the window.
vorn::Div column(theme::Theme const& theme)
{
    return ui::type_style(vorn::div().flex().flex_col().gap(vorn::rems(0.5f)).max_w(vorn::rems(32.0f)), text_style, theme);
}

// Takes the text by value and moves it into the element, so the caller's string need not outlive
// the call.
vorn::Div secondary(theme::Theme const& theme, std::string text)
{
    return vorn::div().text_color(theme.palette().text_secondary).child(util::SharedString(std::move(text)));
}

}  // namespace

// Whether `failure` holds a value picks the button label, the title and the body text together, so
// the three always speak of the same state. An empty string still counts as a failure.
vorn::AnyElement render_gate(std::optional<std::string> const& failure, theme::Theme const& theme, ui::press::ClickHandler again)
{
    // Both labels are literals, as `from_static` needs; the failure text is built at run time and
    // goes through `secondary` instead.
    ui::button::Button button("access-sign-in", util::SharedString::from_static(failure ? "Try again" : "Open sign-in again"));
    button.on_click = std::move(again);
    // `items_start` keeps the button at its own width; a flex column would otherwise stretch it
    // across.
    return vorn::into_any_element(
        column(theme)
            .items_start()
            .child(util::SharedString::from_static(failure ? "Orlith couldn\u2019t sign in to staging" : "Signing in to staging"))
            .child(secondary(theme, failure ? *failure
                                            : "Finish signing in to Cloudflare in your browser. Orlith continues by itself."))
            .child(vorn::into_any_element(std::move(button))));
}

vorn::AnyElement render_failure(std::string const& message, theme::Theme const& theme)
{
    return vorn::into_any_element(column(theme)
                                      .child(util::SharedString::from_static("Orlith could not start."))
                                      .child(secondary(theme, message)));
}

}  // namespace orlith::main_window
