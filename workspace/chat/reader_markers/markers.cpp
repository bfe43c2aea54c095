// The markers a reader-reactions report pins beside the page.

#include "workspace/chat/reader_markers/markers.h"

#include <algorithm>

#include <fmt/format.h>

#include "util/utf8.h"
#include "workspace/chat/target_preview/page_text.h"
#include "workspace/chat/target_preview/pointer.h"

namespace workspace::chat::reader_markers {

namespace {

// The candidate of an item with a usable span; none without one.
std::optional<Pending> candidate(api::lens::LensTarget const& target, std::vector<api::lens::SourceSpan> const& spans,
                                 std::string const& quote_hint, std::string label)
{
    auto const* span = target_preview::usable_span(target, spans);
    if (span == nullptr) {
        return std::nullopt;
    }
    // The span's offset counts from the target's start, so a from_position of 100 and a
    // start_offset of 10 give 110. from_position is read only after a span was found.
    auto const position = static_cast<std::int64_t>(*target.from_position) + span->start_offset;
    return Pending{std::move(label), position, target_preview::item_quote(target, spans, quote_hint)};
}

}  // namespace

std::optional<std::string> one_line(std::string_view text)
{
    std::string out;
    std::size_t word_start = std::string_view::npos;
    // Closes the open word, if there is one, at byte `end`. The space goes before each word but
    // the first, so the result neither starts nor ends with one.
    auto flush = [&](std::size_t end) {
        if (word_start == std::string_view::npos) {
            return;
        }
        if (!out.empty()) {
            out.push_back(' ');
        }
        out.append(text.substr(word_start, end - word_start));
        word_start = std::string_view::npos;
    };
    for (std::size_t i = 0; i < text.size();) {
        auto const decoded = util::utf8::decode_lossy(text, i);
        if (util::utf8::is_white_space(decoded.c)) {
            flush(i);
        } else if (word_start == std::string_view::npos) {
            word_start = i;
        }
        // The index counts bytes, so it moves by the decoded length: a no-break space takes two.
        i += decoded.len;
    }
    // A word that runs to the end of the text has no white space after it to close it.
    flush(text.size());
    if (out.empty()) {
        return std::nullopt;
    }
    return out;
}

std::vector<Pending> row_markers(api::lens::LensTarget const& target, api::lens::ReaderReactions const& report)
{
    std::vector<Pending> out;
    for (std::size_t i = 0; i < report.remembered.size(); ++i) {
        auto const& line = report.remembered[i];
        // Numbered by place in the report, from one, so a line that yields no marker still uses up
        // its number.
        std::string label = one_line(line.text).value_or(fmt::format("Remembered {}", i + 1));
        if (auto made = candidate(target, line.source_spans, line.quote_hint, std::move(label))) {
            out.push_back(std::move(*made));
        }
    }
    for (auto const& asked : report.questions) {
        // A blank category counts as missing, because `one_line` returns none for it, and the
        // question text is tried next.
        std::string label = one_line(asked.category).or_else([&] { return one_line(asked.question); }).value_or("Reader question");
        if (auto made = candidate(target, asked.source_spans, asked.quote_hint, std::move(label))) {
            out.push_back(std::move(*made));
        }
    }
    // The sort comes before the cut, so the five earliest stay and not the first five gathered. It
    // is stable, so at equal positions remembered lines stay ahead of questions.
    std::ranges::stable_sort(out, {}, &Pending::position);
    if (out.size() > most) {
        out.resize(most);
    }
    return out;
}

std::vector<editor::margin_markers::MarginMarker> page_markers(api::lens::LensTarget const& target,
                                                             api::lens::ReaderReactions const& report,
                                                             document::Node const& root)
{
    std::vector<Pending> candidates = row_markers(target, report);
    // The choice rests on usable spans, not on quotes found: row candidates that later fail to
    // place do not bring in the report's own markers.
    if (candidates.empty()) {
        // The limit is on markers read, not made: an unusable one among the first five is not
        // replaced by the sixth.
        std::size_t const read = std::min(report.markers.size(), most);
        for (std::size_t i = 0; i < read; ++i) {
            auto const& marker = report.markers[i];
            if (auto made = candidate(target, marker.source_spans, marker.quote_hint, marker.label)) {
                candidates.push_back(std::move(*made));
            }
        }
    }
    std::vector<editor::margin_markers::MarginMarker> out;
    for (auto const& pending : candidates) {
        // Without a quote there is nothing to search the page for; the reported position is not
        // used for placing.
        if (!pending.quote) {
            continue;
        }
        if (auto const range = target_preview::find_once(root, *pending.quote)) {
            out.push_back({util::SharedString(pending.label), range->from, range->to});
        }
    }
    return out;
}

}  // namespace workspace::chat::reader_markers
