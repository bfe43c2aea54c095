// What a lens answer points back to in the open page.

#include "workspace/chat/target_preview/pointer.h"

#include <fmt/format.h>

#include "util/utf8.h"

namespace workspace::chat::target_preview {

namespace {

// Lists what the lens answers of a transcript point back to and finds the text each pointer is
// searched by. pointers_of makes the pointers, which hold only indexes into the message list and
// the report, so they are meaningful only for the list they were made from. usable_span decides
// both whether a report item gets a pointer and whether item_quote yields a text for it. Whole
// pointers are resolved by whole_quote, which needs the entire transcript, and the other two kinds
// by quote, which needs just the answer.
bool blank(std::string_view text) { return util::utf8::trim_white_space(text).empty(); }

// The result points into the message and lasts no longer than it. When it is not null,
// message.lens is set, which quote relies on.
api::lens::ReaderReactions const* report_of(Message const& message)
{
    if (!message.lens || !message.lens->reader_reactions) {
        return nullptr;
    }
    return &*message.lens->reader_reactions;
}

// Whether two targets name the same passage, their texts aside.
bool same_passage(api::lens::LensTarget const& a, api::lens::LensTarget const& b)
{
    return a.kind == b.kind && a.label == b.label && a.from_position == b.from_position && a.to_position == b.to_position &&
           a.project_id == b.project_id && a.page_id == b.page_id && a.page_number == b.page_number;
}

}  // namespace

std::string debug_name(Pointer const& pointer)
{
    return std::visit(
        [](auto const& p) -> std::string {
            using P = std::decay_t<decltype(p)>;
            if constexpr (std::is_same_v<P, pointers::Whole>) {
                return fmt::format("Whole({})", p.message);
            } else if constexpr (std::is_same_v<P, pointers::Remembered>) {
                return fmt::format("Remembered({}, {})", p.message, p.line);
            } else {
                return fmt::format("Question({}, {})", p.message, p.question);
            }
        },
        pointer);
}

// Equal pointers hash alike, since the hash uses only the indexes and the alternative.
std::size_t PointerHash::operator()(Pointer const& pointer) const
{
    auto const [message, item] = std::visit(
        [](auto const& p) -> std::pair<std::size_t, std::size_t> {
            using P = std::decay_t<decltype(p)>;
            if constexpr (std::is_same_v<P, pointers::Whole>) {
                return {p.message, 0};
            } else if constexpr (std::is_same_v<P, pointers::Remembered>) {
                return {p.message, p.line};
            } else {
                return {p.message, p.question};
            }
        },
        pointer);
    std::size_t const hash = std::hash<std::size_t>{}(message) * 31 + std::hash<std::size_t>{}(item);
    // The alternative's index separates pointers with the same numbers. If std::hash returns its
    // argument, message 4 and item 0 give 124, and then 372, 373 or 374 for Whole, Remembered and
    // Question.
    return hash * 3 + pointer.index();
}

// The result points into spans, so the vector must outlive it.
api::lens::SourceSpan const* usable_span(api::lens::LensTarget const& target, std::vector<api::lens::SourceSpan> const& spans)
{
    if (!target.from_position) {
        return nullptr;
    }
    for (auto const& span : spans) {
        if (span.start_offset < 0 || span.start_offset >= span.end_offset) {
            continue;
        }
        // The start offset counts from the target's start and is known not to be negative here, so
        // the cast keeps its value.
        auto const start = *target.from_position + static_cast<std::uint64_t>(span.start_offset);
        // An end of zero counts as no end. Only the span's start is compared: from 10 with offset
        // 3 gives 13, which fails for an end of 13 and passes for 14, wherever the span ends.
        if (target.to_position && *target.to_position > 0 && start >= *target.to_position) {
            return nullptr;
        }
        return &span;
    }
    return nullptr;
}

std::optional<std::string> item_quote(api::lens::LensTarget const& target, std::vector<api::lens::SourceSpan> const& spans,
                                      std::string const& quote_hint)
{
    // Without a usable span the hint is not consulted, so such an item has no text at all.
    auto const* span = usable_span(target, spans);
    if (span == nullptr) {
        return std::nullopt;
    }
    if (!blank(span->original_text)) {
        return span->original_text;
    }
    if (!quote_hint.empty()) {
        return quote_hint;
    }
    return std::nullopt;
}

std::vector<Pointer> pointers_of(std::vector<Message> const& messages)
{
    std::vector<Pointer> out;
    for (std::size_t i = 0; i < messages.size(); ++i) {
        auto const& lens = messages[i].lens;
        if (!lens || !lens->target) {
            continue;
        }
        // An answer with a persona gets just its Whole pointer, even if it also carries a report.
        if (lens->persona) {
            out.push_back(pointers::Whole{i});
            continue;
        }
        auto const* report = report_of(messages[i]);
        if (report == nullptr) {
            continue;
        }
        out.push_back(pointers::Whole{i});
        for (std::size_t j = 0; j < report->remembered.size(); ++j) {
            if (usable_span(*lens->target, report->remembered[j].source_spans) != nullptr) {
                out.push_back(pointers::Remembered{i, j});
            }
        }
        for (std::size_t k = 0; k < report->questions.size(); ++k) {
            if (usable_span(*lens->target, report->questions[k].source_spans) != nullptr) {
                out.push_back(pointers::Question{i, k});
            }
        }
    }
    return out;
}

std::optional<std::string> whole_quote(std::vector<Message> const& messages, Message const& message,
                                       api::lens::LensTarget const& target)
{
    if (!blank(target.text)) {
        return target.text;
    }
    if (!message.lens || !message.lens->source_user_message_id) {
        return std::nullopt;
    }
    for (auto const& asked : messages) {
        // The first writer's message with the named id settles the result; if its text is blank or
        // its passage differs, the search ends with none.
        if (!asked.from_writer || asked.id != message.lens->source_user_message_id) {
            continue;
        }
        if (asked.lens && asked.lens->target && !blank(asked.lens->target->text) &&
            same_passage(*asked.lens->target, target)) {
            return asked.lens->target->text;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

// The pointer's message index is not read, so the caller must pass the message it refers to. A
// Whole pointer gives none.
std::optional<std::string> quote(Message const& message, Pointer const& pointer)
{
    auto const* report = report_of(message);
    if (report == nullptr || !message.lens->target) {
        return std::nullopt;
    }
    auto const& target = *message.lens->target;
    if (auto const* line = std::get_if<pointers::Remembered>(&pointer)) {
        // An index past the end of this report gives none instead of reading outside it.
        if (line->line >= report->remembered.size()) {
            return std::nullopt;
        }
        auto const& item = report->remembered[line->line];
        return item_quote(target, item.source_spans, item.quote_hint);
    }
    if (auto const* asked = std::get_if<pointers::Question>(&pointer)) {
        if (asked->question >= report->questions.size()) {
            return std::nullopt;
        }
        auto const& item = report->questions[asked->question];
        return item_quote(target, item.source_spans, item.quote_hint);
    }
    return std::nullopt;
}

}  // namespace workspace::chat::target_preview
