#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "api/search.h"
#include "util/shared_string.h"
#include "vorn/elements/styled_text.h"

// One search hit made ready for its row: its title and snippet with what matched marked, and what a
// screen reader says for it.
namespace workspace::search::hit_row {

// The kinds of hits, in the order the palette lists them.
enum class Group : std::uint8_t { Pages, Chats, Projects };

std::string_view label(Group group);

// A text with parts to highlight: byte ranges on character boundaries, in order and apart.
struct Marked {
    std::vector<vorn::TextRange> ranges;
    util::SharedString text;

    bool operator==(Marked const&) const = default;
};

struct Listed {
    api::search::SearchHit hit;
    Marked title;
    std::optional<Marked> snippet;
    util::SharedString label;
    Group group;
};

// The id a hit is known by in its group: its page's, chat's or project's.
std::string_view hit_id(api::search::SearchHit const& hit);

// The hits of one group, in the order received, for the query they answer.
std::vector<Listed> listed(Group group, std::span<api::search::SearchHit const> hits, std::string_view query);

// The title of a hit as shown: trimmed, or "Untitled".
std::string_view shown_title(std::string_view title);
// The stretches of `title` that the query's words match, compared in full Unicode lower case.
std::vector<vorn::TextRange> title_highlights(std::string_view title, std::string_view query);
// The snippet line of a hit whose title shows as `title`, when it gets one.
std::optional<Marked> snippet(api::search::Snippet const& snippet, std::string_view title, std::string_view query);

// The marked text drawn with its ranges in `highlight`; plain without ranges or without a style.
vorn::StyledText marked_text(Marked const& marked, std::optional<vorn::HighlightStyle> const& highlight);

}  // namespace workspace::search::hit_row
