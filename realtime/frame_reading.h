#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "api/error.h"
#include "api/json/record.h"
#include "realtime/error.h"
#include "realtime/link/envelope.h"

// What every feature's frame reader shares: the frame read whole into the strict tree once its
// envelope is known, records read from its top-level object, the service's error, and the one
// warning and unreadable-frame error for anything that cannot be read.
namespace realtime::frame_reading {

using Node = api::json::Node;

// Where an unreadable frame is reported: the log target and the start of the warning, which the
// reader's description of the fault completes.
struct Reporter {
    std::string_view target;
    std::string_view prefix;

    // Logs the warning and gives the unreadable-frame error.
    RealtimeError unreadable(std::string_view cause) const;
    // The frame's service error record, or (logged) the unreadable-frame error.
    RealtimeError service_error(std::string_view text) const;
};

// The whole text as one JSON value, only white space after it.
[[nodiscard]] std::expected<util::json::Document, api::DecodeError> parse(std::string_view text);

// A record read from an already parsed value by the strict rules (a key it reads given twice, a
// required one missing or a value of another JSON kind fails it; other keys may repeat).
template <typename R>
[[nodiscard]] std::expected<R, api::DecodeError> read(Node const& node)
{
    return api::json::read_buffered<R>(node);
}

// The whole frame read as R (only white space after its object), or the unreadable-frame error
// logged by `reporter`.
template <typename R>
[[nodiscard]] std::expected<R, RealtimeError> read_whole(std::string_view text, Reporter const& reporter)
{
    auto document = parse(text);
    if (!document) {
        return std::unexpected(reporter.unreadable(document.error().message));
    }
    auto record = read<R>(document->root());
    if (!record) {
        return std::unexpected(reporter.unreadable(record.error().message));
    }
    return std::move(*record);
}

// A frame parsed once: its type as the envelope reader finds it, and its tree (or why it did not
// parse). A large frame is read once instead of once for its envelope and again for its record.
struct Framed {
    std::string type;
    std::expected<util::json::Document, api::DecodeError> document;
};

// The frame's type from its tree when the tree gives it plainly (an object whose first "type" is a
// string); otherwise the envelope reader decides, so that its reading and its errors stand.
[[nodiscard]] std::expected<Framed, api::DecodeError> read_framed(std::string_view text);

// The parsed frame read as R, or the unreadable-frame error logged by `reporter`.
template <typename R>
[[nodiscard]] std::expected<R, RealtimeError> read_record(Framed const& frame, Reporter const& reporter)
{
    if (!frame.document) {
        return std::unexpected(reporter.unreadable(frame.document.error().message));
    }
    auto record = read<R>(frame.document->root());
    if (!record) {
        return std::unexpected(reporter.unreadable(record.error().message));
    }
    return std::move(*record);
}

// A JSON object of any members, kept as its compact text with the members in the order received.
struct Object {
    [[nodiscard]] static api::json::Got<api::json::JsonText> read(Node const& node, api::json::Source const& source);
    // A record made without one holds an empty object.
    static void write(api::json::Writer& writer, api::json::JsonText const& value)
    {
        writer.raw(value.text.empty() ? std::string_view("{}") : std::string_view(value.text));
    }
};

}  // namespace realtime::frame_reading
