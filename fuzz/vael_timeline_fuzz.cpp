// Any story-notes answer and any kept-notes listing through the timeline's grouping, at any
// offset: every note is on one row once, days come newest first with no date twice, each row
// lies on its own local day and rows run newest first; the labels never crash.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string_view>

#include "api/vael/memory.h"
#include "fuzz/require.h"
#include "realtime/vael/reading/answers.h"
#include "workspace/settings/vael/remembered.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    namespace remembered = workspace::settings::vael::remembered;
    if (size < 2) {
        return 0;
    }
    // Offsets of up to a day either way, in minutes.
    std::chrono::seconds const offset(((static_cast<int>(data[0]) << 8 | data[1]) % 2881 - 1440) * 60);
    std::string_view const text(reinterpret_cast<char const*>(data + 2), size - 2);
    auto const split = text.find('\0');
    auto const learned = realtime::vael::reading::answer<realtime::vael::reading::MemoryAnswer>(text.substr(0, split));
    auto const asked = api::json::read_text<api::vael::memory::Memories>(split == text.npos ? std::string_view() : text.substr(split + 1));
    std::vector<realtime::vael::reading::StoryNote> const stories = learned ? learned->story_notes : std::vector<realtime::vael::reading::StoryNote>{};
    std::vector<api::vael::memory::Memory> const kept = asked ? asked->memories : std::vector<api::vael::memory::Memory>{};

    auto const days = remembered::by_day(stories, kept, offset);
    std::map<void const*, int> seen;
    std::optional<std::chrono::sys_days> previous_day;
    std::optional<util::DateTime> previous_time;
    for (auto const& day : days) {
        require(!day.rows.empty());
        require(!previous_day || day.date < *previous_day);
        previous_day = day.date;
        (void)remembered::day_label(day.date, day.date + std::chrono::days(data[0] % 3));
        for (auto const& row : day.rows) {
            seen[std::visit([](auto const* note) -> void const* { return note; }, row.note)] += 1;
            require(remembered::local_date(row.time(), offset) == day.date);
            require(!previous_time || previous_time->seconds > row.time().seconds ||
                    (previous_time->seconds == row.time().seconds && previous_time->nanosecond >= row.time().nanosecond));
            previous_time = row.time();
            (void)remembered::time_label(row.time(), offset);
        }
    }
    require(seen.size() == stories.size() + kept.size());
    require(std::ranges::all_of(seen, [](auto const& entry) { return entry.second == 1; }));
    for (auto const& note : stories) {
        (void)remembered::story_tags(note);
    }
    auto const found = remembered::stories(stories);
    for (auto const& story : found) {
        require(std::ranges::count(found, story.project_id, &remembered::Story::project_id) == 1);
    }
    return 0;
}
