// The assistant's scenes, drawn from a page's groups.

#include "testing/service/assistant/scene_rules.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "util/whole_number.h"

namespace standin::assistant {

namespace {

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

std::string first_sentence(Block const& block)
{
    return block.sentences.empty() ? block.text : block.sentences.front().text;
}

}  // namespace

std::vector<SceneGroup> scene_groups(PageReading const& page)
{
    std::vector<SceneGroup> groups;
    std::size_t in_group = 3;  // paragraphs in the group being filled; 3 opens a new one
    for (auto const& block : page.blocks) {
        if (words_of(block.text).empty()) {
            continue;
        }
        if (block.heading) {
            groups.push_back(SceneGroup{block.text, block.text});
            in_group = 0;
            continue;
        }
        if (in_group >= 3) {
            groups.push_back(SceneGroup{first_words(block.text, 5), first_sentence(block)});
            in_group = 1;
            continue;
        }
        if (in_group == 0) {
            groups.back().summary = first_sentence(block);
        }
        ++in_group;
    }
    return groups;
}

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
    for (std::uint32_t i = 0; i < count; ++i) {
        auto const& group = groups[(after + i) % groups.size()];
        scenes.push_back(PlannedScene{group.title, group.summary, page_number, after + i});
    }
    auto const words = words_of(guidance);
    if (!scenes.empty() && !words.empty()) {
        scenes.front().title = first_words(guidance, words.size());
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
