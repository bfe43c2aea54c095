// A window's accessibility: the tree each frame and the actions assistive technology performs.

#include <algorithm>
#include <atomic>

#include "util/log.h"
#include "vorn/app/app.h"
#include "vorn/base/runtime.h"
#include "vorn/window/frame.h"
#include "vorn/window/platform_update.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"

namespace vorn {

namespace {

constexpr std::string_view a11y_log_target = "vorn::window";

// Waits on the channel and handles each value in an update of the window, until every sender is
// gone.
template <typename T, typename F>
void spawn_channel_reader(App& app, AnyWindowHandle window, Receiver<T> receiver, F handle)
{
    app.spawn([window, receiver = std::move(receiver), handle = std::move(handle)](AsyncApp async) mutable -> Task<void> {
        while (std::optional<T> value = co_await receiver.recv()) {
            InWindow(async, window)([&](Window& w, App& app) { handle(*value, w, app); });
        }
    }).detach();
}

// Whether a click at `point` reaches the element whose node has `node` as bounds: among the hitboxes
// hit there must be the element's own (a node's bounds are its element's), and the frontmost must lie
// within the node. Otherwise the click would press nothing (the node is scrolled out of its list's
// view) or another element (one drawn over it).
bool click_lands_on(WindowInput& input, Point<Pixels> point, Bounds<Pixels> node)
{
    HitTest const hit = input.hit_test(point);
    auto const& hitboxes = input.rendered_frame().hitboxes;
    auto visible_bounds = [&](HitboxId id) -> std::optional<Bounds<Pixels>> {
        auto const found = std::find_if(hitboxes.begin(), hitboxes.end(), [&](Hitbox const& h) { return h.id == id; });
        return found == hitboxes.end() ? std::nullopt : std::optional(found->bounds.intersect(found->content_mask));
    };
    // A pixel of slack: node and hitbox bounds are rounded apart.
    Pixels const slack = px(1);
    auto within = [&](Bounds<Pixels> b) {
        return b.origin.x >= node.origin.x - slack && b.origin.y >= node.origin.y - slack &&
               b.origin.x + b.size.width <= node.origin.x + node.size.width + slack &&
               b.origin.y + b.size.height <= node.origin.y + node.size.height + slack;
    };
    auto own = [&](HitboxId id) {
        std::optional<Bounds<Pixels>> const b = visible_bounds(id);
        return b && within(*b) && b->size.width >= node.size.width - slack * 2 && b->size.height >= node.size.height - slack * 2;
    };
    if (hit.ids.empty()) {
        return false;
    }
    std::optional<Bounds<Pixels>> const front = visible_bounds(hit.ids.front());
    return front && within(*front) && std::any_of(hit.ids.begin(), hit.ids.end(), own);
}

}  // namespace

void Window::init_a11y(App& app)
{
    A11yNode root;
    root.role = A11yRole::Window;
    if (title_) {
        root.label = *title_;
    }
    A11yTreeUpdate initial;
    initial.nodes.emplace_back(0, std::move(root));
    initial.root = 0;

    // The platform may call these from any thread: they only flip the flag and send, and the
    // readers change the window on the main thread.
    auto [activated, activations] = unbounded<bool>();
    auto [deactivated, deactivations] = unbounded<bool>();
    auto [requests, requested] = unbounded<A11yActionRequest>();
    platform_window_->a11y_init(
        [flag = a11y_active_, activated, initial]() mutable -> std::optional<A11yTreeUpdate> {
            util::log::info(a11y_log_target, "Accessibility activated");
            flag->store(true);
            if (!activated.send(true)) {
                util::log::error(a11y_log_target, "the accessibility activation was not delivered");
            }
            return initial;
        },
        [requests](A11yActionRequest request) mutable {
            if (!requests.send(std::move(request))) {
                util::log::error(a11y_log_target, "an accessibility action was not delivered");
            }
        },
        [flag = a11y_active_, deactivated]() mutable {
            util::log::info(a11y_log_target, "Accessibility deactivated");
            flag->store(false);
            if (!deactivated.send(true)) {
                util::log::error(a11y_log_target, "the accessibility deactivation was not delivered");
            }
        });
    auto refresh = [](bool, Window& window, App&) { window.refresh(); };
    spawn_channel_reader(app, handle(), std::move(activations), refresh);
    spawn_channel_reader(app, handle(), std::move(deactivations), refresh);
    spawn_channel_reader(app, handle(), std::move(requested),
                         [](A11yActionRequest const& request, Window& window, App& app) {
                             window.handle_a11y_action(request, app);
                         });
}

void Window::begin_a11y_frame()
{
    a11y.set_building(a11y_active_->load());
    if (a11y.building()) {
        a11y.begin_frame(title_);
    } else {
        a11y.forget_sent();
    }
}

void Window::finish_a11y_frame()
{
    if (!a11y.building()) {
        return;
    }
    A11yTreeUpdate update = a11y.finish_frame(platform_window_ && platform_window_->a11y_keeps_tree());
    // A view names the window while it draws (the page it opened): the root takes the title as it
    // stands once the frame is built, so the tree that focuses the page reads the page's name.
    if (title_) {
        for (auto& [id, node] : update.nodes) {
            if (update.root == id) {
                node.label = *title_;
            }
        }
    }
    a11y.set_building(a11y_active_->load());
    if (a11y.building() && platform_window_) {
        util::log::debug(a11y_log_target, "Sending a11y tree update: {} nodes", update.nodes.size());
        platform_window_->a11y_tree_update(std::move(update));
    } else {
        a11y.forget_sent();
    }
}

void Window::on_a11y_action(std::uint64_t node, A11yAction action, A11y::ActionHandler handler)
{
    a11y.on_action(node, action, std::move(handler));
}

void Window::handle_a11y_action(A11yActionRequest const& request, App& app)
{
    if (a11y.run_handlers(request, *this, app)) {
        return;
    }
    switch (request.action) {
    case A11yAction::Focus: {
        std::optional<FocusId> id = a11y.focusable(request.target);
        std::optional<FocusHandle> handle = id ? FocusHandle::for_id(*id, app.focus_map()) : std::nullopt;
        if (handle && input_ && focus_enabled()) {
            input_->focus(*handle, app);
        }
        return;
    }
    case A11yAction::Blur:
        clear_pending_keystrokes(app);
        if (focus_enabled() && focused()) {
            clear_focus();
            refresh();
        }
        return;
    case A11yAction::Click: {
        // An element without a handler reacts as to a click at the centre of its node.
        std::optional<Bounds<Pixels>> bounds = a11y.node_bounds(request.target);
        if (!bounds || !input_) {
            return;
        }
        Point<Pixels> const center = bounds->center();
        if (!click_lands_on(*input_, center, *bounds)) {
            util::log::info(a11y_log_target, "Not pressing node {}: its centre lies outside the view or under another element",
                            request.target);
            return;
        }
        (void)input_->dispatch_event(MouseDownEvent{MouseButton::left(), center, {}, 1, false}, app);
        (void)input_->dispatch_event(MouseUpEvent{MouseButton::left(), center, {}, 1}, app);
        return;
    }
    default:
        util::log::debug(a11y_log_target, "Unhandled a11y action: {} on {}", static_cast<int>(request.action), request.target);
        return;
    }
}

}  // namespace vorn
