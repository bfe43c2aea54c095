/*
 * Fills the library with chat sessions and the proposals their answers show. The entry point
 * clears the proposal and decision tables, then two builders read pages of one project, turn what
 * they find into proposals and store each in two places: as a record in library.proposals and as
 * JSON in a message's metadata, joined by the proposal id. A page that yields no proposal leaves
 * an empty array in the message, so the sessions are built either way. The pages must be in the
 * library before this runs.
 */
#include <fmt/format.h>

#include "testing/service/assistant/page_reading.h"
#include "testing/service/assistant/proposals.h"
#include "testing/service/assistant/rewrite_rule.h"
#include "testing/service/library.h"

// The seed's chats: two sessions of The Salt Road and one of The Long Winter, whose stored answers
// carry what a chat can hold, so that a newcomer opening them sees every kind of answer.
namespace standin {

namespace seeded_chats {

// Both times start out as `at`; a builder whose messages run on later overwrites updated_at once
// the session exists.
Json session(std::string_view id, std::string_view project, std::string_view title, std::string_view at)
{
    return Json{{"id", id}, {"project_id", project}, {"title", title}, {"archived", false}, {"created_at", at}, {"updated_at", at}};
}

// Callers pass nullptr for a message with nothing to attach, which is stored as JSON null and not
// as an empty object.
Json message(std::string_view id, std::string_view role, std::string_view content, Json meta, std::string_view at)
{
    return Json{{"id", id}, {"role", role}, {"content", content}, {"meta_json", std::move(meta)}, {"created_at", at}};
}

// Records a proposal as open under its own id, so a second one with the same id replaces the
// first. The proposal must already carry a string proposal_id. The project is fixed here, so this
// suits chats of project-salt-road alone.
void issue(Library& library, IssuedProposal::Kind kind, std::string_view session_id, Json const& proposal)
{
    library.proposals[proposal["proposal_id"].get<std::string>()] =
        IssuedProposal{kind, std::string(session_id), "project-salt-road", proposal, IssuedProposal::Status::Open};
}

// Records its card as open and its edit as accepted while it builds the messages. Message ids are
// distinct across the three sessions: 0 to 2 and 12 to 14 here, 4 to 11 in tightening and 3 in the
// thaw chat.
ChatSession lantern_magic(Library& library)
{
    // The writer may have changed the seeded pages (the demo keeps them): the proposals are made
    // over the pages as they stand, and left out where the page no longer gives one.
    Json cards = Json::array();
    if (auto const page = assistant::read_page(library, "project-salt-road", 2)) {
        cards.push_back(assistant::card_proposal("proposal-seed-card", library, "project-salt-road", *page, "Master Oren"));
        // The record is made from the array element now, because the array itself is moved into
        // message-2 further down.
        issue(library, IssuedProposal::Kind::CanvasCard, "chat-salt-road-1", cards.back());
    }
    // One agent that finished and one that ran out of time. The first one's report_file_id has to
    // equal the id of the entry in chat.files below; the second has no report, hence the null.
    Json const agents = Json::array(
        {Json{{"agent_id", "agent-seed-1"}, {"label", "Salt and fire"}, {"status", "completed"}, {"step", "Read the notes page"},
              {"findings", 3}, {"report_file_id", "file-seed-report"}},
         Json{{"agent_id", "agent-seed-2"}, {"label", "Where Oren appears"}, {"status", "timed_out"}, {"step", "Reading page 2"},
              {"findings", 1}, {"report_file_id", nullptr}}});
    // An edit the writer accepted earlier in the chat: its card shows it applied from the
    // writer-side record of the resolution.
    Json edits = Json::array();
    // This text stands in three cases: no page 2, no longest sentence on it, or no tighter form of
    // that sentence.
    std::string tightened = "Page 2 has no sentence left to tighten.";
    if (auto const page = assistant::read_page(library, "project-salt-road", 2)) {
        assistant::Sentence const* longest = page->longest_sentence();
        // A null sentence becomes an empty optional, so "nothing found" and "nothing to tighten"
        // both skip the block.
        if (auto const tighter = longest ? assistant::tighter_sentence(longest->text) : std::nullopt) {
            edits.push_back(assistant::edit_proposal("proposal-seed-lantern", *page, *longest, *tighter));
            // Written directly because issue() stores every proposal as open, while message-14
            // reports this one as accepted.
            library.proposals["proposal-seed-lantern"] = IssuedProposal{IssuedProposal::Kind::EditorChange, "chat-salt-road-1",
                                                                        "project-salt-road", edits.back(), IssuedProposal::Status::Accepted};
            tightened = "The longest sentence on page 2, tightened, is in the proposal below.";
        }
    }
    ChatSession chat{session("chat-salt-road-1", "project-salt-road", "Lantern magic", "2025-03-12T19:00:00Z"), {}, {}};
    // An answer shares its ai_operation_id with the question that led to it, as message-12 and
    // message-13 do. The arrays of cards and edits are moved from here and must not be read
    // afterwards.
    chat.messages = {
        message("message-0", "system", "This chat continues a conversation from the companion.", nullptr, "2025-03-12T18:59:00Z"),
        message("message-1", "user", "Could the lanterns burn on salt instead of oil? That would tie them to the Compact.", nullptr,
                "2025-03-12T19:00:00Z"),
        message("message-2", "assistant", "Yes, and it gives Oren a reason to buy four: one for each night of the crossing.",
                Json{{"ai_operation_id", "ai-op-seed-1"},
                     {"reasoning", "Page 2 has Oren buy one more than he needs; the notes page names the salt routes."},
                     {"agents", agents},
                     {"card_proposals", std::move(cards)}},
                "2025-03-12T19:00:04Z"),
        message("message-12", "user", "Tighten the longest sentence on page 2.", Json{{"ai_operation_id", "ai-op-seed-5"}},
                "2025-03-12T19:01:00Z"),
        message("message-13", "assistant", tightened,
                Json{{"ai_operation_id", "ai-op-seed-5"}, {"proposals", std::move(edits)}}, "2025-03-12T19:01:04Z"),
        message("message-14", "user", "Applied the proposal.",
                Json{{"client_event", Json{{"type", "proposal_resolution"}, {"proposal_id", "proposal-seed-lantern"},
                                           {"proposal_kind", "editor_change"}, {"status", "accepted"}}}},
                "2025-03-12T19:02:00Z"),
    };
    chat.files = {Json{{"id", "file-seed-report"}, {"path", "research/salt-and-fire.md"},
                       {"content", "# Salt and fire\n\n- Salt crosses the pass by mule.\n- Green glass comes from iron.\n"
                                   "- Amber glass comes from carbon and sulphur.\n"}}};
    // The time of message-14, the last one, replaces the 19:00 start time that session() set.
    chat.session["updated_at"] = "2025-03-12T19:02:00Z";
    return chat;
}

// Builds the chat with the most kinds of answer: an edit with feedback, a project-wide
// replacement, a request that cannot be applied and a refusal. Its edit and replacement stay open.
ChatSession tightening(Library& library)
{
    Json edits = Json::array();
    std::string answer = "Page 1 has no sentence left to tighten.";
    auto const page = assistant::read_page(library, "project-salt-road", 1);
    // The page is kept for the whole function, so the sentence pointer can still be used when the
    // edit is made below.
    assistant::Sentence const* longest = page ? page->longest_sentence() : nullptr;
    if (auto const tighter = longest ? assistant::tighter_sentence(longest->text) : std::nullopt) {
        edits.push_back(assistant::edit_proposal("proposal-seed-edit", *page, *longest, *tighter));
        issue(library, IssuedProposal::Kind::EditorChange, "chat-salt-road-2", edits.back());
        answer = fmt::format("A tighter version of the longest sentence on page 1:\n\n> {}", *tighter);
    }
    Json replaces = Json::array();
    // The result is empty when there is no replacement to propose; message-6 then carries an empty
    // replace_proposals array.
    if (auto replace = assistant::replace_proposal("proposal-seed-replace", library, "project-salt-road", "herring", "mackerel")) {
        replaces.push_back(std::move(*replace));
        // Reads the array element, since the optional was moved from one line earlier.
        issue(library, IssuedProposal::Kind::ProjectReplace, "chat-salt-road-2", replaces.back());
    }
    // The proposal that message-7 says was dismissed. Its body is an empty object with no
    // proposal_id to read, so issue() could not file it; the key is given by hand and must match
    // the one in the message.
    library.proposals["proposal-seed-old"] = IssuedProposal{IssuedProposal::Kind::EditorChange, "chat-salt-road-2", "project-salt-road",
                                                            Json::object(), IssuedProposal::Status::Dismissed};
    ChatSession chat{session("chat-salt-road-2", "project-salt-road", "Tightening the harbour", "2025-03-13T08:00:00Z"), {}, {}};
    chat.messages = {
        message("message-4", "system", "This chat continues a conversation from the Ask card.", nullptr, "2025-03-13T08:00:00Z"),
        message("message-5", "user", "Tighten the longest sentence on page 1.", Json{{"ai_operation_id", "ai-op-seed-2"}},
                "2025-03-13T08:00:01Z"),
        message("message-6", "assistant", answer,
                Json{{"ai_operation_id", "ai-op-seed-2"},
                     {"reasoning", "The longest sentence of page 1 ends on a clause the paragraph repeats."},
                     {"feedback", Json{{"issues", nullptr}, {"text", "The harbour's smell carries the page; keep it."}}},
                     {"proposals", std::move(edits)},
                     {"replace_proposals", std::move(replaces)}},
                "2025-03-13T08:00:05Z"),
        message("message-7", "user", "Dismissed the proposal.",
                Json{{"client_event", Json{{"type", "proposal_resolution"}, {"proposal_id", "proposal-seed-old"},
                                           {"proposal_kind", "editor_change"}, {"status", "dismissed"}}}},
                "2025-03-13T08:01:00Z"),
        message("message-8", "user", "Replace gulls with terns.", Json{{"ai_operation_id", "ai-op-seed-3"}}, "2025-03-13T08:02:00Z"),
        message("message-9", "assistant", "\"gulls\" does not occur in this project.",
                Json{{"ai_operation_id", "ai-op-seed-3"}, {"cannot_apply", Json{{"reason", "\"gulls\" does not occur in this project."}}}},
                "2025-03-13T08:02:03Z"),
        message("message-10", "user", "Summarise the whole book.", Json{{"ai_operation_id", "ai-op-seed-4"}}, "2025-03-13T08:03:00Z"),
        message("message-11", "assistant", "I read one page at a time, so I cannot take on the whole book. Ask me about page 1.",
                Json{{"ai_operation_id", "ai-op-seed-4"}, {"refusal", true}}, "2025-03-13T08:03:02Z"),
    };
    // Matches message-11, the last message of the chat.
    chat.session["updated_at"] = "2025-03-13T08:03:02Z";
    return chat;
}

}  // namespace seeded_chats

// Replaces all chats, proposals and decisions with the seeded ones. Calling it again starts over
// from the pages as they are at that time.
void seed_chats(Library& library)
{
    // This has to come before the builders run: they add their records to the same table, and
    // clearing it later would leave their messages pointing at nothing.
    library.proposals.clear();
    library.decisions.clear();
    // Holds a single user message and no proposal, so it needs neither a page nor the library.
    ChatSession thaw{seeded_chats::session("chat-long-winter-1", "project-long-winter", "Pacing the thaw", "2025-01-08T10:00:00Z"), {}, {}};
    thaw.messages = {seeded_chats::message("message-3", "user", "The false thaw should come after the church bell cracks, not before.",
                                           nullptr, "2025-01-08T10:00:00Z")};
    // A braced list is evaluated from left to right, so the records of lantern_magic are in place
    // before tightening runs.
    library.chats = {seeded_chats::lantern_magic(library), seeded_chats::tightening(library), std::move(thaw)};
}

}  // namespace standin
