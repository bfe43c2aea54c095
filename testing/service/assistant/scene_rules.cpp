#include "testing/service/assistant/scene_rules.h"

#include <charconv>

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
    std::uint32_t place = 0;
    auto const [end, error] = std::from_chars(tail.data(), tail.data() + tail.size(), place);
    return error == std::errc() && end == tail.data() + tail.size() ? place : 0;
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

}  // namespace standin::assistant
