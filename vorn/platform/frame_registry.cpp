// One frame timer per display, and the windows each paces.

#include "vorn/platform/frame_registry.h"

#include <algorithm>
#include <utility>

namespace vorn {

bool FrameRegistry::start(WindowKey window, DisplayId display)
{
    // A window asks again with every update that leaves it dirty, often faster than the display
    // ticks. Leaving and joining again would restart a timer it is the only one on, so a stream of
    // updates would keep the tick from ever coming; a window already waiting stays as it is.
    if (auto registration = registrations_.find(window);
        registration != registrations_.end() && registration->second.display == display) {
        return true;
    }
    stop(window);
    std::uint64_t id = next_subscriber_id_++;
    Entry& entry = entries_[display];
    entry.subscribers.push_back({window, id});
    if (!entry.running) {
        entry.running = true;
        if (!timers_.start_timer(display)) {
            // Nothing is left behind, so the next registration tries again.
            entry.running = false;
            std::erase_if(entry.subscribers, [&](Subscriber const& s) { return s.id == id; });
            return false;
        }
    }
    registrations_[window] = {display, id};
    return true;
}

void FrameRegistry::stop(WindowKey window)
{
    auto registration = registrations_.find(window);
    if (registration == registrations_.end()) {
        return;
    }
    auto [display, id] = registration->second;
    registrations_.erase(registration);
    auto entry = entries_.find(display);
    if (entry == entries_.end()) {
        return;
    }
    auto& subscribers = entry->second.subscribers;
    std::erase_if(subscribers, [&](Subscriber const& s) { return s.id == id; });
    if (subscribers.empty() && entry->second.running) {
        entry->second.running = false;
        timers_.stop_timer(display);
    }
}

void FrameRegistry::tick(DisplayId display)
{
    auto entry = entries_.find(display);
    if (entry == entries_.end()) {
        return;
    }
    for (auto const& subscriber : entry->second.subscribers) {
        if (std::find(due_.begin(), due_.end(), subscriber.window) == due_.end()) {
            due_.push_back(subscriber.window);
        }
    }
}

std::vector<FrameRegistry::WindowKey> FrameRegistry::take_due()
{
    auto due = std::exchange(due_, {});
    // A window that left since the tick no longer draws from it.
    std::erase_if(due, [&](WindowKey w) { return !registrations_.contains(w); });
    return due;
}

std::optional<DisplayId> FrameRegistry::display_of(WindowKey window) const
{
    auto it = registrations_.find(window);
    return it == registrations_.end() ? std::nullopt : std::optional(it->second.display);
}

std::optional<std::uint64_t> FrameRegistry::subscriber_id(WindowKey window) const
{
    auto it = registrations_.find(window);
    return it == registrations_.end() ? std::nullopt : std::optional(it->second.id);
}

bool FrameRegistry::running(DisplayId display) const
{
    auto it = entries_.find(display);
    return it != entries_.end() && it->second.running;
}

}  // namespace vorn
