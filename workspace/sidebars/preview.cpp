// The library sidebar floating over the home.

#include "workspace/sidebars/preview.h"

#include "theme/theme.h"
#include "workspace/parts/parts.h"
#include "workspace/shell/frame.h"
#include "workspace/workspace.h"

namespace workspace::sidebars::preview {

// Works the frame out from the clock alone and stores nothing, so the strip and the panel can each
// call it. Sliding out, an eased value of 0.7 gives `in` 0.3 with the panel still drawn; from 260
// ms on, `in` is 0 and the panel is no longer drawn.
Slide slide(shell::SidebarPreview const& preview, runtime::Instant now, bool reduced_motion)
{
    vorn::Duration const elapsed = preview.started ? now - *preview.started : vorn::Duration::max();
    bool const moving = !reduced_motion && preview.started && elapsed < slide_time;
    // At rest the curve is bypassed, so `in` lands on exactly 1 or 0. Reduced motion takes the
    // same way and jumps to the end at once.
    float const eased = moving ? shell::sidebar_timing.eased(elapsed) : 1.0f;
    float const in = preview.showing ? eased : 1.0f - eased;
    // A panel that is hidden but still moving counts as drawn; without that it would vanish the
    // moment the pointer left.
    return {preview.showing || moving, in, moving};
}

}  // namespace workspace::sidebars::preview

namespace workspace {

// Asks for a redraw just when hovered returns true. That redraw draws the first frame of a slide,
// and render_previewed_sidebar asks for the following ones.
void Workspace::preview_hovered(bool over, vorn::Context<Workspace>& cx)
{
    if (preview.hovered(over, cx->background_executor().now())) {
        cx.notify();
    }
}

// The strip is returned even when nothing else is drawn, since its hover listener is what brings
// the panel in.
vorn::AnyElement Workspace::render_sidebar_preview(vorn::Window& window, vorn::Context<Workspace>& cx)
{
    using namespace sidebars::preview;
    // Turns the rem widths into pixels: at a 16 px rem the strip is 24 px wide at rest and 288 px
    // while the panel shows.
    float const rem = window.rem_size().value;
    // Shown, the strip is as wide as the panel, so the pointer moving onto the panel stays on it.
    vorn::Div strip = vorn::div()
                          .id("sidebar-preview-strip")
                          .absolute()
                          .top(vorn::px(0))
                          .left(vorn::px(0))
                          .h_full()
                          .w(vorn::px((preview.showing ? panel_rems : strip_rems) * rem))
                          .on_hover(cx.listener<bool>([](Workspace& w, bool const& over, vorn::Window&, vorn::Context<Workspace>& cx) {
                              w.preview_hovered(over, cx);
                          }));
    vorn::Div layer = vorn::div().absolute().top(vorn::px(0)).left(vorn::px(0)).h_full();
    Slide const now = slide(preview, cx->background_executor().now(), cx->reduced_motion);
    if (now.drawn) {
        // Under the strip and the panel, above the home: what lies beneath the panel takes no
        // pointer, while the strip below the panel still sees it.
        float const width = panel_rems * rem;
        // Uses the same offset as the panel, so the blocked area travels with it: 288 px wide and
        // a quarter in, both start at -216 px.
        layer = std::move(layer).child(vorn::div()
                                           .absolute()
                                           .top(vorn::px(0))
                                           .left(vorn::px(-width * (1.0f - now.in)))
                                           .w(vorn::px(width))
                                           .h_full()
                                           .occlude());
    }
    return vorn::into_any_element(std::move(layer).child(std::move(strip)));
}

std::optional<vorn::AnyElement> Workspace::render_previewed_sidebar(std::function<vorn::AnyElement()> const& account_control,
                                                                    vorn::Window& window, vorn::Context<Workspace>& cx)
{
    using namespace sidebars::preview;
    Slide const now = slide(preview, cx->background_executor().now(), cx->reduced_motion);
    if (!now.drawn) {
        return std::nullopt;
    }
    // Each moving frame asks for the next, and the chain ends by itself once slide reports rest.
    // Without it the panel would stop at the frame that the hover's redraw produced.
    if (now.moving) {
        window.request_animation_frame();
    }
    float const width = panel_rems * window.rem_size().value;
    vorn::Div panel = vorn::div()
                          .id("sidebar-preview")
                          .absolute()
                          .top(vorn::px(0))
                          .left(vorn::px(-width * (1.0f - now.in)))
                          .flex()
                          .flex_col()
                          .w(vorn::px(width))
                          .h_full()
                          .bg(theme::ActiveTheme::theme(cx).palette().surface_muted)
                          .opacity(now.in)
                          .child(vorn::div().flex_none().h(vorn::rems(2.5f)))
                          .child(render_library_sidebar(window, cx));
    // An empty function means no account control; calling it would throw.
    if (account_control) {
        panel = std::move(panel).child(account_control());
    }
    return vorn::into_any_element(std::move(panel));
}

}  // namespace workspace
