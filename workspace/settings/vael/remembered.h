#pragma once

#include <chrono>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "api/vael/memory.h"
#include "realtime/vael/reading/answers.h"
#include "util/date_time.h"

// What Vael remembers as one timeline: the story notes it kept and the notes the writer asked it
// to keep, newest first, grouped by the calendar day of the writer's offset. Rows point into the
// pane's lists and live for one drawing.
namespace workspace::settings::vael::remembered {

using api::vael::memory::Memory;
using realtime::vael::reading::StoryNote;

// One row: a story note or an asked note, in that order of the variant.
struct Remembered {
    std::variant<StoryNote const*, Memory const*> note;

    util::DateTime const& time() const;
    std::string const& id() const;
    StoryNote const* story() const { return note.index() == 0 ? std::get<0>(note) : nullptr; }
    Memory const* asked() const { return note.index() == 1 ? std::get<1>(note) : nullptr; }
};

struct Day {
    std::chrono::sys_days date;
    std::vector<Remembered> rows;  // newest first
};

// Story notes before asked notes of the same instant; each list keeps its order among equals.
std::vector<Day> by_day(std::span<StoryNote const> learned, std::span<Memory const> asked, std::chrono::seconds offset);

struct Story {
    std::string project_id;
    std::string title;
    bool operator==(Story const&) const = default;
};

// Each project once, in the order it first occurs among the notes.
std::vector<Story> stories(std::span<StoryNote const> learned);

// A story note's title line and its story's title.
std::string_view story_title(StoryNote const& note);

// The calendar day of `time` at `offset`.
std::chrono::sys_days local_date(util::DateTime const& time, std::chrono::seconds offset);

// "Today", "Yesterday", "Monday, March 2", or with the year when it is not today's.
std::string day_label(std::chrono::sys_days day, std::chrono::sys_days today);

// "1:30 AM" on a 12-hour clock, with a narrow no-break space before AM or PM.
std::string time_label(util::DateTime const& time, std::chrono::seconds offset);

// The story note's tags in order: "Open thread" for a thread, then its page.
std::vector<std::string> story_tags(StoryNote const& note);

}  // namespace workspace::settings::vael::remembered
