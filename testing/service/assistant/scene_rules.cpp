// The assistant's scenes, drawn from a page's groups.

#include "testing/service/assistant/scene_rules.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "util/whole_number.h"

namespace standin::assistant {

namespace {

// Puts single spaces between the words, whatever separated them in the text, and stops early when
// the text has fewer than `count`. Both the group titles and the titles of later beats are cut
// here.
std::string first_words(std::string_view text, std::size_t count)
{
    std::string out;
    auto const words = words_of(text);
    for (std::size_t i = 0; i < words.size() && i < count; ++i) {
        out += i == 0 ? "" : " ";
        out += words[i];
    }
    return out;
}

// A block with no sentences read gives its whole text, so a group's summary still has something to
// show.
std::string first_sentence(Block const& block)
{
    return block.sentences.empty() ? block.text : block.sentences.front().text;
}

// Keeps the same fallback as `first_sentence`: a block without sentences counts as one beat.
void add_beats(SceneGroup& group, Block const& block)
{
    if (block.sentences.empty()) {
        group.beats.push_back(block.text);
    }
    for (auto const& sentence : block.sentences) {
        group.beats.push_back(sentence.text);
    }
}

// The words of the guidance that can name something on the page: four letters or more, bare.
std::vector<std::string> telling_words(std::string_view guidance)
{
    std::vector<std::string> words;
    for (auto const word : words_of(guidance)) {
        std::string plain = bare(word);
        if (plain.size() >= 4) {
            words.push_back(std::move(plain));
        }
    }
    return words;
}

// Both sides go through `bare` before they are compared, so a match is on the whole word and not
// on part of one. The summary needs no look of its own, since it repeats either the title or a
// beat.
bool mentions(SceneGroup const& group, std::vector<std::string> const& words)
{
    auto const holds = [&](std::string_view text) {
        return std::ranges::any_of(words_of(text), [&](std::string_view word) { return std::ranges::find(words, bare(word)) != words.end(); });
    };
    return holds(group.title) || std::ranges::any_of(group.beats, holds);
}

}  // namespace

std::vector<SceneGroup> scene_groups(PageReading const& page)
{
    std::vector<SceneGroup> groups;
    std::size_t in_group = 3;  // paragraphs in the group being filled; 3 opens a new one
    for (auto const& block : page.blocks) {
        // Skipped before `in_group` is touched, so a block without words neither opens a group nor
        // uses up one of the three places.
        if (words_of(block.text).empty()) {
            continue;
        }
        if (block.heading) {
            groups.push_back(SceneGroup{block.text, block.text, {}});
            in_group = 0;
            continue;
        }
        // Starting at 3 makes a page without a leading heading open its first group here, so
        // `groups.back()` below never meets an empty vector. After a heading, three paragraphs
        // join its group and the fourth opens a new one.
        if (in_group >= 3) {
            groups.push_back(SceneGroup{first_words(block.text, 5), first_sentence(block), {}});
            add_beats(groups.back(), block);
            in_group = 1;
            continue;
        }
        // Only a heading sets 0, so this replaces the heading text as summary once, with the first
        // paragraph's opening sentence.
        if (in_group == 0) {
            groups.back().summary = first_sentence(block);
        }
        add_beats(groups.back(), block);
        ++in_group;
    }
    return groups;
}

// A tail that does not read as a number gives 0, which as `after` in `continued_scenes` means the
// first group.
std::uint32_t scene_place(std::string_view scene_number)
{
    auto const dot = scene_number.rfind('.');
    std::string_view const tail = dot == std::string_view::npos ? scene_number : scene_number.substr(dot + 1);
    return util::whole_number<std::uint32_t>(tail).value_or(0);
}

std::vector<PlannedScene> continued_scenes(std::vector<SceneGroup> const& groups, std::uint32_t page_number, std::uint32_t after,
                                           std::uint32_t count, std::string_view guidance)
{
    std::vector<PlannedScene> scenes;
    if (groups.empty()) {
        return scenes;
    }
    std::size_t const n = groups.size();
    // `after` counts from 1 and the groups from 0, so `after` is already the index of the next
    // group.
    std::size_t start = after;
    if (auto const words = telling_words(guidance); !words.empty()) {
        // Looks at each group once. `at` is not reduced by `n`, so the lap worked out below stays
        // right; without a match `start` remains `after`.
        for (std::size_t at = after; at < after + n; ++at) {
            if (mentions(groups[at % n], words)) {
                start = at;
                break;
            }
        }
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        std::size_t const at = start + i;
        SceneGroup const& group = groups[at % n];
        // With 2 groups and `after` 3, `at` is 3 and then 4: the second group with beat 1, then
        // the first group with beat 2.
        std::size_t const lap = at / n;
        // The order follows `after` even when the guidance moved `start`, so the new scenes still
        // number on from the anchor.
        PlannedScene scene{group.title, group.summary, page_number, after + i};
        if (lap > 0 && lap < group.beats.size()) {
            scene.title = first_words(group.beats[lap], 5);
            scene.summary = group.beats[lap];
        }
        scenes.push_back(std::move(scene));
    }
    return scenes;
}

std::vector<std::string> characters_of(PageReading const& page)
{
    std::vector<std::string> order;
    std::map<std::string, std::size_t> uses;
    for (auto const& block : page.blocks) {
        for (auto const& sentence : block.sentences) {
            auto const words = words_of(sentence.text);
            for (std::size_t i = 1; i < words.size(); ++i) {
                std::string word;
                for (char const c : words[i]) {
                    if (std::isalpha(static_cast<unsigned char>(c)) || c == '-' || c == '\'') {
                        word += c;
                    }
                }
                while (!word.empty() && !std::isalpha(static_cast<unsigned char>(word.back()))) {
                    word.pop_back();
                }
                if (word.empty() || !std::isupper(static_cast<unsigned char>(word.front()))) {
                    continue;
                }
                // The map sorts by spelling, so `order` keeps the sequence of first use
                // separately.
                if (uses[word]++ == 0) {
                    order.push_back(word);
                }
            }
        }
    }
    std::vector<std::string> names;
    for (auto const& word : order) {
        if (uses[word] >= 2 && names.size() < 3) {
            names.push_back(word);
        }
    }
    return names;
}

std::vector<PlannedScene> planned_scenes(PageReading const& page, std::uint32_t page_number)
{
    auto const groups = scene_groups(page);
    auto const names = characters_of(page);
    std::vector<PlannedScene> scenes;
    for (std::size_t i = 0; i < groups.size() && i < planned_per_page; ++i) {
        scenes.push_back(PlannedScene{groups[i].title, groups[i].summary, page_number, static_cast<std::uint32_t>(i), names});
    }
    return scenes;
}

}  // namespace standin::assistant
