// Grapheme cluster and word boundaries of UTF-8 text, through ICU.

#include "util/graphemes.h"

#include <memory>

#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include "util/fatal.h"

namespace util::graphemes {

namespace {

// Finds cluster and word boundaries with an ICU break iterator made afresh for each call, so no
// state lasts between calls. boundaries and word_boundaries collect the whole list through all,
// while next and previous ask for a single boundary. The root locale keeps the rules independent
// of the user's language.
enum class Unit { Character, Word };

// A character (or word) break iterator over UTF-8 text without copying it. Offsets are byte
// offsets.
class Iterator {
public:
    // The bytes are not copied, so they must outlive the iterator.
    explicit Iterator(std::string_view text, Unit unit = Unit::Character)
    {
        UErrorCode status = U_ZERO_ERROR;
        text_ = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
        iterator_.reset(unit == Unit::Word ? icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status)
                                           : icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        // ICU calls do nothing once status holds a failure, so one test covers both steps above.
        if (U_FAILURE(status) || !iterator_) {
            util::fatal("the text break rules could not be loaded");
        }
        iterator_->setText(text_, status);
    }
    ~Iterator() { utext_close(text_); }
    // A copy would close the same text_ twice.
    Iterator(Iterator const&) = delete;
    Iterator& operator=(Iterator const&) = delete;

    icu::BreakIterator& operator*() { return *iterator_; }
    icu::BreakIterator* operator->() { return iterator_.get(); }

private:
    UText* text_ = nullptr;
    std::unique_ptr<icu::BreakIterator> iterator_;
};

}  // namespace

namespace {

std::vector<std::size_t> all(std::string_view text, Unit unit)
{
    // 0 goes in up front, so the loop adds only what follows it: the words of "a bc" give 0, 1, 2,
    // 4.
    std::vector<std::size_t> out{0};
    if (text.empty()) {
        return out;
    }
    Iterator it(text, unit);
    it->first();
    for (int32_t b = it->next(); b != icu::BreakIterator::DONE; b = it->next()) {
        out.push_back(static_cast<std::size_t>(b));
    }
    return out;
}

}  // namespace

std::vector<std::size_t> boundaries(std::string_view text)
{
    return all(text, Unit::Character);
}

std::vector<std::size_t> word_boundaries(std::string_view text)
{
    return all(text, Unit::Word);
}

std::size_t next(std::string_view text, std::size_t byte)
{
    if (byte >= text.size()) {
        return text.size();
    }
    Iterator it(text);
    // following looks strictly after byte, so an offset inside a cluster also yields that
    // cluster's end.
    int32_t const b = it->following(static_cast<int32_t>(byte));
    return b == icu::BreakIterator::DONE ? text.size() : static_cast<std::size_t>(b);
}

std::size_t previous(std::string_view text, std::size_t byte)
{
    if (byte == 0 || text.empty()) {
        return 0;
    }
    Iterator it(text);
    // preceding looks strictly before the offset; one past the text is cut to its length and
    // yields the last cluster's start.
    int32_t const b = it->preceding(static_cast<int32_t>(std::min(byte, text.size())));
    return b == icu::BreakIterator::DONE ? 0 : static_cast<std::size_t>(b);
}

}  // namespace util::graphemes
