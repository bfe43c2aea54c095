// What the companion does with a writer's message.

#include "testing/service/assistant/companion_rules.h"

#include <fmt/format.h>

#include "testing/service/assistant/computer_rules.h"
#include "testing/service/assistant/files_rules.h"
#include "testing/service/assistant/guidance_rule.h"
#include "testing/service/assistant/page_reading.h"
#include "testing/service/assistant/rewrite_rule.h"
#include "testing/service/assistant/words.h"
#include "util/utf8.h"

namespace standin::assistant {

namespace {

namespace vc = api::vael::command;

std::string lowered(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

// The quoted texts of the message in order, between curly or straight double quotes; the writer's
// own case is kept, which is why they are read from the message as typed.
std::vector<std::string> quoted(std::string_view message)
{
    std::vector<std::string> found;
    std::size_t at = 0;
    while (at < message.size()) {
        std::size_t const curly = message.find("\u201c", at);
        std::size_t const straight = message.find('"', at);
        std::size_t const open = std::min(curly, straight);
        if (open == std::string_view::npos) {
            break;
        }
        bool const is_curly = open == curly;
        std::size_t const start = open + (is_curly ? 3 : 1);
        std::size_t const close = message.find(is_curly ? "\u201d" : "\"", start);
        if (close == std::string_view::npos) {
            break;
        }
        found.emplace_back(message.substr(start, close - start));
        at = close + (is_curly ? 3 : 1);
    }
    return found;
}

CompanionReply answer(std::string text) { return {std::nullopt, std::move(text)}; }

// What the writer asks of a plan beyond planning, as typed after "plan scenes": "where the storm
// breaks" of "Plan scenes where the storm breaks."; empty for the request alone.
std::string guidance_after(std::string_view rest)
{
    std::string_view said = util::utf8::trim_white_space(rest);
    while (!said.empty() && (said.back() == '.' || said.back() == '!' || said.back() == '?')) {
        said.remove_suffix(1);
    }
    while (!said.empty() && (said.front() == ',' || said.front() == ':' || said.front() == ';')) {
        said.remove_prefix(1);
    }
    return std::string(util::utf8::trim_white_space(said));
}

// The names after "cards for ", as typed, split at commas and "and": "Mara, Oskar and Tollan."
std::vector<std::string> names_listed(std::string_view list)
{
    std::string text(list);
    for (std::size_t at = text.find(" and "); at != std::string::npos; at = text.find(" and ", at)) {
        text.replace(at, 5, ",");
    }
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t const comma = std::min(text.find(',', start), text.size());
        std::string_view name = util::utf8::trim_white_space(std::string_view(text).substr(start, comma - start));
        while (!name.empty() && (name.back() == '.' || name.back() == '!' || name.back() == '?')) {
            name.remove_suffix(1);
        }
        if (!name.empty()) {
            names.emplace_back(name);
        }
        start = comma + 1;
    }
    return names;
}

constexpr std::string_view no_page = "Open a page first, and I'll work on it.";
constexpr std::string_view no_project = "Open a project first, and I'll work in it.";

// The answer from the open page: its word count in bold and its longest sentence.
std::string page_answer(api::vael::context::Context const& context)
{
    if (!context.document) {
        return "There is no page open, so I have nothing to read yet.";
    }
    auto const page = read_passage(context.document->text, context.document->page_number.value_or(1));
    std::size_t const words = words_of(context.document->text).size();
    std::string text = fmt::format("This page has **{} {}**.", words, words == 1 ? "word" : "words");
    if (auto const* longest = page.longest_sentence()) {
        text += fmt::format(" Its longest sentence is \u201c{}\u201d", longest->text);
    }
    return text;
}

// Three directions the story could take from the page's last paragraph: each takes up its last
// sentence or its longest word.
std::string directions(api::vael::context::Context const& context)
{
    if (!context.document) {
        return "Open a page first, and I'll suggest where it could go.";
    }
    auto const page = read_passage(context.document->text, context.document->page_number.value_or(1));
    auto const paragraphs = page.paragraphs();
    if (paragraphs.empty() || paragraphs.back()->sentences.empty()) {
        return "This page has no paragraph yet, so I have nothing to go on.";
    }
    Block const& last = *paragraphs.back();
    std::string ending = last.sentences.back().text;
    while (!ending.empty() && (ending.back() == '.' || ending.back() == '!' || ending.back() == '?')) {
        ending.pop_back();
    }
    std::string longest;
    for (auto word : words_of(last.text)) {
        std::string const plain = bare(word);
        if (plain.size() > longest.size()) {
            longest = plain;
        }
    }
    return fmt::format("**Three directions from your last paragraph:**\n\n"
                       "1. Someone arrives who changes what \u201c{}\u201d means.\n"
                       "2. What they rely on fails them, and \u201c{}\u201d turns against them.\n"
                       "3. Jump ahead a day, to the cost of \u201c{}\u201d.",
                       ending, longest, ending);
}

}  // namespace

CompanionReply companion_reply(std::string_view message, api::vael::context::Context const& context,
                               CompanionLookups const& lookups)
{
    std::string const said = lowered(message);
    auto const quotes = quoted(message);
    auto const* document = context.document ? &*context.document : nullptr;
    auto const project = context.project_id;

    if (auto guided = guidance_reply(said, lookups.last_guidance)) {
        return CompanionReply{std::nullopt, std::move(guided->sentence), std::nullopt, {}, std::move(guided->guidance)};
    }
    if (said.find("suggest three short, different directions") != std::string::npos) {
        return answer(directions(context));
    }
    if (auto const at = said.find("cards for "); at != std::string::npos) {
        auto names = names_listed(message.substr(at + 10));
        if (!project) {
            return answer(std::string(no_project));
        }
        if (!names.empty()) {
            CompanionReply made{vc::Command::bare(vc::Kind::create_cards), {}};
            made.cards = std::move(names);
            return made;
        }
    }
    if (auto files = files_reply(message, project, lookups.read_on)) {
        return std::move(*files);
    }
    if (auto computer = computer_reply(message, lookups.open_apps, lookups.open_app_pids)) {
        return std::move(*computer);
    }
    if (has_word(said, "undo")) {
        if (!document) {
            return answer(std::string(no_page));
        }
        auto const last = lookups.last_edit ? lookups.last_edit(document->page_id) : std::nullopt;
        if (!last) {
            return answer("There is nothing of mine to undo on this page.");
        }
        return asking(vc::UndoEdit{document->page_id, *last});
    }
    if (said.starts_with("open ")) {
        std::string const title = std::string(message.substr(5));
        if (auto const found = lookups.project_titled ? lookups.project_titled(title) : std::nullopt) {
            return asking(vc::Navigation{vc::Destination::project, api::projects::ProjectId{*found}, std::nullopt, std::nullopt,
                                         std::nullopt});
        }
        if (auto const found = lookups.page_titled ? lookups.page_titled(title) : std::nullopt) {
            return asking(vc::Navigation{vc::Destination::project, api::projects::ProjectId{found->first},
                                         api::pages::PageId{found->second}, std::nullopt, std::nullopt});
        }
        return answer(fmt::format("I can't find a project or a page called \u201c{}\u201d.", title));
    }
    if (has_word(said, "library")) {
        return asking(vc::Navigation{vc::Destination::library, std::nullopt, std::nullopt, std::nullopt, std::nullopt});
    }
    if (has_word(said, "back")) {
        return asking(vc::Navigation{vc::Destination::back, std::nullopt, std::nullopt, std::nullopt, std::nullopt});
    }
    if (has_word(said, "larger")) {
        return asking(vc::AppearanceChange{std::nullopt, vc::FontSizeChange::larger, std::nullopt, std::nullopt});
    }
    if (has_word(said, "serif")) {
        return asking(vc::AppearanceChange{vc::EditorFont::serif, std::nullopt, std::nullopt, std::nullopt});
    }
    if (has_word(said, "minimal")) {
        return asking(vc::AppearanceChange{std::nullopt, std::nullopt, std::nullopt, true});
    }
    if (has_word(said, "dark")) {
        return {vc::Command::bare(vc::Kind::update_preference), {}};
    }
    if (said.starts_with("add ") && !quotes.empty()) {
        if (!document) {
            return answer(std::string(no_page));
        }
        return asking(vc::WriteText{document->page_id, vc::Placement::end, std::nullopt, quotes.front()}, quotes.front());
    }
    if (has_word(said, "rewrite")) {
        if (!document) {
            return answer(std::string(no_page));
        }
        auto const page = read_passage(document->text, 1);
        auto const* longest = page.longest_sentence();
        auto tighter = longest ? tighter_sentence(longest->text) : std::nullopt;
        if (!tighter) {
            return answer("This page reads tightly already; I'd change nothing.");
        }
        return asking(vc::EditText{document->page_id, {vc::TextEdit{longest->text, *tighter, std::nullopt}}});
    }
    if (said.starts_with("replace ") && quotes.size() >= 2) {
        if (!document) {
            return answer(std::string(no_page));
        }
        return asking(vc::ReplaceText{document->page_id, quotes[0], quotes[1], vc::TextMatching::literal,
                                      vc::Occurrence{vc::Occurrence::Case::all, 0}, document->revision});
    }
    if (said.starts_with("bold ") && !quotes.empty()) {
        if (!document) {
            return answer(std::string(no_page));
        }
        vc::FormatText format;
        format.page_id = document->page_id;
        format.passages = {quotes.front()};
        format.add = {vc::TextMark::bold};
        return asking(std::move(format));
    }
    if (has_word(said, "clear")) {
        if (!document) {
            return answer(std::string(no_page));
        }
        return asking(vc::ClearPage{document->page_id, document->revision});
    }
    if (said.find("delete this page") != std::string::npos) {
        if (!document || !project) {
            return answer(std::string(no_page));
        }
        return asking(vc::PageDeletion{*project, document->page_id});
    }
    if (said.find("delete this project") != std::string::npos) {
        if (!project) {
            return answer(std::string(no_project));
        }
        return asking(vc::ProjectDeletion{*project, context.project_title.value_or("")});
    }
    if (said.find("new chat") != std::string::npos) {
        if (!project) {
            return answer(std::string(no_project));
        }
        return asking(vc::NewChat{*project, "New chat"});
    }
    if (said.starts_with("research ")) {
        if (!project) {
            return answer(std::string(no_project));
        }
        return asking(vc::Research{*project, std::string(message.substr(9))});
    }
    if (auto const at = said.find("plan scenes"); at != std::string::npos) {
        if (!document || !project) {
            return answer(std::string(no_page));
        }
        return asking(vc::OutlineGeneration{*project, document->page_id, guidance_after(message.substr(at + 11))});
    }
    if (said.find("export as pdf") != std::string::npos) {
        if (!project) {
            return answer(std::string(no_project));
        }
        return asking(vc::ExportDocument{*project, vc::ExportFormat::pdf, vc::ExportScope::all, std::nullopt});
    }
    if (has_word(said, "import")) {
        if (!project) {
            return answer(std::string(no_project));
        }
        return asking(vc::ImportDocument{*project});
    }
    if (has_word(said, "check")) {
        if (!document) {
            return answer(std::string(no_page));
        }
        return asking(vc::EditorCommand{vc::EditorOperation::checks, document->page_id, document->revision, 0,
                                        document->end.value_or(0), {}});
    }
    CompanionReply reply = answer(page_answer(context));
    if (!quotes.empty()) {
        reply.searching = quotes.front();
    }
    return reply;
}

std::string failed_reply(std::string_view message, api::vael::context::Context const& context)
{
    CompanionLookups assumed;
    // Whether a change is left to undo does not change what kind of request "undo" is.
    assumed.last_edit = [](std::string_view) { return std::optional<std::string>("the latest change"); };
    auto const reply = companion_reply(message, context, assumed);
    if (!reply.command) {
        return context.document ? "The page could not be read." : "The answer could not be written.";
    }
    using K = vc::Kind;
    auto const kind = reply.command->kind;
    bool const writes = kind == K::write_text || kind == K::edit_text || kind == K::undo_edit || kind == K::clear_page ||
                        kind == K::format_text || kind == K::replace_text;
    return writes ? "The writing could not be generated." : "The request could not be carried out.";
}

}  // namespace standin::assistant
