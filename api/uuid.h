#pragma once

#include <string>

namespace api {

// A new random UUID (version 4) in lower-case hyphenated form, 36 characters.
std::string new_uuid();

}  // namespace api
