// The sentences read aloud for an answer.

#include "workspace/chat/markdown/speak.h"

#include "util/overloaded.h"
#include "util/utf8.h"

namespace workspace::chat::markdown {

// Flattens an answer's block tree into the strings to be spoken. speak() goes through the tree
// depth first and passes the texts it finds to say(), which squeezes white space and adds at most
// one string per text to the caller's vector. Both only append, so the strings follow document
// order and entries already in the vector stay.
void say(std::string_view text, std::vector<std::string>& sentences)
{
    std::string sentence;
    std::size_t word_start = 0;
    bool in_word = false;
    // The loop takes one step beyond the last byte and treats the end as white space, so a word
    // that touches the end is still flushed: " a  b" becomes "a b".
    for (std::size_t i = 0; i <= text.size();) {
        bool white = i == text.size();
        std::size_t length = 1;
        if (!white) {
            auto const decoded = util::utf8::decode(text, i);
            // A byte that does not decode moves the scan on by one and counts as part of a word,
            // so malformed UTF-8 is kept and cannot stall the loop.
            length = decoded ? decoded->len : 1;
            white = decoded && util::utf8::is_white_space(decoded->c);
        }
        if (white && in_word) {
            sentence += sentence.empty() ? "" : " ";
            sentence += text.substr(word_start, i - word_start);
            in_word = false;
        } else if (!white && !in_word) {
            word_start = i;
            in_word = true;
        }
        i += length;
    }
    if (!sentence.empty()) {
        sentences.push_back(std::move(sentence));
    }
}

void speak(Block const& block, std::vector<std::string>& sentences)
{
    auto speak_all = [&](std::vector<Block> const& blocks) {
        for (Block const& b : blocks) {
            speak(b, sentences);
        }
    };
    std::visit(util::Overloaded{
                   [&](block::Paragraph const& p) { say(p.content.text, sentences); },
                   [&](block::Heading const& h) { say(h.content.text, sentences); },
                   [&](block::List const& l) {
                       for (auto const& item : l.items) {
                           speak_all(item);
                       }
                   },
                   [&](block::Quote const& q) { speak_all(q.blocks); },
                   [&](block::Passage const& p) { speak_all(p.blocks); },
                   [&](block::Code const& c) { say(c.text, sentences); },
                   [&](block::Table const& t) {
                       for (Inline const& cell : t.header) {
                           say(cell.text, sentences);
                       }
                       for (auto const& row : t.rows) {
                           for (Inline const& cell : row) {
                               say(cell.text, sentences);
                           }
                       }
                   },
                   [](block::Rule const&) {},
               },
               block.value);
}

}  // namespace workspace::chat::markdown
