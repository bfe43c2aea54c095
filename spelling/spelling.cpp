// The spell checker service's thread and the handles that send it requests.

#include "spelling/spelling.h"

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <pthread.h>
#include <system_error>
#include <thread>
#include <variant>

#include <fmt/format.h>

#include "spelling/checker.h"
#include "spelling/log_target.h"
#include "util/log.h"

namespace spelling {

namespace {

template <typename T>
using Reply = std::promise<std::expected<T, SpellingError>>;

struct MisspellingsRequest {
    std::string text;
    Reply<std::vector<Range>> reply;
};
struct SuggestionsRequest {
    std::string word;
    Reply<std::vector<std::string>> reply;
};
struct LearnRequest {
    std::string word;
    Reply<void> reply;
};
using Request = std::variant<MisspellingsRequest, SuggestionsRequest, LearnRequest>;

// The request channel: unbounded, any number of senders, the service thread receives.
struct Queue {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Request> requests;
    bool closed = false;  // every handle is gone, or the thread ended

    bool send(Request request)
    {
        {
            std::lock_guard lock(mutex);
            if (closed) {
                return false;
            }
            requests.push_back(std::move(request));
        }
        wake.notify_one();
        return true;
    }

    // Whether a request came before the channel closed; waits for either.
    bool wait_for_request()
    {
        std::unique_lock lock(mutex);
        wake.wait(lock, [&] { return closed || !requests.empty(); });
        return !requests.empty();
    }

    // The next request, or none once the channel has closed and is drained.
    std::optional<Request> receive()
    {
        std::unique_lock lock(mutex);
        wake.wait(lock, [&] { return closed || !requests.empty(); });
        if (requests.empty()) {
            return std::nullopt;
        }
        Request request = std::move(requests.front());
        requests.pop_front();
        return request;
    }

    // Closes the channel. Requests still queued are dropped, which tells their callers that the
    // service stopped instead of leaving them waiting.
    void close()
    {
        std::deque<Request> dropped;
        {
            std::lock_guard lock(mutex);
            closed = true;
            dropped.swap(requests);
        }
        wake.notify_all();
    }
};

template <typename T>
void answer(Reply<T>& reply, auto&& work)
{
    // A caller that has gone away cannot be answered; its promise simply goes.
    if constexpr (std::is_void_v<T>) {
        work();
        reply.set_value({});
    } else {
        reply.set_value(work());
    }
}

void serve(Queue& queue, Checker& checker)
{
    while (auto request = queue.receive()) {
        std::visit(
            [&](auto& r) {
                using R = std::decay_t<decltype(r)>;
                if constexpr (std::is_same_v<R, MisspellingsRequest>) {
                    answer(r.reply, [&] { return checker.misspellings(r.text); });
                } else if constexpr (std::is_same_v<R, SuggestionsRequest>) {
                    answer(r.reply, [&] { return checker.suggestions(r.word); });
                } else {
                    answer(r.reply, [&] { checker.learn(r.word); });
                }
            },
            *request);
    }
}

template <typename T>
[[nodiscard]] std::expected<T, SpellingError> ask(Queue& queue, auto make_request)
{
    Reply<T> reply;
    auto answer = reply.get_future();
    if (!queue.send(make_request(std::move(reply)))) {
        return std::unexpected(SpellingError::Stopped);
    }
    try {
        return answer.get();
    } catch (std::future_error const&) {
        return std::unexpected(SpellingError::Stopped);  // the thread ended without answering
    }
}

}  // namespace

struct Spelling::Channel {
    std::shared_ptr<Queue> queue = std::make_shared<Queue>();
    ~Channel() { queue->close(); }
};

std::string_view message(SpellingError error)
{
    switch (error) {
    case SpellingError::Stopped: return "the spell checker stopped";
    }
    return "the spell checker stopped";
}

std::string Unavailable::message() const
{
    switch (kind) {
    case Kind::CheckerFailed: return fmt::format("the platform's spell checker could not start: {}", detail);
    case Kind::Thread: return "the spell checker's thread could not start";
    }
    return {};
}

std::expected<Spelling, Unavailable> Spelling::start(Options options)
{
    auto files = find_dictionary(options);
    if (!files) {
        return std::unexpected(Unavailable{Unavailable::Kind::CheckerFailed, std::move(files.error())});
    }
    auto channel = std::make_shared<Channel>();
    try {
        std::thread service([queue = channel->queue, options = std::move(options), files = std::move(*files)] {
            // Reading the dictionary is most of what the checker costs, and a start that shows no
            // text to check (the library home) needs none of it: it is read when the first
            // request comes, which waits for it on its caller's background thread.
            if (!queue->wait_for_request()) {
                return;
            }
            try {
                auto checker = Checker::load(files, options);
                if (!checker) {
                    util::log::error(log_target, "{}",
                                     Unavailable{Unavailable::Kind::CheckerFailed, checker.error()}.message());
                } else {
                    serve(*queue, *checker);
                }
            } catch (std::exception const& e) {
                // Nothing the checker throws is recoverable here: the service ends, and every
                // request from now on is told it stopped.
                util::log::error(log_target, "the spell checker failed: {}", e.what());
            }
            queue->close();
        });
        // Named from here, so that it has its name once the start returns.
        pthread_setname_np(service.native_handle(), "spelling");
        service.detach();
    } catch (std::system_error const&) {
        return std::unexpected(Unavailable{Unavailable::Kind::Thread, {}});
    }
    return Spelling(std::move(channel));
}

std::expected<std::vector<Range>, SpellingError> Spelling::misspellings(std::string_view text) const
{
    return ask<std::vector<Range>>(*channel_->queue, [&](auto reply) {
        return Request(MisspellingsRequest{std::string(text), std::move(reply)});
    });
}

std::expected<std::vector<std::string>, SpellingError> Spelling::suggestions(std::string_view word) const
{
    return ask<std::vector<std::string>>(*channel_->queue, [&](auto reply) {
        return Request(SuggestionsRequest{std::string(word), std::move(reply)});
    });
}

std::expected<void, SpellingError> Spelling::learn(std::string_view word) const
{
    return ask<void>(*channel_->queue, [&](auto reply) { return Request(LearnRequest{std::string(word), std::move(reply)}); });
}

}  // namespace spelling
