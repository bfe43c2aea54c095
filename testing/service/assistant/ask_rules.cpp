// What an Ask adds to the chat rule's answer, by the question's words.

#include "testing/service/assistant/ask_rules.h"

#include <fmt/format.h>

#include "util/ascii.h"
#include "util/url.h"

namespace standin::assistant {

// Words are gathered across paragraph breaks, so a first paragraph of one word is topped up from
// the next. A passage that ends early gives the one or two words it has.
std::string opening_words(PageReading const& passage)
{
    std::string words;
    std::size_t taken = 0;
    for (Block const* paragraph : passage.paragraphs()) {
        for (auto word : words_of(paragraph->text)) {
            std::string const plain = bare(word);
            if (plain.empty()) {
                // A word with nothing left once bared doesn't count towards the three.
                continue;
            }
            // The separator depends on the count before this word is added, so the first word gets
            // no leading space.
            words += (taken ? " " : "") + plain;
            if (++taken == 3) {
                return words;
            }
        }
    }
    return words.empty() ? std::string("passage") : words;
}

namespace {

// The query is form-encoded because it comes from the writer's own text, where a space or an
// ampersand would otherwise break the link.
std::string search_link(std::string const& query)
{
    std::string link = "https://search.example.org/?q=";
    util::url::append_form_encoded(link, query);
    return link;
}

// A source id of the form the service gives: "src_" and 16 hex digits, from the source's link.
std::string source_id(std::string_view url)
{
    // This is the 64-bit FNV-1a hash, which gives the same id for the same link in every run;
    // std::hash promises no such thing between programs.
    std::uint64_t hash = 14695981039346656037ull;
    for (char const c : url) {
        // Without the cast, a byte above 127 would be sign-extended where char is signed and
        // change the upper bits of the hash.
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    // Padding with zeros keeps the id at 16 digits even when the hash is small.
    return fmt::format("src_{:016x}", hash);
}

Json source(std::string const& url, std::string title, std::string domain)
{
    return Json{{"id", source_id(url)}, {"url", url}, {"title", std::move(title)}, {"domain", std::move(domain)},
                {"retrieved_at", "2026-12-01T10:00:00Z"}, {"truncated", false}, {"evidence_kind", "search_excerpt"}};
}

}  // namespace

std::string links_line(std::string const& query)
{
    return fmt::format("See [a search for \u201c{}\u201d]({}) or [your notes](file:///home/writer/notes.txt).", query, search_link(query));
}

Json research_trail(std::string const& query)
{
    std::string const found = search_link(query);
    // The file is named after the query's first word: "The old lighthouse" gives "the.txt". With
    // no space in the query, find returns npos and substr takes all of it.
    std::string const private_notes = "http://10.0.0.8/notes/" + util::ascii::lowered(query.substr(0, query.find(' '))) + ".txt";
    std::string const signed_link = "https://files.example.org/shared?token=standin-share";
    Json sources = Json::object();
    for (Json const& each : {source(found, fmt::format("Results for \u201c{}\u201d", query), "example.org"),
                             source(private_notes, "Notes on the office server", "10.0.0.8"),
                             source(signed_link, "A shared file", "example.org")}) {
        sources[each["id"].get<std::string>()] = each;
    }
    // The evidence count is written by hand rather than taken from the sources, so it has to be
    // changed along with them.
    Json const search{{"id", "ask-search-1"}, {"kind", "web_search"}, {"status", "completed"}, {"evidence_count", 3},
                      {"objective", fmt::format("Find what the web says about \u201c{}\u201d.", query)},
                      {"queries", Json::array({query})}, {"urls", Json::array({found})}, {"cached", false}};
    return Json{{"version", 1}, {"sources", std::move(sources)}, {"citations", Json::array()}, {"activity", Json::array({search})}};
}

// Changes the answer in place. The three tests are independent, so one question can set off
// several, and they look for substrings: "Blinking" sets off the link rule too.
void add_ask_rules(Answer& answer, std::string_view question, PageReading const& passage)
{
    std::string const asked = util::ascii::lowered(question);
    std::string const query = opening_words(passage);
    if (asked.find("look up") != std::string::npos) {
        // Goes in at the front, so the search comes before whatever steps the answer already
        // holds.
        answer.tools.insert(answer.tools.begin(), ToolStep{"web_search"});
    }
    if (asked.find("link") != std::string::npos) {
        answer.text += "\n\n" + links_line(query);
    }
    if (asked.find("research") != std::string::npos) {
        answer.meta["web_research"] = research_trail(query);
    }
}

}  // namespace standin::assistant
