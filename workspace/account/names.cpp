// The account's names as greetings and kept keys need them.

#include "workspace/account/names.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include "auth/text.h"

namespace workspace::account {

namespace {

using MapCase = int32_t (*)(UChar*, int32_t, UChar const*, int32_t, char const*, UErrorCode*);

// Maps through UTF-16, as ICU's string case mapping works; malformed bytes read as U+FFFD.
std::string map_case(std::string_view text, MapCase map)
{
    // Each ICU step runs twice: first with no buffer, to learn the length, then into a buffer of
    // exactly that size. "straße" is 7 bytes, becomes 6 UTF-16 units, maps to the 7 units of
    // "STRASSE" and ends as 7 bytes.
    if (text.empty()) {
        return {};
    }
    auto const length = static_cast<int32_t>(text.size());
    UErrorCode status = U_ZERO_ERROR;
    int32_t units = 0;
    u_strFromUTF8WithSub(nullptr, 0, &units, text.data(), length, 0xFFFD, nullptr, &status);
    std::u16string source(static_cast<std::size_t>(units), u'\0');
    // The measuring call leaves a buffer overflow in the status, and ICU functions do nothing when
    // handed a failed status, so it is cleared before each following call.
    status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(source.data(), units, nullptr, text.data(), length, 0xFFFD, nullptr, &status);

    status = U_ZERO_ERROR;
    // The empty locale selects ICU's root mapping, so the result does not depend on the user's
    // language: "i" becomes "I" even under a Turkish locale.
    int32_t const mapped_units = map(nullptr, 0, source.data(), units, "", &status);
    std::u16string mapped(static_cast<std::size_t>(mapped_units), u'\0');
    status = U_ZERO_ERROR;
    map(mapped.data(), mapped_units, source.data(), units, "", &status);

    status = U_ZERO_ERROR;
    int32_t bytes = 0;
    u_strToUTF8(nullptr, 0, &bytes, mapped.data(), mapped_units, &status);
    std::string out(static_cast<std::size_t>(bytes), '\0');
    status = U_ZERO_ERROR;
    u_strToUTF8(out.data(), bytes, nullptr, mapped.data(), mapped_units, &status);
    return out;
}

}  // namespace

std::size_t first_character_length(std::string_view text)
{
    if (text.empty()) {
        return 0;
    }
    int32_t at = 0;
    UChar32 c = 0;
    // Steps over one code point and returns how far it moved: 1 for "a", 2 for "é". An accent
    // stored as a separate combining mark is not counted in.
    U8_NEXT(reinterpret_cast<std::uint8_t const*>(text.data()), at, static_cast<int32_t>(text.size()), c);
    return static_cast<std::size_t>(at);
}

std::string upper_case(std::string_view text) { return map_case(text, &u_strToUpper); }

std::string lower_case(std::string_view text) { return map_case(text, &u_strToLower); }

std::string upper_first_character(std::string_view text)
{
    if (text.empty()) {
        return {};
    }
    return upper_case(text.substr(0, first_character_length(text)));
}

std::optional<std::string_view> first_word(std::string_view text)
{
    std::string_view const trimmed = auth::trim_white_space(text);
    if (trimmed.empty()) {
        return std::nullopt;
    }
    // The trimmed text starts with a word; it runs up to the first white space.
    std::size_t at = 0;
    while (at < trimmed.size()) {
        // A separate index reads ahead, so on white space the word still ends before it: "Mary
        // Ann" stops at 4. Malformed bytes give a negative character and count as part of the
        // word.
        int32_t next = static_cast<int32_t>(at);
        UChar32 c = 0;
        U8_NEXT(reinterpret_cast<std::uint8_t const*>(trimmed.data()), next, static_cast<int32_t>(trimmed.size()), c);
        if (c >= 0 && u_isUWhiteSpace(c)) {
            break;
        }
        at = static_cast<std::size_t>(next);
    }
    // The result points into the caller's text and is valid no longer than that text.
    return trimmed.substr(0, at);
}

std::optional<std::string> capitalized(std::string_view text)
{
    std::string_view const trimmed = auth::trim_white_space(text);
    if (trimmed.empty()) {
        return std::nullopt;
    }
    // Cuts by bytes at the character's end, so the two bytes of "é" are replaced together and the
    // rest is kept as written.
    return upper_first_character(trimmed) + std::string(trimmed.substr(first_character_length(trimmed)));
}

std::optional<std::string> first_name(std::optional<api::account::Profile> const& profile,
                                      std::optional<auth::ProviderProfile> const& provider)
{
    // Blank names yield none and fall through, so a profile with both names blank still leads to
    // the provider. The preferred name is kept whole, "mary ann" giving "Mary ann", while the full
    // name "mary ann smith" gives "Mary".
    if (profile) {
        if (auto preferred = capitalized(profile->preferred_name)) {
            return preferred;
        }
        if (auto word = first_word(profile->full_name)) {
            return capitalized(*word);
        }
    }
    if (provider && provider->display_name) {
        if (auto word = first_word(*provider->display_name)) {
            return capitalized(*word);
        }
    }
    return std::nullopt;
}

std::string initial(std::optional<std::string> const& name, std::optional<std::string_view> email)
{
    std::string_view source;
    if (name) {
        // A given name decides alone: if it is blank the result is "U", without a look at the
        // e-mail address.
        source = *name;
    } else if (email) {
        // Without an at sign the search gives npos and the whole address is taken; "@example.com"
        // leaves nothing and ends as "U".
        source = email->substr(0, email->find('@'));
    }
    std::string_view const trimmed = auth::trim_white_space(source);
    if (trimmed.empty()) {
        return "U";
    }
    return upper_first_character(trimmed);
}

}  // namespace workspace::account
