// The stand-in's story notes.

#include "testing/service/story_notes.h"

#include <algorithm>

#include "testing/service/account_area.h"
#include "testing/service/demo.h"
#include "testing/service/memories_area.h"
#include "util/date_time.h"

namespace standin {

namespace {

// One row of the demo table below. A note without a page has page number 0 and an empty page
// title; the last three fields are turned into a time by `stamp`.
struct SeedNote {
    char const* id;
    char const* project_id;
    char const* project_title;
    char const* kind;
    char const* content;
    int page_number;  // 0: none
    char const* page_title;
    int days_back;
    int hour;
    int minute;
};

// Two of the demo's projects, over the days before the stand-in started, newest first.
constexpr SeedNote demo_notes[] = {
    {"story-salt-1", "project-salt-road", "The Salt Road", "thread", "Oskar promised to meet Mara at the harbour and has not come.", 1,
     "Chapter One: The Harbour", 0, 9, 40},
    {"story-salt-2", "project-salt-road", "The Salt Road", "fact", "Mara is afraid of deep water but never says so.", 1,
     "Chapter One: The Harbour", 0, 9, 15},
    {"story-letters-1", "project-letters", "Letters to Maren", "fact", "The letters are written from the lighthouse at Skarn.", 1,
     "January", 0, 8, 5},
    {"story-salt-3", "project-salt-road", "The Salt Road", "thread", "Who emptied the lanterns is still open.", 2, "Chapter Two: Lanterns", 1,
     16, 30},
    {"story-salt-4", "project-salt-road", "The Salt Road", "fact", "Vell is the last town before the salt flats.", 2,
     "Chapter Two: Lanterns", 1, 14, 10},
    {"story-letters-2", "project-letters", "Letters to Maren", "fact", "Maren is the writer's younger sister.", 0, "", 1, 11, 0},
    {"story-salt-5", "project-salt-road", "The Salt Road", "fact", "The ferryman's name is Ansel.", 3, "Notes & Research", 3, 19, 45},
    {"story-letters-3", "project-letters", "Letters to Maren", "thread", "The parcel mentioned in January has not arrived.", 2, "February", 3,
     10, 20},
    {"story-salt-6", "project-salt-road", "The Salt Road", "fact", "Mara's brother left for the coast three winters ago.", 1,
     "Chapter One: The Harbour", 5, 13, 0},
    {"story-letters-4", "project-letters", "Letters to Maren", "fact", "Each letter is signed only with an initial.", 1, "January", 6, 21,
     15},
    {"story-salt-7", "project-salt-road", "The Salt Road", "thread", "The map Oskar carries is never explained.", 0, "", 8, 9, 30},
    {"story-letters-5", "project-letters", "Letters to Maren", "fact", "Winter at Skarn lasts until April.", 2, "February", 12, 15, 50},
};

// The time `hour`:`minute` in UTC on the day `days_back` days before the day of `now`, as RFC 3339
// text. The time of day of `now` plays no part: 1, 16, 30 gives 16:30 yesterday whether the
// service starts in the morning or at night.
std::string stamp(std::chrono::system_clock::time_point now, int days_back, int hour, int minute)
{
    auto const day = std::chrono::floor<std::chrono::days>(now) - std::chrono::days(days_back);
    util::DateTime const time{std::chrono::sys_seconds(day + std::chrono::hours(hour) + std::chrono::minutes(minute))};
    return util::format_rfc3339(time).value();
}

}  // namespace

// Registers no route: the notes are read and changed through `answer`, which takes the request as
// an object already parsed.
void StoryNotesArea::install(Service&) {}

void StoryNotesArea::seed_demo(std::string const& account, std::chrono::system_clock::time_point now)
{
    auto& kept = notes[account];
    // Seeding again replaces the account's list, so notes are not doubled and forgotten ones come
    // back.
    kept.clear();
    for (auto const& seed : demo_notes) {
        Json note{{"id", seed.id},           {"project_id", seed.project_id}, {"project_title", seed.project_title},
                  {"kind", seed.kind},       {"content", seed.content},       {"page_title", seed.page_title},
                  {"updated_at", stamp(now, seed.days_back, seed.hour, seed.minute)}};
        // A note without a page leaves the key out instead of sending 0, while its empty
        // `page_title` is still sent.
        if (seed.page_number > 0) {
            note["page_number"] = seed.page_number;
        }
        kept.push_back(std::move(note));
    }
}

// Takes no lock itself, so the caller must hold the service's. `request` must be a JSON object:
// `value` throws on anything else, and also when a key is there but its value is not a string.
StoryNotesArea::Json StoryNotesArea::answer(std::string const& account, Json const& request)
{
    // An account not seen before gets an empty list here, so its requests are answered like any
    // other's.
    auto& kept = notes[account];
    std::string const action = request.value("action", "");
    if (action == "forget") {
        std::string const id = request.value("note_id", "");
        // An id that matches nothing removes nothing, and the answer is the same empty object.
        std::erase_if(kept, [&](Json const& note) { return note.value("id", "") == id; });
        return Json::object();
    }
    if (action == "clear") {
        auto const project = request.find("project_id");
        std::erase_if(kept, [&](Json const& note) {
            // Without a `project_id` every note goes. With a string only that project's go:
            // "project-letters" takes five of the twelve demo notes and leaves seven. A
            // `project_id` that is null or a number matches nothing, so such a request does not
            // empty the whole list.
            return project == request.end() || (project->is_string() && note.value("project_id", "") == project->get<std::string>());
        });
        return Json::object();
    }
    // Reached by "list" and equally by a missing or unknown action.
    return Json{{"story_notes", kept}};
}

void seed_demo_memories(Service& service)
{
    // Held over both areas, so that no handler sees one seeded and the other not. The mutex is
    // recursive, so a caller may already hold it.
    auto lock = service.lock();
    service.area<StoryNotesArea>().seed_demo(demo::email, std::chrono::system_clock::now());
    auto& asked = service.area<MemoriesArea>();
    // Unlike the story notes, which start over on each call, these are added only while there are
    // none, so a second call neither repeats nor replaces them.
    if (asked.notes.empty()) {
        auto const now = std::chrono::system_clock::now();
        // The time is set after `add`, to 07:30 today for this note and 18:00 yesterday for the
        // next; going through `stamp` gives them the same day reckoning as the story notes.
        asked.add("memory-short-sentences", "I prefer short sentences.", std::nullopt).updated_at =
            util::parse_rfc3339(stamp(now, 0, 7, 30)).value();
        asked.add("memory-oskar", "Oskar never lies to Mara.", std::string("project-salt-road")).updated_at =
            util::parse_rfc3339(stamp(now, 1, 18, 0)).value();
    }
}

}  // namespace standin
