// Reading and writing a writer's name in the set-up.

#include "onboarding/setup/names.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <vector>

#include "util/utf8.h"

namespace onboarding::setup {
namespace {

// The pieces are views into `text`, so they are valid only as long as the caller's string. Runs of
// blanks and blanks at either end make no empty words: "  Ana  Li " gives "Ana" and "Li".
std::vector<std::string_view> words(std::string_view text)
{
    std::vector<std::string_view> found;
    std::size_t start = std::string_view::npos;
    std::size_t i = 0;
    while (i < text.size()) {
        auto const decoded = util::utf8::decode_lossy(text, i);
        bool const blank = util::utf8::is_white_space(decoded.c);
        if (blank && start != std::string_view::npos) {
            found.push_back(text.substr(start, i - start));
            start = std::string_view::npos;
        } else if (!blank && start == std::string_view::npos) {
            start = i;
        }
        // Stepping by the decoded length keeps `i` on character boundaries, so a cut never falls
        // inside a multi-byte character.
        i += decoded.len;
    }
    if (start != std::string_view::npos) {
        found.push_back(text.substr(start));
    }
    return found;
}

}  // namespace

std::string capitalized(std::string_view word)
{
    if (word.empty()) {
        return {};
    }
    auto const first = util::utf8::decode_lossy(word, 0);
    // Two units are room for a surrogate pair; U16_APPEND_UNSAFE does no bounds check of its own.
    UChar source[2];
    int32_t length = 0;
    U16_APPEND_UNSAFE(source, length, static_cast<UChar32>(first.c));
    UChar upper[8];
    UErrorCode status = U_ZERO_ERROR;
    // The empty locale is ICU's root locale, so the result doesn't depend on the machine's
    // language: "i" gives "I" under a Turkish locale too.
    int32_t const written = u_strToUpper(upper, 8, source, length, "", &status);
    std::string out;
    // When the mapping fails the first character is kept as written, so the word is never lost.
    if (U_FAILURE(status)) {
        out = std::string(word.substr(0, first.len));
    } else {
        for (int32_t i = 0; i < written;) {
            UChar32 c;
            U16_NEXT(upper, i, written, c);
            util::utf8::append(out, static_cast<char32_t>(c));
        }
    }
    out += word.substr(first.len);
    return out;
}

std::string first_name(std::string_view name)
{
    auto const found = words(name);
    if (found.empty() || found[0] == "User" || found[0].find('@') != std::string_view::npos) {
        return {};
    }
    return capitalized(found[0]);
}

std::string normalized(std::string_view name)
{
    std::string joined;
    for (auto const word : words(name)) {
        if (!joined.empty()) {
            joined += ' ';
        }
        joined += word;
    }
    return joined;
}

api::account::ProfileUpdate profile_update(std::string_view name)
{
    auto const found = words(name);
    api::account::ProfileUpdate update;
    // The full name is stored exactly as passed in; blanks are not joined here as `normalized`
    // does.
    update.full_name = std::string(name);
    update.preferred_name = found.empty() ? std::string() : capitalized(found[0]);
    return update;
}

}  // namespace onboarding::setup
