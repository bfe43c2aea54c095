#pragma once

#include <string>
#include <string_view>

#include "testing/service/assistant/answer.h"
#include "testing/service/assistant/page_reading.h"

// What an Ask about a selection adds to the chat rule's answer over the passage, by the words of
// the question:
//   "look up"    a web search before any text ("tool_call_started" first)
//   "link"       a line with a search link for the passage's opening words and a file: link to the
//                writer's notes, which the application must not open
//   "research"   a web research trail: a source on the public web, one at a private address and one
//                whose link carries a "token" query (the two the client drops), and the search
namespace standin::assistant {

void add_ask_rules(Answer& answer, std::string_view question, PageReading const& passage);

// The passage's first three words ("passage" when it has none), the query its links and research
// look for.
std::string opening_words(PageReading const& passage);
// The paragraph of the "link" rule: a search link for `query` and the file: link to the writer's
// notes.
std::string links_line(std::string const& query);
// The "web_research" metadata of a research for `query`, with the three sources above.
Json research_trail(std::string const& query);

}  // namespace standin::assistant
