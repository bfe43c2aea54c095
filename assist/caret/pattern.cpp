// The continuation's ICU patterns, compiled once.

#include "assist/caret/pattern.h"

#include <string>

#include "util/fatal.h"

namespace assist::caret::pattern {

// A matcher of the pattern's own, pointed at one text for as long as it is matched, then handed
// back without the text, which may not outlive the call.
class Pattern::Lease {
public:
    Lease(Pattern const& pattern, icu::UnicodeString const& text) : pattern_(pattern)
    {
        {
            // The lock covers only taking a matcher out of the idle list. Matching itself runs
            // unlocked, since each lease owns its matcher, and the list grows to the largest
            // number of leases held at one time.
            std::scoped_lock const lock(pattern_.idle_mutex_);
            if (!pattern_.idle_.empty()) {
                matcher_ = std::move(pattern_.idle_.back());
                pattern_.idle_.pop_back();
            }
        }
        UErrorCode status = U_ZERO_ERROR;
        if (matcher_) {
            // The ICU matcher keeps a reference to `text`, not a copy, so the text must stay alive
            // and unchanged until the lease ends.
            matcher_->reset(text);
        } else {
            matcher_.reset(pattern_.compiled_->matcher(text, status));
        }
        if (U_FAILURE(status) || !matcher_) {
            util::fatal(pattern_.message_);
        }
    }
    Lease(Lease const&) = delete;
    Lease& operator=(Lease const&) = delete;
    ~Lease()
    {
        // The matcher still refers to the caller's text here. Pointing it at a static empty string
        // first means that no idle matcher refers to a text that is gone.
        static icu::UnicodeString const nothing;
        matcher_->reset(nothing);
        std::scoped_lock const lock(pattern_.idle_mutex_);
        pattern_.idle_.push_back(std::move(matcher_));
    }

    icu::RegexMatcher* operator->() const { return matcher_.get(); }

private:
    Pattern const& pattern_;
    std::unique_ptr<icu::RegexMatcher> matcher_;
};

Pattern::Pattern(std::u16string_view source, char const* message) : message_(message)
{
    UErrorCode status = U_ZERO_ERROR;
    UParseError parse{};
    icu::UnicodeString const text(source.data(), static_cast<std::int32_t>(source.size()));
    compiled_.reset(icu::RegexPattern::compile(text, 0, parse, status));
    // `message_` is kept as a bare pointer and used again by every lease, so it must outlive the
    // pattern, as a string literal does.
    if (U_FAILURE(status) || !compiled_) {
        util::fatal(message_);
    }
}

bool Pattern::found(icu::UnicodeString const& text) const
{
    UErrorCode status = U_ZERO_ERROR;
    Lease const matcher(*this, text);
    bool const hit = matcher->find(status);
    // A match that fails with an error, such as an exhausted backtracking stack, counts as not
    // found.
    return U_SUCCESS(status) && hit;
}

std::vector<std::pair<std::int32_t, std::int32_t>> Pattern::matches(icu::UnicodeString const& text) const
{
    UErrorCode status = U_ZERO_ERROR;
    Lease const matcher(*this, text);
    std::vector<std::pair<std::int32_t, std::int32_t>> spans;
    // Each find goes on from the end of the match before. An error ends the loop and keeps the
    // spans found so far. With the pattern " {2,}", the text "a  b" gives the one span {1, 3}.
    while (matcher->find(status) && U_SUCCESS(status)) {
        spans.emplace_back(matcher->start(status), matcher->end(status));
    }
    return spans;
}

icu::UnicodeString Pattern::replaced(icu::UnicodeString const& text, icu::UnicodeString const& with) const
{
    UErrorCode status = U_ZERO_ERROR;
    Lease const matcher(*this, text);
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
