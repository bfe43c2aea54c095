#pragma once

#include <string>

#include "testing/service/assistant/answer.h"
#include "testing/service/library.h"

// The assistant's answer to a request from the canvas composer (intent "canvas_execute"), derived
// from the canvas context the request carries, by the first rule that holds:
//   a "target" card      a short reply, then an "update" proposal of that card: its id, kind and
//                        title kept, its body tightened by the rewrite rule and followed by
//                        "Linked to {the first two references' titles}."
//   "create" and a kind  a "create" proposal of the first kind word of the message ("note" is
//   word in the message  lore), titled "New {Label}: {the first reference's title}", its body the
//                        first sentence of each reference
//   anything else        a Markdown answer from the context: its cards by kind and the title of
//                        the card with the longest body
// Card bodies are read as the canvas stores them (HTML); the proposals' bodies are plain text, as
// the canvas writes them into a card character by character.
namespace standin::assistant {

// `request` is the chat request frame; proposals get new ids from the library.
Answer answer_canvas(Json const& request, Library& library);

}  // namespace standin::assistant
