#pragma once

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

#include "api/client.h"
#include "api/tests/fixed_token.h"
#include "realtime/realtime.h"
#include "runtime/executor.h"
#include "runtime/test_dispatcher.h"
#include "testing/service/realtime_area.h"
#include "testing/service/service.h"

namespace realtime::testing_support {

using api::testing_support::FixedToken;

// The test dispatcher, telling the test thread whenever work arrives from another thread (a reply
// off the network), so the test waits for events instead of sleeping.
class PumpedDispatcher final : public runtime::PlatformDispatcher {
public:
    explicit PumpedDispatcher(std::shared_ptr<runtime::TestDispatcher> inner) : inner_(std::move(inner)) {}

    bool is_main_thread() override { return inner_->is_main_thread(); }
    void dispatch(runtime::Runnable runnable, runtime::Priority priority) override
    {
        inner_->dispatch(std::move(runnable), priority);
        // Counted after the inner dispatcher has the work, so a waiter that sees the new count
        // finds that work already queued.
        arrived();
    }
    void dispatch_on_main_thread(runtime::Runnable runnable, runtime::Priority priority) override
    {
        inner_->dispatch_on_main_thread(std::move(runnable), priority);
        arrived();
    }
    void dispatch_after(runtime::Duration delay, runtime::Runnable runnable) override
    {
        // No arrival is counted for a delayed runnable: it is not due until the test clock is
        // moved, which advance() does before pumping.
        inner_->dispatch_after(delay, std::move(runnable));
    }
    void spawn_realtime(std::move_only_function<void()> work) override { inner_->spawn_realtime(std::move(work)); }
    runtime::Instant now() override { return inner_->now(); }

    // Runs the test dispatcher until `done()` holds, waiting for work from other threads between
    // runs; false when `limit` passed first. `done` may also look at the stand-in, whose changes
    // do not come through here, so the wait between runs is short.
    bool pump_until(std::function<bool()> const& done, std::chrono::seconds limit = std::chrono::seconds(10))
    {
        // The limit is measured on the real clock, since network replies take real time; moving
        // the test clock does not use it up.
        auto const deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            std::uint64_t seen = 0;
            {
                // The count is read before the run, not after. Work that arrives during the run or
                // while `done` is checked then makes the count differ from `seen`, and the wait
                // below returns at once instead of missing it.
                std::lock_guard lock(mutex_);
                seen = arrivals_;
            }
            inner_->run_until_parked();
            // Checked before the deadline, so at least one run and one check happen even with a
            // limit of zero, and a condition met at the last moment still counts.
            if (done()) {
                return true;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            std::unique_lock lock(mutex_);
            auto const until = std::min(deadline, std::chrono::steady_clock::now() + std::chrono::milliseconds(20));
            changed_.wait_until(lock, until, [&] { return arrivals_ != seen; });
        }
    }

    runtime::TestDispatcher& inner() { return *inner_; }

private:
    void arrived()
    {
        {
            // Changing the count under the mutex keeps a notification from falling between the
            // waiter's check of the predicate and its going to sleep.
            std::lock_guard lock(mutex_);
            ++arrivals_;
        }
        changed_.notify_all();
    }

    std::shared_ptr<runtime::TestDispatcher> inner_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t arrivals_ = 0;
};

// Reads every delivery of an operation or run into a list, on the test dispatcher.
template <typename Handle, typename Item>
class Reader {
public:
    // The handle is captured by reference, so it must outlive the reading task; declare the reader
    // after the handle so that it is destroyed first.
    Reader(runtime::BackgroundExecutor const& executor, Handle& handle)
    {
        // The task shares ownership of the list and the flag, so it does not depend on the
        // reader's own address.
        auto items = items_;
        auto ended = ended_;
        task_ = executor.spawn([&handle, items, ended]() -> runtime::Task<void> {
            for (;;) {
                auto next = handle.next();
                auto item = co_await std::move(next);
                if (!item) {
                    *ended = true;
                    co_return;
                }
                items->push_back(std::move(*item));
            }
        });
    }

    std::vector<Item> const& items() const { return *items_; }
    bool ended() const { return *ended_; }

private:
    std::shared_ptr<std::vector<Item>> items_ = std::make_shared<std::vector<Item>>();
    std::shared_ptr<bool> ended_ = std::make_shared<bool>(false);
    runtime::Task<void> task_;
};

class StandInTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        service = standin::Service::start();
        runtime = api::IoRuntime::start();
        http = api::http_client_builder().value().build(*runtime).value();
        sockets = api::websocket_client_builder().value().build(*runtime).value();
        client = api::Client::create(*http, *api::Url::parse(service->https_base())).value();
        std::string origin = service->https_origin();
        // Cutting at the first colon keeps everything after the scheme, so "https" becomes "wss"
        // with the same host and port.
        socket_url = "wss" + origin.substr(origin.find(':')) + standin::realtime_path;
        endpoint = Endpoint::create(*client, *sockets, socket_url).value();
    }

    void TearDown() override
    {
        // The channel's task goes first, then the channel; the final pump runs whatever their
        // release queued while the service and clients still exist.
        task = runtime::Task<void>();
        realtime.reset();
        dispatcher->pump_until([] { return true; });
    }

    void start_channel(std::shared_ptr<api::TokenSource> signed_in = std::make_shared<FixedToken>(std::string("token-1")))
    {
        // Creation gives back the channel and the task that drives it separately. The task is kept
        // in the fixture, and it makes progress only when the dispatcher is pumped.
        auto started = Realtime::create(*endpoint, std::move(signed_in), clock);
        realtime.emplace(std::move(started.realtime));
        task = background.spawn(std::move(started.task));
    }

    standin::RealtimeEndpoint& socket() { return service->area<standin::RealtimeArea>().endpoint(); }

    // Waits until the stand-in has received `count` frames of which `accept` holds.
    std::vector<std::string> frames_where(std::function<bool(std::string const&)> accept)
    {
        std::vector<std::string> found;
        for (auto const& frame : socket().received()) {
            if (accept(frame)) {
                found.push_back(frame);
            }
        }
        return found;
    }

    void advance(runtime::Duration duration)
    {
        dispatcher->inner().advance_clock(duration);
        // An always-true condition makes this a single run, enough to carry out what the clock
        // change made due.
        dispatcher->pump_until([] { return true; });
    }

    // Members are destroyed in reverse order, so the endpoint goes before the clients it was built
    // from, and the dispatcher goes last. The two members that follow take it in their
    // initialisers, so it must stay above them.
    std::shared_ptr<PumpedDispatcher> dispatcher =
        std::make_shared<PumpedDispatcher>(std::make_shared<runtime::TestDispatcher>(17));
    runtime::BackgroundExecutor background{dispatcher};
    std::shared_ptr<runtime::Clock> clock = runtime::dispatcher_clock(dispatcher);
    std::unique_ptr<standin::Service> service;
    std::optional<api::IoRuntime> runtime;
    std::optional<api::HttpClient> http;
    std::optional<api::WebSocketClient> sockets;
    std::optional<api::Client> client;
    std::string socket_url;
    std::optional<Endpoint> endpoint;
    std::optional<Realtime> realtime;
    runtime::Task<void> task;
};

}  // namespace realtime::testing_support
