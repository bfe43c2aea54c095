#pragma once

#include <cstdint>

#include "links/machine.h"
#include "links/scanner.h"

namespace links {

// What a span of text is. `Text` is never an output of the token machine: it is what lies between
// the spans it recognises.
enum class Kind : std::uint8_t { Url, Email, LineBreak, Text };

}  // namespace links

// The token stage of link detection: runs of tokens become web addresses, e-mail addresses and
// line breaks.
namespace links::parser {

using TokenMachine = machine::Machine<scanner::Token, Kind>;

TokenMachine machine();

}  // namespace links::parser
