// How the Caret recipe names a continuation's label.

#include "companion/guidance/demonstration/recipes/continuation.h"

namespace workspace::vael::guidance::demonstration::recipes::caret {

std::string normalised(std::string_view label)
{
    std::string out;
    bool gap = false;
    for (char const c : label) {
        auto const byte = static_cast<unsigned char>(c);
        bool const letter = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
        if (!letter) {
            gap = true;
            continue;
        }
        // The underscore is written only before a letter, which drops it at both ends.
        if (gap && !out.empty()) {
            out.push_back('_');
        }
        gap = false;
        out.push_back(static_cast<char>(byte | 0x20));
    }
    return out;
}

}  // namespace workspace::vael::guidance::demonstration::recipes::caret
