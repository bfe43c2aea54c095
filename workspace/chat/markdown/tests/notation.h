#pragma once

#include <string>
#include <vector>

#include "workspace/chat/markdown/blocks.h"

// A compact text of blocks for the tables of the answer's tests:
//   P"text"  H3"text"  Q[...]  S[...] (a passage)  C"code"  L[..|..] or L3[..|..]  T["a","b"/"c","d"]  R
// An inline adds [x] or [ ] for a task box, {kind start-end} per span and <url "alt"> per picture.
namespace workspace::chat::markdown::testing {

std::string notation(std::vector<Block> const& blocks);

}  // namespace workspace::chat::markdown::testing
