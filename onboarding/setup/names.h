#pragma once

#include <string>
#include <string_view>

#include "api/account.h"

// How the set-up reads and writes a writer's name. Words are the runs between Unicode white space.
namespace onboarding::setup {

// The first word with its first character upper-cased; empty when there is no word or when the
// first word is the placeholder "User" or holds "@" (an address standing in for a name).
std::string first_name(std::string_view name);

// The words of `name` joined by single blanks.
std::string normalized(std::string_view name);

// The first character replaced by its full upper-case mapping (a sharp s gives "SS"); the rest
// stays as written, so "eBook" gives "EBook".
std::string capitalized(std::string_view word);

// The profile saved for a typed name: the whole name, and its first word capitalized as the name
// the writer is called by.
api::account::ProfileUpdate profile_update(std::string_view name);

}  // namespace onboarding::setup
