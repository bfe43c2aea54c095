#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The reasoning summary a model writes in light Markdown, as the trace shows it: marker pairs
// dropped, white space folded, paragraphs split at blank lines and sections titled by bold runs.
namespace workspace::chat::reasoning::sections {

struct Section {
    std::optional<std::string> title;
    std::vector<std::string> paragraphs;
    friend bool operator==(Section const&, Section const&) = default;
};

// `text` without its "**", "__" and "`" pairs around non-empty text, its white space runs folded
// to one blank and its ends trimmed. Unpaired markers and a pair with nothing between stay.
std::string cleaned(std::string_view text);

// The cleaned paragraphs of `text`, split at lines that are empty or only white space; empty ones
// are left out.
std::vector<std::string> paragraphs(std::string_view text);

// The sections of `text`: a bold run of 1 to 120 characters on one line titles the text after it,
// wherever it stands; the text before the first title makes an untitled section.
std::vector<Section> split(std::string_view text);

}  // namespace workspace::chat::reasoning::sections
