// Opening and closing the request frames of the realtime features.

#include "realtime/operation/frame.h"

#include <optional>
#include <string_view>
#include <tuple>

#include "util/fatal.h"

namespace realtime::operation {

namespace {

// Holds views, not copies, so the id must outlive the head; open_frame writes it out within the
// same expression.
struct FrameHead {
    std::string_view type;
    std::string_view operation_id;
    std::optional<std::string_view> session_id;
    bool recovery_only = false;
};

}  // namespace

}  // namespace realtime::operation

namespace util::json {

// The specialization has to stand in the namespace of the Schema template, which is why the
// operation namespace is closed and reopened around it.
template <>
struct Schema<realtime::operation::FrameHead> {
    using R = realtime::operation::FrameHead;
    static constexpr std::string_view name = "FrameHead";
    // The order of this table is the order of the keys in the frame.
    static constexpr auto fields = std::tuple{required("type", &R::type), required("operation_id", &R::operation_id),
                                              optional("session_id", &R::session_id), sparse("recovery_only", &R::recovery_only)};
};

}  // namespace util::json

namespace realtime::operation {

Writer open_frame(Kind kind, OperationId const& id, bool recovery)
{
    // For these two kinds the operation's own id doubles as its session id; other kinds pass none.
    bool const in_session = kind == Kind::IntelligentScenes || kind == Kind::Tessaline;
    Writer writer(Writer::BadText::replace);
    writer.begin_object();
    util::json::write_members(writer, FrameHead{request_type(kind), id, in_session ? std::optional<std::string_view>(id) : std::nullopt, recovery});
    return writer;
}

std::string close_frame(Writer writer)
{
    // Matches the begin_object in open_frame, so members must be written between the two calls.
    // The writer is consumed, and a writer that cannot finish ends in util::fatal instead of an
    // error for the caller.
    writer.end_object();
    auto text = std::move(writer).finish();
    if (!text) {
        util::fatal("requests are plain data, which always serializes");
    }
    return std::move(*text);
}

}  // namespace realtime::operation
