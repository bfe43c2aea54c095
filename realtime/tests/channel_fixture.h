#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "realtime/realtime.h"
#include "realtime/tests/fake_link.h"
#include "runtime/executor.h"
#include "runtime/test_dispatcher.h"

namespace realtime::testing_support {

using Outcome = std::optional<std::optional<operation::Next>>;
// `next` would still wait.
inline Outcome const still_waiting = std::nullopt;
// `next` gave none: the operation has ended.
inline Outcome const none = Outcome(std::optional<operation::Next>());

inline Outcome failed(RealtimeError::Kind kind) { return Outcome(operation::Next(std::unexpected(RealtimeError(kind)))); }

// A realtime handle whose connection task runs on the test dispatcher, over the scripted link and
// the dispatcher's clock, which moves only when a test moves it.
class ChannelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto started = Realtime::create(opener, runtime::dispatcher_clock(dispatcher), 5);
        realtime.emplace(std::move(started.realtime));
        task = background.spawn(std::move(started.task));
    }

    void TearDown() override
    {
        // Ends the task while the dispatcher still runs it, so nothing is left parked on it.
        task = runtime::Task<void>();
        realtime.reset();
        settle();
    }

    void settle() { dispatcher->run_until_parked(); }
    void advance(runtime::Duration duration) { dispatcher->advance_clock(duration); }

    // Settles, then opens the socket the task asked for.
    std::shared_ptr<FakeSocketState> open_socket()
    {
        settle();
        EXPECT_FALSE(opener->pending.empty()) << "the task asked for no opening";
        if (opener->pending.empty()) {
            return std::make_shared<FakeSocketState>();
        }
        auto socket = opener->succeed();
        settle();
        return socket;
    }

    // What `next` gives at once: `still_waiting` while it would wait, else its outcome.
    template <typename Handle>
    auto next_now(Handle& handle) -> std::optional<typename decltype(handle.next())::Output>
    {
        std::optional<typename decltype(handle.next())::Output> result;
        auto waiting = background.spawn([&]() -> runtime::Task<void> {
            auto next = handle.next();
            result = co_await std::move(next);
        });
        settle();
        return result;
    }

    operation::Operation start(operation::Kind kind, std::string id, bool recovery = false)
    {
        std::string request = fmt::format(R"({{"type":"{}","operation_id":"{}"}})", operation::request_type(kind), id);
        std::optional<std::string> recovery_frame;
        if (recovery) {
            recovery_frame = fmt::format(R"({{"type":"{}","operation_id":"{}","recovery_only":true}})",
                                         operation::request_type(kind), id);
        }
        return operation::Operation::send(*realtime, kind, id, {std::move(request), std::move(recovery_frame)});
    }

    std::shared_ptr<runtime::TestDispatcher> dispatcher = std::make_shared<runtime::TestDispatcher>(11);
    runtime::BackgroundExecutor background{dispatcher};
    std::shared_ptr<FakeOpener> opener = std::make_shared<FakeOpener>();
    std::optional<Realtime> realtime;
    runtime::Task<void> task;
};

}  // namespace realtime::testing_support
