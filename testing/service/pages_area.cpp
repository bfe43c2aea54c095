// The stand-in's pages area.

#include "testing/service/pages_area.h"

#include "testing/service/provenance_area.h"

#include <algorithm>

namespace standin {

// Puts a new page at the end of its project.
Json& append_page(Library& library, std::string const& project_id, std::string title, std::string content)
{
    std::int64_t sort_order = 0;
    for (Json const* page : library.project_pages(project_id)) {
        sort_order = std::max(sort_order, (*page)["sort_order"].get<std::int64_t>() + 1);
    }
    Json const document = Json::parse(content)["content"];
    std::string const id = library.new_id("page");
    library.pages.push_back(Json{{"id", id},
                                 {"project_id", project_id},
                                 {"sort_order", sort_order},
                                 {"title", std::move(title)},
                                 {"word_count", count_words(document)},
                                 {"updated_at", library.now()}});
    library.contents[id] = StoredContent{std::move(content), 1};
    library.recount(project_id);
    return library.pages.back();
}

namespace {

Reply no_page() { return not_found("There is no such page."); }

bool is_revision(Json const& value) { return value.is_number_unsigned() || (value.is_number_integer() && value >= 0); }

// The open edit proposal of this page that the proof names, hash, revision and key as the
// assistant issued them; none for any other proof, which the save carries without recording.
IssuedProposal* proposal_proven(Library& library, std::string const& page_id, Json const& proof)
{
    if (!proof.is_object() || !proof.contains("proposal_id") || !proof["proposal_id"].is_string()) {
        return nullptr;
    }
    std::string const id = proof["proposal_id"];
    auto found = library.proposals.find(id);
    if (found == library.proposals.end()) {
        return nullptr;
    }
    IssuedProposal& proposal = found->second;
    Json const& issued = proposal.proposal;
    bool const named = proposal.kind == IssuedProposal::Kind::EditorChange && proposal.status == IssuedProposal::Status::Open &&
                       issued.value("page_id", "") == page_id && proof.value("payload_hash", Json()) == issued["payload_hash"] &&
                       proof.value("base_revision", Json()) == issued["base_revision"] &&
                       proof.value("idempotency_key", Json()) == "proposal:" + id + ":accept";
    return named ? &proposal : nullptr;
}

}  // namespace

void PagesArea::install(Service& service)
{
    Library& library = *library_;

    service.route("GET", api_path("pages"), signed_in(service, [&library](Exchange const& exchange) {
        auto const project = exchange.query_value("project_id");
        if (!project || !library.project(*project)) {
            return not_found("There is no such project.");
        }
        Json listed = Json::array();
        for (Json const* page : library.project_pages(*project)) {
            listed.push_back(*page);
        }
        return ok(Json{{"pages", std::move(listed)}});
    }));

    service.route("GET", api_path("pages/{}/content"), signed_in(service, [&library](Exchange const& exchange) {
        StoredContent const* content = library.content(exchange.params[0]);
        if (!content) {
            return Reply::refusal(404, "content_not_found", "The page has no content.");
        }
        return ok(Json{{"content", content->text}, {"revision", content->revision}, {"live", content->live}});
    }));

    // A new page, or a kept draft recovered as one: the recovery carries its document as an object
    // and names the page it came from.
    service.route("POST", api_path("pages"), signed_in(service, [&library](Exchange const& exchange) {
        auto body = json_body(exchange);
        auto project = body ? text_member(*body, "project_id") : std::nullopt;
        if (!project) {
            return bad_request("A project id is needed.");
        }
        if (!library.project(*project)) {
            return not_found("There is no such project.");
        }
        Json warnings = Json::array();
        if (!body->contains("content")) {
            if (body->contains("title") && !(*body)["title"].is_string()) {
                return bad_request("A title is a string.");
            }
            std::string title = body->value("title", "");
            Json& page = append_page(library, *project, std::move(title), page_content(Json::array({Json{{"type", "paragraph"}}})));
            return ok(Json{{"page", page}, {"warnings", std::move(warnings)}}, 201);
        }
        auto title = text_member(*body, "title");
        Json const& source = (*body)["recovery_source"];
        if (!title || !(*body)["content"].is_object() || !source.is_object() || !source.contains("page_id") ||
            !source["page_id"].is_string() || !source.contains("revision") || !is_revision(source["revision"])) {
            return bad_request("A recovery needs a title, the document and its source.");
        }
        std::string content = Json{{"content", (*body)["content"]}}.dump();
        if (!document_lines(content)) {
            return Reply::refusal(422, "invalid_page_content", "The content is not a document.");
        }
        if (!library.page(source["page_id"].get<std::string>())) {
            warnings.push_back("The page this draft came from no longer exists.");
        }
        Json& page = append_page(library, *project, *title, std::move(content));
        return ok(Json{{"page", page}, {"warnings", std::move(warnings)}}, 201);
    }));

    service.route("PATCH", api_path("pages/{}"), signed_in(service, [&library](Exchange const& exchange) {
        Json* page = library.page(exchange.params[0]);
        if (!page) {
            return no_page();
        }
        auto body = json_body(exchange);
        auto title = body ? text_member(*body, "title") : std::nullopt;
        if (!title) {
            return bad_request("A title is needed.");
        }
        (*page)["title"] = *title;
        (*page)["updated_at"] = library.now();
        return ok(Json{{"page", *page}});
    }));

    service.route("DELETE", api_path("pages/{}"), signed_in(service, [&library](Exchange const& exchange) {
        Json const* page = library.page(exchange.params[0]);
        if (!page) {
            return no_page();
        }
        std::string const project = (*page)["project_id"].get<std::string>();
        std::erase_if(library.pages, [&](Json const& each) { return each["id"] == exchange.params[0]; });
        library.contents.erase(exchange.params[0]);
        for (auto& scene : library.scenes) {
            if (scene["page_id"] == exchange.params[0]) {
                scene["page_id"] = nullptr;
                scene["page_number"] = nullptr;
            }
        }
        library.recount(project);
        return Reply::empty(204);
    }));

    // A save names the revision it was edited from; anything else is a conflict the writer must see.
    service.route("PUT", api_path("pages/{}/content"), signed_in(service, [this, &library](Exchange const& exchange) {
        Json* page = library.page(exchange.params[0]);
        StoredContent* stored = library.content(exchange.params[0]);
        if (!page || !stored) {
            return no_page();
        }
        auto body = json_body(exchange);
        auto project = body ? text_member(*body, "project_id") : std::nullopt;
        auto content = body ? text_member(*body, "content") : std::nullopt;
        if (!project || !content || !body->contains("expected_revision") || !is_revision((*body)["expected_revision"])) {
            return bad_request("A save needs the project, the content text and the expected revision.");
        }
        if ((*page)["project_id"] != *project) {
            return Reply::refusal(422, "project_mismatch", "The page belongs to another project.");
        }
        if (stored->live) {
            return Reply::refusal(409, "page_live", "The page is being edited live.");
        }
        if ((*body)["expected_revision"].get<std::uint64_t>() != stored->revision) {
            return Reply::refusal(409, "page_changed", "The page changed since it was opened.");
        }
        if (!document_lines(*content)) {
            return Reply::refusal(422, "invalid_page_content", "The content is not a document.");
        }
        IssuedProposal* accepted = body->contains("proposal") ? proposal_proven(library, exchange.params[0], (*body)["proposal"]) : nullptr;
        bool const proposal = accepted != nullptr;
        if (accepted) {
            proposals.push_back((*body)["proposal"]);
            accepted->status = IssuedProposal::Status::Accepted;
            library.keep_decision(*accepted, (*body)["proposal"]["proposal_id"].get<std::string>());
        }
        stored->text = std::move(*content);
        stored->revision += 1;
        std::uint64_t const words_before = page->value("word_count", std::uint64_t(0));
        (*page)["word_count"] = count_words(Json::parse(stored->text)["content"]);
        (*page)["updated_at"] = library.now();
        record_save(library, *page, words_before, (*page)["word_count"].get<std::uint64_t>(), (*page)["updated_at"].get<std::string>());
        library.recount(*project);
        return ok(Json{{"revision", stored->revision}, {"warnings", Json::array()}, {"proposal_recorded", proposal}});
    }));
}

}  // namespace standin
