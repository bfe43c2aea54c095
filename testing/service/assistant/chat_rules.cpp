// The assistant's chat rules.

#include "testing/service/assistant/chat_rules.h"

#include <array>
#include <set>

#include <fmt/format.h>

#include "testing/service/assistant/ask_rules.h"
#include "testing/service/assistant/page_reading.h"
#include "testing/service/assistant/proposals.h"
#include "testing/service/assistant/rewrite_rule.h"
#include "util/ascii.h"

namespace standin::assistant {

namespace {

// Turns a writer's message and a page, or a quoted passage, into one Answer. answer_chat reads the
// page first, wraps it with the request and the library in a Turn, and calls one of the Turn's
// rules, picked by searching the message for words in a fixed order. The rule writes its
// reasoning, text, tools, proposals and metadata into the Turn's shared answer. After that
// answer_chat adds the Ask additions or the links line and moves the answer out. The parsers for
// "replace" and "card" return nothing when the message does not fit, which passes it on to the
// next test.
bool has(std::string const& lowered_message, std::string_view word) { return lowered_message.find(word) != std::string::npos; }

// A text the writer quoted, without its quotes and the full stop after it.
std::string unquoted(std::string_view text)
{
    std::string out(text);
    auto strip = [&out](std::string_view piece, bool front) {
        if (front && out.starts_with(piece)) {
            out.erase(0, piece.size());
            return true;
        }
        if (!front && out.ends_with(piece)) {
            out.erase(out.size() - piece.size());
            return true;
        }
        return false;
    };
    // One character goes per pass, so any mix of trailing spaces and marks is removed. This has to
    // come before the quotes: in "Anna". the stop hides the closing quote until it is gone.
    while (strip(" ", false) || strip(".", false) || strip("?", false) || strip("!", false)) {
    }
    // Each mark is tried once at either end, in this order. The curly quotes take several bytes in
    // UTF-8, which is why strip() compares and erases whole pieces instead of single characters.
    for (std::string_view quote : {"\"", "'", "\u201c", "\u201d", "\u2018", "\u2019"}) {
        strip(quote, true);
        strip(quote, false);
    }
    return out;
}

// One turn over one page. It holds references only, so the request, the library and the page must
// outlive it; the rules share `answer` and fill it in place.
struct Turn {
    ChatAsk const& ask;
    Library& library;
    PageReading const& page;
    Answer answer;

    // An Ask answers from the passage it quotes: no page is read for it.
    void read_step(std::string reasoning)
    {
        // Rules call this before adding tools of their own, so that read_page comes first in the
        // list, which is also the order in which the tools are streamed.
        answer.reasoning = std::move(reasoning);
        if (!ask.passage) {
            answer.tools.push_back({"read_page"});
        }
    }

    // What the answer speaks of: the page, or the passage an Ask quoted.
    std::string place() const { return ask.passage ? "the passage" : fmt::format("page {}", page.page_number); }
    std::string place_capitalised() const { return ask.passage ? "The passage" : fmt::format("Page {}", page.page_number); }

    // Empty when the page has no sentence; otherwise() words its answer by that.
    std::string first_sentence() const
    {
        auto const sentences = page.sentences();
        return sentences.empty() ? std::string() : sentences.front()->text;
    }

    void count()
    {
        read_step(fmt::format("Counting the words, paragraphs and sentences of {}.", place()));
        // A passage gets a bold line with a list, a page gets a single sentence; the numbers come
        // from the same reading either way.
        if (ask.passage) {
            answer.text = fmt::format("**{} has {}.**\n\n- {}\n- {}", place_capitalised(), counted(page.words, "word"),
                                      counted(page.paragraphs().size(), "paragraph"), counted(page.sentences().size(), "sentence"));
            return;
        }
        answer.text = fmt::format("{} has {} in {} and {}.", place_capitalised(), counted(page.words, "word"),
                                  counted(page.paragraphs().size(), "paragraph"), counted(page.sentences().size(), "sentence"));
    }

    void longest()
    {
        read_step(fmt::format("Measuring every sentence of {} in words.", place()));
        // Null when there is no sentence, so it is tested before its text is used here and in
        // rewrite().
        Sentence const* longest = page.longest_sentence();
        answer.text = longest ? fmt::format("The longest sentence on {} has {}:\n\n> {}", place(),
                                            counted(words_of(longest->text).size(), "word"), longest->text)
                              : fmt::format("{} has no sentences yet.", place_capitalised());
    }

    void summary()
    {
        read_step(fmt::format("Taking the first sentence of each paragraph of {}.", place()));
        answer.text = fmt::format("{}, one line per paragraph:\n", place_capitalised());
        // Relies on each block from paragraphs() having at least one sentence, because front() of
        // an empty list is undefined. plan() walks all blocks instead and has to test for that
        // itself.
        for (Block const* paragraph : page.paragraphs()) {
            answer.text += "\n- " + paragraph->sentences.front().text;
        }
        // Replaces the header line written above, which would otherwise stand alone with no list
        // under it.
        if (page.paragraphs().empty()) {
            answer.text = fmt::format("{} has no paragraphs to summarise yet.", place_capitalised());
        }
    }

    void quote()
    {
        read_step(fmt::format("Quoting the first paragraph of {}.", place()));
        auto const paragraphs = page.paragraphs();
        answer.text = paragraphs.empty() ? fmt::format("{} has no paragraph to quote yet.", place_capitalised())
                                         : fmt::format("The first paragraph of {}:\n\n<!-- passage:start -->\n{}\n<!-- passage:end -->",
                                                       place(), paragraphs.front()->text);
    }

    void rewrite()
    {
        read_step(fmt::format("Finding the longest sentence of {} to tighten.", place()));
        Sentence const* longest = page.longest_sentence();
        // Empty in two cases, no sentence at all or nothing to tighten, and the reason below tells
        // them apart. Past that check `longest` is known to be non-null, so it can be dereferenced
        // for the proposal.
        auto const proposed = longest ? tighter_sentence(longest->text) : std::nullopt;
        if (!proposed) {
            std::string const reason = longest ? "The longest sentence has no filler and no clause to split off; there is nothing to tighten."
                                               : fmt::format("{} has no sentence to rewrite.", place_capitalised());
            answer.text = reason;
            // The same reason goes into the metadata, so a refusal to propose can be told from an
            // ordinary answer without reading the text.
            answer.meta["cannot_apply"] = Json{{"reason", reason}};
            return;
        }
        // A quoted passage has no place in a stored page to propose the change at.
        if (!ask.passage) {
            answer.tools.push_back({"propose_edit"});
            answer.proposals.emplace_back(IssuedProposal::Kind::EditorChange,
                                          edit_proposal(library.new_id("proposal"), page, *longest, *proposed));
        }
        answer.text = fmt::format("A tighter version of the longest sentence on {}:\n\n> {}", place(), *proposed);
    }

    void replace(std::string const& find, std::string const& with)
    {
        // Sets the reasoning directly instead of through read_step(), since the count runs over
        // the whole project and no read_page step belongs to it.
        answer.reasoning = fmt::format("Counting \"{}\" across the project's pages.", find);
        answer.tools.push_back({"search_project"});
        auto proposal = replace_proposal(library.new_id("proposal"), library, ask.project_id, find, with);
        if (!proposal) {
            std::string const reason = fmt::format("\"{}\" does not occur in this project.", find);
            answer.text = reason;
            answer.meta["cannot_apply"] = Json{{"reason", reason}};
            return;
        }
        // The totals are read out of the proposal here, before it is moved into the answer below;
        // swapping the two steps would read a moved-from value.
        answer.text = fmt::format("\"{}\" occurs {} times on {} pages; replacing it with \"{}\" needs your confirmation.", find,
                                  (*proposal)["total_occurrences"].get<std::uint32_t>(),
                                  (*proposal)["pages_affected"].get<std::uint32_t>(), with);
        answer.proposals.emplace_back(IssuedProposal::Kind::ProjectReplace, std::move(*proposal));
    }

    void card(std::string const& name)
    {
        read_step(fmt::format("Gathering what {} says about {}.", place(), name));
        answer.tools.push_back({"read_canvas"});
        Json proposal = card_proposal(library.new_id("proposal"), library, ask.project_id, page, name);
        // Title and number of facts come from the finished proposal, not from `name`, and must be
        // read before the move.
        answer.text = fmt::format("A card for {} with {} facts from {}.", proposal["title"].get<std::string>(),
                                  proposal["facts"].size(), place());
        answer.proposals.emplace_back(IssuedProposal::Kind::CanvasCard, std::move(proposal));
    }

    void review()
    {
        read_step(fmt::format("Checking {} for doubled words, long sentences and filler.", place()));
        Json issues = Json::array();
        // Keeps the first five issues and drops the rest. As sentences are checked in page order,
        // the issues kept are the earliest ones, and the total in the answer is at most 5.
        auto add = [&issues](std::string type, std::string const& quote, std::string why) {
            if (issues.size() < 5) {
                issues.push_back(Json{{"type", std::move(type)}, {"quote", quote.substr(0, 400)}, {"why", std::move(why)}});
            }
        };
        for (Sentence const* sentence : page.sentences()) {
            auto const words = words_of(sentence->text);
            for (std::size_t i = 1; i < words.size(); ++i) {
                // Words are compared in their bare form. Those with nothing left in that form are
                // skipped, or two of them side by side would count as a doubled word. Three equal
                // words in a row give two issues.
                if (!bare(words[i]).empty() && bare(words[i]) == bare(words[i - 1])) {
                    add("doubled_word", fmt::format("{} {}", words[i - 1], words[i]), fmt::format("\"{}\" comes twice in a row.", bare(words[i])));
                }
            }
            // The limit itself still passes: 40 words raise no issue, 41 do.
            if (words.size() > long_sentence_words) {
                add("long_sentence", sentence->text, fmt::format("This sentence runs to {} words; over {} is hard to follow.",
                                                                 words.size(), long_sentence_words));
            }
            for (auto word : words) {
                if (std::ranges::find(filler_words, bare(word)) != filler_words.end()) {
                    add("filler", std::string(word), fmt::format("\"{}\" adds little; the sentence reads as well without it.", bare(word)));
                }
            }
        }
        if (issues.empty()) {
            std::string const text = fmt::format("Nothing to flag on {}: no doubled words, no sentence over {} words, no filler.",
                                                 place(), long_sentence_words);
            // With nothing to flag, `issues` is null rather than an empty list and the feedback
            // carries a text instead.
            answer.meta["feedback"] = Json{{"issues", nullptr}, {"text", text}};
            answer.text = text;
            return;
        }
        // Counts the issues before the next statement moves them away.
        answer.text = fmt::format("{} things to look at on {}.", issues.size(), place());
        answer.meta["feedback"] = Json{{"issues", std::move(issues)}};
    }

    // Capitalised words that do not open a sentence: the page's names, in order of appearance.
    std::vector<std::string> names() const
    {
        std::vector<std::string> found;
        std::set<std::string> seen;
        for (Sentence const* sentence : page.sentences()) {
            auto const words = words_of(sentence->text);
            // Starts at the second word, because the first one is capitalised whether or not it is
            // a name.
            for (std::size_t i = 1; i < words.size(); ++i) {
                std::string const word = bare(words[i]);
                // The insert into `seen` comes last in the condition, so only words that pass the
                // other tests are recorded, and a name repeated later on the page is listed once.
                if (words[i][0] >= 'A' && words[i][0] <= 'Z' && !word.empty() && seen.insert(word).second) {
                    // Cuts the word as written to the length of its bare form: the list shows the
                    // page's own spelling, while `seen` compares bare forms.
                    found.push_back(std::string(words[i].substr(0, word.size())));
                }
            }
        }
        return found;
    }

    void research()
    {
        read_step(fmt::format("Sending two agents through {}.", place()));
        // Taken before anything is built, because the first agent's entry and the report file must
        // carry the same id.
        std::string const file_id = library.new_id("file");
        auto const found = names();
        std::string report = fmt::format("# Research notes on {}\n\n## Names\n", place());
        for (auto const& name : found) {
            report += "\n- " + name;
        }
        report += "\n\n## Openings\n";
        for (Block const* paragraph : page.paragraphs()) {
            report += "\n- " + paragraph->sentences.front().text;
        }
        answer.agents.push_back(Json{{"agent_id", library.new_id("agent")}, {"label", "Names on the page"}, {"status", "completed"},
                                     {"step", "Listed the names"}, {"findings", found.size()}, {"report_file_id", file_id}});
        // There is one report for both agents and the first entry links to it, so this one has no
        // file id.
        answer.agents.push_back(Json{{"agent_id", library.new_id("agent")}, {"label", "Paragraph openings"}, {"status", "completed"},
                                     {"step", "Read each paragraph"}, {"findings", page.paragraphs().size()}, {"report_file_id", nullptr}});
        answer.files.push_back(Json{{"id", file_id}, {"path", fmt::format("research/page-{}.md", page.page_number)}, {"content", report}});
        // Copied after both agents are in, so the message's metadata lists the same agents as the
        // activity frames.
        answer.meta["agents"] = Json(answer.agents);
        answer.meta["web_research"] = research_trail(opening_words(page));
        answer.text = fmt::format("Two agents read {}: {} names and {} paragraph openings, in the report file.", place(),
                                  found.size(), page.paragraphs().size());
    }

    void plan()
    {
        read_step(fmt::format("Grouping {} by its headings into a plan.", place()));
        answer.tools.push_back({"write_file"});
        std::string plan = fmt::format("# Plan for {}\n", place());
        bool section = false;
        for (auto const& block : page.blocks) {
            if (block.heading) {
                plan += "\n## " + block.text + "\n";
                section = true;
            } else if (!block.sentences.empty()) {
                // Text before the first heading still needs a section. On a page titled "Dawn"
                // that opens with a paragraph, this writes "## Dawn" once and puts the paragraph's
                // first sentence under it; later headings open their own sections.
                if (!section) {
                    plan += "\n## " + (page.title.empty() ? std::string("Untitled") : page.title) + "\n";
                    section = true;
                }
                plan += "\n- " + block.sentences.front().text;
            }
        }
        // The path depends on the page number alone, so planning page 3 twice gives two files with
        // the path plans/page-3.md and different ids.
        std::string const path = fmt::format("plans/page-{}.md", page.page_number);
        answer.files.push_back(Json{{"id", library.new_id("file")}, {"path", path}, {"content", plan}});
        answer.text = fmt::format("The plan of {} is in the chat's files as {}.", place(), path);
    }

    void whole_book()
    {
        answer.reasoning = "The request covers the whole book; one page is read at a time.";
        // The flag is sent as a field of the completed message; the metadata entry below is what a
        // stored message keeps.
        answer.refusal = true;
        answer.meta["refusal"] = true;
        answer.text = fmt::format("I read one page at a time, so I cannot take on the whole book. Ask me about {}.",
                                  place());
    }

    void otherwise()
    {
        read_step(fmt::format("Reading {}.", place()));
        std::string const first = first_sentence();
        answer.text = first.empty() ? fmt::format("{} has {}.", place_capitalised(), counted(page.words, "word"))
                                    : fmt::format("{} has {}. It opens: \"{}\"", place_capitalised(), counted(page.words, "word"), first);
    }
};

// "replace X with Y", X and Y as the writer wrote them.
std::optional<std::pair<std::string, std::string>> replacement(std::string const& message)
{
    // The search runs on the lowered text but the pieces are cut from `message`, so that they keep
    // their capitals. This works only while lowering leaves each byte at its offset.
    std::string const folded = util::ascii::lowered(message);
    std::size_t const verb = folded.find("replace ");
    if (verb == std::string::npos) {
        return std::nullopt;
    }
    // Starts after the 8 characters of "replace ". In "replace with x" the space before "with" is
    // already behind that point, so nothing matches and the message goes on to the later rules.
    std::size_t const with = folded.find(" with ", verb + 8);
    if (with == std::string::npos) {
        return std::nullopt;
    }
    // For "Replace Tom with Tim." the verb is at 0 and " with " at 11: the text to find is the 3
    // characters from 8, "Tom", and the replacement starts at 17, "Tim." without its stop.
    std::string find = unquoted(message.substr(verb + 8, with - verb - 8));
    std::string by = unquoted(message.substr(with + 6));
    // Only the text to find must be non-empty. An empty replacement, as in replace "very" with "",
    // is passed on.
    if (find.empty()) {
        return std::nullopt;
    }
    return std::pair{std::move(find), std::move(by)};
}

// "card <Name>": the words after "card" up to the end of the sentence.
std::optional<std::string> card_name(std::string const& message)
{
    std::string const folded = util::ascii::lowered(message);
    std::size_t const word = folded.find("card ");
    // "card" must open the message or follow a space, so the end of "discard " or "postcard " is
    // not taken for it.
    if (word == std::string::npos || (word > 0 && folded[word - 1] != ' ')) {
        return std::nullopt;
    }
    std::string name = unquoted(message.substr(word + 5));
    // Each lead is tried once, in this order. For card for "Anna" the first unquoting removes only
    // the closing quote, as the text begins with "for"; once that is cut off, the second removes
    // the opening one.
    for (std::string_view lead : {"for ", "about ", "on "}) {
        if (util::ascii::lowered(name).starts_with(lead)) {
            name = unquoted(name.substr(lead.size()));
        }
    }
    if (name.empty()) {
        return std::nullopt;
    }
    return name;
}

}  // namespace

Answer answer_chat(ChatAsk const& ask, Library& library)
{
    // A passage is wrapped in an optional to give both branches one type. With a passage there is
    // thus always something to read; a page may be missing.
    auto const page = ask.passage ? std::optional(read_passage(*ask.passage, ask.page_number))
                                  : read_page(library, ask.project_id, ask.page_number);
    // Comes before any rule is tried, so a missing page ends even a project-wide replace or a
    // whole-book request here.
    if (!page) {
        Answer answer;
        answer.reasoning = fmt::format("Looking for page {} of the project.", ask.page_number);
        answer.text = fmt::format("I cannot find page {} in this project.", ask.page_number);
        return answer;
    }
    Turn turn{ask, library, *page, {}};
    std::string const message = util::ascii::lowered(ask.message);
    if (has(message, "whole book")) {
        turn.whole_book();
    } else if (auto replace = replacement(ask.message)) {
        turn.replace(replace->first, replace->second);
    } else if (auto name = card_name(ask.message)) {
        turn.card(*name);
    } else if (has(message, "count") || has(message, "how many")) {
        turn.count();
    } else if (has(message, "rewrite") || has(message, "tighten")) {
        // Tested before "longest", so "rewrite the longest sentence" gives a proposal and not just
        // the sentence.
        turn.rewrite();
    } else if (has(message, "longest")) {
        turn.longest();
    } else if (has(message, "summar")) {
        turn.summary();
    } else if (has(message, "quote")) {
        turn.quote();
    } else if (has(message, "review")) {
        turn.review();
    } else if (has(message, "research")) {
        turn.research();
    } else if (has(message, "plan")) {
        turn.plan();
    } else {
        turn.otherwise();
    }
    // Runs after the rule because it extends a finished answer. For a passage, add_ask_rules gets
    // the message itself, and the "link" test applies to pages only.
    if (ask.passage) {
        add_ask_rules(turn.answer, ask.message, *page);
    } else if (has(message, "link")) {
        turn.answer.text += "\n\n" + links_line(opening_words(*page));
    }
    // The move is needed: returning a member of a local does not move by itself and would copy the
    // whole answer.
    return std::move(turn.answer);
}

}  // namespace standin::assistant
