// The companion's ids: fresh ones and conversation ids parsed.

#include "api/vael/ids.h"

#include "api/uuid.h"

namespace api::vael {

std::string fresh_uuid() { return new_uuid(); }

namespace {

bool is_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Only A to Z change, so hyphens and colons pass through untouched.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The 32 digits of a hyphenated form, or why it is none.
[[nodiscard]] std::expected<std::string, std::string> hyphenated(std::string_view text)
{
    // Length is not checked here: callers pass exactly 36 characters, which less the 4 hyphens
    // leaves 32 digits. Positions in errors count from 1 within those 36.
    std::string digits;
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool const hyphen_place = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphen_place) {
            if (text[i] != '-') {
                return std::unexpected(fmt::format("expected a hyphen at character {}", i + 1));
            }
            continue;
        }
        if (!is_hex(text[i])) {
            return std::unexpected(
                text[i] == '-' ? fmt::format("a hyphen out of place at character {}", i + 1)
                               : fmt::format("character {} is not a hexadecimal digit", i + 1));
        }
        digits += lower(text[i]);
    }
    return digits;
}

}  // namespace

// The length alone picks the spelling: 32 bare digits, 36 with hyphens, 38 with braces, 45 with
// the nine-character prefix; an empty text falls to the default and fails. Each form comes down to
// 32 lower-case digits, so different spellings of one UUID compare equal.
std::expected<ConversationId, std::string> ConversationId::parse(std::string_view text)
{
    std::expected<std::string, std::string> digits = std::unexpected(std::string());
    switch (text.size()) {
    case 32:
        digits = std::string();
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (!is_hex(text[i])) {
                return std::unexpected(fmt::format("character {} is not a hexadecimal digit", i + 1));
            }
            *digits += lower(text[i]);
        }
        break;
    case 36:
        digits = hyphenated(text);
        break;
    case 38:
        if (text.front() != '{' || text.back() != '}') {
            return std::unexpected(std::string("a 38-character id must stand between braces"));
        }
        digits = hyphenated(text.substr(1, 36));
        break;
    case 45: {
        std::string prefix;
        // Lowered before the comparison, so "URN:UUID:" is taken too.
        for (char c : text.substr(0, 9)) {
            prefix += lower(c);
        }
        if (prefix != "urn:uuid:") {
            return std::unexpected(std::string("a 45-character id must begin with urn:uuid:"));
        }
        digits = hyphenated(text.substr(9));
        break;
    }
    default:
        return std::unexpected(fmt::format("an id of {} characters is no UUID", text.size()));
    }
    if (!digits) {
        return std::unexpected(std::move(digits.error()));
    }
    std::string canonical;
    canonical.reserve(36);
    for (std::size_t i = 0; i < digits->size(); ++i) {
        // These places count digits, not characters, so they differ from 8, 13, 18 and 23 in
        // hyphenated: the hyphen at character index 13 stands before the digit at index 12.
        if (i == 8 || i == 12 || i == 16 || i == 20) {
            canonical += '-';
        }
        canonical += (*digits)[i];
    }
    // The inner braces fill the base Id, the outer ones the ConversationId around it.
    return ConversationId{{std::move(canonical)}};
}

}  // namespace api::vael
