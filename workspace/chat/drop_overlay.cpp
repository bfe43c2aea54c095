// The sheet that covers the chat while files are dragged over it.

#include "workspace/chat/drop_overlay.h"

#include <array>
#include <utility>

#include "theme/theme.h"
#include "ui/icon/icon.h"
#include "ui/type_styled.h"
#include "vorn/elements/svg.h"
#include "vorn/input/external_paths.h"
#include "vorn/window/window.h"
#include "workspace/chat/attachments/colours.h"

namespace workspace::chat {

namespace overlay_look {

namespace colours = attachments::colours;
using ui::icon::IconName;

constexpr theme::TypeStyle caption{0.875f, 500.0f, 1.2858f, -0.004f, theme::Face::Sans};

// Back to front: a sheet behind a sheet, the front one in the overlay's own colour so it hides
// the back one where they meet.
constexpr std::array<std::pair<IconName, colours::Role>, 7> layers{{
    {IconName::DropFilesBack, colours::back_sheet},
    {IconName::DropFilesBackOutline, colours::border_strong},
    {IconName::DropFilesBackFold, colours::fill_mid},
    {IconName::DropFilesFront, colours::panel},
    {IconName::DropFilesFrontOutline, colours::border_strong},
    {IconName::DropFilesFrontFold, colours::fold_accent},
    {IconName::DropFilesLines, colours::line_accent},
}};

}  // namespace overlay_look

// The sheet is in the tree the whole time but invisible, and only a drag carrying `ExternalPaths`
// turns it visible. A drag of any other type inside the application leaves it hidden.
vorn::Div drop_overlay(vorn::App& app)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    theme::Palette const& palette = theme.palette();
    // `relative` makes this box the frame for the absolute layers, so they lie on top of one
    // another instead of being laid out in a row.
    vorn::Div stack = vorn::div().relative().w(vorn::relative(1.0f)).h(vorn::px(61.54f));
    // Later children paint over earlier ones, so the table's order is the stacking order. Each
    // role is a pointer to a palette member, looked up in the active theme here, which lets one
    // table serve light and dark.
    for (auto const& [icon, role] : overlay_look::layers) {
        stack = std::move(stack).child(
            vorn::div().absolute().inset(vorn::px(0)).size_full().child(ui::icon::fitted_svg(icon, 4.0f).size_full().text_color(palette.*role)));
    }
    return vorn::div()
        .id("chat-drop-overlay")
        .absolute()
        .inset(vorn::px(0))
        .flex()
        .items_center()
        .justify_center()
        .bg(palette.*overlay_look::colours::panel)
        .invisible()
        .drag_over<vorn::ExternalPaths>([](vorn::ExternalPaths const&, vorn::Window&, vorn::App&) {
            // Only the visibility is set; the rest of the sheet's style stays as given below and
            // above. When the drag leaves, this refinement no longer applies and the sheet is
            // hidden again.
            vorn::StyleRefinement shown;
            shown.visibility = vorn::Visibility::Visible;
            return shown;
        })
        .child(vorn::div()
                   .flex()
                   .flex_col()
                   .items_center()
                   .gap(vorn::rems(0.75f))
                   .child(vorn::div().flex().items_center().size(vorn::rems(4.0f)).child(std::move(stack)))
                   .child(ui::type_style(vorn::div().text_color(palette.*overlay_look::colours::text), overlay_look::caption, theme)
                              .child(util::SharedString::from_static("Drop your files here to chat"))));
}

}  // namespace workspace::chat
