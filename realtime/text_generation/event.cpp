// Decoding the events of a text generation stream.

#include "realtime/text_generation/event.h"

#include "realtime/frame_reading.h"

namespace util::json {

namespace tg = realtime::text_generation;

// These specializations stand ahead of `as_event`, because a template must be specialized before
// its first use. A required key that is missing fails the read, which `decode` turns into an
// unreadable-frame error.
template <>
struct Schema<tg::StreamStart> {
    static constexpr std::string_view name = "StreamStart";
    static constexpr auto fields = std::tuple{required("versions", &tg::StreamStart::versions),
                                              required("start_version", &tg::StreamStart::start_version)};
};
template <>
struct Schema<tg::VersionStart> {
    static constexpr std::string_view name = "VersionStart";
    static constexpr auto fields = std::tuple{required("version", &tg::VersionStart::version)};
};
template <>
struct Schema<tg::Content> {
    static constexpr std::string_view name = "Content";
    static constexpr auto fields =
        std::tuple{required("version", &tg::Content::version), required("content", &tg::Content::content)};
};
template <>
struct Schema<tg::VersionEnd> {
    static constexpr std::string_view name = "VersionEnd";
    static constexpr auto fields = std::tuple{required("version", &tg::VersionEnd::version)};
};
template <>
struct Schema<tg::StreamEnd> {
    static constexpr std::string_view name = "StreamEnd";
    static constexpr auto fields = std::tuple{required("successful_versions", &tg::StreamEnd::successful_versions),
                                              required("requested_versions", &tg::StreamEnd::requested_versions)};
};

}  // namespace util::json

namespace realtime::text_generation {

namespace {

// Builds both kinds of error that `decode` returns, so that they share one source name and one
// message prefix.
constexpr frame_reading::Reporter reporter{"realtime::text_generation", "a text generation event could not be read: "};

// "version_final" as it stands on the wire, its warnings optional.
struct WireFinal {
    std::uint32_t version = 0;
    std::string final_text;
    std::optional<std::vector<std::string>> warnings;
};

}  // namespace

}  // namespace realtime::text_generation

namespace util::json {

// A specialization has to be declared in `util::json`, and `WireFinal` must exist first, so the
// namespaces are closed and reopened around it. It goes by the name of the public event, not of
// the wire struct.
template <>
struct Schema<realtime::text_generation::WireFinal> {
    using F = realtime::text_generation::WireFinal;
    static constexpr std::string_view name = "VersionFinal";
    static constexpr auto fields = std::tuple{required("version", &F::version), required("final_text", &F::final_text),
                                              optional("warnings", &F::warnings)};
};

}  // namespace util::json

namespace realtime::text_generation {

namespace {

// Reads the frame as R and wraps it as an Event. `WireFinal` is the exception, as it is no
// alternative of the variant: it is turned into a `VersionFinal`, where missing warnings become an
// empty list.
template <typename R>
[[nodiscard]] std::expected<Event, api::DecodeError> as_event(frame_reading::Node const& root)
{
    auto read = frame_reading::read<R>(root);
    if (!read) {
        return std::unexpected(std::move(read.error()));
    }
    if constexpr (std::is_same_v<R, WireFinal>) {
        return VersionFinal{read->version, std::move(read->final_text), std::move(read->warnings).value_or(std::vector<std::string>{})};
    } else {
        return Event(std::move(*read));
    }
}

// Picks the record by the envelope's type. A type not listed gives `Other` without its fields
// being looked at, so a new kind of event does not fail the stream.
[[nodiscard]] std::expected<Event, api::DecodeError> read_event(std::string_view type, frame_reading::Node const& root)
{
    if (type == "stream_start") {
        return as_event<StreamStart>(root);
    }
    if (type == "version_start") {
        return as_event<VersionStart>(root);
    }
    if (type == "content") {
        return as_event<Content>(root);
    }
    if (type == "version_final") {
        return as_event<WireFinal>(root);
    }
    if (type == "version_end") {
        return as_event<VersionEnd>(root);
    }
    if (type == "stream_end") {
        return as_event<StreamEnd>(root);
    }
    return Other{};
}

}  // namespace

std::expected<Event, RealtimeError> decode(std::string_view text)
{
    auto envelope = link::read_envelope(text);
    if (!envelope) {
        return std::unexpected(reporter.unreadable(envelope.error().message));
    }
    // Must come before `read_event`, which does not know "error" and would pass the service's
    // failure on as a harmless `Other`.
    if (envelope->type == "error") {
        return std::unexpected(reporter.service_error(text));
    }
    // The envelope gave only the type; the event's fields are read from this tree, so the text is
    // parsed here in full.
    auto document = frame_reading::parse(text);
    if (!document) {
        return std::unexpected(reporter.unreadable(document.error().message));
    }
    // A known type with bad fields, such as "content" without its `version`, ends here as
    // unreadable and not as `Other`.
    auto event = read_event(envelope->type, document->root());
    if (!event) {
        return std::unexpected(reporter.unreadable(event.error().message));
    }
    return std::move(*event);
}

}  // namespace realtime::text_generation
