// The Voice & Style page's drawing pieces.

#include "workspace/settings/voice/view.h"

#include <fmt/format.h>

#include "theme/theme.h"
#include "vorn/elements/text.h"
#include "ui/heading.h"
#include "ui/skeleton.h"
#include "ui/type_styled.h"
#include "vorn/window/window.h"
#include "workspace/settings/layout.h"

namespace workspace::settings::voice {

using util::SharedString;
using vorn::px;
using vorn::rems;

vorn::Div section(SharedString const& title, vorn::App& app)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    vorn::Div heading = ui::heading(vorn::div().id(vorn::ElementId(title)), title, 2).text_color(theme.palette().text);
    return vorn::div()
        .flex()
        .flex_col()
        .gap(rems(0.75f))
        .w_full()
        .child(ui::type_style(std::move(heading), theme::type_scale::title, theme).child(title));
}

namespace view {

vorn::AnyElement message(SharedString const& text, vorn::App& app)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    return vorn::into_any_element(
        ui::type_style(ui::status(vorn::div().id(vorn::ElementId(text)), text).text_color(theme.palette().text_secondary),
                       theme::type_scale::small, theme)
            .child(text));
}

vorn::AnyElement skeleton_copy(std::string_view id, vorn::Window& window, vorn::App& app)
{
    return vorn::into_any_element(
        vorn::div()
            .flex()
            .flex_col()
            .flex_1()
            .gap(rems(0.375f))
            .child(ui::skeleton::Skeleton(vorn::ElementId(SharedString(fmt::format("{}-title", id)))).w(px(120)).h(rems(0.875f)).render(window, app))
            .child(ui::skeleton::Skeleton(vorn::ElementId(SharedString(fmt::format("{}-body", id)))).w(px(240)).h(rems(0.75f)).render(window, app)));
}

vorn::AnyElement loading_shell(std::string_view feature, vorn::Window& window, vorn::App& app)
{
    vorn::Div card = layout::card(SharedString::from_static("Loading settings"), app);
    for (int i = 0; i < 3; ++i) {
        card = std::move(card).child(
            layout::row(false, app)
                .child(skeleton_copy(fmt::format("{}-{}", feature, i), window, app))
                .child(ui::skeleton::Skeleton(vorn::ElementId(SharedString(fmt::format("{}-{}-control", feature, i))))
                           .w(px(180))
                           .h(rems(1.75f))
                           .render(window, app)));
    }
    card = std::move(card).child(vorn::div()
                                     .flex()
                                     .flex_col()
                                     .gap(rems(0.75f))
                                     .p(rems(1.0f))
                                     .child(skeleton_copy(fmt::format("{}-instructions", feature), window, app))
                                     .child(ui::skeleton::Skeleton(vorn::ElementId(SharedString(fmt::format("{}-textarea", feature))))
                                                .w_full()
                                                .h(rems(8.0f))
                                                .render(window, app)));
    return vorn::into_any_element(section(SharedString(std::string(feature)), app).child(std::move(card)));
}

}  // namespace view

}  // namespace workspace::settings::voice
