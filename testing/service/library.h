#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "testing/service/json_replies.h"

// The writer's material as the stand-in holds it: projects, pages with their stored content,
// scenes, each project's canvas, chat messages (for search) and document transfers. Records are
// kept in the service's JSON form, so that what the routes send is what the real service sends,
// including the keys the client skips. The areas that serve them share one library.
namespace standin {

struct StoredContent {
    // The page-content text: {"content": <document>}.
    std::string text;
    std::uint64_t revision = 1;
    // A live page is edited through its collaboration room; saving its content is refused.
    bool live = false;
    // Makes `text` on first read, for a page too long to write out at every start.
    std::function<std::string()> generate;
};

struct ProjectCanvas {
    Json workspace;                // {"id", "project_id", "name"}
    std::vector<Json> cards;       // with their "project_id" and "is_archived"
    std::vector<Json> relations;
    Json viewport;                 // {"x", "y", "zoom"}
};

// A chat session with its stored messages and the files its answers made, in the service's JSON
// form: the session {"id", "project_id", "title", "archived", "created_at", "updated_at"}, each
// message {"id", "role", "content", "meta_json", "created_at"}, each file {"id", "path", "content"}.
struct ChatSession {
    Json session;
    std::vector<Json> messages;
    std::vector<Json> files;
    // A session made through the service keeps a file list from the start, empty until an answer
    // saves a file; a seeded one without files has none, and its list is refused as not found.
    bool lists_files = false;

    std::string const& id() const { return session["id"].get_ref<std::string const&>(); }
    std::string const& project_id() const { return session["project_id"].get_ref<std::string const&>(); }
};

// A proposal an answer made, as the service keeps it until the writer decides.
struct IssuedProposal {
    enum class Kind { EditorChange, ProjectReplace, CanvasCard };
    enum class Status { Open, Accepted, Dismissed };

    Kind kind = Kind::EditorChange;
    std::string session_id;
    std::string project_id;
    Json proposal;  // as the answer carried it
    Status status = Status::Open;
};

// The names a kind of proposal goes by on the wire.
struct ProposalWords {
    std::string_view resolved_kind;  // in a resolution record: "editor_change", ...
    std::string_view metadata_list;  // the answer metadata's list: "proposals", ...
    std::string_view event;          // the realtime chat event: "proposal_available", ...
};
ProposalWords words_of(IssuedProposal::Kind kind);

// The start of every frame of a realtime stream: its "type" and the "operation_id" it answers.
Json stream_frame(std::string_view type, std::string const& operation_id);

// One import or export and what the stand-in needs to move it on.
struct Transfer {
    Json operation;                   // the operation record as read
    std::string idempotency_key;
    std::optional<std::string> project_id;  // an export's project, an import's destination
    std::optional<std::string> folder_id;   // a new project's folder
    std::string format;                     // "md", "txt", ...
    std::string file;                       // the uploaded or rendered bytes
    std::vector<std::string> page_ids;      // the pages an export covers
};

// A deleted project as the service's trash keeps it, with its pages and their content.
struct Trashed {
    Json project;
    std::vector<Json> pages;
    std::map<std::string, StoredContent> contents;
};

// One save of a page, with the words it added by the source the writing record gives them.
struct PageSave {
    std::string project_id;
    std::string page_id;
    std::chrono::sys_seconds at;
    std::uint64_t typed_words = 0;
    std::uint64_t pasted_words = 0;
};

// One AI operation that put words into a project, as the evidence log lists it. The page is
// named by id only, so that its number and title are read when the receipt is sent, and a page
// deleted since reads as deleted.
struct OperationReceipt {
    std::string id;
    std::string project_id;
    std::optional<std::string> page_id;  // none for an operation on the project
    std::string resolved_at;
    std::chrono::sys_seconds at;
    std::string feature;
    std::string operation;
    std::string change_kind;
    std::uint64_t proposed_word_count = 0;
    std::uint64_t replaced_word_count = 0;
    std::optional<std::string> model_key;
    std::string evidence_class;
};

// What the writing record is computed from (see `provenance_area.h`).
struct WritingHistory {
    std::vector<PageSave> saves;
    std::vector<OperationReceipt> receipts;  // oldest first
    // The AI words reported for a page since its last save, by page id: the next save does not
    // count them as typed.
    std::map<std::string, std::uint64_t> reported_since_save;
};

struct Library {
    std::vector<Json> projects;
    std::vector<Json> pages;
    std::map<std::string, StoredContent> contents;  // by page id
    std::vector<Json> scenes;
    std::map<std::string, ProjectCanvas> canvases;  // by project id
    std::vector<ChatSession> chats;
    std::map<std::string, IssuedProposal> proposals;  // by proposal id
    // What a decision answered, by its idempotency key, so that a repeated decision answers alike.
    std::map<std::string, Reply> decisions;
    std::vector<Transfer> imports;
    std::vector<Transfer> exports;
    // Deleted projects, newest last; the writer restores them on the service, outside the client.
    std::vector<Trashed> trash;
    WritingHistory writing;

    // A listing whose every page is full, for the client's bound on listings.
    bool listing_never_runs_short = false;

    // A new id with the prefix: "page-0001", "card-0002", ...
    std::string new_id(std::string_view prefix);
    // The stand-in's clock. The fixed one, which tests keep: each call is one second after the
    // last, from a fixed morning, so that records change in a known order. With `real_time` (the
    // stand-in program), what a writer does is dated by the computer's clock, so that a page changed
    // today reads as changed today; two changes never share an instant.
    std::string now();
    bool real_time = false;

    Json* project(std::string_view id);
    Json* page(std::string_view id);
    // The page's stored content, its text made if it is still to come; none for a page without.
    StoredContent* content(std::string_view page_id);
    // The pages of a project by their place.
    std::vector<Json*> project_pages(std::string_view project_id);
    // Moves the project with its pages into the trash; false when there is no such project.
    bool move_to_trash(std::string_view project_id);
    // Puts a trashed project back first in the list, with its pages; false when it is not there.
    bool restore(std::string_view project_id);
    // The project's word count again, after one of its pages changed.
    void recount(std::string_view project_id);
    // The page with that number (1 for the first) in its project, or none.
    Json* numbered_page(std::string_view project_id, std::uint32_t number);
    ChatSession* chat(std::string_view session_id);
    // Adds a message to the session and dates the session's change; gives the stored message.
    Json const& add_chat_message(ChatSession& chat, std::string_view role, std::string content, Json meta);
    // Keeps the writer's decision on a proposal as a message of the session that carries it: a
    // message whose metadata holds only the resolution record.
    void keep_decision(IssuedProposal const& proposal, std::string_view proposal_id);

    int next_id = 1;
    std::int64_t clock = 0;

private:
    std::int64_t last_instant_ms_ = 0;
};

// The morning the fixed clock starts from: 2025-03-14T09:00:00Z.
inline constexpr std::chrono::sys_seconds fixed_morning{std::chrono::seconds(1'741'942'800)};

// The library a newcomer finds: projects (one archived, one pinned, one in a folder, covers),
// pages with real documents (one of 100,000 words), scenes, a canvas of every kind of card, chats.
// Tests and the stand-in executable start from it.
struct Seed {
    bool chats = true;
};
Library seeded_library(Seed seed = {});

// The seed's chat sessions, over the seeded pages: answers with proposals, agents, feedback, a
// refusal, a cannot-apply, a recorded decision and a system message.
void seed_chats(Library& library);

// The seed's writing record, dated back from `today`: The Salt Road's saves over 400 days and 500
// receipts of AI operations over the year before today. Replaces what the library held.
void seed_writing_record(Library& library, std::chrono::sys_days today);

// The page-content text of a document given as its block nodes.
std::string page_content(Json blocks);

// The words of a stored document, counted as the service counts them: runs of characters between
// white space in its text nodes, each block apart.
std::uint64_t count_words(Json const& document);

// The text of a stored document, one line per block, or none when the text is no document.
std::optional<std::vector<std::string>> document_lines(std::string_view content_text);

}  // namespace standin
