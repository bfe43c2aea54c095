/*
 * Feeds hand-built story notes and requests into the functions that sort them into days, label
 * them and tag them, and checks the editor's count of text. Builders turn RFC 3339 text into rows,
 * and ids_by_day reduces the grouped days to ids, so order and grouping are compared in one step.
 * The offset and today's date are passed in by the tests, so the expected labels don't hang on the
 * machine's clock or zone.
 */
#include <gtest/gtest.h>

#include "workspace/settings/vael/note_edit/note_edit.h"
#include "workspace/settings/vael/remembered.h"

// The timeline's ordering, grouping and labels, and the note editor's count, without a window.
namespace workspace::settings::vael::remembered {
namespace {

using namespace std::chrono;

// The text must parse, since the result is taken without a check.
util::DateTime at(std::string_view text) { return util::parse_rfc3339(text).value(); }

StoryNote story(std::string id, std::string project, std::string_view time, std::string title = "Harbour")
{
    StoryNote note;
    note.id = std::move(id);
    note.project_id = std::move(project);
    note.project_title = std::move(title);
    note.updated_at = at(time);
    return note;
}

// The braces fill Memory by position, so moving its members changes where these values land.
Memory asked(std::string id, std::string_view time) { return Memory{std::move(id), "text", std::nullopt, 1, at(time)}; }

std::vector<std::vector<std::string>> ids_by_day(std::vector<Day> const& days)
{
    std::vector<std::vector<std::string>> ids;
    for (auto const& day : days) {
        // The reference stays valid because nothing else is added to ids until this day's rows are
        // done.
        auto& row_ids = ids.emplace_back();
        for (auto const& row : day.rows) {
            row_ids.push_back(row.id());
        }
    }
    return ids;
}

TEST(RememberedTest, RowsAreNewestFirstByInstantAndGroupedByLocalDay)
{
    // In UTC, "s-same" is 10:00 on 1 March. "a-old" is written as 27 February, 22:00 at -05:00,
    // which is 03:00Z on the 28th, so it shares a day with "s-early" and sorts below it.
    std::vector<StoryNote> const learned{
        story("s-late", "p1", "2026-03-01T23:30:00Z"),
        story("s-same", "p1", "2026-03-01T12:00:00+02:00"),
        story("s-early", "p2", "2026-02-28T08:00:00Z"),
    };
    // The same instant as "s-same", written in another offset: the story note comes first.
    std::vector<Memory> const kept{asked("a-same", "2026-03-01T10:00:00Z"), asked("a-old", "2026-02-27T22:00:00-05:00")};

    struct Case {
        char const* name;
        seconds offset;
        // Only the labels depend on this; by_day isn't given it.
        sys_days today;
        std::vector<std::vector<std::string>> days;
        std::vector<std::string> labels;
    };
    Case const cases[] = {
        {"UTC", 0s, 2026y / March / 10, {{"s-late", "s-same", "a-same"}, {"s-early", "a-old"}}, {"Sunday, March 1", "Saturday, February 28"}},
        // 23:30Z at +02:00 is 1:30 AM on 2 March.
        {"+02:00", hours(2), 2026y / March / 2, {{"s-late"}, {"s-same", "a-same"}, {"s-early", "a-old"}}, {"Today", "Yesterday", "Saturday, February 28"}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        auto const days = by_day(learned, kept, c.offset);
        EXPECT_EQ(ids_by_day(days), c.days);
        std::vector<std::string> labels;
        for (auto const& day : days) {
            labels.push_back(day_label(day.date, c.today));
        }
        EXPECT_EQ(labels, c.labels);
    }
    // U+202F is a narrow no-break space, so an ordinary space before AM would not match.
    EXPECT_EQ(time_label(learned[0].updated_at, hours(2)), "1:30\u202fAM");
}

TEST(RememberedTest, DayAndTimeLabels)
{
    // With 1 January as today, the day before falls in another year: "Yesterday" still wins over
    // the date, and the year is written only for dates outside today's year.
    sys_days const new_year = 2027y / January / 1;
    EXPECT_EQ(day_label(new_year, new_year), "Today");
    EXPECT_EQ(day_label(sys_days(2026y / December / 31), new_year), "Yesterday") << "across the year's turn";
    EXPECT_EQ(day_label(sys_days(2026y / December / 30), new_year), "Wednesday, December 30, 2026");
    EXPECT_EQ(day_label(sys_days(2027y / January / 5), new_year), "Tuesday, January 5") << "a day after today";

    struct Case {
        char const* time;
        char const* label;
    };
    // Hours 0 and 12 both read as 12, 13 becomes 1, and seconds are cut rather than rounded:
    // 23:59:59 stays 11:59.
    for (Case const& c : {Case{"2026-03-01T00:05:00Z", "12:05\u202fAM"}, Case{"2026-03-01T12:00:00Z", "12:00\u202fPM"},
                          Case{"2026-03-01T13:07:00Z", "1:07\u202fPM"}, Case{"2026-03-01T23:59:59Z", "11:59\u202fPM"}}) {
        EXPECT_EQ(time_label(at(c.time), 0s), c.label) << c.time;
    }
}

TEST(RememberedTest, StoriesAndTags)
{
    // Project A comes twice and keeps its first title, "Salt". C has the same title but its own
    // id, so it stays.
    std::vector<StoryNote> const learned{story("1", "A", "2026-03-01T10:00:00Z", "Salt"), story("2", "B", "2026-03-01T10:00:00Z", ""),
                                         story("3", "A", "2026-03-01T10:00:00Z", "Salt again"), story("4", "C", "2026-03-01T10:00:00Z", "Salt")};
    EXPECT_EQ(stories(learned), (std::vector<Story>{{"A", "Salt"}, {"B", "Untitled project"}, {"C", "Salt"}}))
        << "each project once, in first order; an empty title reads Untitled project; titles may repeat";

    struct Case {
        realtime::vael::reading::StoryNoteKind kind;
        std::optional<std::uint32_t> page;
        char const* title;
        std::vector<std::string> tags;
    };
    using Kind = realtime::vael::reading::StoryNoteKind;
    // Page titles are trimmed, and exactly "Untitled" is dropped while "untitled" is kept. A title
    // without a page number gives no tag.
    Case const cases[] = {
        {Kind::Fact, 3, "  Untitled ", {"Page 3"}},
        {Kind::Fact, 3, "untitled", {"Page 3 · untitled"}},
        {Kind::Fact, std::nullopt, "Chapter", {}},
        {Kind::Thread, 2, " Lanterns ", {"Open thread", "Page 2 · Lanterns"}},
        {Kind::Thread, std::nullopt, "", {"Open thread"}},
    };
    for (Case const& c : cases) {
        StoryNote note = story("x", "A", "2026-03-01T10:00:00Z");
        note.kind = c.kind;
        note.page_number = c.page;
        note.page_title = c.title;
        EXPECT_EQ(story_tags(note), c.tags) << c.title;
    }
}

TEST(RememberedTest, TheEditorCountsScalarValues)
{
    EXPECT_EQ(note_edit::characters("é"), 1u) << "one code point";
    EXPECT_EQ(note_edit::characters("e\u0301"), 2u) << "a letter and its combining mark";
    EXPECT_EQ(note_edit::characters(std::string(2000, 'a')), 2000u);
    // 1999 letters, an e and a combining mark make 2001, though a reader sees 2000 characters and
    // UTF-8 takes 2002 bytes.
    EXPECT_EQ(note_edit::characters(std::string(1999, 'a') + "e\u0301"), 2001u);
}

}  // namespace
}  // namespace workspace::settings::vael::remembered
