#pragma once

// The Caret recipe's reading of the screen's words: how a continuation's label is named.

#include <string>
#include <string_view>

namespace workspace::vael::guidance::demonstration::recipes::caret {

// A continuation's menu label as a guidance names it: ASCII letters in lower case, each run of
// anything else (digits, punctuation, non-ASCII letters) one underscore, none at either end, so
// "Continue scene", "continue-scene." and "Continue  Scene 2" all read `continue_scene`.
std::string normalised(std::string_view label);

}  // namespace workspace::vael::guidance::demonstration::recipes::caret
