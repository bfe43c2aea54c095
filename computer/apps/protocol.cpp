// Reading and writing the driver's JSON-RPC messages.

#include "computer/apps/protocol.h"

#include <tuple>

#include "util/json.h"
#include "util/json_record.h"

namespace computer::apps::protocol {

namespace {

// Turns calls into JSON-RPC lines and answer lines back into plain structs. Outgoing, small
// records of views are filled and written at once by text_of; call_params, session_arguments and
// initialize_params make the inner JSON that message then wraps. Incoming, read_response parses a
// line and the schemas and codecs below build a Response, whose ToolOutput said flattens for the
// caller. The records' views are not owned, so their texts must live until the record is written.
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

// An unset `enabled` leaves the member out, which is different from sending false.
struct SessionArguments {
    std::string_view session;
    std::optional<bool> enabled;
};

struct ContentTag {
    std::string type;
};

struct TextItem {
    std::string text;
};

struct RpcError {
    std::string message;
};

}  // namespace

}  // namespace computer::apps::protocol

namespace util::json {

namespace apps_protocol = computer::apps::protocol;

// The fields are written in the order of this tuple. RawJson puts params in as it stands; as an
// ordinary string it would be quoted and escaped, and the driver would get a text where an object
// belongs.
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

// The answers: objects only, any member they do not name skipped.

template <>
struct Schema<apps_protocol::TextItem> {
    static constexpr std::string_view name = "TextItem";
    static constexpr auto fields = std::tuple{required("text", &apps_protocol::TextItem::text)};
};

template <>
struct Schema<apps_protocol::ContentTag> {
    static constexpr std::string_view name = "ContentTag";
    static constexpr auto fields = std::tuple{required("type", &apps_protocol::ContentTag::type)};
};

// Both members are required, so an image item lacking its data or its type fails the reading of
// the whole answer instead of giving a half-filled image.
template <>
struct Schema<computer::apps::Image> {
    using R = computer::apps::Image;
    static constexpr std::string_view name = "Image";
    static constexpr auto fields = std::tuple{required("data", &R::data), required("mimeType", &R::mime_type)};
};

// Told apart by its "type": a text, an image, or any other item, whose members are not read.
template <>
struct Codec<apps_protocol::Content> {
    // Reads the same node twice: first for its "type" alone, then for the members that type calls
    // for. The place of "type" among the members therefore doesn't matter. This specialization has
    // to come before the ToolOutput schema, whose content list uses it.
    [[nodiscard]] static Got<apps_protocol::Content> read(Node const& node, Source const& source)
    {
        using Content = apps_protocol::Content;
        if (node.type != Node::Type::Object) {
            return std::unexpected(wrong_type(node, "internally tagged enum Content"));
        }
        auto const tag = read_record<apps_protocol::ContentTag>(node, source);
        if (!tag) {
            return std::unexpected(tag.error());
        }
        // Starts as Type::Other, and an unknown tag leaves it so. The item keeps its place in the
        // list and said passes over it, so a new kind of content doesn't make the answer
        // unreadable.
        Content content;
        if (tag->type == "text") {
            auto text = read_record<apps_protocol::TextItem>(node, source);
            if (!text) {
                return std::unexpected(std::move(text.error()));
            }
            content.type = Content::Type::Text;
            content.text = std::move(text->text);
        } else if (tag->type == "image") {
            auto image = read_record<computer::apps::Image>(node, source);
            if (!image) {
                return std::unexpected(std::move(image.error()));
            }
            content.type = Content::Type::Image;
            content.image = std::move(*image);
        }
        return content;
    }
};

// Any JSON value, kept as its compact text.
struct CompactText {
    [[nodiscard]] static Got<std::string> read(Node const& node, Source const& source)
    {
        auto read = Codec<JsonText>::read(node, source);
        if (!read) {
            return std::unexpected(std::move(read.error()));
        }
        return std::move(read->text);
    }
};

// A bare {} is a valid output: no content, no failure and no structured part. The structured part
// is kept as text because its shape depends on the tool.
template <>
struct Schema<apps_protocol::ToolOutput> {
    using R = apps_protocol::ToolOutput;
    static constexpr std::string_view name = "ToolOutput";
    static constexpr auto fields = std::tuple{defaulted("content", &R::content), defaulted("isError", &R::is_error),
                                              optional<OrNull<CompactText>>("structuredContent", &R::structured)};
};

template <>
struct Codec<apps_protocol::ToolOutput> : ObjectOnly<apps_protocol::ToolOutput> {};

template <>
struct Schema<apps_protocol::RpcError> {
    static constexpr std::string_view name = "RpcError";
    static constexpr auto fields = std::tuple{required("message", &apps_protocol::RpcError::message)};
};

template <>
struct Codec<apps_protocol::RpcError> : ObjectOnly<apps_protocol::RpcError> {};

// An answer's error by its message alone.
struct ErrorMessage {
    [[nodiscard]] static Got<std::string> read(Node const& node, Source const& source)
    {
        auto read = Codec<apps_protocol::RpcError>::read(node, source);
        if (!read) {
            return std::unexpected(std::move(read.error()));
        }
        return std::move(read->message);
    }
};

// No member is required, so one type covers answers and the driver's own notifications. A line
// such as {"method":"x"} reads well with id, result and error unset; the caller must check which
// are there before using the line as an answer.
template <>
struct Schema<apps_protocol::Response> {
    using R = apps_protocol::Response;
    static constexpr std::string_view name = "Response";
    static constexpr auto fields = std::tuple{optional("id", &R::id), optional("method", &R::method), optional("result", &R::result),
                                              optional<OrNull<ErrorMessage>>("error", &R::error)};
};

template <>
struct Codec<apps_protocol::Response> : ObjectOnly<apps_protocol::Response> {};

}  // namespace util::json

namespace computer::apps::protocol {

namespace {

// A text that is not UTF-8 is replaced rather than refused: the driver must get a line, and with
// that nothing fails the writer.
template <typename T>
std::string text_of(T const& record)
{
    // The record's views are read here and the returned text owns its bytes, so the record may be
    // a temporary.
    return util::json::write_json(record, util::json::Writer::BadText::replace).value();
}

}  // namespace

// With id 7, method "tools/call" and empty params the line is
// {"jsonrpc":"2.0","id":7,"method":"tools/call","params":{}} and a line feed. Without an id it is
// a notification, to which JSON-RPC gives no answer.
std::string message(std::optional<std::uint64_t> id, std::string_view method, Arguments const& params)
{
    // Empty params become {} because the raw text goes straight into the object, where nothing at
    // all would break the JSON. For the same reason params must hold no line break: the line feed
    // added below is what ends a message.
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

// Fails in two stages, both told as text with a place in the line: first for what isn't JSON, then
// for JSON of the wrong shape. A failed answer from the driver is neither; it comes back as a
// Response with `error` set.
std::expected<Response, std::string> read_response(std::string_view line)
{
    auto const document = util::json::parse(line);
    if (!document) {
        return std::unexpected(util::json::message(document.error(), line));
    }
    util::json::Source const source{util::json::Mode::text, line};
    auto read = util::json::Codec<Response>::read(document->root(), source);
    if (!read) {
        return std::unexpected(util::json::placed(read.error(), line));
    }
    // The Response owns its strings, so it stays valid after `line` and the parsed document are
    // gone.
    return std::move(*read);
}

Said said(ToolOutput const& output)
{
    Said said;
    // A flag instead of a test for empty text, so that an empty first item still counts: "" and
    // "b" give two line feeds and "b", while a lone "b" gets no separator.
    bool first_text = true;
    for (auto const& item : output.content) {
        if (item.type == Content::Type::Text) {
            if (!first_text) {
                said.text += "\n\n";
            }
            said.text += item.text;
            first_text = false;
        } else if (item.type == Content::Type::Image && !said.image) {
            // Later images are dropped, wherever they stand between the texts.
            said.image = item.image;
        }
    }
    said.structured = output.structured;
    // A tool's own failure is passed on as data here, with its texts kept, and not as an error of
    // the connection.
    said.is_error = output.is_error;
    return said;
}

}  // namespace computer::apps::protocol
