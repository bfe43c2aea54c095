#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

// The tests the Markdown reader uses to find bare web and e-mail addresses in pasted text, and the
// encoding of link targets. Positions and lengths count characters (Unicode scalar values).
namespace editor::markdown::autolinks {

struct Prefix {
    bool found = false;
    std::size_t length = 0;
};

// "https://", "http://" or "ftp://" in either case, or "www." in lower case, at the start of
// `chars`.
Prefix prefix(std::span<char32_t const> chars);

// Whether an e-mail local part starts at `position` and is followed by "@".
bool address_at(std::span<char32_t const> chars, std::size_t position);

struct Labels {
    bool found = false;
    std::size_t end = 0;
};

// How many label characters (ASCII letters, digits, "_", "-") follow a position.
using LabelCounter = std::function<std::size_t(std::size_t)>;

// The dotted domain labels starting at the "." at `position`: they end on a letter or digit and are
// never directly followed by "_" or "-".
Labels domain_labels(std::span<char32_t const> chars, std::size_t position, LabelCounter const& count);

// The label counter over `chars`.
LabelCounter label_counter(std::span<char32_t const> chars);

// A link target with every character outside the kept set percent-encoded byte by byte.
std::string encode_uri(std::string_view text);

}  // namespace editor::markdown::autolinks
