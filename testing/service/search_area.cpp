// The stand-in's search.

#include "testing/service/search_area.h"

#include <algorithm>

namespace standin {

namespace {

// Changes only the 26 ASCII capitals and keeps the length, so bytes of multi-byte characters
// compare exactly and an offset found in folded text holds in the text as written.
char fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Where `query` first stands in `text` from `from`, ignoring ASCII case.
std::size_t find_folded(std::string_view text, std::string_view query, std::size_t from = 0)
{
    // An empty query never matches. The loop in snippet() relies on that: it steps on by the
    // query's length and would stand still on a match of length zero.
    if (query.empty() || text.size() < query.size()) {
        return std::string_view::npos;
    }
    for (std::size_t at = from; at + query.size() <= text.size(); ++at) {
        bool same = true;
        for (std::size_t i = 0; i < query.size() && same; ++i) {
            same = fold(text[at + i]) == fold(query[i]);
        }
        if (same) {
            return at;
        }
    }
    return std::string_view::npos;
}

// In UTF-8 the bytes after the first of a character have the form 10xxxxxx, which the mask picks
// out.
bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The UTF-16 length of UTF-8 text: two units for each character beyond the basic plane.
std::uint64_t utf16_length(std::string_view text)
{
    std::uint64_t units = 0;
    for (char c : text) {
        auto const byte = static_cast<unsigned char>(c);
        if (!continuation(c)) {
            // Only lead bytes count. One of 0xF0 or more opens a four-byte character, which UTF-16
            // writes as a surrogate pair: "é" adds 1 and "🧭" adds 2.
            units += byte >= 0xF0 ? 2 : 1;
        }
    }
    return units;
}

// `at` moved back (or forward) to the start of a character.
std::size_t back_to_character(std::string_view text, std::size_t at)
{
    // The test against size() comes before the read, so an offset at the very end is returned
    // unchanged and text[at] is never read past the text.
    while (at > 0 && at < text.size() && continuation(text[at])) {
        --at;
    }
    return at;
}

std::size_t forward_to_character(std::string_view text, std::size_t at)
{
    while (at < text.size() && continuation(text[at])) {
        ++at;
    }
    return at;
}

// Counted in bytes on each side of the match, before the cut is widened to whole characters.
constexpr std::size_t context = 48;

// The stretch of `text` around a match at `at`, with every match inside it marked.
Json snippet(std::string_view text, std::size_t at, std::string_view query)
{
    // The comparison keeps the unsigned subtraction from wrapping near the start of the text. A
    // 5-byte match at 100 shows bytes 52 to 153, or to the end of a shorter text; cutting inside a
    // character would leave broken UTF-8 in the reply.
    std::size_t const start = back_to_character(text, at > context ? at - context : 0);
    std::size_t const end = forward_to_character(text, std::min(text.size(), at + query.size() + context));
    std::string_view const shown = text.substr(start, end - start);
    Json ranges = Json::array();
    // The search resumes after the whole match, so ranges never overlap: "aa" in "aaaa" is marked
    // at 0 and 2.
    for (std::size_t found = find_folded(shown, query); found != std::string_view::npos;
         found = find_folded(shown, query, found + query.size())) {
        // Offsets count from the start of the snippet, not of the full text, and are turned from
        // bytes into UTF-16 units. In "🧭 map" the query "map" is found at byte 5 and gives start
        // 3, end 6.
        std::uint64_t const from = utf16_length(shown.substr(0, found));
        ranges.push_back(Json{{"start", from}, {"end", from + utf16_length(shown.substr(found, query.size()))}});
    }
    return Json{{"text", shown}, {"ranges", std::move(ranges)}};
}

// Quotes the passage as the line spells it, not as the query was typed, with about 32 bytes on
// either side, widened to whole characters. `at` and `length` must lie within the line.
Json anchor(std::string_view line, std::size_t at, std::size_t length)
{
    std::size_t const before = back_to_character(line, at > 32 ? at - 32 : 0);
    std::size_t const after = forward_to_character(line, std::min(line.size(), at + length + 32));
    return Json{{"quote", line.substr(at, length)},
                {"before", line.substr(before, at - before)},
                {"after", line.substr(at + length, after - at - length)}};
}

// Holds the members that project, page and chat hits share; the caller adds ids, page numbers and
// anchors afterwards.
Json hit(std::string_view title, Json snippet, Json const& project, std::string_view kind)
{
    return Json{{"kind", kind},
                {"title", title},
                {"snippet", std::move(snippet)},
                {"project_id", project["id"]},
                {"project_title", project["title"]}};
}

constexpr std::size_t max_words = 16;

std::size_t word_count(std::string_view query)
{
    std::size_t words = 0;
    bool in_word = false;
    for (char c : query) {
        bool const blank = c == ' ' || c == '\t' || c == '\n';
        // Adds one where a non-blank follows a blank or the start, so runs of blanks do not count:
        // "  a  b" has 2 words.
        words += !blank && !in_word;
        in_word = !blank;
    }
    return words;
}

// What an empty query answers: the writer's most recently updated projects, as project hits.
template <typename Wanted>
Json recent_items(Library const& library, Wanted const& wanted)
{
    std::vector<Json const*> recent;
    for (auto const& project : library.projects) {
        // Archived projects are left out of this list only; a search with words in it still looks
        // through them.
        if (wanted(project) && !project.value("is_archived", false)) {
            recent.push_back(&project);
        }
    }
    // Stamps are compared as text, newest first. Equal stamps keep the library's order, and a
    // project without one sorts last.
    std::ranges::stable_sort(recent, [](Json const* a, Json const* b) {
        return a->value("updated_at", std::string()) > b->value("updated_at", std::string());
    });
    Json projects = Json::array();
    for (std::size_t i = 0; i < recent.size() && i < 5; ++i) {
        projects.push_back(hit((*recent[i])["title"].get<std::string>(), Json{{"text", ""}, {"ranges", Json::array()}}, *recent[i], "project"));
    }
    return Json{{"projects", std::move(projects)}, {"pages", Json::array()}, {"chats", Json::array()}, {"fuzzy", false}};
}

}  // namespace

void SearchArea::install(Service& service)
{
    Library& library = *library_;

    // The handler keeps `this` and a reference to the library, so both must outlive the route.
    service.route("POST", api_path("search"), signed_in(service, [this, &library](Exchange const& exchange) {
        auto body = json_body(exchange);
        auto query = body ? text_member(*body, "q") : std::nullopt;
        // A query implies a body, so the body is only dereferenced once `query` has held. A
        // project_id that is present must be a string; null is refused too.
        if (!query || (body->contains("project_id") && !(*body)["project_id"].is_string())) {
            return bad_request("A query is needed.");
        }
        std::optional<std::string> const only = text_member(*body, "project_id");
        auto wanted = [&](Json const& project) { return !only || project["id"] == *only; };
        // The empty query has to be answered before the test for blanks, which it would also meet
        // and so be refused instead of getting the recent projects.
        if (query->empty()) {
            return ok(recent_items(library, wanted));
        }
        if (query->find_first_not_of(" \t\n") == std::string::npos) {
            return Reply::refusal(422, "query_too_short", "Type something to search for.");
        }
        if (word_count(*query) > max_words) {
            return Reply::refusal(422, "validation_error", "Search for 16 words or fewer.");
        }

        Json projects = Json::array();
        Json pages = Json::array();
        Json chats = Json::array();
        for (auto const& project : library.projects) {
            if (!wanted(project)) {
                continue;
            }
            // The title is tried first and the loop stops at a match, so a project gives at most
            // one hit. A null description is passed over.
            for (char const* field : {"title", "description"}) {
                if (!project[field].is_string()) {
                    continue;
                }
                std::string const& text = project[field].get_ref<std::string const&>();
                if (std::size_t const at = find_folded(text, *query); at != std::string::npos) {
                    projects.push_back(hit(project["title"].get<std::string>(), snippet(text, at, *query), project, "project"));
                    break;
                }
            }
            auto const project_pages = library.project_pages(project["id"].get<std::string>());
            for (std::size_t number = 0; number < project_pages.size(); ++number) {
                Json const& page = *project_pages[number];
                std::string const id = page["id"].get<std::string>();
                StoredContent const* content = library.content(id);
                // Creates an empty entry on first sight of a page; the references write straight
                // into the cache, which lasts from one request to the next.
                auto& [revision, lines] = lines_[id];
                // The document is parsed again only when its revision has moved or no lines are
                // held. Text that cannot be read counts as having no lines.
                if (content && (lines.empty() || revision != content->revision)) {
                    lines = document_lines(content->text).value_or(std::vector<std::string>{});
                    revision = content->revision;
                }
                std::string const& title = page["title"].get_ref<std::string const&>();
                Json found;
                // The first matching line settles the page, so a page gives one hit however often
                // the words occur.
                for (auto const& line : lines) {
                    if (std::size_t const at = find_folded(line, *query); at != std::string::npos) {
                        found = hit(title, snippet(line, at, *query), project, "page");
                        found["anchor"] = anchor(line, at, query->size());
                        break;
                    }
                }
                // The title is only tried when no line matched. Such a hit has no passage to point
                // at, hence the null anchor.
                if (found.is_null()) {
                    std::size_t const at = find_folded(title, *query);
                    if (at == std::string::npos) {
                        continue;
                    }
                    found = hit(title, snippet(title, at, *query), project, "page");
                    found["anchor"] = nullptr;
                }
                found["id"] = id;
                // Counts from 1 by place in project_pages(), including pages that did not match.
                found["page_number"] = number + 1;
                pages.push_back(std::move(found));
            }
        }
        for (auto const& chat : library.chats) {
            Json const* project = library.project(chat.project_id());
            // The null test must stand first, as wanted() takes a reference to the project.
            if (!project || !wanted(*project)) {
                continue;
            }
            std::string const& title = chat.session["title"].get_ref<std::string const&>();
            // Unlike pages, a chat gives one hit for each matching message, told apart by
            // message_id.
            for (auto const& message : chat.messages) {
                std::string const& text = message["content"].get_ref<std::string const&>();
                if (std::size_t const at = find_folded(text, *query); at != std::string::npos) {
                    Json found = hit(title, snippet(text, at, *query), *project, "chat");
                    found["id"] = chat.id();
                    found["message_id"] = message["id"];
                    chats.push_back(std::move(found));
                }
            }
        }
        return ok(Json{{"projects", std::move(projects)}, {"pages", std::move(pages)}, {"chats", std::move(chats)},
                       {"fuzzy", false}});
    }));
}

}  // namespace standin
