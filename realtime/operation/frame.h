#pragma once

#include <optional>
#include <string>
#include <vector>

#include "api/json/record.h"
#include "util/json_writer.h"
#include "realtime/operation/kind.h"

// The one writer of the request frames of the realtime features: a compact object whose keys come
// in a fixed order, "type" and "operation_id" first. Writing a request cannot fail: a text that is
// not UTF-8 goes out with replacement characters rather than holding the writer's request back.
namespace realtime::operation {

using util::json::Writer;

// A frame's writer with the object opened and its head written: "type" (the kind's request type),
// "operation_id", "session_id" (the same id, for scene planning and drafting), then
// "recovery_only": true for the recovery copy.
Writer open_frame(Kind kind, OperationId const& id, bool recovery);
// Closes the object and gives the text.
std::string close_frame(Writer writer);

// A frame for `request`, whose fields go at the top level after the head, by its field table.
template <api::json::Described R>
std::string frame(Kind kind, OperationId const& id, bool recovery, R const& request)
{
    auto writer = open_frame(kind, id, recovery);
    api::json::write_members(writer, request);
    return close_frame(std::move(writer));
}

// The request and, for the kinds that have one, its recovery copy.
template <typename R>
Frames frames(Kind kind, OperationId const& id, R const& request)
{
    Frames written{.request = frame(kind, id, false, request), .recovery = std::nullopt};
    if (has_recovery(kind)) {
        written.recovery = frame(kind, id, true, request);
    }
    return written;
}

}  // namespace realtime::operation
