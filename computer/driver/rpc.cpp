// The daemon's side of the Model Context Protocol.

#include "computer/driver/rpc.h"

#include <fmt/format.h>

#include "computer/driver/tool_list.h"
#include "util/base64.h"

namespace computer::driver {

namespace {

using util::json::Value;
using Type = Value::Type;

// JSON-RPC's error codes.
constexpr int parse_error = -32700;
constexpr int method_not_found = -32601;
constexpr int invalid_params = -32602;

// The request's id as it came: a string or a whole number; null for a request that has none.
// Nothing the driver sends may break its line: the content writer escapes control characters,
// and bytes that are not UTF-8 are replaced rather than refused.
void write_id(util::json::Writer& line, Value const* id)
{
    if (id == nullptr) {
        line.null();
    } else if (id->is(Type::String)) {
        line.string(id->text);
    } else if (auto const signed_id = id->as_signed()) {
        line.number(*signed_id);
    } else {
        line.number(id->as_unsigned().value_or(0));
    }
}

std::string error_line(Value const* id, int code, std::string_view message)
{
    auto line = content_writer();
    line.begin_object().key("jsonrpc").string("2.0").key("id");
    write_id(line, id);
    line.key("error").begin_object().key("code").number(code).key("message").string(message).end_object().end_object();
    return written(std::move(line));
}

// `result` is JSON text already.
std::string result_line(Value const& id, std::string_view result)
{
    auto line = content_writer();
    line.begin_object().key("jsonrpc").string("2.0").key("id");
    write_id(line, &id);
    line.key("result").raw(result).end_object();
    return written(std::move(line));
}

bool is_id(Value const& id)
{
    return id.is(Type::String) || (id.is_integer_token() && (id.as_signed() || id.as_unsigned()));
}

std::string initialize_result()
{
    auto result = content_writer();
    result.begin_object().key("protocolVersion").string(protocol_version);
    result.key("capabilities").begin_object().key("tools").begin_object().end_object().end_object();
    result.key("serverInfo").begin_object().key("name").string("cua-driver").key("version").string("1.0.0").end_object();
    result.end_object();
    return written(std::move(result));
}

}  // namespace

std::string call_result(Outcome const& outcome)
{
    auto result = content_writer();
    result.begin_object().key("content").begin_array();
    result.begin_object().key("type").string("text").key("text").string(outcome.text).end_object();
    if (outcome.png) {
        result.begin_object().key("type").string("image");
        result.key("data").string(util::base64::encode(std::span<std::uint8_t const>(*outcome.png)));
        result.key("mimeType").string("image/png").end_object();
    }
    result.end_array();
    result.key("isError").boolean(outcome.is_error).key("structuredContent").raw(outcome.structured).end_object();
    return written(std::move(result));
}

std::optional<std::string> answer(std::string_view line, ToolRunner const& run)
{
    auto const read = util::json::parse(line);
    Value const* method = read && read->root().is(Type::Object) ? member(read->root(), "method") : nullptr;
    if (method == nullptr || !method->is(Type::String)) {
        return error_line(nullptr, parse_error, "Parse error: not a request");
    }
    auto const& request = read->root();
    auto const* id = member(request, "id");
    if (id == nullptr) {
        // A notification, "notifications/initialized" among them: nothing is answered.
        return std::nullopt;
    }
    if (!is_id(*id)) {
        return error_line(nullptr, parse_error, "Parse error: a request's id is a number or a string");
    }
    std::string_view const method_name = method->text;
    if (method_name == "initialize") {
        return result_line(*id, initialize_result());
    }
    if (method_name == "ping") {
        return result_line(*id, "{}");
    }
    if (method_name == "tools/list") {
        return result_line(*id, tool_list());
    }
    if (method_name != "tools/call") {
        return error_line(id, method_not_found, fmt::format("Method not found: {}", method_name));
    }
    // A call without params is one without a name.
    auto const* params = member(request, "params");
    auto const* name = params != nullptr && params->is(Type::Object) ? member(*params, "name") : nullptr;
    if (name == nullptr || !name->is(Type::String)) {
        return error_line(id, invalid_params, "A tool call names its tool");
    }
    if (!is_tool(name->text)) {
        return error_line(id, invalid_params, fmt::format("Unknown tool: {}", name->text));
    }
    auto const* arguments = member(*params, "arguments");
    if (arguments != nullptr && !arguments->is(Type::Object)) {
        return result_line(*id, call_result(Outcome::of({Code::invalid_arguments, "The tool's arguments must be a JSON object."})));
    }
    return result_line(*id, call_result(run(name->text, arguments != nullptr ? Arguments(*arguments) : Arguments())));
}

}  // namespace computer::driver
