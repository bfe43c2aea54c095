// The writer's material as the stand-in holds it.

#include "testing/service/library.h"

#include <algorithm>
#include <chrono>

#include <fmt/format.h>

namespace standin {

std::string Library::new_id(std::string_view prefix) { return fmt::format("{}-{:04}", prefix, next_id++); }

namespace {

// An instant as the service writes it, in UTC, with milliseconds when they are given.
std::string utc_text(std::int64_t seconds, std::optional<std::int64_t> millis)
{
    std::int64_t const day = seconds / 86'400;
    std::int64_t const in_day = seconds % 86'400;
    // Days since 1970 to a civil date (Howard Hinnant's algorithm).
    std::int64_t const z = day + 719'468;
    std::int64_t const era = z / 146'097;
    std::int64_t const doe = z - era * 146'097;
    std::int64_t const yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
    std::int64_t const doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    std::int64_t const mp = (5 * doy + 2) / 153;
    std::int64_t const d = doy - (153 * mp + 2) / 5 + 1;
    std::int64_t const m = mp < 10 ? mp + 3 : mp - 9;
    std::int64_t const y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    std::string const fraction = millis ? fmt::format(".{:03}", *millis) : std::string();
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}{}Z", y, m, d, in_day / 3600, in_day / 60 % 60, in_day % 60,
                       fraction);
}

}  // namespace

std::string Library::now()
{
    if (!real_time) {
        // 2025-03-14T09:00:00Z, then a second per change.
        return utc_text(fixed_morning.time_since_epoch().count() + clock++, std::nullopt);
    }
    auto const since_epoch = std::chrono::system_clock::now().time_since_epoch();
    // A millisecond past the last instant at least, so that two changes never share one.
    last_instant_ms_ = std::max<std::int64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch).count(),
                                              last_instant_ms_ + 1);
    return utc_text(last_instant_ms_ / 1000, last_instant_ms_ % 1000);
}

Json* Library::project(std::string_view id)
{
    auto found = std::ranges::find_if(projects, [&](Json const& project) { return project["id"] == id; });
    return found == projects.end() ? nullptr : &*found;
}

bool Library::move_to_trash(std::string_view project_id)
{
    auto found = std::ranges::find_if(projects, [&](Json const& project) { return project["id"] == project_id; });
    if (found == projects.end()) {
        return false;
    }
    Trashed trashed{std::move(*found), {}, {}};
    projects.erase(found);
    std::erase_if(pages, [&](Json& page) {
        if (page["project_id"] != project_id) {
            return false;
        }
        auto const id = page["id"].get<std::string>();
        if (auto content = contents.find(id); content != contents.end()) {
            trashed.contents.insert(contents.extract(content));
        }
        trashed.pages.push_back(std::move(page));
        return true;
    });
    std::erase_if(scenes, [&](Json const& scene) { return scene["project_id"] == project_id; });
    canvases.erase(std::string(project_id));
    trash.push_back(std::move(trashed));
    return true;
}

bool Library::restore(std::string_view project_id)
{
    auto found = std::ranges::find_if(trash, [&](Trashed const& trashed) { return trashed.project["id"] == project_id; });
    if (found == trash.end()) {
        return false;
    }
    projects.insert(projects.begin(), std::move(found->project));
    for (Json& page : found->pages) {
        pages.push_back(std::move(page));
    }
    contents.merge(found->contents);
    trash.erase(found);
    return true;
}

Json* Library::page(std::string_view id)
{
    auto found = std::ranges::find_if(pages, [&](Json const& page) { return page["id"] == id; });
    return found == pages.end() ? nullptr : &*found;
}

StoredContent* Library::content(std::string_view page_id)
{
    auto found = contents.find(std::string(page_id));
    if (found == contents.end()) {
        return nullptr;
    }
    if (found->second.generate) {
        found->second.text = found->second.generate();
        found->second.generate = nullptr;
    }
    return &found->second;
}

std::vector<Json*> Library::project_pages(std::string_view project_id)
{
    std::vector<Json*> found;
    for (auto& page : pages) {
        if (page["project_id"] == project_id) {
            found.push_back(&page);
        }
    }
    std::ranges::stable_sort(found, {}, [](Json const* page) { return (*page)["sort_order"].get<std::int64_t>(); });
    return found;
}

void Library::recount(std::string_view project_id)
{
    Json* record = project(project_id);
    if (!record) {
        return;
    }
    std::uint64_t words = 0;
    for (Json const* page : project_pages(project_id)) {
        words += (*page)["word_count"].get<std::uint64_t>();
    }
    (*record)["word_count"] = words;
    (*record)["updated_at"] = now();
}

Json* Library::numbered_page(std::string_view project_id, std::uint32_t number)
{
    auto const found = project_pages(project_id);
    return number >= 1 && number <= found.size() ? found[number - 1] : nullptr;
}

ChatSession* Library::chat(std::string_view session_id)
{
    auto found = std::ranges::find_if(chats, [&](ChatSession const& chat) { return chat.id() == session_id; });
    return found == chats.end() ? nullptr : &*found;
}

Json const& Library::add_chat_message(ChatSession& chat, std::string_view role, std::string content, Json meta)
{
    std::string const at = now();
    chat.messages.push_back(
        Json{{"id", new_id("message")}, {"role", role}, {"content", std::move(content)}, {"meta_json", std::move(meta)}, {"created_at", at}});
    chat.session["updated_at"] = at;
    return chat.messages.back();
}

void Library::keep_decision(IssuedProposal const& proposal, std::string_view proposal_id)
{
    ChatSession* session = chat(proposal.session_id);
    if (!session) {
        return;
    }
    bool const accepted = proposal.status == IssuedProposal::Status::Accepted;
    Json event{{"type", "proposal_resolution"},
               {"proposal_id", proposal_id},
               {"proposal_kind", words_of(proposal.kind).resolved_kind},
               {"status", accepted ? "accepted" : "dismissed"}};
    add_chat_message(*session, "user", accepted ? "Accepted the proposal." : "Dismissed the proposal.",
                     Json{{"client_event", std::move(event)}});
}

ProposalWords words_of(IssuedProposal::Kind kind)
{
    switch (kind) {
    case IssuedProposal::Kind::EditorChange: return {"editor_change", "proposals", "proposal_available"};
    case IssuedProposal::Kind::ProjectReplace: return {"project_replace", "replace_proposals", "replace_proposal_available"};
    case IssuedProposal::Kind::CanvasCard: return {"canvas_card", "card_proposals", "card_proposal_available"};
    }
    return {"editor_change", "proposals", "proposal_available"};
}

Json stream_frame(std::string_view type, std::string const& operation_id)
{
    Json frame = Json::object();
    frame["type"] = type;
    frame["operation_id"] = operation_id;
    return frame;
}

std::string page_content(Json blocks)
{
    return Json{{"content", Json{{"type", "doc"}, {"content", std::move(blocks)}}}}.dump();
}

namespace {

// The text of one node and everything in it, appended to `out`.
void collect_text(Json const& node, std::string& out)
{
    if (auto text = node.find("text"); text != node.end() && text->is_string()) {
        out += text->get_ref<std::string const&>();
    }
    if (auto content = node.find("content"); content != node.end() && content->is_array()) {
        for (auto const& child : *content) {
            if (child.value("type", "") == "hardBreak") {
                out += ' ';
            }
            collect_text(child, out);
        }
    }
}

bool is_block_container(std::string_view type)
{
    return type == "doc" || type == "blockquote" || type == "bulletList" || type == "orderedList" || type == "listItem";
}

void collect_lines(Json const& node, std::vector<std::string>& lines)
{
    std::string const type = node.value("type", "");
    if (is_block_container(type)) {
        if (auto content = node.find("content"); content != node.end() && content->is_array()) {
            for (auto const& child : *content) {
                collect_lines(child, lines);
            }
        }
        return;
    }
    std::string line;
    collect_text(node, line);
    lines.push_back(std::move(line));
}

// The shape of a stored document, as far as the stand-in checks it: a "doc" whose nodes all name
// their type, with text only in text nodes.
bool is_document_node(Json const& node, int depth)
{
    if (depth > 64 || !node.is_object() || !node.contains("type") || !node["type"].is_string()) {
        return false;
    }
    if (node.contains("text") && (!node["text"].is_string() || node["type"] != "text")) {
        return false;
    }
    if (node.contains("content")) {
        if (!node["content"].is_array()) {
            return false;
        }
        for (auto const& child : node["content"]) {
            if (!is_document_node(child, depth + 1)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

std::uint64_t count_words(Json const& document)
{
    std::vector<std::string> lines;
    collect_lines(document, lines);
    std::uint64_t words = 0;
    for (auto const& line : lines) {
        bool in_word = false;
        for (char c : line) {
            bool const blank = c == ' ' || c == '\n' || c == '\t' || c == '\r';
            words += (!blank && !in_word) ? 1 : 0;
            in_word = !blank;
        }
    }
    return words;
}

std::optional<std::vector<std::string>> document_lines(std::string_view content_text)
{
    Json const payload = Json::parse(content_text, nullptr, false);
    if (payload.is_discarded() || !payload.is_object() || !payload.contains("content")) {
        return std::nullopt;
    }
    Json const& document = payload["content"];
    if (!is_document_node(document, 0) || document["type"] != "doc") {
        return std::nullopt;
    }
    std::vector<std::string> lines;
    collect_lines(document, lines);
    return lines;
}

}  // namespace standin
