// Writing the client's companion run frames.

#include "realtime/vael/outgoing.h"

#include <functional>
#include <tuple>

#include "api/json/record.h"
#include "util/fatal.h"

namespace realtime::vael {

namespace {

// Holds views and a reference to the caller's data, not copies, so a frame must be written out
// before that data goes away; outgoing() does both within one call.
struct RunFrame {
    std::string_view type;
    std::uint32_t vael_protocol_version = protocol;
    std::string_view operation_id;
    std::optional<std::reference_wrapper<api::vael::Submission const>> request;
    std::optional<std::string_view> run_id;
    std::optional<std::uint64_t> after;
};

}  // namespace

}  // namespace realtime::vael

namespace util::json {

template <>
struct Schema<realtime::vael::RunFrame> {
    using R = realtime::vael::RunFrame;
    static constexpr std::string_view name = "RunFrame";
    static constexpr auto fields =
        std::tuple{required("type", &R::type),       required("vael_protocol_version", &R::vael_protocol_version),
                   required("operation_id", &R::operation_id), optional("request", &R::request),
                   optional("run_id", &R::run_id),   optional("after", &R::after)};
};

}  // namespace util::json

namespace realtime::vael {

std::string outgoing(std::string_view type, std::string_view run_id, api::vael::Submission const* submission,
                     std::optional<std::uint64_t> after)
{
    // The run's id goes under "operation_id" in each frame, whichever of the two branches below is
    // taken.
    RunFrame frame{.type = type, .operation_id = run_id, .after = after};
    if (submission) {
        // Exactly one of request and run_id gets set: with a submission, "run_id" stays out and
        // the id travels as "operation_id".
        frame.request = std::cref(*submission);
    } else {
        frame.run_id = run_id;
    }
    auto text = api::json::write_json(frame, api::json::Writer::BadText::replace);
    if (!text) {
        util::fatal("Vael's frames are plain data, which always serializes");
    }
    // The move must be spelled out, since *text is not a plain local name and returning it bare
    // would copy the string.
    return std::move(*text);
}

std::string start_frame(api::vael::Submission const& submission)
{
    // The submission's own id becomes the operation id, so later resume, cancel and detach frames
    // must be given that same id.
    return outgoing("vael2_start", submission.id, &submission, std::nullopt);
}

std::string resume_frame(std::string_view run_id, std::uint64_t after)
{
    // An `after` of 0 is still a given value, distinct from the nullopt that the other frames
    // pass.
    return outgoing("vael2_resume", run_id, nullptr, after);
}

std::string cancel_frame(std::string_view run_id) { return outgoing("vael2_cancel", run_id, nullptr, std::nullopt); }

std::string detach_frame(std::string_view run_id) { return outgoing("vael2_detach", run_id, nullptr, std::nullopt); }

}  // namespace realtime::vael
