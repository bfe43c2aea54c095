#pragma once

#include <expected>
#include <optional>
#include <type_traits>
#include <utility>

#include "realtime/realtime.h"

namespace realtime {

// The answer as it comes, for `ask_vael_if_linked` when there is nothing more to check.
struct AnswerAsIs {
    template <typename Answer>
    std::expected<Answer, RealtimeError> operator()(Answer answer) const
    {
        return answer;
    }
};

// A companion reading exchange where the link may be missing (signed out, or not yet set up): the
// unreachable error then, so a feature tells the writer what it tells for a link gone away. An
// answer that came is handed to `check`, which reads what it must say. Nothing is sent until the
// task is first awaited.
template <typename Answer, typename Request, typename Check = AnswerAsIs>
runtime::Task<std::invoke_result_t<Check, Answer>> ask_vael_if_linked(std::optional<Realtime> realtime, operation::Kind kind,
                                                                      Request request, Check check = {})
{
    if (!realtime) {
        co_return std::unexpected(RealtimeError(RealtimeError::Kind::Unreachable));
    }
    auto answer = co_await realtime->ask_vael<Answer>(kind, std::move(request));
    if (!answer) {
        co_return std::unexpected(std::move(answer.error()));
    }
    co_return check(std::move(*answer));
}

}  // namespace realtime
