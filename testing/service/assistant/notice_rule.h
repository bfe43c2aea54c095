#pragma once

#include <optional>
#include <string>
#include <string_view>

// The assistant's reading of a finished paragraph against the page text before it, by the first
// rule that applies:
//   continuity      "the <colour> <noun>" whose noun stood in the text before after another
//                   colour: "Earlier the {noun} was {colour}.", that colour as the fix
//   tense           a present verb of a fixed list among at least two past ones: its past form
//                   as the fix
//   dropped_thread  a name three times in the text before, absent from its last 2,000
//                   characters and from the paragraph: "We haven't seen {} for a while."
//   voice           only when asked to watch the voice: a word said twice in a row
//   striking        a sentence of at most six words, purred at rather than noticed
// and else nothing.
namespace standin::assistant {

struct ParagraphNotice {
    std::string kind;  // the wire name
    std::string quote;
    std::string note;
    std::optional<std::string> fix;
    bool operator==(ParagraphNotice const&) const = default;
};

struct ParagraphReading {
    std::optional<ParagraphNotice> notice;
    std::string striking;
    bool operator==(ParagraphReading const&) const = default;
};

ParagraphReading notice_for(std::string_view paragraph, std::string_view before, bool watch_voice);

}  // namespace standin::assistant
