#pragma once

#include <vector>

#include "testing/service/assistant/answer.h"

// The assistant's reader lens: for a turn whose "turn_mode" is a lens, each persona answers in its
// own message from the page snapshot the turn carries (a reader-reactions round gives one report
// instead), quoting the snapshot's sentences with their spans in it.
namespace standin::assistant {

// The answers to a lens turn, one per persona (one report for "reader_reactions"); `turn_mode` is
// the request's member as sent.
std::vector<Answer> answer_lens(Json const& turn_mode);

}  // namespace standin::assistant
