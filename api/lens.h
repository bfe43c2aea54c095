#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "api/error.h"
#include "api/ids.h"
#include "util/json_record.h"

// The reader lens: the personas that read a page, the target of a lens report, and the report
// that comes back in the metadata of the assistant's chat message. The records are plain values;
// the chat keeps them with each message, draws the report and puts its markers in the margin.
namespace api::lens {

// In this order: a persona's index picks its display name and image.
enum class Persona : std::uint8_t { critic, cheerleader, poet, editor, plotter, reader };

inline constexpr std::array<std::string_view, 6> persona_names{"critic", "cheerleader", "poet", "editor", "plotter", "reader"};

inline std::string_view name(Persona persona) { return persona_names[static_cast<std::size_t>(persona)]; }

// Which kind of report a message carries; a participation summary without reader reactions is
// shown as plain text.
enum class ReportKind : std::uint8_t { participation_summary, reader_reactions };

inline constexpr std::array<std::string_view, 2> report_kind_names{"participation_summary", "reader_reactions"};

// What a lens report is about. Positions count the page's document positions (one per UTF-16
// code unit inside text); the client only compares and carries `kind` and `id`.
struct LensTarget {
    std::string id;
    std::string kind;
    std::optional<projects::ProjectId> project_id;
    std::optional<pages::PageId> page_id;
    std::optional<std::uint32_t> page_number;
    // The base of the report's source spans; without it the report puts no marker in the margin.
    std::optional<std::uint64_t> from_position;
    // Above 0, spans starting at or after it put no marker in the margin.
    std::optional<std::uint64_t> to_position;
    std::string text;
    std::string label;
    std::string quote_hint;
    bool operator==(LensTarget const&) const = default;
};

// Where in the target a line of the report comes from, counted from the target's
// `from_position`. Any signed values read; the margin uses only 0 <= start < end.
struct SourceSpan {
    std::int64_t start_offset = 0;
    std::int64_t end_offset = 0;
    std::string original_text;
    bool operator==(SourceSpan const&) const = default;
};

// The imagined readers; the chat calls them "Readers" when the label is blank.
struct ReportAudience {
    std::string label;
    bool operator==(ReportAudience const&) const = default;
};

// A line the readers will remember: shown in the report, and on one line as a margin marker.
struct Remembered {
    std::string text;
    // Finds the page text when the span used carries none.
    std::string quote_hint;
    std::vector<SourceSpan> source_spans;
    bool operator==(Remembered const&) const = default;
};

// A question the readers might ask, its short category shown before it.
struct ReaderQuestion {
    std::string category;
    std::string question;
    std::string quote_hint;
    std::vector<SourceSpan> source_spans;
    bool operator==(ReaderQuestion const&) const = default;
};

// A passage marked for the page margin, its label used unchanged.
struct ReportMarker {
    std::string label;
    std::string quote_hint;
    std::vector<SourceSpan> source_spans;
    bool operator==(ReportMarker const&) const = default;
};

struct ReaderReactions {
    ReportAudience audience;
    std::string opening_read;
    std::string overview;
    std::vector<Remembered> remembered;
    std::vector<ReaderQuestion> questions;
    std::vector<ReportMarker> markers;
    bool operator==(ReaderReactions const&) const = default;
};

// The value of a chat message's metadata member "lens". The chat also builds one for the writer's
// own outgoing message, holding only that message's target.
struct LensMeta {
    std::optional<Persona> persona;
    std::optional<ReportKind> report_kind;
    std::optional<ReaderReactions> reader_reactions;
    std::optional<LensTarget> target;
    // The writer's message this report answers; when the report's target has no text, the chat
    // takes that message's target text if the two targets are otherwise equal.
    std::optional<std::string> source_user_message_id;

    // Reads a parsed "lens" value: null is no report. One element anywhere inside that does not
    // read (a remembered line without text, a fractional offset, a persona not listed) fails the
    // whole report: elements are never skipped one by one.
    [[nodiscard]] static std::expected<std::optional<LensMeta>, DecodeError> read(util::json::Value const& value);

    bool operator==(LensMeta const&) const = default;
};

}  // namespace api::lens

namespace util::json {

// The personas' value list (api/json/record.h), for the lens's records and the lens turn's request.
template <>
struct Names<api::lens::Persona> {
    static constexpr auto const& list = api::lens::persona_names;
};

}  // namespace util::json

// The lens target's table: read from a lens report's metadata, and written back in a lens turn's
// request as the target the writer last looked at. Its texts are left out when empty, as the
// service gives them.
template <>
struct util::json::Schema<api::lens::LensTarget> {
    using R = api::lens::LensTarget;
    static constexpr std::string_view name = "LensTarget";
    // "Empty if missing" texts: a missing key keeps the empty string, null is refused.
    static constexpr auto fields = std::tuple{
        sparse("id", &R::id),
        required("kind", &R::kind),
        optional("project_id", &R::project_id),
        optional("page_id", &R::page_id),
        optional("page_number", &R::page_number),
        optional("from_position", &R::from_position),
        optional("to_position", &R::to_position),
        sparse("text", &R::text),
        sparse("label", &R::label),
        sparse("quote_hint", &R::quote_hint)};
};
