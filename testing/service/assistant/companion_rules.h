#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "api/vael/command.h"
#include "api/vael/context.h"

// What the companion does with a writer's message: "show me …", "guide me …" and "continue" start
// a walkthrough (guidance_rule.h); otherwise the first rule that matches the lower-cased
// message asks for one command over the request's context; a message no rule takes is answered
// from the open page. Each rule needs what its command names (an open page, a project); without
// it the message is answered instead, saying what is missing.
//   "undo"                          undo_edit of the companion's last edit on the page
//   "open <title>"                  navigate to the project of that title, else to the page of it
//   "library", "back"               navigate there
//   "larger", "serif", "minimal"    set_appearance
//   "dark"                          update_preference
//   add “…”                         write_text at the end, drafted live first
//   "rewrite"                       edit_text of the longest sentence, by the rewrite rule
//   replace “a” with “b”            replace_text, every match
//   bold “…”                        format_text
//   "clear"                         clear_page
//   "delete this page|project"      delete_page, delete_project
//   "new chat", "research …"        create_chat, research_chat
//   "plan scenes"                   generate_outline
//   "find …", "recent", "read …", "read on", "notes …", "note …", "import <path>", "import note …"
//                                   the writer's files and notes (files_rules.h), before the rest
//   "export as pdf", "import"       export_document, import_document
//   "what is open"                  the apps and windows the request says are open
//   "list apps", "list windows"     use_computer of the driver's list_apps, list_windows
//   "screenshot"                    use_computer of get_desktop_state
//   "look at <app>"                 use_computer of get_window_state with a screenshot
//   "cards for A, B and C"          create_cards, the service making a character card of each name
//   "check"                         editor "checks" over the page
//   "suggest three short, different directions"
//                                   three one-sentence directions from the page's last paragraph
//   else                            the page's word count in bold, then its longest sentence
// An answer to a message with quoted words is searched for on the web first.
namespace standin::assistant {

struct CompanionReply {
    std::optional<api::vael::command::Command> command;
    // The text drafted live before the command (add “…”), or the answer when there is no command.
    std::string text;
    // What the answer searches the web for before it comes: the message's first quoted words.
    std::optional<std::string> searching;
    // The titles of the cards a create_cards command makes, in making order.
    std::vector<std::string> cards;
    // The walkthrough the run carries when it ends.
    std::optional<api::vael::context::Guidance> guidance;
};

// A reply that asks for one command, with the text drafted live before it.
template <typename A>
CompanionReply asking(A argument, std::string text = {})
{
    return {api::vael::command::Command::of(std::move(argument)), std::move(text), std::nullopt, {}};
}

struct CompanionLookups {
    // The project of a title, compared without case.
    std::function<std::optional<std::string>(std::string_view title)> project_titled;
    // The id of the companion's last edit of a page that was not undone.
    std::function<std::optional<std::string>(std::string_view page_id)> last_edit;
    // The walkthrough the companion's last run carried, which "continue" sends again.
    std::optional<api::vael::context::Guidance> last_guidance;
    // The file the last read left unfinished and where it goes on.
    std::optional<std::pair<std::string, std::uint64_t>> read_on;
    // What the request says is open on the writer's computer: each app's name and its windows' titles.
    std::vector<std::pair<std::string, std::vector<std::string>>> open_apps;
    // And each app's name with its pid, for the rules that act in one.
    std::vector<std::pair<std::string, std::int32_t>> open_app_pids;
    // The project and page of a page title, compared without case; the open project's pages first.
    std::function<std::optional<std::pair<std::string, std::string>>(std::string_view title)> page_titled;
};

CompanionReply companion_reply(std::string_view message, api::vael::context::Context const& context,
                               CompanionLookups const& lookups);

// The sentence a run fails with when the service cannot answer the message, fitting what it asked:
// a change to the page fails as writing, any other command as a request not carried out, and an
// answer read from the page as a reading (without a page, as an answer).
std::string failed_reply(std::string_view message, api::vael::context::Context const& context);

}  // namespace standin::assistant
