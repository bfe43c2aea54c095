// Reading the reader-lens report of a chat answer.

#include "api/lens.h"

#include <tuple>

#include "api/json/record.h"

namespace util::json {

namespace al = api::lens;

// "Empty if missing" keys are defaulted fields: a missing key keeps the empty string or list,
// while null is read by the string's or the list's own type and refused.

template <>
struct Names<al::ReportKind> {
    // The names stand in the order of ReportKind's enumerators: "reader_reactions" at index 1 is
    // the enumerator with value 1. Adding or moving a kind means changing both together.
    static constexpr auto& list = al::report_kind_names;
};

// A span needs both offsets, but not the text they cover: {"start_offset":3,"end_offset":9} reads
// with an empty original_text.
template <>
struct Schema<al::SourceSpan> {
    using R = al::SourceSpan;
    static constexpr std::string_view name = "SourceSpan";
    static constexpr auto fields = std::tuple{required("start_offset", &R::start_offset), required("end_offset", &R::end_offset),
                                              defaulted("original_text", &R::original_text)};
};

template <>
struct Schema<al::ReportAudience> {
    static constexpr std::string_view name = "ReportAudience";
    static constexpr auto fields = std::tuple{defaulted("label", &al::ReportAudience::label)};
};

template <>
struct Schema<al::Remembered> {
    using R = al::Remembered;
    static constexpr std::string_view name = "Remembered";
    static constexpr auto fields = std::tuple{required("text", &R::text), defaulted("quote_hint", &R::quote_hint),
                                              defaulted("source_spans", &R::source_spans)};
};

// Only the question itself is required: {"question":"Why now?"} reads with an empty category, hint
// and span list, while {"category":"plot"} fails, and the whole report with it.
template <>
struct Schema<al::ReaderQuestion> {
    using R = al::ReaderQuestion;
    static constexpr std::string_view name = "ReaderQuestion";
    static constexpr auto fields = std::tuple{defaulted("category", &R::category), required("question", &R::question),
                                              defaulted("quote_hint", &R::quote_hint), defaulted("source_spans", &R::source_spans)};
};

template <>
struct Schema<al::ReportMarker> {
    using R = al::ReportMarker;
    static constexpr std::string_view name = "ReportMarker";
    static constexpr auto fields = std::tuple{required("label", &R::label), defaulted("quote_hint", &R::quote_hint),
                                              defaulted("source_spans", &R::source_spans)};
};

// The audience key must be there although its single member may be missing: "audience":{} reads
// with an empty label, but reactions without the key are refused. The three lists may be left out
// and then stay empty.
template <>
struct Schema<al::ReaderReactions> {
    using R = al::ReaderReactions;
    static constexpr std::string_view name = "ReaderReactions";
    static constexpr auto fields = std::tuple{
        required("audience", &R::audience),      defaulted("opening_read", &R::opening_read),
        defaulted("overview", &R::overview),     defaulted("remembered", &R::remembered),
        defaulted("questions", &R::questions),   defaulted("markers", &R::markers)};
};

// With no key required, {} reads as a report whose members are all unset, which is not the same
// result as null. The tables for persona and target are in api/lens.h, since the lens turn's
// request uses them too.
template <>
struct Schema<al::LensMeta> {
    using R = al::LensMeta;
    static constexpr std::string_view name = "LensMeta";
    static constexpr auto fields = std::tuple{
        optional("persona", &R::persona),
        optional("report_kind", &R::report_kind),
        optional("reader_reactions", &R::reader_reactions),
        optional("target", &R::target),
        optional("source_user_message_id", &R::source_user_message_id)};
};

}  // namespace util::json

namespace api::lens {

// The result has three outcomes: an error when something inside does not read, an empty optional
// for null, and a report otherwise. Callers have to test both layers. The value is already parsed,
// so there is no text to take a place from and the error is the bare message. The tables above
// must stay ahead of this call, because a template specialisation has to be declared before the
// first use that would instantiate it.
std::expected<std::optional<LensMeta>, DecodeError> LensMeta::read(util::json::Value const& value)
{
    return json::read_buffered<std::optional<LensMeta>>(value);
}

}  // namespace api::lens
