#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include <unicode/regex.h>
#include <unicode/unistr.h>

// The continuation's fixed patterns over ICU regular expressions. Each is compiled once per
// process, on first use, and matched from any thread through a matcher of its own.
namespace assist::caret::pattern {

class Pattern {
public:
    // Stops the program with `message` when `source` does not compile: the sources are fixed text.
    Pattern(std::u16string_view source, char const* message);

    // Whether the pattern matches anywhere in `text`.
    bool found(icu::UnicodeString const& text) const;
    // The UTF-16 spans [start, end) of every match, left to right, none overlapping.
    std::vector<std::pair<std::int32_t, std::int32_t>> matches(icu::UnicodeString const& text) const;
    // `text` with every match replaced by `with`.
    icu::UnicodeString replaced(icu::UnicodeString const& text, icu::UnicodeString const& with) const;

private:
    class Lease;

    std::unique_ptr<icu::RegexPattern> compiled_;
    char const* message_;
    // Matchers not in use, kept for the next match: making one allocates its backtracking stack
    // and buffers, and the caret's place is read on every key.
    mutable std::mutex idle_mutex_;
    mutable std::vector<std::unique_ptr<icu::RegexMatcher>> idle_;
};

icu::UnicodeString unicode(std::string_view utf8);
std::string utf8(icu::UnicodeString const& text);

}  // namespace assist::caret::pattern
