#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "computer/apps/said.h"

// The driver's messages: JSON-RPC 2.0 of the Model Context Protocol, one compact object a line.
namespace computer::apps::protocol {

// A line to write: "jsonrpc", "id" (requests only), "method", "params", in that order.
std::string message(std::optional<std::uint64_t> id, std::string_view method, Arguments const& params);

// The params of "initialize": the protocol version, no capabilities, and who the client is.
Arguments initialize_params();
// The params of a "tools/call": the tool's name, then its arguments.
Arguments call_params(std::string_view tool, Arguments const& arguments);
// A session tool's arguments: the session and, for the agent cursor, whether it is wanted.
Arguments session_arguments(std::string_view session, std::optional<bool> enabled);

struct Content {
    enum class Type : std::uint8_t { Text, Image, Other } type = Type::Other;
    std::string text;
    Image image;
};

struct ToolOutput {
    std::vector<Content> content;
    bool is_error = false;
    std::optional<std::string> structured;
};

struct Response {
    std::optional<std::uint64_t> id;
    std::optional<std::string> method;
    std::optional<ToolOutput> result;
    std::optional<std::string> error;
};

// One answer line, read strictly; the error names the line and column where it went wrong.
[[nodiscard]] std::expected<Response, std::string> read_response(std::string_view line);

Said said(ToolOutput const& output);

}  // namespace computer::apps::protocol
