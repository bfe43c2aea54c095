#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "api/account.h"
#include "auth/firebase.h"

// The account's texts as greetings and kept keys need them: Unicode white space and the full case
// mappings, under which one character may become several (a sharp s upper-cases to SS).
namespace workspace::account {

// The text with every character mapped by the full, locale-free upper- or lower-case mapping.
std::string upper_case(std::string_view text);
std::string lower_case(std::string_view text);

// The length in bytes of the character `text` starts with (a malformed byte counts as one); 0 for
// an empty text.
std::size_t first_character_length(std::string_view text);

// The first character of `text` upper-cased by the full mapping (one to three characters); empty
// for an empty text.
std::string upper_first_character(std::string_view text);

// The first word of `text`, words being separated by Unicode white space; none when it holds none.
std::optional<std::string_view> first_word(std::string_view text);

// `text` trimmed of Unicode white space at both ends, with only its first character upper-cased;
// none when nothing is left. "élise" gives "Élise", "mARY" gives "MARY".
std::optional<std::string> capitalized(std::string_view text);

// The name the writer is greeted by: the capitalised preferred name, else the capitalised first
// word of the full name, else of the provider's display name; none without any.
std::optional<std::string> first_name(std::optional<api::account::Profile> const& profile,
                                      std::optional<auth::ProviderProfile> const& provider);

// The avatar's letter: the first character, upper-cased, of the name, else of the e-mail address
// before its first at sign (the whole address without one); "U" when that is blank.
std::string initial(std::optional<std::string> const& name, std::optional<std::string_view> email);

}  // namespace workspace::account
