#pragma once

#include <optional>
#include <string>
#include <string_view>

// Percent escapes ("%2F"), the one reading and writing of them that URLs, file addresses and
// clipboard lists share.
namespace util::percent {

// Appends `byte` as "%XY", upper-case as RFC 3986 recommends.
void append_escaped(std::string& out, unsigned char byte);

// `text` with every "%XY" of two hexadecimal digits decoded and anything else, a stray "%"
// among it, kept as it stands: what the URL standard does.
std::string decoded(std::string_view text);

// `text` decoded, or none when a "%" is not followed by two hexadecimal digits: for addresses
// that name a file, where a guess would name another one.
std::optional<std::string> strictly_decoded(std::string_view text);

}  // namespace util::percent
