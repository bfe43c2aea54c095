// The connection task's inbox of commands and link events, and the senders that post to it.

#include "realtime/connection/inbox.h"

#include <array>

namespace realtime::connection {

// Queues commands and link events under one mutex and hands them out one at a time through take. A
// post raises changed_ and moves the parked waiter out under the lock, then wakes it. take clears
// the flag and Changed tests it, so a post that lands between the two is noticed and not lost.
// Senders are counted, and when the last one goes the closing of the queue is itself reported as a
// wake.
CommandSender::CommandSender(std::shared_ptr<Inbox> inbox) : inbox_(std::move(inbox)) { inbox_->add_sender(); }

CommandSender::CommandSender(CommandSender const& other) : inbox_(other.inbox_)
{
    // A sender that holds no inbox is not counted; the destructor makes the same test, which keeps
    // additions and removals paired.
    if (inbox_) {
        inbox_->add_sender();
    }
}

CommandSender::~CommandSender()
{
    if (inbox_) {
        inbox_->remove_sender();
    }
}

bool CommandSender::post(Command command) const { return inbox_ && inbox_->post(std::move(command)); }

void Inbox::add_sender()
{
    std::lock_guard lock(mutex_);
    ++senders_;
}

void Inbox::remove_sender()
{
    runtime::Waker waiter;
    {
        std::lock_guard lock(mutex_);
        // With no sender left, take has CommandsClosed to report even though nothing was queued,
        // so a parked task has to be woken to see it.
        if (--senders_ == 0) {
            changed_ = true;
            waiter = std::move(waiter_);
        }
    }
    waiter.wake();
}

bool Inbox::post(Command command)
{
    runtime::Waker waiter;
    {
        std::lock_guard lock(mutex_);
        if (ended_) {
            return false;
        }
        commands_.push_back(std::move(command));
        changed_ = true;
        waiter = std::move(waiter_);
    }
    // Woken after the lock is released, so a task that resumes at once finds the mutex free.
    waiter.wake();
    return true;
}

void Inbox::post_link(LinkEvent event)
{
    runtime::Waker waiter;
    {
        std::lock_guard lock(mutex_);
        if (ended_) {
            return;
        }
        link_events_.push_back(std::move(event));
        changed_ = true;
        waiter = std::move(waiter_);
    }
    waiter.wake();
}

void Inbox::signal()
{
    runtime::Waker waiter;
    {
        std::lock_guard lock(mutex_);
        changed_ = true;
        waiter = std::move(waiter_);
    }
    waiter.wake();
}

std::optional<Wake> Inbox::take(bool due)
{
    std::unique_lock lock(mutex_);
    changed_ = false;
    enum Branch { CommandBranch, LinkBranch, DeadlineBranch };
    // Only the first count entries are meaningful: with a command queued, no link event and the
    // deadline due, it holds CommandBranch and DeadlineBranch, and the index is drawn from 0 to 1.
    std::array<Branch, 3> ready{};
    std::size_t count = 0;
    if (!commands_.empty() || senders_ == 0) {
        ready[count++] = CommandBranch;
    }
    if (!link_events_.empty()) {
        ready[count++] = LinkBranch;
    }
    if (due) {
        ready[count++] = DeadlineBranch;
    }
    if (count == 0) {
        return std::nullopt;
    }
    // A fair choice among the ready branches, so no source starves the others.
    Branch const branch = count == 1 ? ready[0] : ready[std::uniform_int_distribution<std::size_t>(0, count - 1)(random_)];
    // Leave the flag set while more is waiting, so the task does not park with work queued.
    switch (branch) {
    case CommandBranch: {
        // Commands still queued go out first; the closing is reported only once they are drained.
        if (commands_.empty()) {
            return Wake(CommandsClosed{});
        }
        Command command = std::move(commands_.front());
        commands_.pop_front();
        changed_ = !commands_.empty() || !link_events_.empty();
        return Wake(std::move(command));
    }
    case LinkBranch: {
        LinkEvent event = std::move(link_events_.front());
        link_events_.pop_front();
        changed_ = !commands_.empty() || !link_events_.empty();
        return Wake(std::move(event));
    }
    case DeadlineBranch: changed_ = !commands_.empty() || !link_events_.empty(); return Wake(DeadlineCame{});
    }
    return std::nullopt;
}

bool Inbox::Changed::await_ready()
{
    std::lock_guard lock(inbox->mutex_);
    return inbox->changed_;
}

bool Inbox::Changed::await_suspend(std::coroutine_handle<> h)
{
    runtime::Waker waker = runtime::detail::suspend_current(h);
    std::lock_guard lock(inbox->mutex_);
    // Something may have been posted after await_ready looked. Returning false then resumes the
    // task at once, where storing the waker would leave it parked beside queued work.
    if (inbox->changed_) {
        return false;
    }
    inbox->waiter_ = std::move(waker);
    return true;
}

void Inbox::end()
{
    std::deque<Command> commands;
    std::deque<LinkEvent> events;
    {
        std::lock_guard lock(mutex_);
        ended_ = true;
        commands.swap(commands_);
        events.swap(link_events_);
        waiter_ = runtime::Waker();
    }
    // Dropped outside the lock: a dropped command may hold the last sending end of a queue.
}

}  // namespace realtime::connection
