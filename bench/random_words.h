#pragma once

#include <cstdint>
#include <string>

namespace bench {

// Words of letters drawn by a fixed generator: a DOCX is a zip, and a novel's text of repeated
// sentences would deflate to a few kilobytes, not the megabyte of a real manuscript.
class Words {
public:
    std::string sentence(int words)
    {
        std::string text;
        for (int word = 0; word < words; ++word) {
            int const letters = 2 + static_cast<int>(next() % 8);
            for (int letter = 0; letter < letters; ++letter) {
                text += static_cast<char>('a' + next() % 26);
            }
            text += word + 1 < words ? ' ' : '.';
        }
        text.front() = static_cast<char>(text.front() - 'a' + 'A');
        return text;
    }

private:
    std::uint32_t next()
    {
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 8;
    }
    std::uint32_t state_ = 20'241'101;
};

}  // namespace bench
