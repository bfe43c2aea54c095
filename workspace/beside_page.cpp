#include "vorn/window_input/window_input.h"
#include "workspace/parts/parts.h"
#include "workspace/read_ahead.h"

// The side panel beside the open page: the one operation that changes it, and the focus it takes
// when the writer opens it and gives back when it closes.
namespace workspace {

namespace beside_focus {

// Where the shown panel takes the focus: the chat's draft, which the writer opened it to write
// in, or the outline itself, from which Tab walks its scenes.
std::optional<vorn::FocusHandle> first(Workspace const& self, vorn::App& app)
{
    if (auto chat = self.side_panel().chat()) {
        return app.read_entity(*chat).draft_focus(app);
    }
    if (auto outline = self.shown_outline()) {
        return app.read_entity(*outline).menu_opener();
    }
    return std::nullopt;
}

// The shown panel's own focus, which holds every focus inside it.
std::optional<vorn::FocusHandle> panel(Workspace const& self, vorn::App& app)
{
    if (auto chat = self.side_panel().chat()) {
        return app.read_entity(*chat).menu_opener();
    }
    if (auto outline = self.shown_outline()) {
        return app.read_entity(*outline).menu_opener();
    }
    return std::nullopt;
}

}  // namespace beside_focus

void Workspace::show_side_panel(side_panel::SidePanel panel, vorn::Window& window, vorn::Context<Workspace>& cx)
{
    using side_panel::panels::Outline;
    bool const was_outline = panels_->side_panel.is<Outline>();
    if (panel.is<side_panel::panels::Closed>()) {
        give_side_panel_focus_back(window, cx);
    }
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

void Workspace::focus_side_panel(vorn::Window& window, vorn::Context<Workspace>& cx)
{
    vorn::WindowInput* input = window.input();
    std::optional<vorn::FocusHandle> const inside = beside_focus::first(*this, cx);
    if (input == nullptr || !inside) {
        return;
    }
    // From one panel straight to the other, the focus still goes back where it was before either.
    if (!panels_->side_panel_returns_to) {
        panels_->side_panel_returns_to = input->focused(cx);
    }
    input->focus(*inside, cx);
}

void Workspace::give_side_panel_focus_back(vorn::Window& window, vorn::Context<Workspace>& cx)
{
    std::optional<vorn::FocusHandle> const returns_to = std::exchange(panels_->side_panel_returns_to, std::nullopt);
    vorn::WindowInput* input = window.input();
    if (!returns_to || input == nullptr) {
        return;
    }
    // Only a focus the closing panel holds, or one that went with it, goes back: the writer who
    // clicked into the page meanwhile stays there.
    std::optional<vorn::FocusHandle> const panel = beside_focus::panel(*this, cx);
    if (!input->focused(cx) || (panel && input->contains_focused(panel->id(), cx))) {
        input->focus(*returns_to, cx);
    }
}

}  // namespace workspace
