#include "vorn/app/app.h"

#include <algorithm>

#include "vorn/platform/platform.h"

// The application's table of windows, the windows its entities belong to and were drawn in, and
// the drag it hands to the platform.

namespace vorn {

App::WindowSlot* App::window_slot(WindowId id)
{
    if (id.index >= window_slots_.size()) {
        return nullptr;
    }
    WindowSlot& slot = window_slots_[id.index];
    return slot.occupied && slot.generation == id.generation ? &slot : nullptr;
}

AnyWindowHandle App::add_window(TypeId root_type, WindowBuilder build)
{
    util::Result<AnyWindowHandle> added = try_add_window(
        root_type, [&](AnyWindowHandle handle, App& app) -> util::Result<std::unique_ptr<WindowBase>> {
            return build(handle, app);
        });
    return *added;
}

util::Result<AnyWindowHandle> App::try_add_window(TypeId root_type, FallibleWindowBuilder build)
{
    std::uint32_t index;
    if (window_free_head_ != UINT32_MAX) {
        index = window_free_head_;
        window_free_head_ = window_slots_[index].next_free;
    } else {
        index = static_cast<std::uint32_t>(window_slots_.size());
        window_slots_.emplace_back();
    }
    WindowSlot& slot = window_slots_[index];
    slot.generation += 1;
    slot.occupied = true;
    AnyWindowHandle handle(WindowId{index, slot.generation}, root_type);
    auto window = build(handle, *this);
    if (!window) {
        WindowSlot& unused = window_slots_[index];
        unused.occupied = false;
        unused.generation += 1;
        unused.next_free = window_free_head_;
        window_free_head_ = index;
        return std::unexpected(std::move(window.error()));
    }
    window_slots_[index].window = std::move(*window);
    window_handles_.insert_or_assign(handle.window_id(), handle);
    return handle;
}

void App::update_window_erased(WindowId id, FunctionRef<void(WindowBase*, App&)> callback)
{
    ++pending_update_depth_;
    WindowSlot* slot = window_slot(id);
    if (slot == nullptr || !slot->window) {
        callback(nullptr, *this);
        finish_update();
        return;
    }
    std::unique_ptr<WindowBase> window = std::move(slot->window);
    window_update_stack_.push_back(id);
    detail::without_exceptions("a window update", {}, [&] { callback(window.get(), *this); });
    window_update_stack_.pop_back();

    if (window->removed()) {
        remove_window(id, std::move(window));
    } else if (WindowSlot* back = window_slot(id)) {
        back->window = std::move(window);
    } else {
        window.reset();
        callback(nullptr, *this);
    }
    finish_update();
}

void App::remove_window(WindowId id, std::unique_ptr<WindowBase> window)
{
    end_platform_drag(id);
    window_handles_.erase(id);
    if (WindowSlot* slot = window_slot(id)) {
        slot->occupied = false;
        slot->generation += 1;
        slot->window.reset();
        slot->next_free = window_free_head_;
        window_free_head_ = id.index;
    }
    if (auto drawn = window_entities_.find(id); drawn != window_entities_.end()) {
        for (EntityId entity : drawn->second) {
            if (auto it = window_invalidators_.find(entity); it != window_invalidators_.end()) {
                it->second.erase(id);
                if (it->second.empty()) {
                    window_invalidators_.erase(it);
                }
            }
            if (auto it = entity_windows_.find(entity); it != entity_windows_.end() && it->second == id) {
                entity_windows_.erase(it);
            }
        }
        window_entities_.erase(drawn);
    }
    auto observers = window_closed_observers_;
    observers.retain(NoKey{}, [&](auto& callback) {
        callback(*this, id);
        return true;
    });
    bool const none_left =
        std::none_of(window_slots_.begin(), window_slots_.end(), [](WindowSlot const& s) { return s.occupied; });
    if (quit_on_last_window_closed_ && none_left) {
        platform_->quit();
    }
    window.reset();
}

std::vector<AnyWindowHandle> App::windows() const
{
    std::vector<AnyWindowHandle> handles;
    for (std::uint32_t index = 0; index < window_slots_.size(); ++index) {
        WindowSlot const& slot = window_slots_[index];
        if (!slot.occupied) {
            continue;
        }
        if (auto it = window_handles_.find(WindowId{index, slot.generation}); it != window_handles_.end()) {
            handles.push_back(it->second);
        }
    }
    return handles;
}

void App::ensure_window(EntityId entity, WindowId window) { entity_windows_.try_emplace(entity, window); }

std::optional<WindowId> App::entity_window(EntityId entity) const
{
    auto it = entity_windows_.find(entity);
    return it == entity_windows_.end() ? std::nullopt : std::optional(it->second);
}

std::optional<WindowId> App::current_window() const
{
    return window_update_stack_.empty() ? std::nullopt : std::optional(window_update_stack_.back());
}

void App::record_window_frame(WindowId window, WindowInvalidator const& invalidator,
                              std::unordered_set<EntityId> entities)
{
    auto& previous = window_entities_[window];
    for (EntityId entity : previous) {
        if (entities.contains(entity)) {
            continue;
        }
        if (auto it = window_invalidators_.find(entity); it != window_invalidators_.end()) {
            it->second.erase(window);
            if (it->second.empty()) {
                window_invalidators_.erase(it);
            }
        }
    }
    for (EntityId entity : entities) {
        window_invalidators_[entity].insert_or_assign(window, invalidator);
        entity_windows_.insert_or_assign(entity, window);
    }
    previous = std::move(entities);
}

Subscription App::on_window_closed(Callback<void(App&, WindowId)> f)
{
    return window_closed_observers_.insert_active(NoKey{}, std::move(f));
}

void App::begin_platform_drag(WindowId window)
{
    platform_drag_ = PlatformDrag{window, std::exchange(active_drag, std::nullopt)};
}

void App::end_platform_drag(WindowId window)
{
    if (platform_drag_ && platform_drag_->window == window) {
        platform_drag_.reset();
        active_drag.reset();
    }
}

bool App::restore_platform_drag(WindowId window)
{
    if (!platform_drag_ || platform_drag_->window != window || !platform_drag_->drag) {
        return false;
    }
    active_drag = std::exchange(platform_drag_->drag, std::nullopt);
    return true;
}

bool App::hand_restored_drag_to_platform(WindowId window)
{
    if (!platform_drag_ || platform_drag_->window != window || platform_drag_->drag || !active_drag) {
        return false;
    }
    platform_drag_->drag = std::exchange(active_drag, std::nullopt);
    return true;
}

}  // namespace vorn
