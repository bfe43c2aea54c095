#include "realtime/vael/outgoing.h"

#include "api/json/reader.h"

namespace realtime::vael::outgoing {

namespace {

api::json::Value frame(std::string_view type, std::string_view run_id)
{
    api::json::Value value = api::json::Value::object();
    value["type"] = type;
    value["operation_id"] = run_id;
    value["vael_protocol_version"] = protocol;
    return value;
}

std::string written(api::json::Value const& value)
{
    // Texts that are not UTF-8 are written with replacement characters rather than refused: a
    // frame of ours must always go out.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::string start(StartRequest const& request)
{
    auto value = frame("vael2_start", request.run_id);
    value["conversation_id"] = request.conversation_id;
    value["message"] = request.message;
    return written(value);
}

std::string resume(std::string_view run_id, std::uint64_t after_sequence)
{
    auto value = frame("vael2_resume", run_id);
    value["after_sequence"] = after_sequence;
    return written(value);
}

std::string cancel(std::string_view run_id) { return written(frame("vael2_cancel", run_id)); }

std::string detach(std::string_view run_id) { return written(frame("vael2_detach", run_id)); }

}  // namespace realtime::vael::outgoing
