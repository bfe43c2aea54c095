#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "testing/service/json_replies.h"

// The assistant's editorial checks over the page's plain text, in UTF-16 offsets of that text:
// "critical_mistakes" finds Hunspell's misspellings (corrected to its first guess) and doubled
// words (kept once), "accuracy_clarity" sentences over 40 words (rewritten by the rewrite rule's
// split), "word_choice" the rewrite rule's filler words (removed). The other two categories find
// nothing. Only the categories asked for are checked.
namespace standin::assistant {

// The issues of `content` in the categories `checks`, in text order within each category.
std::vector<Json> check_issues(std::string_view content, std::vector<std::string> const& checks);

// The suggested fix of a sentence: the rewrite rule's first version of it.
std::string fixed_sentence(std::string_view sentence);

}  // namespace standin::assistant
