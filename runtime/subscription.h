#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "util/fatal.h"

namespace runtime {

// A registration: dropping it removes the callback it registered; `detach()` keeps the callback
// registered for as long as its set keeps it.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::move_only_function<void()> unsubscribe) : unsubscribe_(std::move(unsubscribe)) {}
    Subscription(Subscription&&) noexcept = default;
    Subscription& operator=(Subscription&& other) noexcept
    {
        if (this != &other) {
            reset();
            unsubscribe_ = std::move(other.unsubscribe_);
        }
        return *this;
    }
    ~Subscription() { reset(); }

    void detach() { unsubscribe_ = nullptr; }

private:
    void reset()
    {
        if (auto unsubscribe = std::exchange(unsubscribe_, nullptr)) {
            unsubscribe();
        }
    }

    std::move_only_function<void()> unsubscribe_;
};

// The key of a set that groups nothing.
struct NoKey {
    friend bool operator==(NoKey, NoKey) = default;
};

struct NoKeyHash {
    std::size_t operator()(NoKey) const noexcept { return 0; }
};

// Callbacks grouped by an emitter key, in registration order. Callbacks may register and drop
// callbacks of the same set, even of the key being notified, while it is notified: the key's
// subscribers are taken out for the walk, and those added meanwhile are kept after them. A new
// subscriber is inactive (skipped, kept) until its activation step runs.
template <typename Key, typename Callback, typename Hash = std::hash<Key>>
class SubscriberSet {
public:
    using Activate = std::move_only_function<void()>;

    SubscriberSet() : state_(std::make_shared<State>()) {}

    // The registration and its activation step.
    std::pair<Subscription, Activate> insert(Key key, Callback callback)
    {
        auto flags = std::make_shared<Flags>();
        std::size_t id;
        {
            Borrow borrow(*state_);
            id = state_->next_id++;
            auto& entry = state_->subscribers[key];
            if (!entry) {
                entry.emplace();  // new, or being notified: merged in after the walk
            }
            entry->push_back(Subscriber{id, flags, std::move(callback)});
        }
        Subscription subscription([flags, state = state_, key, id]() mutable {
            flags->dropped = true;
            Borrow borrow(*state);
            auto it = state->subscribers.find(key);
            if (it == state->subscribers.end() || !it->second) {
                return;  // removed, or being notified: the walk removes it
            }
            auto& list = *it->second;
            for (auto sub = list.begin(); sub != list.end(); ++sub) {
                if (sub->id == id) {
                    list.erase(sub);
                    break;
                }
            }
            if (list.empty()) {
                state->subscribers.erase(it);
            }
        });
        return {std::move(subscription), [flags] { flags->active = true; }};
    }

    // Inserts and activates at once.
    Subscription insert_active(Key key, Callback callback)
    {
        auto [subscription, activate] = insert(std::move(key), std::move(callback));
        activate();
        return std::move(subscription);
    }

    // Notifies the subscribers of `key`: `f(callback)` is called for each active one, and answers
    // whether to keep it. Notifying a key that is already being notified further up does nothing.
    template <typename F>
    void retain(Key const& key, F&& f)
    {
        std::vector<Subscriber> list;
        {
            Borrow borrow(*state_);
            auto it = state_->subscribers.find(key);
            if (it == state_->subscribers.end() || !it->second) {
                return;
            }
            list = std::move(*it->second);
            it->second.reset();
        }
        // Compact in place, keeping order: inactive ones stay uncalled, dropped ones go uncalled,
        // and a called one stays when it answers true and was not dropped meanwhile.
        std::size_t kept = 0;
        for (std::size_t read = 0; read < list.size(); ++read) {
            Subscriber& subscriber = list[read];
            bool keep = true;
            if (subscriber.flags->active) {
                keep = !subscriber.flags->dropped && f(subscriber.callback) && !subscriber.flags->dropped;
            }
            if (keep) {
                if (kept != read) {
                    list[kept] = std::move(subscriber);
                }
                ++kept;
            }
        }
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept), list.end());

        Borrow borrow(*state_);
        auto it = state_->subscribers.find(key);
        if (it == state_->subscribers.end()) {
            if (!list.empty()) {
                state_->subscribers.emplace(key, std::move(list));
            }
            return;
        }
        if (it->second) {
            // Subscribers added during the walk: their ids are higher, so they go after.
            for (auto& added : *it->second) {
                list.push_back(std::move(added));
            }
        }
        if (list.empty()) {
            state_->subscribers.erase(it);
        } else {
            it->second = std::move(list);
        }
    }

    // Takes every subscriber of `key` out and returns the callbacks of the active ones, in
    // registration order; inactive ones are discarded.
    std::vector<Callback> remove(Key const& key)
    {
        std::optional<std::vector<Subscriber>> taken;
        {
            Borrow borrow(*state_);
            auto it = state_->subscribers.find(key);
            if (it == state_->subscribers.end()) {
                return {};
            }
            taken = std::move(it->second);
            state_->subscribers.erase(it);
        }
        std::vector<Callback> callbacks;
        if (taken) {
            for (auto& subscriber : *taken) {
                if (subscriber.flags->active) {
                    callbacks.push_back(std::move(subscriber.callback));
                }
            }
        }
        return callbacks;
    }

    bool is_empty() const { return state_->subscribers.empty(); }
    bool contains_key(Key const& key) const { return state_->subscribers.contains(key); }

private:
    struct Flags {
        bool active = false;
        bool dropped = false;
    };
    struct Subscriber {
        std::size_t id;
        std::shared_ptr<Flags> flags;
        Callback callback;
    };
    struct State {
        // An absent list means the key's subscribers are out for a notification.
        std::unordered_map<Key, std::optional<std::vector<Subscriber>>, Hash> subscribers;
        std::size_t next_id = 0;
        bool borrowed = false;
    };
    // The run-time borrow check of the set's state; never held while a callback runs.
    struct Borrow {
        State& state;
        explicit Borrow(State& s) : state(s)
        {
            if (state.borrowed) {
                util::fatal("already borrowed: BorrowMutError");
            }
            state.borrowed = true;
        }
        ~Borrow() { state.borrowed = false; }
    };

    std::shared_ptr<State> state_;
};

}  // namespace runtime
