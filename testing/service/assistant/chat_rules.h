#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "testing/service/assistant/answer.h"

// The assistant's chat: fixed rules that pick an answer by the words of the writer's message and
// derive it from the page the turn is about, so the same message over the same page always gets the
// same answer. The rules, by the first that the message matches:
//   "whole book"            a refusal: the assistant reads one page at a time
//   "replace X with Y"      a replace proposal, its occurrences counted over the project's pages
//   "card <Name>"           a card proposal whose facts quote the page's sentences naming Name
//   "count", "how many"     the page's words, paragraphs and sentences
//   "rewrite", "tighten"    an edit proposal of the longest sentence, tightened (rewrite_rule.h)
//   "longest"               the page's longest sentence
//   "summar"                each paragraph's first sentence
//   "quote"                 the page's first paragraph between passage markers
//   "review"                feedback: doubled words, sentences over 40 words, filler words
//   "research"              two research agents, their report file and a web research trail for
//                           the page's opening words (ask_rules.h)
//   "plan"                  a plan of the page as a chat file
//   anything else           the page's word count and first sentence
// and a message asking for a "link" gets the links line of ask_rules.h after the answer.
// An Ask about a selection (intent "ask") gets the same rules over the passage it quotes instead of
// the page, with the additions of ask_rules.h.
namespace standin::assistant {

struct ChatAsk {
    std::string message;
    std::string project_id;
    std::uint32_t page_number = 0;
    std::string session_id;  // empty outside a stored session
    // The quoted passage of an Ask.
    std::optional<std::string> passage;
};

// Proposals get new ids from the library; nothing else in it changes.
Answer answer_chat(ChatAsk const& ask, Library& library);

// Sentences longer than this many words are long (the checks' rule too).
inline constexpr std::size_t long_sentence_words = 40;

}  // namespace standin::assistant
