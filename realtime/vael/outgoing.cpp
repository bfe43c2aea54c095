// Writing the client's companion run frames.

#include "realtime/vael/outgoing.h"

#include "api/json/writer.h"
#include "util/fatal.h"

namespace realtime::vael {

std::string outgoing(std::string_view type, std::string_view run_id, api::vael::Submission const* submission,
                     std::optional<std::uint64_t> after)
{
    api::json::Writer writer(api::json::Writer::BadText::replace);
    writer.begin_object();
    writer.key("type").string(type);
    writer.key("vael_protocol_version").number(protocol);
    writer.key("operation_id").string(run_id);
    if (submission) {
        writer.key("request");
        api::json::write_record(writer, *submission);
    } else {
        writer.key("run_id").string(run_id);
    }
    if (after) {
        writer.key("after").number(*after);
    }
    writer.end_object();
    auto text = std::move(writer).finish();
    if (!text) {
        util::fatal("Vael's frames are plain data, which always serializes");
    }
    return std::move(*text);
}

std::string start_frame(api::vael::Submission const& submission)
{
    return outgoing("vael2_start", submission.id, &submission, std::nullopt);
}

std::string resume_frame(std::string_view run_id, std::uint64_t after)
{
    return outgoing("vael2_resume", run_id, nullptr, after);
}

std::string cancel_frame(std::string_view run_id) { return outgoing("vael2_cancel", run_id, nullptr, std::nullopt); }

std::string detach_frame(std::string_view run_id) { return outgoing("vael2_detach", run_id, nullptr, std::nullopt); }

}  // namespace realtime::vael
