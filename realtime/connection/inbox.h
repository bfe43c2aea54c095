#pragma once

#include <coroutine>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <random>
#include <variant>

#include "realtime/connection/command.h"
#include "realtime/link/opener.h"
#include "runtime/task.h"

namespace realtime::connection {

// Something the link reported: the result of an opening, or an event of the open socket. The
// generation tells which opening or socket it came from; the task ignores those it has dropped.
struct LinkEvent {
    std::uint64_t generation = 0;
    std::variant<link::Opened, api::SocketEvent> event;
};

// The command queue has closed and is drained.
struct CommandsClosed {};
// The task's deadline has come.
struct DeadlineCame {};

using Wake = std::variant<Command, CommandsClosed, LinkEvent, DeadlineCame>;

// Everything the connection task waits on, in one place: the command queue, the link's events and
// the deadline. Commands and link events come from any thread; the task alone takes them.
class Inbox {
public:
    explicit Inbox(std::uint64_t seed) : random_(seed) {}

    void add_sender();
    void remove_sender();
    bool post(Command command);
    void post_link(LinkEvent event);
    // Wakes the task to look at the clock again.
    void signal();

    // One ready branch, chosen at random among those ready (the deadline is ready when `due`), or
    // none when nothing is ready.
    std::optional<Wake> take(bool due);

    // Completes once something was posted or signalled since the last `take`.
    struct Changed {
        Inbox* inbox;
        bool await_ready();
        bool await_suspend(std::coroutine_handle<> h);
        void await_resume() {}
    };
    Changed changed() { return Changed{this}; }

    // The task has ended: later posts are refused and what is queued is dropped.
    void end();

private:
    std::mutex mutex_;
    std::deque<Command> commands_;
    std::deque<LinkEvent> link_events_;
    std::size_t senders_ = 0;
    bool ended_ = false;
    bool changed_ = false;
    runtime::Waker waiter_;
    std::mt19937_64 random_;
};

// The connection task's hold on its inbox, kept for the task's whole life (its frame included, so
// also a task dropped before it ever ran): when it goes, later posts are refused.
class InboxHold {
public:
    explicit InboxHold(std::shared_ptr<Inbox> inbox) : inbox_(std::move(inbox)) {}
    InboxHold(InboxHold&&) noexcept = default;
    InboxHold& operator=(InboxHold&&) = delete;
    ~InboxHold()
    {
        if (inbox_) {
            inbox_->end();
        }
    }

    std::shared_ptr<Inbox> const& inbox() const { return inbox_; }

private:
    std::shared_ptr<Inbox> inbox_;
};

}  // namespace realtime::connection
