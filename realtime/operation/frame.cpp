// Opening and closing the request frames of the realtime features.

#include "realtime/operation/frame.h"

#include "util/fatal.h"

namespace realtime::operation {

Writer open_frame(Kind kind, OperationId const& id, bool recovery)
{
    Writer writer(Writer::BadText::replace);
    writer.begin_object();
    writer.key("type").string(request_type(kind));
    writer.key("operation_id").string(id);
    if (kind == Kind::IntelligentScenes || kind == Kind::Tessaline) {
        writer.key("session_id").string(id);
    }
    if (recovery) {
        writer.key("recovery_only").boolean(true);
    }
    return writer;
}

std::string close_frame(Writer writer)
{
    writer.end_object();
    auto text = std::move(writer).finish();
    if (!text) {
        util::fatal("requests are plain data, which always serializes");
    }
    return std::move(*text);
}

}  // namespace realtime::operation
