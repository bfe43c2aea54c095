// The daemon's side of the Model Context Protocol.

#include "computer/driver/rpc.h"

#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "computer/driver/tool_list.h"
#include "util/base64.h"
#include "util/json_record.h"

namespace computer::driver {

namespace {

using util::json::Value;
using Type = Value::Type;

// JSON-RPC's error codes.
constexpr int parse_error = -32700;
// Answers a request whose method is none of those handled in `answer`.
constexpr int method_not_found = -32601;
// Answers a "tools/call" that names no tool or an unknown one; bad arguments for a known tool come
// back as a tool outcome instead.
constexpr int invalid_params = -32602;

// The request's id as it came: a string or a whole number; null for a request that has none.
struct RequestId {
    // Points into the parsed request, so the line must be written while that document still lives,
    // as `answer` does.
    Value const* value = nullptr;
};

struct RpcError {
    int code = 0;
    std::string message;
};

struct ErrorLine {
    RequestId id;
    RpcError error;
};

struct ResultLine {
    RequestId id;
    // JSON text already.
    std::string result;
};

// The empty "tools" object tells the client that tools are offered, with no further options.
struct Capabilities {
    util::json::EmptyObject tools;
};

// What the driver says of itself in the handshake: only constants.
struct ServerInfo {};

struct InitializeResult {
    Capabilities capabilities;
    ServerInfo server_info;
};

struct TextContent {
    std::string text;
};

struct ImageContent {
    std::string data;
};

// A tool's outcome as the "tools/call" result.
struct CallResult {
    // The text comes first, then the picture if there is one.
    std::vector<std::variant<TextContent, ImageContent>> content;
    bool is_error = false;
    std::string structured;
};

}  // namespace

}  // namespace computer::driver

namespace util::json {

namespace rpc = computer::driver;

// Keeps the id's kind, so that the client can match the answer to its request: "7" stays a string
// and 7 a number. Signed is tried first; unsigned covers whole numbers above the signed range,
// such as 18446744073709551615. The final 0 is never reached by an id that passed `is_id`.
template <>
struct Codec<rpc::RequestId> {
    static void write(Writer& writer, rpc::RequestId const& id)
    {
        using Type = Value::Type;
        if (id.value == nullptr) {
            writer.null();
        } else if (id.value->is(Type::String)) {
            writer.string(id.value->text);
        } else if (auto const signed_id = id.value->as_signed()) {
            writer.number(*signed_id);
        } else {
            writer.number(id.value->as_unsigned().value_or(0));
        }
    }
};

template <>
struct Schema<rpc::RpcError> {
    static constexpr std::string_view name = "RpcError";
    static constexpr auto fields = std::tuple{required("code", &rpc::RpcError::code), required("message", &rpc::RpcError::message)};
};

template <>
struct Schema<rpc::ErrorLine> {
    static constexpr std::string_view name = "ErrorLine";
    static constexpr auto fields =
        std::tuple{constant("jsonrpc", "2.0"), required("id", &rpc::ErrorLine::id), required("error", &rpc::ErrorLine::error)};
};

// The result is already JSON, so it goes in raw; written as a string it would arrive quoted and
// escaped.
template <>
struct Schema<rpc::ResultLine> {
    static constexpr std::string_view name = "ResultLine";
    static constexpr auto fields = std::tuple{constant("jsonrpc", "2.0"), required("id", &rpc::ResultLine::id),
                                              required<RawJson>("result", &rpc::ResultLine::result)};
};

template <>
struct Schema<rpc::Capabilities> {
    static constexpr std::string_view name = "Capabilities";
    static constexpr auto fields = std::tuple{required("tools", &rpc::Capabilities::tools)};
};

template <>
struct Schema<rpc::ServerInfo> {
    static constexpr std::string_view name = "ServerInfo";
    static constexpr auto fields = std::tuple{constant("name", "cua-driver"), constant("version", "1.0.0")};
};

// The version is a constant: the driver states the one it speaks, whatever version the client
// asked for.
template <>
struct Schema<rpc::InitializeResult> {
    using R = rpc::InitializeResult;
    static constexpr std::string_view name = "InitializeResult";
    static constexpr auto fields = std::tuple{constant("protocolVersion", rpc::protocol_version),
                                              required("capabilities", &R::capabilities), required("serverInfo", &R::server_info)};
};

template <>
struct Schema<rpc::TextContent> {
    static constexpr std::string_view name = "TextContent";
    static constexpr auto fields = std::tuple{constant("type", "text"), required("text", &rpc::TextContent::text)};
};

template <>
struct Schema<rpc::ImageContent> {
    static constexpr std::string_view name = "ImageContent";
    static constexpr auto fields =
        std::tuple{constant("type", "image"), required("data", &rpc::ImageContent::data), constant("mimeType", "image/png")};
};

template <>
struct Schema<rpc::CallResult> {
    using R = rpc::CallResult;
    static constexpr std::string_view name = "CallResult";
    static constexpr auto fields = std::tuple{required("content", &R::content), required("isError", &R::is_error),
                                              required<RawJson>("structuredContent", &R::structured)};
};

}  // namespace util::json

namespace computer::driver {

namespace {

using util::json::Value;
using Type = Value::Type;

// Nothing the driver sends may break its line: bytes that are not UTF-8 are replaced rather than
// refused.
template <typename T>
std::string line_of(T const& record)
{
    // Should writing fail all the same, the line is an empty object, so the caller still has valid
    // JSON to send.
    return util::json::write_json(record, util::json::Writer::BadText::replace).value_or("{}");
}

// A null `id` is written as JSON null, for lines whose request could not be read far enough to
// trust an id.
std::string error_line(Value const* id, int code, std::string_view message)
{
    return line_of(ErrorLine{{id}, {code, std::string(message)}});
}

std::string result_line(Value const& id, std::string result)
{
    return line_of(ResultLine{{&id}, std::move(result)});
}

// Accepts strings and integers that fit 64 bits, signed or unsigned. A null, 1.5 or a longer
// integer is refused, since it could not be written back exactly as it came.
bool is_id(Value const& id)
{
    return id.is(Type::String) || (id.is_integer_token() && (id.as_signed() || id.as_unsigned()));
}

}  // namespace

// The text item is present even when the text is empty, so the content list never is.
std::string call_result(Outcome const& outcome)
{
    CallResult result{{TextContent{outcome.text}}, outcome.is_error, outcome.structured};
    if (outcome.png) {
        result.content.emplace_back(ImageContent{util::base64::encode(std::span<std::uint8_t const>(*outcome.png))});
    }
    return line_of(result);
}

std::optional<std::string> answer(std::string_view line, ToolRunner const& run)
{
    // Owns the values that `method`, `id`, `params` and `arguments` point into, so it has to stay
    // alive until the answer is built.
    auto const read = util::json::parse(line);
    // Members are looked up only in an object; an array, such as a batch of requests, is answered
    // as a parse error.
    Value const* method = read && read->root().is(Type::Object) ? member(read->root(), "method") : nullptr;
    if (method == nullptr || !method->is(Type::String)) {
        return error_line(nullptr, parse_error, "Parse error: not a request");
    }
    auto const& request = read->root();
    auto const* id = member(request, "id");
    // This comes before any dispatch, so a "tools/call" without an id runs no tool.
    if (id == nullptr) {
        // A notification, "notifications/initialized" among them: nothing is answered.
        return std::nullopt;
    }
    if (!is_id(*id)) {
        return error_line(nullptr, parse_error, "Parse error: a request's id is a number or a string");
    }
    std::string_view const method_name = method->text;
    if (method_name == "initialize") {
        // Written twice over: the inner call makes the result's JSON, which the outer one places
        // raw in the answer line.
        return result_line(*id, line_of(InitializeResult{}));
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
    // Checked before the runner is called, so `run` receives only names from the tool list.
    if (!is_tool(name->text)) {
        return error_line(id, invalid_params, fmt::format("Unknown tool: {}", name->text));
    }
    auto const* arguments = member(*params, "arguments");
    if (arguments != nullptr && !arguments->is(Type::Object)) {
        // The tool is known, so this is a result with "isError" true rather than an RPC error, and
        // its code reaches the host in the structured content.
        return result_line(*id, call_result(Outcome::of({Code::invalid_arguments, "The tool's arguments must be a JSON object."})));
    }
    // Missing arguments count as an empty set, so the tool itself decides what it lacks.
    return result_line(*id, call_result(run(name->text, arguments != nullptr ? Arguments(*arguments) : Arguments())));
}

}  // namespace computer::driver
