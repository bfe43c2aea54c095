// The window's construction and the accessors of its frame state.

#include "vorn/window/window.h"

#include "util/fatal.h"
#include "vorn/app/app.h"
#include "vorn/element/view.h"
#include "vorn/input/action_registry.h"
#include "vorn/input/keymap.h"
#include "vorn/platform/platform_window.h"
#include "vorn/text/window_text_system.h"
#include "vorn/window/frame.h"
#include "vorn/window/live_opacity.h"
#include "vorn/window_input/window_input.h"

namespace vorn {

// Leaves `input_` null, the state the accessors below test for, and makes a dispatch tree over a
// keymap and action registry of its own, shared with no application.
Window::Window(AnyWindowHandle handle, float scale_factor, Size<Pixels> viewport)
    : WindowBase(handle),
      scale_factor_(scale_factor),
      viewport_size_(viewport),
      layout_engine_(std::in_place),
      visibility_(WindowVisibility::Visible),
      own_dispatch_(std::make_unique<DispatchTree>(std::make_shared<KeymapCell>(), std::make_shared<ActionRegistry>())),
      rendered_frame_(std::make_unique<Frame>()),
      next_frame_(std::make_unique<Frame>())
{
}

// `own_dispatch_` stays null here: with an input half present, `next_frame_dispatch` takes the
// tree from that half's next frame.
Window::Window(AnyWindowHandle handle, App& app, std::shared_ptr<PlatformWindowInput> platform_window,
               float scale_factor)
    : WindowBase(handle),
      scale_factor_(scale_factor),
      layout_engine_(std::in_place),
      visibility_(WindowVisibility::Visible),
      rendered_frame_(std::make_unique<Frame>()),
      next_frame_(std::make_unique<Frame>())
{
    // Read before the pointer is moved into the input half below; afterwards `platform_window` is
    // null.
    viewport_size_ = platform_window->content_size();
    // The input half keeps references to this window and its hooks capture `this`, so the window
    // must stay at one address for as long as it lives.
    input_ = std::make_unique<WindowInput>(
        *this, *this, app, std::move(platform_window),
        WindowInput::Hooks{[this](App& app) { draw_and_present(app); }, [this] { return active; }});
}

// Defined here because the header only declares `Frame`, `WindowInput` and other types held by
// `unique_ptr`, and deleting them needs the complete types.
Window::~Window() = default;

std::optional<FocusId> Window::focused() const
{
    return input_ ? input_->focus() : std::nullopt;
}

bool Window::focus_enabled() const
{
    // A window without an input half counts as allowing focus, though `focused` then has none to
    // report.
    return !input_ || input_->focus_allowed();
}

Scene& Window::scene()
{
    // Painting goes to the frame being built, so the scene on screen stays whole until the frames
    // change places.
    return next_frame_->scene;
}

Scene const& Window::rendered_scene() const
{
    return rendered_frame_->scene;
}

DispatchTree& Window::next_frame_dispatch()
{
    if (WindowInput* in = input()) {
        return in->next_frame().dispatch_tree;
    }
    return *own_dispatch_;
}

DispatchEventResult Window::dispatch_event(PlatformInput const& input, App& app)
{
    if (!input_) {
        return {false, false};
    }
    auto observers = app.input_observers();  // an observer may subscribe or leave meanwhile
    observers.retain(NoKey{}, [&](App::ObserverCallback& observer) { return observer(app); });
    // Taken after the observers have run, so what they invalidate does not count toward the input
    // rate. A dispatch that moves the count from 7 to 9 still records one input.
    std::uint64_t const updates_before = invalidator().update_count();
    DispatchEventResult const result = input_->dispatch_event(input, app);
    if (invalidator().update_count() != updates_before) {
        input_rate_tracker_.record_input(app.background_executor().now());
    }
    return result;
}

void Window::clear_focus()
{
    if (input_) {
        input_->clear_focus();
    }
}

void Window::focus_released()
{
    if (WindowInput* in = input()) {
        in->focus_released();
    }
}

void Window::clear_pending_keystrokes(App& app)
{
    if (input_) {
        input_->clear_pending_keystrokes(app);
    }
}

void Window::dispatch_action(std::unique_ptr<Action> action, App& app)
{
    if (input_) {
        input_->dispatch_action(std::move(action), app);
    }
}

bool Window::is_action_available(Action const& action, App& app)
{
    return input_ && input_->is_action_available(action, app);
}

layout::LayoutEngine& Window::layout_engine()
{
    if (!layout_engine_) {
        util::fatal("the window's layout engine is in use");
    }
    return *layout_engine_;
}

LayoutId Window::request_layout(Style const& style, std::span<LayoutId const> children, App&)
{
    // The rem size is read at the time of the request, so an override in effect now applies to
    // this node even if it is popped before layout is computed.
    return layout_engine().request_layout(style, rem_size(), scale_factor_, children);
}

LayoutId Window::request_measured_leaf(Style const& style, layout::MeasureFn measure)
{
    return layout_engine().request_measured_leaf(style, rem_size(), scale_factor_, std::move(measure));
}

void Window::compute_layout(LayoutId id, Size<AvailableSpace> available, App& app)
{
    // Called only for its check: a nested call, made while the engine is out, stops here with a
    // message rather than moving from an empty slot.
    layout_engine();
    layout::LayoutEngine engine = std::move(*layout_engine_);
    // Moving out of an optional leaves it engaged, so without the reset `layout_engine` would hand
    // out the emptied engine.
    layout_engine_.reset();
    engine.compute_layout(id, available, scale_factor_, *this, app);
    // The same engine goes back, so ids requested earlier can still be asked for their bounds.
    layout_engine_ = std::move(engine);
}

Bounds<Pixels> Window::layout_bounds(LayoutId id)
{
    Bounds<Pixels> bounds = layout_engine().layout_bounds(id, scale_factor_);
    Point<Pixels> offset = element_offset();
    // The offset is snapped by itself, in device pixels, and then converted back. At scale 2, an
    // offset of 10.5 is 21 device pixels, already whole, and stays 10.5; 10.3 is 20.6 and moves to
    // a whole pixel first.
    bounds.origin.x += px(snap_to_device(offset.x.value * scale_factor_) / scale_factor_);
    bounds.origin.y += px(snap_to_device(offset.y.value * scale_factor_) / scale_factor_);
    return bounds;
}

TextStyle Window::text_style() const
{
    TextStyle style;
    // Goes from the outermost refinement to the innermost, so the one pushed last wins where
    // several set the same field. With nothing pushed, the result is the default style.
    for (TextStyleRefinement const& refinement : text_styles_) {
        style.refine(refinement);
    }
    return style;
}

}  // namespace vorn
