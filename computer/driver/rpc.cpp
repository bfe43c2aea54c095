#include "computer/driver/rpc.h"

#include "computer/driver/tool_list.h"
#include "util/base64.h"

namespace computer::driver {

namespace {

// JSON-RPC's error codes.
constexpr int parse_error = -32700;
constexpr int method_not_found = -32601;
constexpr int invalid_params = -32602;

std::string line_of(Json const& message)
{
    // Nothing the driver sends may break its line: dump escapes control characters, and bytes
    // that are not UTF-8 are replaced rather than thrown on.
    return message.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string error_line(Json const& id, int code, std::string_view message)
{
    return line_of({{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}});
}

std::string result_line(Json const& id, Json result)
{
    return line_of({{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}});
}

bool is_id(Json const& id)
{
    return id.is_string() || id.is_number_integer() || id.is_number_unsigned();
}

}  // namespace

Json call_result(Outcome const& outcome)
{
    Json content = Json::array();
    content.push_back({{"type", "text"}, {"text", outcome.text}});
    if (outcome.png) {
        content.push_back({{"type", "image"},
                           {"data", util::base64::encode(std::span<std::uint8_t const>(*outcome.png))},
                           {"mimeType", "image/png"}});
    }
    return {{"content", std::move(content)}, {"isError", outcome.is_error}, {"structuredContent", outcome.structured}};
}

std::optional<std::string> answer(std::string_view line, ToolRunner const& run)
{
    Json const request = Json::parse(line, nullptr, false);
    if (request.is_discarded() || !request.is_object() || !request.contains("method") || !request["method"].is_string()) {
        return error_line(nullptr, parse_error, "Parse error: not a request");
    }
    auto const id = request.find("id");
    if (id == request.end()) {
        // A notification, "notifications/initialized" among them: nothing is answered.
        return std::nullopt;
    }
    if (!is_id(*id)) {
        return error_line(nullptr, parse_error, "Parse error: a request's id is a number or a string");
    }
    std::string const method = request["method"].get<std::string>();
    Json const params = request.value("params", Json::object());
    if (method == "initialize") {
        return result_line(*id, {{"protocolVersion", protocol_version},
                                 {"capabilities", {{"tools", Json::object()}}},
                                 {"serverInfo", {{"name", "cua-driver"}, {"version", "1.0.0"}}}});
    }
    if (method == "ping") {
        return result_line(*id, Json::object());
    }
    if (method == "tools/list") {
        return result_line(*id, tool_list());
    }
    if (method != "tools/call") {
        return error_line(*id, method_not_found, "Method not found: " + method);
    }
    if (!params.is_object() || !params.contains("name") || !params["name"].is_string()) {
        return error_line(*id, invalid_params, "A tool call names its tool");
    }
    std::string const name = params["name"].get<std::string>();
    if (!is_tool(name)) {
        return error_line(*id, invalid_params, "Unknown tool: " + name);
    }
    Json const arguments = params.value("arguments", Json::object());
    if (!arguments.is_object()) {
        return result_line(*id, call_result(Outcome::of({Code::invalid_arguments, "The tool's arguments must be a JSON object."})));
    }
    return result_line(*id, call_result(run(name, arguments)));
}

}  // namespace computer::driver
