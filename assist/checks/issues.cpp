// The issues placed on a page, numbered, and kept open or closed as it changes.

#include "assist/checks/issues.h"

#include <algorithm>

#include "api/json/lenient.h"
#include "api/json/record.h"
#include "document/text.h"
#include "util/ascii.h"
#include "util/utf8.h"

namespace assist::checks::issues {

using realtime::checks::CheckIssue;
using realtime::checks::IssueAction;

// Tests whether a range still holds exactly the given text. With a content size of 20, the ranges
// 0 to 5, 5 to 5 and 18 to 21 are refused before any text is read.
bool reads(document::Document const& document, document::Range range, std::string_view expected)
{
    if (range.from >= range.to || range.from == 0 || range.to > document.content_size()) {
        return false;
    }
    auto const text = document::text::text_between(document, range.from, range.to, "", "");
    return text && *text == expected;
}

// Builds an issue for the page as it now stands, or none when its check type is unknown. An issue
// whose text no longer matches is returned closed, not dropped, so callers can still record its
// id.
std::optional<Issue> Issue::place(CheckIssue issue, document::Document const& document,
                                  extraction::Extraction const& extraction)
{
    auto const check = catalog::Check::of(issue.check_type);
    if (!check) {
        return std::nullopt;
    }
    auto const ranges = extraction.issue_ranges(issue);
    bool stale_sentence = false;
    // The sentence is compared only when the issue has both its text and a range; an issue without
    // them is judged by its quoted text alone.
    if (ranges.sentence && issue.source_sentence) {
        auto const text = document::text::text_between(document, ranges.sentence->from, ranges.sentence->to, "", "");
        stale_sentence = !text || *text != *issue.source_sentence;
    }
    auto const quoted = document::text::text_between(document, ranges.range.from, ranges.range.to, "", "");
    bool const closed = !quoted || *quoted != issue.original_text || stale_sentence;
    // Everything that reads `issue` has run by now, since the move empties it. The number 0 is
    // filled in by `add` or `replace`.
    return Issue{std::move(issue), ranges.sentence, 0, ranges.range, closed, *check};
}

namespace {

// What says that an issue is a misspelling, read from its metadata as JavaScript reads it: a key
// given twice by its last value, a value that is not a string as none.
struct Kinds {
    std::optional<std::string> problem_type;
    std::optional<std::string> detector_type;
};

}  // namespace

}  // namespace assist::checks::issues

namespace util::json {

// A specialisation must be declared in the namespace of its template, so the surrounding one is
// closed here and reopened below. It has to come before `is_spelling`, which reads a `Kinds`.
template <>
struct Schema<assist::checks::issues::Kinds> {
    using R = assist::checks::issues::Kinds;
    static constexpr std::string_view name = "Kinds";
    static constexpr auto fields = std::tuple{optional<OrNone<Codec<std::string>>>("problem_type", &R::problem_type),
                                              optional<OrNone<Codec<std::string>>>("detector_type", &R::detector_type)};
};

}  // namespace util::json

namespace assist::checks::issues {

namespace {

// Surrounding white space is ignored but case is not: " spelling " matches, "Spelling" does not.
bool names_spelling(std::optional<std::string> const& kind)
{
    return kind && util::utf8::trim_white_space(*kind) == "spelling";
}

// The form in which words are compared: " Teh " becomes "teh".
std::string folded(std::string_view text) { return util::ascii::lowered(util::utf8::trim_white_space(text)); }

}  // namespace

// Either key is enough. Metadata that cannot be read gives an empty `Kinds`, so the issue is not a
// misspelling.
bool is_spelling(CheckIssue const& issue)
{
    auto const read = api::json::read_lenient_object<Kinds>(issue.metadata.text).value_or(Kinds{});
    return names_spelling(read.problem_type) || names_spelling(read.detector_type);
}

// True for two reports with different ids that correct the same word in the same way, such as
// "Teh" to "The" and "teh" to "the". An issue never repeats itself, because equal ids are refused
// first.
bool Issue::repeats_misspelling(Issue const& other) const
{
    auto const& a = issue;
    auto const& b = other.issue;
    if (a.id == b.id || a.check_type != b.check_type || a.action_type != IssueAction::InlineReplace ||
        b.action_type != IssueAction::InlineReplace || !is_spelling(a) || !is_spelling(b)) {
        return false;
    }
    auto const word = folded(a.original_text);
    if (word.empty() || word != folded(b.original_text) || !a.replacement_text || !b.replacement_text) {
        return false;
    }
    auto const correction = folded(*a.replacement_text);
    // The correction must match too: "form" to "from" does not repeat "form" to "forum". An empty
    // correction matches nothing.
    return !correction.empty() && correction == folded(*b.replacement_text);
}

// The pointer leads into `list_`, so it must not be used after the list has been changed.
Issue const* Issues::open(std::uint64_t number) const
{
    auto const found = std::ranges::find_if(list_, [&](Issue const& i) { return !i.closed && i.number == number; });
    return found == list_.end() ? nullptr : &*found;
}

// Closed issues are searched as well, so an id reported again keeps its number for as long as it
// is listed. An unknown id uses up the next number.
std::uint64_t Issues::number_for(std::string const& id)
{
    auto const found = std::ranges::find_if(list_, [&](Issue const& i) { return i.issue.id == id; });
    if (found != list_.end()) {
        return found->number;
    }
    return next_++;
}

bool Issues::repeats_closed(Issue const& issue) const
{
    return std::ranges::any_of(list_, [&](Issue const& listed) { return listed.closed && issue.repeats_misspelling(listed); });
}

void Issues::add(CheckIssue incoming, document::Document const& document)
{
    auto placed = Issue::place(std::move(incoming), document, extraction::Extraction::collect(document));
    if (!placed) {
        return;
    }
    // Must precede any change to the list, which is where a known id finds its number.
    placed->number = number_for(placed->issue.id);
    placed->closed = placed->closed || repeats_closed(*placed);
    auto const same = std::ranges::find_if(list_, [&](Issue const& i) { return i.issue.id == placed->issue.id; });
    if (same != list_.end()) {
        // Once closed, an issue stays closed when the service sends it again, even if its text
        // matches the page.
        placed->closed = placed->closed || same->closed;
        *same = std::move(*placed);
    } else {
        list_.push_back(std::move(*placed));
    }
}

// Merges a batch of results into the list. Fresh issues are placed and compared with the old list
// first; only then are the outdated ones removed and the fresh ones added.
void Issues::replace(std::vector<CheckIssue> incoming, std::span<catalog::Check const> requested,
                     std::span<catalog::Check const> completed, document::Document const& document)
{
    // Collected once for the whole batch, as the document does not change during the loop.
    auto const extraction = extraction::Extraction::collect(document);
    std::vector<Issue> kept;
    for (auto& each : incoming) {
        auto placed = Issue::place(std::move(each), document, extraction);
        if (!placed || std::ranges::find(requested, placed->check) == requested.end()) {
            continue;
        }
        placed->number = number_for(placed->issue.id);
        // Looked up before the removal below, which may drop the closed entry that remembers the
        // dismissal.
        bool const closed_before = std::ranges::any_of(
            list_, [&](Issue const& listed) { return listed.closed && listed.issue.id == placed->issue.id; });
        placed->closed = placed->closed || closed_before || repeats_closed(*placed);
        kept.push_back(std::move(*placed));
    }
    // A completed check loses all its old issues, since its fresh ones are the full result. For
    // other checks an old issue goes only when a fresh one has its id, or the same check, range
    // and message.
    std::erase_if(list_, [&](Issue const& listed) {
        if (std::ranges::find(completed, listed.check) != completed.end()) {
            return true;
        }
        return std::ranges::any_of(kept, [&](Issue const& fresh) {
            return fresh.issue.id == listed.issue.id ||
                   (fresh.check == listed.check && fresh.range == listed.range && fresh.issue.message == listed.issue.message);
        });
    });
    std::ranges::move(kept, std::back_inserter(list_));
    // The sort is stable, so issues that start at the same position keep their order.
    std::ranges::stable_sort(list_, {}, [](Issue const& i) { return i.range.from; });
}

// Takes over the positions the editor keeps for its marks, matched by the number that
// `annotations` gave them as id.
void Issues::follow(std::span<editor::annotation::Annotation const> annotations)
{
    for (auto& issue : list_) {
        if (issue.closed) {
            continue;
        }
        auto const found = std::ranges::find_if(annotations, [&](auto const& a) { return a.id == issue.number; });
        // The mark is gone from the editor, so the issue has no place in the page any more.
        if (found == annotations.end()) {
            issue.closed = true;
            continue;
        }
        issue.range = {found->start, found->end};
        // Without a linked mark the sentence is lost, and with it any sentence rewrite; an inline
        // correction can still apply.
        issue.sentence = found->linked ? std::optional<document::Range>{{found->linked->start, found->linked->end}}
                                       : std::nullopt;
    }
}

void Issues::dismiss(std::uint64_t number)
{
    auto const* found = open(number);
    if (found == nullptr) {
        return;
    }
    // A copy, because `found` points into the list that the loop modifies.
    auto const dismissed = *found;
    for (auto& issue : list_) {
        if (issue.number == number || issue.repeats_misspelling(dismissed)) {
            issue.closed = true;
        }
    }
}

// Only ever closes issues: one whose text comes back later is not reopened here.
void Issues::close_stale(document::Document const& document)
{
    for (auto& issue : list_) {
        if (issue.issue.source_sentence && issue.sentence && !reads(document, *issue.sentence, *issue.issue.source_sentence)) {
            issue.closed = true;
        }
        if (!reads(document, issue.range, issue.issue.original_text)) {
            issue.closed = true;
        }
    }
}

std::vector<editor::annotation::Annotation> Issues::annotations() const
{
    std::vector<editor::annotation::Annotation> out;
    for (auto const& issue : list_) {
        if (issue.closed) {
            continue;
        }
        editor::annotation::Annotation annotation{issue.number, issue.range.from, issue.range.to, issue.issue.original_text,
                                                  std::nullopt, issue.check.tone()};
        // The sentence is linked only when both its range and its expected text are known.
        if (issue.sentence && issue.issue.source_sentence) {
            annotation.linked = editor::annotation::Linked{issue.sentence->from, issue.sentence->to, *issue.issue.source_sentence};
        }
        out.push_back(std::move(annotation));
    }
    return out;
}

}  // namespace assist::checks::issues
