// Reading and writing the driver's JSON-RPC messages.

#include "computer/apps/protocol.h"

#include <fmt/format.h>

#include "util/json.h"
#include "util/json_compact.h"
#include "util/json_record.h"

namespace computer::apps::protocol {

namespace {

struct RpcMessage {
    std::optional<std::uint64_t> id;
    std::string_view method;
    // JSON text already.
    std::string_view params;
};

// What the client says of itself in the handshake: only constants.
struct ClientInfo {};

struct Initialize {
    util::json::EmptyObject capabilities;
    ClientInfo client_info;
};

struct CallParams {
    std::string_view name;
    // JSON text already.
    std::string_view arguments;
};

struct SessionArguments {
    std::string_view session;
    std::optional<bool> enabled;
};

}  // namespace

}  // namespace computer::apps::protocol

namespace util::json {

namespace apps_protocol = computer::apps::protocol;

template <>
struct Schema<apps_protocol::RpcMessage> {
    using R = apps_protocol::RpcMessage;
    static constexpr std::string_view name = "RpcMessage";
    static constexpr auto fields = std::tuple{constant("jsonrpc", "2.0"), optional("id", &R::id), required("method", &R::method),
                                              required<RawJson>("params", &R::params)};
};

template <>
struct Schema<apps_protocol::ClientInfo> {
    static constexpr std::string_view name = "ClientInfo";
    static constexpr auto fields = std::tuple{constant("name", "Orlith"), constant("version", "0.2.0")};
};

template <>
struct Schema<apps_protocol::Initialize> {
    using R = apps_protocol::Initialize;
    static constexpr std::string_view name = "Initialize";
    static constexpr auto fields = std::tuple{constant("protocolVersion", "2025-06-18"), required("capabilities", &R::capabilities),
                                              required("clientInfo", &R::client_info)};
};

template <>
struct Schema<apps_protocol::CallParams> {
    using R = apps_protocol::CallParams;
    static constexpr std::string_view name = "CallParams";
    static constexpr auto fields = std::tuple{required("name", &R::name), required<RawJson>("arguments", &R::arguments)};
};

template <>
struct Schema<apps_protocol::SessionArguments> {
    using R = apps_protocol::SessionArguments;
    static constexpr std::string_view name = "SessionArguments";
    static constexpr auto fields = std::tuple{required("session", &R::session), optional("enabled", &R::enabled)};
};

}  // namespace util::json

namespace computer::apps::protocol {

namespace {

using util::json::Value;
using Type = Value::Type;

std::string_view described(Value const& value)
{
    switch (value.type) {
    case Type::Null: return "null";
    case Type::Bool: return "a boolean";
    case Type::Number: return "a number";
    case Type::String: return "a string";
    case Type::Array: return "a sequence";
    case Type::Object: return "a map";
    }
    return "a value";
}

// A fault of the record in the reader's words, placed where the value stands.
class Fault {
public:
    explicit Fault(std::string_view line) : line_(line) {}
    std::string at(std::size_t offset, std::string_view what) const
    {
        auto const where = util::json::line_column(line_, offset);
        return fmt::format("{} at line {} column {}", what, where.line, where.column);
    }
    std::string wrong(Value const& value, std::string_view expected) const
    {
        return at(value.end, fmt::format("invalid type: {}, expected {}", described(value), expected));
    }
    std::string missing(Value const& object, std::string_view key) const
    {
        return at(object.end, fmt::format("missing field `{}`", key));
    }

private:
    std::string_view line_;
};

Value const* member(Value const& object, std::string_view key)
{
    Value const* found = nullptr;
    for (auto const& m : object.members) {
        if (m.key == key) {
            found = &m.value;
        }
    }
    return found;
}

[[nodiscard]] std::expected<std::string, std::string> required_text(Fault const& fault, Value const& object, std::string_view key)
{
    auto const* value = member(object, key);
    if (value == nullptr) {
        return std::unexpected(fault.missing(object, key));
    }
    if (!value->is(Type::String)) {
        return std::unexpected(fault.wrong(*value, "a string"));
    }
    return std::string(value->text);
}

[[nodiscard]] std::expected<Content, std::string> read_content(Fault const& fault, Value const& item)
{
    if (!item.is(Type::Object)) {
        return std::unexpected(fault.wrong(item, "internally tagged enum Content"));
    }
    auto type = required_text(fault, item, "type");
    if (!type) {
        return std::unexpected(type.error());
    }
    Content content;
    if (*type == "text") {
        auto text = required_text(fault, item, "text");
        if (!text) {
            return std::unexpected(text.error());
        }
        content.type = Content::Type::Text;
        content.text = std::move(*text);
    } else if (*type == "image") {
        auto data = required_text(fault, item, "data");
        if (!data) {
            return std::unexpected(data.error());
        }
        auto mime = required_text(fault, item, "mimeType");
        if (!mime) {
            return std::unexpected(mime.error());
        }
        content.type = Content::Type::Image;
        content.image = {std::move(*data), std::move(*mime)};
    }
    return content;
}

[[nodiscard]] std::expected<ToolOutput, std::string> read_output(Fault const& fault, Value const& result)
{
    if (!result.is(Type::Object)) {
        return std::unexpected(fault.wrong(result, "struct ToolOutput"));
    }
    ToolOutput output;
    if (auto const* content = member(result, "content"); content != nullptr) {
        if (!content->is(Type::Array)) {
            return std::unexpected(fault.wrong(*content, "a sequence"));
        }
        for (auto const& item : content->items) {
            auto read = read_content(fault, item);
            if (!read) {
                return std::unexpected(read.error());
            }
            output.content.push_back(std::move(*read));
        }
    }
    if (auto const* is_error = member(result, "isError"); is_error != nullptr) {
        if (!is_error->is(Type::Bool)) {
            return std::unexpected(fault.wrong(*is_error, "a boolean"));
        }
        output.is_error = is_error->boolean;
    }
    if (auto const* structured = member(result, "structuredContent"); structured != nullptr && !structured->is(Type::Null)) {
        std::string text;
        util::json::write_compact(text, *structured);
        output.structured = std::move(text);
    }
    return output;
}

// A text that is not UTF-8 is replaced rather than refused: the driver must get a line, and with
// that nothing fails the writer.
template <typename T>
std::string text_of(T const& record)
{
    return util::json::write_json(record, util::json::Writer::BadText::replace).value();
}

}  // namespace

std::string message(std::optional<std::uint64_t> id, std::string_view method, Arguments const& params)
{
    auto text = text_of(RpcMessage{id, method, params.empty() ? std::string_view("{}") : params});
    text += '\n';
    return text;
}

Arguments initialize_params() { return text_of(Initialize{}); }

Arguments call_params(std::string_view tool, Arguments const& arguments) { return text_of(CallParams{tool, arguments}); }

Arguments session_arguments(std::string_view session, std::optional<bool> enabled)
{
    return text_of(SessionArguments{session, enabled});
}

std::expected<Response, std::string> read_response(std::string_view line)
{
    auto const document = util::json::parse(line);
    if (!document) {
        return std::unexpected(util::json::message(document.error(), line));
    }
    Fault const fault(line);
    auto const& root = document->root();
    if (!root.is(Type::Object)) {
        return std::unexpected(fault.wrong(root, "struct Response"));
    }
    Response response;
    if (auto const* id = member(root, "id"); id != nullptr && !id->is(Type::Null)) {
        auto const number = id->as_unsigned();
        if (!number) {
            return std::unexpected(fault.wrong(*id, "u64"));
        }
        response.id = *number;
    }
    if (auto const* method = member(root, "method"); method != nullptr && !method->is(Type::Null)) {
        if (!method->is(Type::String)) {
            return std::unexpected(fault.wrong(*method, "a string"));
        }
        response.method = std::string(method->text);
    }
    if (auto const* result = member(root, "result"); result != nullptr && !result->is(Type::Null)) {
        auto output = read_output(fault, *result);
        if (!output) {
            return std::unexpected(output.error());
        }
        response.result = std::move(*output);
    }
    if (auto const* error = member(root, "error"); error != nullptr && !error->is(Type::Null)) {
        if (!error->is(Type::Object)) {
            return std::unexpected(fault.wrong(*error, "struct RpcError"));
        }
        auto text = required_text(fault, *error, "message");
        if (!text) {
            return std::unexpected(text.error());
        }
        response.error = std::move(*text);
    }
    return response;
}

Said said(ToolOutput const& output)
{
    Said said;
    bool first_text = true;
    for (auto const& item : output.content) {
        if (item.type == Content::Type::Text) {
            if (!first_text) {
                said.text += "\n\n";
            }
            said.text += item.text;
            first_text = false;
        } else if (item.type == Content::Type::Image && !said.image) {
            said.image = item.image;
        }
    }
    said.structured = output.structured;
    said.is_error = output.is_error;
    return said;
}

}  // namespace computer::apps::protocol
