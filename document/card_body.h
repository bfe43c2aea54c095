#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "document/html_tree.h"

// The body of a canvas card: its plain text stored HTML-escaped, line feeds kept.
namespace document::card_body {

// The stored body: "&", "<" and ">" escaped, nothing else changed.
std::string write(std::string_view text);

// The card text of a stored body. A body written as HTML blocks reads as one line per block.
std::string read(std::string_view body);

}  // namespace document::card_body
