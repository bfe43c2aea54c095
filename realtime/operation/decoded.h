#pragma once

#include <expected>
#include <optional>
#include <string_view>

#include "realtime/operation/operation.h"
#include "runtime/task.h"

namespace realtime::operation {

// What a feature's stream handle gives: an event or a failure, none once the operation has ended.
template <typename Event>
using Item = std::optional<std::expected<Event, RealtimeError>>;

// The operation's next delivery read by `decode`: none when the operation has ended, the channel's
// failure unchanged, or what `decode` makes of the frame's text (released afterwards).
template <typename Event, typename Decode>
runtime::Task<Item<Event>> next_decoded(Operation& operation, Decode decode)
{
    // Named before the co_await: g++ 12 destroys temporaries of a co_await expression twice.
    auto next = operation.next();
    auto delivery = co_await std::move(next);
    if (!delivery) {
        co_return std::nullopt;
    }
    if (!*delivery) {
        co_return std::unexpected(std::move(delivery->error()));
    }
    co_return decode(std::string_view(**delivery));
}

}  // namespace realtime::operation
