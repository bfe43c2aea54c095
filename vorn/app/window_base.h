#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>

#include "vorn/base/display_id.h"
#include "vorn/base/entity_map.h"
#include "vorn/base/focus.h"
#include "vorn/base/window_handle.h"

namespace vorn {

class Action;
class App;
class WindowInput;

// The phase a window's draw is in; notifications that arrive while it draws only record the
// changed view.
enum class DrawPhase : std::uint8_t { None, Prepaint, Paint, Focus };

// A window's shared record of what changed since its last frame: the invalidated views, whether it
// is dirty, its draw phase and update count, and the platform waker that asks for a frame. Main
// thread only; copies share the record.
class WindowInvalidator {
public:
    WindowInvalidator() : state_(std::make_shared<State>()) {}

    bool is_dirty() const { return state_->dirty; }
    // Marks the window dirty (counting one update); answers whether it was dirty already.
    bool set_dirty(bool dirty)
    {
        bool const was = state_->dirty;
        state_->dirty = dirty;
        if (dirty) {
            ++state_->update_count;
        }
        return was;
    }
    bool is_drawing() const { return state_->draw_phase != DrawPhase::None; }
    DrawPhase draw_phase() const { return state_->draw_phase; }
    void set_draw_phase(DrawPhase phase) { state_->draw_phase = phase; }
    std::uint64_t update_count() const { return state_->update_count; }
    void invalidate_view(EntityId id) { state_->invalidated_views.insert(id); }
    std::unordered_set<EntityId> take_invalidated_views() { return std::exchange(state_->invalidated_views, {}); }
    std::unordered_set<EntityId> const& invalidated_views() const { return state_->invalidated_views; }
    void set_platform_waker(std::function<void()> waker) { state_->platform_waker = std::move(waker); }
    void wake_platform() const
    {
        if (state_->platform_waker) {
            state_->platform_waker();
        }
    }

    friend bool operator==(WindowInvalidator const& a, WindowInvalidator const& b) { return a.state_ == b.state_; }

private:
    struct State {
        std::unordered_set<EntityId> invalidated_views;
        bool dirty = false;
        DrawPhase draw_phase = DrawPhase::None;
        std::uint64_t update_count = 0;
        std::function<void()> platform_waker;
    };
    std::shared_ptr<State> state_;
};

// What the application needs of a window it owns. The window layer's `Window` derives from it and
// overrides the hooks; the defaults are those of a window without content or input.
class WindowBase {
public:
    explicit WindowBase(AnyWindowHandle handle) : handle_(handle) {}
    virtual ~WindowBase() = default;
    WindowBase(WindowBase const&) = delete;
    WindowBase& operator=(WindowBase const&) = delete;

    AnyWindowHandle const& handle() const { return handle_; }
    // The window's invalidator (copies share its record).
    WindowInvalidator invalidator() const { return invalidator_; }

    // Closes the window from inside an update: it stays usable until that update returns, then
    // the application removes it.
    void remove() { removed_ = true; }
    bool removed() const { return removed_; }

    // Asks for a full redraw: every view draws again on the next frame.
    void refresh()
    {
        if (!invalidator_.is_drawing()) {
            refreshing = true;
            invalidator_.set_dirty(true);
        }
    }

    bool refreshing = false;

    // A drawn scene waits to be presented, or callbacks wait for the next frame.
    virtual bool needs_present() const { return false; }
    virtual bool has_next_frame_callbacks() const { return false; }
    // Tells the platform window that a frame is wanted.
    virtual void request_frame() {}

    // The window's input half (focus, dispatch, pointer state), when it takes input.
    virtual WindowInput* input() { return nullptr; }
    virtual std::optional<FocusId> focused() const { return std::nullopt; }
    virtual bool focus_enabled() const { return true; }
    // Clears the focus (counting one focus change).
    virtual void clear_focus() {}
    // Clears the focus whose last handle was released; the window hands it on when it draws next.
    virtual void focus_released() { clear_focus(); }
    virtual void clear_pending_keystrokes(App&) {}
    virtual void dispatch_action(std::unique_ptr<Action>, App&) {}
    virtual bool is_action_available(Action const&, App&) { return false; }

    virtual std::optional<DisplayId> display_id() const { return std::nullopt; }
    virtual void notify_display_observers(App&) {}
    // Asks the platform to make this the active window.
    virtual void activate() {}

private:
    AnyWindowHandle handle_;
    WindowInvalidator invalidator_;
    bool removed_ = false;
};

}  // namespace vorn
