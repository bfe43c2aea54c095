#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "testing/service/assistant/page_reading.h"

// The assistant's scenes, all drawn from a page's groups: each heading opens a group titled by
// it; the other paragraphs form groups of three (a heading's group takes up to three of the
// paragraphs after it) titled by the first five words of their first paragraph; a group's
// summary is the first sentence of its first paragraph, or its title when it has none. A scene
// rewrite keeps the target's title and tightens its description by the rewrite rule; a
// continuation takes the groups after the anchor's number on its page, cycling, and a group met
// again goes on with its next sentence. The writer's guidance is a request, never scene text: it
// only chooses where the continuation starts.
namespace standin::assistant {

struct SceneGroup {
    std::string title;
    std::string summary;
    // The sentences of the group's paragraphs in order (its heading aside).
    std::vector<std::string> beats;
    bool operator==(SceneGroup const&) const = default;
};

std::vector<SceneGroup> scene_groups(PageReading const& page);

// The place on its page of a scene numbered as the outline numbers them ("2.3" or "3"): 3.
std::uint32_t scene_place(std::string_view scene_number);

struct PlannedScene {
    std::string title;
    std::string summary;
    std::uint32_t page_number = 0;
    std::uint32_t sort_order = 0;
    std::vector<std::string> characters;
};

// A plan takes at most this many scenes from a page.
inline constexpr std::size_t planned_per_page = 8;

// The page's characters: capitalised words that do not open a sentence and are used at least
// twice on the page, the first three in order of first use.
std::vector<std::string> characters_of(PageReading const& page);

// The plan of one page: a scene a group, at most `planned_per_page`, each with the page's
// characters.
std::vector<PlannedScene> planned_scenes(PageReading const& page, std::uint32_t page_number);

// `count` scenes continuing after the scene at `after` (its place from 1) on the page: the group
// after it comes first, or, when the guidance shares a word of four letters or more with a later
// group (cycling), that group. The k-th time round the groups a group gives its beat k, titled
// by its first five words (the group itself when it has no such beat), so that a page whose groups
// all have scenes is continued with its later sentences rather than with a copy of its first scene.
std::vector<PlannedScene> continued_scenes(std::vector<SceneGroup> const& groups, std::uint32_t page_number, std::uint32_t after,
                                           std::uint32_t count, std::string_view guidance);

}  // namespace standin::assistant
