// The continuation's ICU patterns, compiled once.

#include "assist/caret/pattern.h"

#include <string>

#include "util/fatal.h"

namespace assist::caret::pattern {

Pattern::Pattern(std::u16string_view source, char const* message) : message_(message)
{
    UErrorCode status = U_ZERO_ERROR;
    UParseError parse{};
    icu::UnicodeString const text(source.data(), static_cast<std::int32_t>(source.size()));
    compiled_.reset(icu::RegexPattern::compile(text, 0, parse, status));
    if (U_FAILURE(status) || !compiled_) {
        util::fatal(message_);
    }
}

bool Pattern::found(icu::UnicodeString const& text) const
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(compiled_->matcher(text, status));
    if (U_FAILURE(status)) {
        util::fatal(message_);
    }
    bool const hit = matcher->find(status);
    return U_SUCCESS(status) && hit;
}

std::vector<std::pair<std::int32_t, std::int32_t>> Pattern::matches(icu::UnicodeString const& text) const
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(compiled_->matcher(text, status));
    if (U_FAILURE(status)) {
        util::fatal(message_);
    }
    std::vector<std::pair<std::int32_t, std::int32_t>> spans;
    while (matcher->find(status) && U_SUCCESS(status)) {
        spans.emplace_back(matcher->start(status), matcher->end(status));
    }
    return spans;
}

icu::UnicodeString Pattern::replaced(icu::UnicodeString const& text, icu::UnicodeString const& with) const
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(compiled_->matcher(text, status));
    if (U_FAILURE(status)) {
        util::fatal(message_);
    }
    // The callers' replacements hold neither "$" nor "\\", so they are taken literally.
    icu::UnicodeString out = matcher->replaceAll(with, status);
    return U_SUCCESS(status) ? out : text;
}

icu::UnicodeString unicode(std::string_view utf8) { return icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<std::int32_t>(utf8.size()))); }

std::string utf8(icu::UnicodeString const& text)
{
    std::string out;
    text.toUTF8String(out);
    return out;
}

}  // namespace assist::caret::pattern
