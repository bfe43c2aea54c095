/*
 * Fills a Library with fixed sample data. Small builders turn plain words into the editor's JSON
 * nodes, add_page() stores a page's record and its content side by side, and one function per
 * project puts these together. Those functions push the project record first, then its pages, and
 * where they recount the words they do so after the last page and then set the project's date
 * again. One long page stores a function that makes its text in place of the text itself.
 * seeded_library() runs the functions in a set order on a single Library and returns it by value.
 */
#include <array>

#include <fmt/format.h>

#include "testing/service/library.h"

// The library a newcomer finds on the stand-in: a handful of projects a writer might really keep,
// their pages written as the editor stores them, an outline, a canvas and a few chats.
namespace standin {

namespace {

// Plain text carries no `marks` member at all, rather than an empty list.
Json text(std::string_view words) { return Json{{"type", "text"}, {"text", words}}; }

// The marks keep the order given, and the whole text shares them; a phrase inside a sentence
// therefore needs a node of its own between two plain ones.
Json marked(std::string_view words, std::initializer_list<std::string_view> marks)
{
    Json list = Json::array();
    for (auto mark : marks) {
        list.push_back(Json{{"type", mark}});
    }
    return Json{{"type", "text"}, {"text", words}, {"marks", std::move(list)}};
}

Json link(std::string_view words, std::string_view href)
{
    // A link is a mark on a text node, not a node of its own, so its address sits in the mark's
    // attributes.
    Json mark{{"type", "link"},
              {"attrs", Json{{"href", href}, {"target", "_blank"}, {"rel", "noopener noreferrer nofollow"}, {"class", nullptr}}}};
    return Json{{"type", "text"}, {"text", words}, {"marks", Json::array({std::move(mark)})}};
}

// Takes the array of inline nodes ready made, for paragraphs that mix plain text, marks, links and
// breaks.
Json paragraph_of(Json inlines) { return Json{{"type", "paragraph"}, {"content", std::move(inlines)}}; }
// Json::array makes the content an array even with a single node in it, which a bare braced list
// would not guarantee.
Json paragraph(std::string_view words) { return paragraph_of(Json::array({text(words)})); }

Json heading(int level, std::string_view words)
{
    return Json{{"type", "heading"}, {"attrs", Json{{"textAlign", "left"}, {"level", level}}}, {"content", Json::array({text(words)})}};
}

Json list(std::string_view type, std::initializer_list<std::string_view> items)
{
    Json entries = Json::array();
    for (auto item : items) {
        // A list item holds blocks, so its words are wrapped in a paragraph and not placed in it
        // directly.
        entries.push_back(Json{{"type", "listItem"}, {"content", Json::array({paragraph(item)})}});
    }
    return Json{{"type", type}, {"content", std::move(entries)}};
}

Json quote(std::string_view words) { return Json{{"type", "blockquote"}, {"content", Json::array({paragraph(words)})}}; }

// Nullable members are written out as null, so a record has the same keys whether or not the
// caller fills them in later. The callers here pass 0 for `words`, since the pages do not exist
// yet.
Json project(std::string_view id, std::string_view title, std::uint64_t words, std::string_view updated_at)
{
    // The slug further down is the id after its first hyphen: "project-salt-road" gives
    // "salt-road". An id without a hyphen gives itself, because npos + 1 wraps to 0.
    return Json{{"id", id},
                {"title", title},
                {"word_count", words},
                {"is_archived", false},
                {"is_pinned", false},
                {"pinned_at", nullptr},
                {"folder_id", nullptr},
                {"folder_name", nullptr},
                {"updated_at", updated_at},
                {"last_opened_page_id", nullptr},
                {"description", nullptr},
                {"genre", nullptr},
                {"cover_url", nullptr},
                {"cover_palette_key", nullptr},
                // Keys the service sends and the client does not read.
                {"slug", std::string(id.substr(id.find('-') + 1))},
                {"created_at", "2024-11-02T08:15:00Z"}};
}

// Adds the page record and the stored content under the same id; both are needed, as the record
// holds no text. An id used before would add a second record but replace the content.
void add_page(Library& library, std::string_view project_id, std::string_view id, std::int64_t sort_order,
              std::string_view title, Json blocks, std::string_view updated_at)
{
    std::string content = page_content(std::move(blocks));
    // The words are counted from the finished content, read back, so the count belongs to exactly
    // what is stored. This must come before `content` is moved away below.
    std::uint64_t const words = count_words(Json::parse(content)["content"]);
    library.pages.push_back(Json{{"id", id},
                                 {"project_id", project_id},
                                 {"sort_order", sort_order},
                                 {"title", title},
                                 {"word_count", words},
                                 {"updated_at", updated_at}});
    // The content starts at revision 1. The last member is null because the text is held here, not
    // made by a function.
    library.contents[std::string(id)] = StoredContent{std::move(content), 1, false, nullptr};
}

// The sentences the long draft is woven from: a winter in a mountain town, told plainly.
constexpr std::array<std::string_view, 24> winter_sentences{
    "The snow came early that year, before the last of the apples were in.",
    "Agnes stood at the window and counted the roofs she could still see.",
    "By the third week the pass was closed, and the post stopped coming.",
    "Her father said nothing about it, which was how she knew he was afraid.",
    "They burned the pear wood first, because it smelled of summer.",
    "In the evenings the whole street gathered in the baker's kitchen, where the ovens kept the cold at bay.",
    "Tomas read aloud from the almanac as if it were scripture, and nobody laughed.",
    "The river froze so hard that the children skated to the mill and back.",
    "Somewhere above the town a dog barked for an hour and then fell silent.",
    "She learned to walk on the packed snow without a sound.",
    "The doctor's lamp burned late in the house on the corner.",
    "When the wind turned east it brought the smell of smoke from farms they could not reach.",
    "Nobody spoke of the Hallorans after the second storm.",
    "There were mornings when the light was so white it hurt to look at the hills.",
    "Her mother kept a list of everything in the cellar and read it over every night.",
    "The church bell cracked in the cold, and after that it only ever rang flat.",
    "Agnes wrote letters to her sister that she knew could not be sent.",
    "The goats were brought into the kitchen, and nobody minded the smell for long.",
    "At the turn of the year the snow stopped, and the silence was worse.",
    "They cut steps into the drift by the door so the old man could reach the well.",
    "Some nights she dreamed of green fields and woke with her face wet.",
    "The schoolmaster taught arithmetic with dried beans because the chalk had run out.",
    "Every thaw was a lie, her grandmother said, until the swallows came back.",
    "Far below, the lake groaned under its ice like something waking.",
};

// Appends the first words of `sentence`, as many as remain, separated by single spaces.
void add_words(std::string& out, std::string_view sentence, std::uint64_t& remaining)
{
    // Expects single spaces between words: two in a row would take one from `remaining` for an
    // empty word. With 2 remaining, "The snow came early" adds "The snow" and leaves 0.
    std::size_t at = 0;
    while (at < sentence.size() && remaining > 0) {
        std::size_t end = sentence.find(' ', at);
        if (end == std::string_view::npos) {
            end = sentence.size();
        }
        // The test is on the whole output, so a second sentence is also set apart from the first
        // by one space, and the text never begins with one.
        if (!out.empty()) {
            out += ' ';
        }
        out += sentence.substr(at, end - at);
        --remaining;
        // After the last word this is one past the end, which ends the loop.
        at = end + 1;
    }
}

// One text node; `mark` is empty for plain text.
void text_node(std::string& out, std::string_view words, std::string_view mark, bool first)
{
    // The caller says whether the node opens its array; a wrong `first` leaves a comma missing or
    // one too many.
    if (!first) {
        out += ',';
    }
    out += R"({"type":"text","text":")";
    // Copied without escaping, so a quotation mark, backslash or control character in `words`
    // would break the JSON.
    out += words;
    out += '"';
    if (!mark.empty()) {
        out += R"(,"marks":[{"type":")";
        out += mark;
        out += R"("}])";
    }
    out += '}';
}

// The complete draft of a novel: chapters of paragraphs, 100,000 words in all, some phrases in
// italics or bold and a snowflake now and then. Written out by hand rather than through a JSON
// library: it is long, and every stand-in that serves it makes it again. The sentences hold no
// character that JSON escapes.
std::string long_winter_draft()
{
    // One budget for headings, paragraphs and marked phrases alike. Whatever writes words must
    // take them from here, or the draft no longer comes to the word count given in
    // seed_long_winter().
    std::uint64_t remaining = 100'000;
    std::string out;
    // Room set aside to spare repeated copying as the string grows; it is not a limit.
    out.reserve(1'400'000);
    out += R"({"content":{"type":"doc","content":[)";
    // Runs on across paragraphs and chapters without being reset, so neighbouring paragraphs begin
    // at different sentences.
    std::size_t sentence = 0;
    int chapter = 0;
    // The loop is only entered with words left, so no block comes out empty.
    for (int block = 0; remaining > 0; ++block) {
        if (block > 0) {
            out += ',';
        }
        // Blocks 0, 40, 80 and so on are headings, which puts up to 39 paragraphs in a chapter.
        if (block % 40 == 0) {
            std::string title;
            // The title goes through add_words() so that its two words, such as "Chapter" and "1",
            // are taken from the budget too.
            add_words(title, fmt::format("Chapter {}", ++chapter), remaining);
            out += R"({"type":"heading","attrs":{"textAlign":"left","level":2},"content":[)";
            text_node(out, title, {}, true);
            out += "]}";
            continue;
        }
        std::string plain;
        // Between 3 and 6 sentences, by block number: block 1 has 4, block 2 has 5, block 3 has 6
        // and block 4 has 3.
        int const sentences = 3 + block % 4;
        for (int i = 0; i < sentences && remaining > 0; ++i) {
            // The remainder starts the sentences over after the last. When the budget runs out the
            // final paragraph may stop in the middle of one.
            add_words(plain, winter_sentences[sentence++ % winter_sentences.size()], remaining);
        }
        out += R"({"type":"paragraph","content":[)";
        text_node(out, plain, {}, true);
        // Blocks 3, 10, 17 and so on. `remaining` is unsigned, so taking 2 from less would wrap to
        // a huge number and the loop would go on. The space is a node of its own because `plain`
        // ends without one.
        if (block % 7 == 3 && remaining >= 2) {
            text_node(out, " ", {}, false);
            text_node(out, "not yet", "italic", false);
            remaining -= 2;
        }
        // Blocks 5, 16, 27 and so on; block 38 meets both tests and gets both phrases, one after
        // the other.
        if (block % 11 == 5 && remaining >= 3) {
            text_node(out, " ", {}, false);
            text_node(out, "Hold fast.", "bold", false);
            text_node(out, " \u2744\ufe0f", {}, false);
            // Two words and the snowflake, which stands after a space and is counted as a third.
            remaining -= 3;
        }
        out += "]}";
    }
    // Closes the list of blocks, the doc node and the outer object, in that order.
    out += "]}}";
    return out;
}

void seed_salt_road(Library& library)
{
    // The count of 0 stands only until recount() below, once the pages are in.
    Json record = project("project-salt-road", "The Salt Road", 0, "2025-03-12T18:40:00Z");
    record["is_pinned"] = true;
    // The only stamp here with a fraction of a second and an offset of +01:00; it is the instant
    // 09:00:00.250Z.
    record["pinned_at"] = "2025-02-01T10:00:00.250+01:00";
    record["folder_id"] = "folder-novels";
    record["folder_name"] = "Novels";
    // Must name a page added below; the ids are plain strings and nothing here checks them.
    record["last_opened_page_id"] = "page-salt-road-2";
    record["description"] = "A cartographer's apprentice follows the old salt road north to a town her map swears cannot exist.";
    record["genre"] = "Fantasy";
    // The seed's covers sit on a loopback port nothing listens on, so no test ever looks up an
    // outside name; tests that need the pictures serve them from the image host.
    record["cover_url"] = "http://127.0.0.1:9/covers/salt-road.jpg";
    record["cover_palette_key"] = "ember";
    library.projects.push_back(std::move(record));

    // Covers a heading, a quotation, italic and bold text inside sentences, and a character that
    // takes two UTF-16 units.
    add_page(library, "project-salt-road", "page-salt-road-1", 0, "Chapter One: The Harbour",
             Json::array({
                 heading(1, "The Harbour"),
                 paragraph("Ilse Marrow was eleven the first time she saw the sea, and she hated it on sight."),
                 paragraph_of(Json::array({text("The harbour of Vell smelled of tar and herring and something older, "
                                             "a smell her master called "),
                                        marked("salt memory", {"italic"}),
                                        text(". He said it as if it were a joke; it was not.")})),
                 paragraph("Ships rode at anchor in rows, their hulls painted the colours of the guilds that owned them. "
                           "Ilse counted forty before she gave up."),
                 quote("Every road ends at the sea, girl. The trick is knowing which sea."),
                 paragraph_of(Json::array({text("She copied the coastline into her book three times before the light went. "),
                                        marked("None of the copies agreed.", {"bold"}), text(" 🧭")})),
             }),
             "2025-03-10T21:05:00Z");
    // Has a hard break between two text nodes of one paragraph, and curly quotation marks, which
    // take several bytes each in UTF-8.
    add_page(library, "project-salt-road", "page-salt-road-2", 1, "Chapter Two: Lanterns",
             Json::array({
                 heading(1, "Lanterns"),
                 paragraph("The lantern-makers of the lower town worked through the night, and their windows glowed "
                           "green and amber over the water."),
                 paragraph_of(Json::array({text("Master Oren bought three lanterns and paid for four. “For the road,” he said, "
                                             "and would not say which road."),
                                        Json{{"type", "hardBreak"}}, text("Ilse carried them wrapped in oilcloth.")})),
                 paragraph("On the fourth night the lanterns began to burn with no oil in them at all. ✨"),
             }),
             "2025-03-12T18:40:00Z");
    // Covers both kinds of list, a link between two plain nodes, and an ampersand in the title.
    add_page(library, "project-salt-road", "page-salt-road-3", 2, "Notes & Research",
             Json::array({
                 heading(2, "Things to check"),
                 list("bulletList", {"How long does salt take to cross a mountain pass by mule?",
                                     "Tide tables for a northern harbour in late autumn",
                                     "Lantern glass: green from iron, amber from carbon and sulphur"}),
                 heading(2, "Order of the middle chapters"),
                 list("orderedList", {"The guild hall", "The drowned bridge", "The map that lies"}),
                 paragraph_of(Json::array({text("Reference: "), link("old salt routes", "https://en.wikipedia.org/wiki/Salt_road"),
                                        text(" 📚")})),
             }),
             "2025-02-20T09:30:00Z");
    // Comes after the last add_page(), so that the three pages are there to be counted.
    library.recount("project-salt-road");
    // Set after recount(), so the project ends with this date whatever the recount does to it. The
    // lookup is dereferenced unchecked, which holds because the record was pushed above.
    library.project("project-salt-road")->at("updated_at") = "2025-03-12T18:40:00Z";

    // Assigns the whole list, so scenes put in earlier would be lost; a project seeded before this
    // one must not add any. A scene's page_number is its page's sort_order plus 1, and the last
    // scene has neither page nor number, nor a title.
    library.scenes = {
        Json{{"id", "scene-harbour-arrival"}, {"project_id", "project-salt-road"}, {"page_id", "page-salt-road-1"},
             {"page_number", 1}, {"sort_order", 0}, {"title", "Arrival at Vell"},
             {"summary", "Ilse sees the sea for the first time and decides she hates it."}, {"updated_at", "2025-03-01T12:00:00Z"}},
        Json{{"id", "scene-three-coastlines"}, {"project_id", "project-salt-road"}, {"page_id", "page-salt-road-1"},
             {"page_number", 1}, {"sort_order", 1}, {"title", "Three coastlines"}, {"summary", nullptr},
             {"updated_at", "2025-03-01T12:05:00Z"}},
        Json{{"id", "scene-lanterns"}, {"project_id", "project-salt-road"}, {"page_id", "page-salt-road-2"},
             {"page_number", 2}, {"sort_order", 2}, {"title", "Lanterns without oil"},
             {"summary", "Oren buys four lanterns; on the fourth night they burn on nothing."}, {"updated_at", "2025-03-12T18:41:00Z"}},
        Json{{"id", "scene-unplaced"}, {"project_id", "project-salt-road"}, {"page_id", nullptr}, {"page_number", nullptr},
             {"sort_order", 3}, {"title", nullptr}, {"summary", "Somewhere: the guild learns the map is missing."},
             {"updated_at", "2025-03-12T19:00:00Z"}},
    };

    // Builds a card of this project with a fixed size and date. `act` and `color` are Json so that
    // a caller can pass null for either, while tags and aliases are given as arrays even when
    // empty.
    auto card = [](std::string_view id, std::string_view kind, std::string_view title, std::string_view body, double x,
                   double y, int z, Json act, Json attributes, Json tags, Json aliases, Json color) {
        return Json{{"id", id},           {"project_id", "project-salt-road"}, {"card_type", kind},
                    {"title", title},     {"body", body},                      {"position_x", x},
                    {"position_y", y},    {"width", 240},                      {"height", 160.5},
                    {"z_index", z},       {"act_number", std::move(act)},      {"attributes", std::move(attributes)},
                    {"tags", std::move(tags)}, {"aliases", std::move(aliases)}, {"color", std::move(color)},
                    {"is_archived", false}, {"updated_at", "2025-03-05T16:20:00Z"}};
    };
    ProjectCanvas canvas;
    canvas.workspace = Json{{"id", "canvas-salt-road"}, {"project_id", "project-salt-road"}, {"name", "The Salt Road"}};
    // Bodies are HTML, so & and < are written as entities. Between them the cards have whole,
    // fractional and negative positions, and attributes that are numbers, text, a list, a boolean
    // or nothing.
    canvas.cards = {
        card("card-ilse", "character", "Ilse Marrow", "<p>Apprentice cartographer, eleven &amp; stubborn.</p>", 120, 80, 1,
             1, Json{{"age", 11}, {"eyes", "grey"}, {"fears", Json::array({"the sea", "being wrong"})}},
             Json::array({"protagonist", "mapmaker"}), Json::array({"Ilse", "the apprentice"}), "#d9822b"),
        card("card-vell", "location", "Harbour of Vell", "<p>Tar, herring and salt memory.</p>", 420, 60, 2, nullptr,
             Json{{"population", 12000}, {"coast", "north"}}, Json::array({"harbour"}), Json::array(), nullptr),
        card("card-compact", "lore", "The Salt Compact", "<p>No guild may sell salt north of the pass.</p>", 720, 90.25, 3, 2,
             Json::object(), Json::array({"law", "history"}), Json::array({"the Compact"}), "#6b8e23"),
        card("card-map-lies", "plot", "The map lies", "<p>The town on the map cannot exist &lt;yet&gt;.</p>", 300, 360, 4, 3,
             Json{{"twist", true}}, Json::array({"act three"}), Json::array(), "#b22222"),
        card("card-compass", "item", "Brass compass", "<p>Points at whatever its holder has lost.</p>", -80.5, 300, 5, nullptr,
             Json{{"material", "brass"}, {"weight_g", 212.5}}, Json::array(), Json::array({"Oren's compass"}), nullptr),
        card("card-tide-guild", "faction", "The Tide Guild", "<p>Owns every hull painted blue.</p>", 560, 420, 6, 1,
             Json{{"colours", "blue and white"}}, Json::array({"guild", "antagonist"}), Json::array({"the Guild"}), "#1e4d8c"),
    };
    // Both ends must be ids of cards above. The label comes in three forms: text, null and, in the
    // last relation, not there at all.
    canvas.relations = {
        Json{{"id", "relation-ilse-vell"}, {"source_card_id", "card-ilse"}, {"target_card_id", "card-vell"},
             {"relation_type", "located_in"}, {"label", "arrives"}},
        Json{{"id", "relation-guild-compact"}, {"source_card_id", "card-tide-guild"}, {"target_card_id", "card-compact"},
             {"relation_type", "opposes"}, {"label", nullptr}},
        Json{{"id", "relation-ilse-compass"}, {"source_card_id", "card-ilse"}, {"target_card_id", "card-compass"},
             {"relation_type", "owns"}},
    };
    // The position and zoom mix fractions with a whole number, so a reader has to accept either
    // kind.
    canvas.viewport = Json{{"x", -120.5}, {"y", 40}, {"zoom", 0.85}};
    // Keyed by the project's id, the same one its cards and workspace carry. The canvas is moved
    // from here and must not be used afterwards.
    library.canvases["project-salt-road"] = std::move(canvas);
}

void seed_letters(Library& library)
{
    // Written with +00:00 where the January page below has Z; both name the same instant.
    Json record = project("project-letters", "Letters to Maren", 0, "2025-01-28T22:10:00+00:00");
    record["folder_id"] = "folder-novels";
    record["folder_name"] = "Novels";
    record["genre"] = "Literary fiction";
    record["description"] = "A year of letters between two sisters who have not spoken in a decade.";
    record["cover_palette_key"] = "sage";
    library.projects.push_back(std::move(record));
    add_page(library, "project-letters", "page-letters-january", 0, "January",
             Json::array({paragraph("Dear Maren,"),
                          paragraph("The lake froze last night. I walked out as far as the old jetty and thought of you, "
                                    "which I have promised myself I would stop doing."),
                          paragraph_of(Json::array({text("Write back. Or don't. "), marked("But read this.", {"italic"})}))}),
             "2025-01-28T22:10:00Z");
    // Second in order but older than the January page, so sorting by date and sorting by
    // sort_order give different results.
    add_page(library, "project-letters", "page-letters-february", 1, "February",
             Json::array({paragraph("Maren — no answer, so I shall assume the post is slow and not that you are cruel.")}),
             "2025-01-20T08:00:00Z");
    library.recount("project-letters");
    // Matches the newer of the two pages, January, and not the one added last.
    library.project("project-letters")->at("updated_at") = "2025-01-28T22:10:00+00:00";
}

void seed_field_notes(Library& library)
{
    // 17:00 at -04:00 is 21:00Z, the stamp on its single page.
    Json record = project("project-field-notes", "Field Notes", 0, "2024-06-30T17:00:00-04:00");
    // The one archived project of the five; recent_items() in the search leaves it out.
    record["is_archived"] = true;
    record["description"] = "Observations from a summer on the coast; kept for the birds.";
    library.projects.push_back(std::move(record));
    add_page(library, "project-field-notes", "page-field-notes-1", 0, "Terns",
             Json::array({paragraph("Arctic terns over the spit at dawn: twelve, then forty. 🐦")}), "2024-06-30T21:00:00Z");
    library.recount("project-field-notes");
    library.project("project-field-notes")->at("updated_at") = "2024-06-30T17:00:00-04:00";
}

void seed_long_winter(Library& library)
{
    Json record = project("project-long-winter", "The Long Winter", 0, "2025-03-13T07:45:00Z");
    record["genre"] = "Historical fiction";
    record["description"] = "A mountain town cut off by snow for a whole winter.";
    record["cover_url"] = "http://127.0.0.1:9/covers/long-winter.jpg";
    record["cover_palette_key"] = "frost";
    // Points at the draft, whose record and content are added by hand below.
    record["last_opened_page_id"] = "page-long-winter-draft";
    library.projects.push_back(std::move(record));
    // Pushed directly, because add_page() would need the whole text in order to count it. The
    // 100'000 is therefore written by hand and must be kept equal to the budget in
    // long_winter_draft().
    library.pages.push_back(Json{{"id", "page-long-winter-draft"},
                                 {"project_id", "project-long-winter"},
                                 {"sort_order", 0},
                                 {"title", "Complete Draft"},
                                 {"word_count", 100'000},
                                 {"updated_at", "2025-03-13T07:45:00Z"}});
    // Holds empty text and the address of the function that writes the draft, so storing the page
    // does not build it. Code that reads contents has to allow for this form. The revision is 57,
    // where add_page() would give 1.
    library.contents["page-long-winter-draft"] = StoredContent{{}, 57, false, &long_winter_draft};
    // An ordinary page after the draft, with its text held in the library.
    add_page(library, "project-long-winter", "page-long-winter-outline", 1, "Outline",
             Json::array({heading(2, "Parts"),
                          list("orderedList", {"Autumn: the apples and the first snow", "Deep winter: the closed pass",
                                               "The false thaw", "Spring: the swallows"})}),
             "2025-02-11T10:00:00Z");
    library.recount("project-long-winter");
    library.project("project-long-winter")->at("updated_at") = "2025-03-13T07:45:00Z";
}

// A project as good as blank. Its count stays at the 0 passed in, with no recount, as its one page
// has no words.
void seed_untitled(Library& library)
{
    Json record = project("project-untitled", "Untitled Project", 0, "2025-03-14T08:00:00Z");
    record["description"] = "A new writing project";
    library.projects.push_back(std::move(record));
    // An empty title and a paragraph without a `content` member, so code that walks the nodes must
    // cope with one that has no children.
    add_page(library, "project-untitled", "page-untitled-1", 0, "", Json::array({Json{{"type", "paragraph"}}}),
             "2025-03-14T08:00:00Z");
}

}  // namespace

// Builds a new Library on each call, so changes made to one do not show in another.
Library seeded_library(Seed seed)
{
    Library library;
    // Goes first because it assigns the list of scenes instead of adding to it.
    seed_salt_road(library);
    seed_letters(library);
    seed_field_notes(library);
    seed_long_winter(library);
    seed_untitled(library);
    // Chats are optional and come after the projects, which are there by then whatever the seed
    // asks for.
    if (seed.chats) {
        seed_chats(library);
    }
    // floor drops the time of day and leaves a whole day, which is what is handed on.
    seed_writing_record(library, std::chrono::floor<std::chrono::days>(fixed_morning));
    return library;
}

}  // namespace standin
