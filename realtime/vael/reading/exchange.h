#pragma once

#include <expected>

#include "realtime/operation/operation.h"
#include "realtime/vael/reading/answers.h"
#include "runtime/task.h"

namespace realtime {
class Realtime;
}

namespace realtime::vael::reading {

// The first frame of a reading operation read as `Answer`; the closed error when the operation
// ends without one. The operation is dropped (and only forgotten) once its answer is in.
template <typename Answer>
runtime::Task<std::expected<Answer, RealtimeError>> answer_of(operation::Operation operation)
{
    auto next = operation.next();
    auto item = co_await std::move(next);
    if (!item) {
        co_return std::unexpected(RealtimeError(RealtimeError::Kind::Closed));
    }
    if (!*item) {
        co_return std::unexpected(std::move(item->error()));
    }
    co_return answer<Answer>(**item);
}

// One request and its answer: the request goes out at once, the answer is awaited.
template <typename Answer, typename Request>
runtime::Task<std::expected<Answer, RealtimeError>> ask(Realtime const& realtime, operation::Kind kind, Request request)
{
    return answer_of<Answer>(operation::Operation::start(realtime, kind, Versioned<Request>{std::move(request)}));
}

}  // namespace realtime::vael::reading
