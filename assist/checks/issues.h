#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "assist/checks/catalog.h"
#include "assist/checks/extraction/extraction.h"
#include "document/document.h"
#include "editor/annotation.h"
#include "realtime/checks/issue.h"

// The issues the checks found on a page, placed in it, numbered, and kept open or closed as the
// page changes.
namespace assist::checks::issues {

struct Issue {
    realtime::checks::CheckIssue issue;
    std::optional<document::Range> sentence;
    // The key of the issue's annotation, card and rewrite; kept while the same `id` comes back.
    std::uint64_t number = 0;
    document::Range range{0, 0};
    // Out of date, dismissed, fixed or a repeat of a closed misspelling: neither annotated nor
    // shown, but kept so that its id and its misspelling are remembered.
    bool closed = false;
    catalog::Check check = catalog::Check::CriticalMistakes;

    // The issue placed in the page, closed when its text (or its sentence) no longer stands there;
    // none when its `check_type` names no category.
    static std::optional<Issue> place(realtime::checks::CheckIssue issue, document::Document const& document,
                                      extraction::Extraction const& extraction);

    // Another report of the same misspelling with the same correction.
    bool repeats_misspelling(Issue const& other) const;
};

// The issue's metadata marks it a spelling issue.
bool is_spelling(realtime::checks::CheckIssue const& issue);

// Whether `range` of the page reads exactly `expected`, nothing between blocks; false for a range
// that is empty, starts at 0, ends past the page or cannot be read.
bool reads(document::Document const& document, document::Range range, std::string_view expected);

class Issues {
public:
    Issues() = default;
    Issues(std::vector<Issue> list, std::uint64_t next) : list_(std::move(list)), next_(next) {}

    std::vector<Issue> const& list() const { return list_; }
    std::uint64_t next() const { return next_; }
    // The open issue with the number, if any.
    Issue const* open(std::uint64_t number) const;

    // One streamed issue, placed against `document` now.
    void add(realtime::checks::CheckIssue issue, document::Document const& document);
    // The issues of a completion: those of requested categories kept, the listed issues of the
    // completed categories and those the new ones duplicate removed, all sorted by where they start.
    void replace(std::vector<realtime::checks::CheckIssue> incoming, std::span<catalog::Check const> requested,
                 std::span<catalog::Check const> completed, document::Document const& document);
    // The editor's annotations after an edit: open issues take their ranges; one without an
    // annotation is closed.
    void follow(std::span<editor::annotation::Annotation const> annotations);
    // Closes the issue with the number and every repeat of its misspelling.
    void dismiss(std::uint64_t number);
    // Closes the kept issues whose text (or sentence) no longer stands in the page.
    void close_stale(document::Document const& document);

    // The annotations of the open issues, in list order.
    std::vector<editor::annotation::Annotation> annotations() const;

private:
    // The number a placed issue takes: that of the first listed issue with its id, else the next.
    std::uint64_t number_for(std::string const& id);
    bool repeats_closed(Issue const& issue) const;

    std::vector<Issue> list_;
    std::uint64_t next_ = 0;
};

}  // namespace assist::checks::issues
