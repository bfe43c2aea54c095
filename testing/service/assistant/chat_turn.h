#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "testing/service/library.h"

// One chat turn over the realtime socket, as the service streams it: the assistant's answers
// (the chat rules, the lens for a lens turn, the canvas rules for the canvas composer) become frames, and when the turn names a stored
// session, the writer's message and each answer are stored in it with the operation's id, the
// files the answers made are added to it, and their proposals are kept open for the writer.
namespace standin::assistant {

// `words_per_frame` words go in each delta (0: each answer in one delta).
std::vector<std::string> chat_turn(Json const& request, std::string const& operation_id, Library& library,
                                   std::size_t words_per_frame);

// The answer's text in deltas of `words_per_frame` words, joined again exactly by concatenation.
std::vector<std::string> deltas_of(std::string const& text, std::size_t words_per_frame);

}  // namespace standin::assistant
