#include "workspace/parts/parts.h"
#include "workspace/read_ahead.h"

// The side panel beside the open page: the one operation that changes it.
namespace workspace {

void Workspace::show_side_panel(side_panel::SidePanel panel, vorn::Window& window, vorn::Context<Workspace>& cx)
{
    using side_panel::panels::Outline;
    bool const was_outline = panels_->side_panel.is<Outline>();
    // The previous value goes here: a chat panel it held goes with its subscription.
    panels_->side_panel = std::move(panel);
    bool const is_outline = panels_->side_panel.is<Outline>();

    std::optional<side_panel::beside::ShownPanel> shown;
    if (auto chat = panels_->side_panel.chat()) {
        shown = side_panel::beside::ShownPanel{vorn::AnyView(*chat), true};
    } else if (is_outline && panels_->outline) {
        shown = side_panel::beside::ShownPanel{vorn::AnyView(panels_->outline->outline), false};
    }
    panels_->beside->update(cx, [&](side_panel::beside::Beside& beside, vorn::Context<side_panel::beside::Beside>& c) {
        beside.show(std::move(shown), c);
    });

    if (panels_->outline) {
        if (is_outline && !was_outline) {
            panels_->outline->outline.update(cx, [](outline::Outline& o, vorn::Context<outline::Outline>& c) { o.opened(c); });
            follow_open_page(cx);
        } else if (was_outline && !is_outline) {
            panels_->outline->outline.update(cx, [&](outline::Outline& o, vorn::Context<outline::Outline>& c) { o.closed(window, c); });
        }
    }

    tell_side_panel(cx);
    cx.notify();
}

void Workspace::tell_side_panel(vorn::Context<Workspace>& cx)
{
    auto view = open_view();
    if (!view) {
        return;
    }
    auto const kind = panels_->side_panel.kind();
    // The chat quotes the page under its number in the project's list; the others quote nothing.
    std::optional<std::uint32_t> quoting;
    if (kind == writing_view::SidePanel::Chat) {
        quoting = read_ahead::page_number(cx.read_entity(views_->library), cx.read_entity(*view).page().id);
    }
    view->update(cx, [&](writing_view::WritingView& v, vorn::Context<writing_view::WritingView>& c) {
        v.set_side_panel(kind, c);
        v.set_quoting(quoting, c);
    });
}

side_panel::SidePanel const& Workspace::side_panel() const { return panels_->side_panel; }

}  // namespace workspace
