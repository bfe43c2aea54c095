// Whether a text holds a word whole.

#include "testing/service/assistant/words.h"

namespace standin::assistant {

// Tries each occurrence of the word and accepts one with no letter or digit on either side. For
// "cat" in "scatter cat", the hit at 1 fails and the one at 8 passes.
bool has_word(std::string_view text, std::string_view word)
{
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); };
    for (std::size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
        bool const before = at == 0 || !letter(text[at - 1]);
        bool const after = at + word.size() == text.size() || !letter(text[at + word.size()]);
        if (before && after) {
            return true;
        }
    }
    return false;
}

}  // namespace standin::assistant
