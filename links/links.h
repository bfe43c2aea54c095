#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "links/parser.h"
#include "links/scanner.h"

// Link detection: finds web and e-mail addresses in plain text for automatic links and paste.
namespace links {

// One span of a scanned text. Spans borrow the caller's text and must not outlive it.
struct Span {
    std::string_view text;
    std::size_t start = 0;  // UTF-16 offsets into the whole text, the editor's text units
    std::size_t end = 0;
    Kind kind = Kind::Text;
    // At least two tokens, the first not "localhost" and the second a colon ("https:", "mailto:").
    bool has_scheme = false;

    // The address to store in a link mark: the text itself, with "http://" before a web address
    // that has no scheme and "mailto:" before an e-mail address.
    std::string href() const;

    bool operator==(Span const&) const = default;
};

// Both machines, built once on first use and shared read-only by every thread.
struct Machines {
    scanner::CharMachine characters;
    parser::TokenMachine tokens;
};
Machines const& machines();

// Cuts `text` into spans that cover it in order, without gaps: addresses, single line breaks, and
// the plain text between them. An empty text gives no spans.
std::vector<Span> tokenize(std::string_view text);

std::string_view name(Kind kind);

}  // namespace links
