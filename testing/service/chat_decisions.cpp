// The writer's decisions on the assistant's proposals.

#include <algorithm>

#include "testing/service/assistant/proposals.h"
#include "testing/service/chat_area.h"

namespace standin {

namespace chat_decisions {

// What a decision names, read from its body.
struct Decision {
    std::string project_id;
    std::string proposal_id;
    // Never empty once decision_of has accepted it; the library files the answer under it.
    std::string idempotency_key;
};

// Gives none when the body is missing, when one of the three members is not there as text, or when
// the key is empty. An empty key would make unrelated decisions share one stored answer.
std::optional<Decision> decision_of(Exchange const& exchange)
{
    auto body = json_body(exchange);
    if (!body) {
        return std::nullopt;
    }
    auto project = text_member(*body, "project_id");
    auto proposal = text_member(*body, "proposal_id");
    auto key = text_member(*body, "idempotency_key");
    if (!project || !proposal || !key || key->empty()) {
        return std::nullopt;
    }
    return Decision{std::move(*project), std::move(*proposal), std::move(*key)};
}

// Why the proposal cannot take this decision, or none when it can.
std::optional<Reply> refused(IssuedProposal const* proposal, Decision const& decision, std::optional<IssuedProposal::Kind> kind)
{
    // A proposal of another project gets the same answer as one that does not exist. The null test
    // must come first, since the checks below read through the pointer.
    if (!proposal || proposal->project_id != decision.project_id) {
        return Reply::refusal(404, "proposal_not_found", "There is no such proposal in this project.");
    }
    if (proposal->status == IssuedProposal::Status::Dismissed) {
        return Reply::refusal(409, "proposal_already_dismissed", "The proposal was dismissed.");
    }
    if (proposal->status == IssuedProposal::Status::Accepted) {
        return Reply::refusal(409, "proposal_conflict", "The proposal was already accepted.");
    }
    // Checked after the status, so a proposal already decided reports that even on the wrong
    // route. Without a kind, as for a dismissal, every kind is accepted.
    if (kind && proposal->kind != *kind) {
        return Reply::refusal(409, "proposal_conflict", "The proposal is of another kind.");
    }
    return std::nullopt;
}

// Replaces every `find` in the text nodes of a stored document; gives how many it replaced.
std::size_t replace_in(Json& node, std::string const& find, std::string const& by)
{
    std::size_t replaced = 0;
    if (node.is_object() && node.contains("text") && node["text"].is_string()) {
        std::string text = node["text"];
        // Searching goes on after the inserted text, so a replacement that contains the search
        // text is not matched again. Replacing "a" by "aa" in "cat" gives "caat" and continues at
        // 3; going on from 2 would find the new "a" and never end.
        for (std::size_t at = text.find(find); at != std::string::npos; at = text.find(find, at + by.size())) {
            text.replace(at, find.size(), by);
            ++replaced;
        }
        node["text"] = text;
    }
    // Goes down only through the content list of an object; a bare array passed in gives 0. Each
    // text node is searched by itself, so a phrase split over two nodes is not found.
    if (node.is_object() && node.contains("content") && node["content"].is_array()) {
        for (auto& child : node["content"]) {
            replaced += replace_in(child, find, by);
        }
    }
    return replaced;
}

// A body given as text is used unchanged; otherwise each fact becomes a paragraph. Facts "A" and
// "B" give "<p>A</p><p>B</p>", and an empty list gives an empty text.
Json card_body(Json const& proposal)
{
    if (proposal["body"].is_string()) {
        return proposal["body"];
    }
    std::string body;
    for (auto const& fact : proposal["facts"]) {
        body += "<p>" + fact["fact"].get<std::string>() + "</p>";
    }
    return body;
}

}  // namespace chat_decisions

// The three routes share `decide`, which reads the body, replays a known key, refuses what cannot
// be decided and records a success. Each route supplies only the step that makes the change and
// sets the proposal's status.
void ChatArea::install_decisions(Service& service)
{
    using namespace chat_decisions;
    Library& library = *library_;

    // Runs a decision once per idempotency key: a repeated key gets the first answer again, so a
    // retry after a lost reply neither repeats the change nor fails on it.
    auto decide = [&library](Exchange const& exchange, std::optional<IssuedProposal::Kind> kind,
                             auto carry_out) -> Reply {
        auto const decision = decision_of(exchange);
        if (!decision) {
            return bad_request("A decision names the project, the proposal and its idempotency key.");
        }
        // This must come before the status check: after a successful accept the proposal is marked
        // accepted, and a retry would otherwise get a 409 instead of its first answer.
        if (auto const answered = library.decisions.find(decision->idempotency_key); answered != library.decisions.end()) {
            return answered->second;
        }
        auto const found = library.proposals.find(decision->proposal_id);
        // Points at the stored proposal, so the status that carry_out sets stays in the library.
        IssuedProposal* proposal = found == library.proposals.end() ? nullptr : &found->second;
        if (auto refusal = refused(proposal, *decision, kind)) {
            return *refusal;
        }
        Reply reply = carry_out(*proposal, *decision, exchange);
        // Only a success is kept. After a refusal the same key can be sent again, and it is judged
        // afresh.
        if (reply.status >= 200 && reply.status < 300) {
            library.keep_decision(*proposal, decision->proposal_id);
            library.decisions[decision->idempotency_key] = reply;
        }
        return reply;
    };

    service.route("POST", api_path("proposals/project-replace/accept"), signed_in(service, [&library, decide](Exchange const& exchange) {
        return decide(exchange, IssuedProposal::Kind::ProjectReplace, [&library](IssuedProposal& proposal, Decision const& decision, Exchange const& exchange) {
            Json const& offered = proposal.proposal;
            std::string const find = offered["find"];
            // A proposal without a replacement text deletes what it finds.
            std::string const by = offered.value("replace", "");
            // The pages must still hold what the proposal counted.
            auto const now = assistant::replace_proposal("recount", library, decision.project_id, find, by);
            // Runs before any page is touched: if 5 places were offered and 4 are found now, the
            // whole replacement is refused and no page changes.
            if (!now || (*now)["total_occurrences"] != offered["total_occurrences"]) {
                return Reply::refusal(409, "page_changed", "A page changed since the replacement was proposed.");
            }
            // Parsed a second time for the optional page number. decision_of has already read this
            // same body, so it is known to be there.
            auto body = json_body(exchange);
            std::optional<std::uint32_t> active;
            if (body->contains("active_page_number") && (*body)["active_page_number"].is_number_unsigned()) {
                active = (*body)["active_page_number"].get<std::uint32_t>();
            }
            Json applied = Json::array();
            // Stays null when the request names no active page or a number past the last page.
            Json active_id = nullptr;
            Json active_content = nullptr;
            std::uint32_t number = 0;
            for (Json* page : library.project_pages(decision.project_id)) {
                // Pages are numbered from 1 by their place in the project. Counting comes before
                // the skip below, so a page without stored content still takes up its number.
                ++number;
                std::string const id = (*page)["id"];
                StoredContent* stored = library.content(id);
                if (!stored) {
                    continue;
                }
                Json payload = Json::parse(stored->text);
                // Only pages where something was replaced are written back, get a new revision and
                // are listed as applied; the others keep their revision.
                if (replace_in(payload["content"], find, by) > 0) {
                    stored->text = payload.dump();
                    stored->revision += 1;
                    (*page)["word_count"] = count_words(payload["content"]);
                    (*page)["updated_at"] = library.now();
                    applied.push_back(id);
                }
                // Comes after the replacement, so the content and revision sent back are the new
                // ones. The active page is returned even when nothing in it changed.
                if (active && number == *active) {
                    active_id = id;
                    active_content = Json{{"content", payload["content"]}, {"revision", stored->revision}};
                }
            }
            // Waits until the loop has written the new word count of every changed page.
            library.recount(decision.project_id);
            proposal.status = IssuedProposal::Status::Accepted;
            return ok(Json{{"applied_page_ids", std::move(applied)}, {"active_page_id", std::move(active_id)},
                           {"active_page_content", std::move(active_content)}});
        });
    }));

    service.route("POST", api_path("proposals/canvas-card/accept"), signed_in(service, [&library, decide](Exchange const& exchange) {
        return decide(exchange, IssuedProposal::Kind::CanvasCard, [&library](IssuedProposal& proposal, Decision const& decision, Exchange const&) {
            Json const& offered = proposal.proposal;
            ProjectCanvas& canvas = library.canvases[decision.project_id];
            // Sets up the canvas just as the ensure route does, so a card can be accepted before
            // the canvas was ever opened.
            if (canvas.workspace.is_null()) {
                canvas.workspace = Json{{"id", library.new_id("canvas")}, {"project_id", decision.project_id},
                                        {"name", (*library.project(decision.project_id))["title"]}};
                canvas.viewport = Json{{"x", 0}, {"y", 0}, {"zoom", 1}};
            }
            if (offered["action"] == "update") {
                auto found = std::ranges::find_if(canvas.cards, [&](Json const& card) { return card["id"] == offered["card_id"]; });
                // Refused before the status is set, so the proposal stays open and can still be
                // dismissed.
                if (found == canvas.cards.end()) {
                    return Reply::refusal(409, "proposal_conflict", "The card to change is no longer on the canvas.");
                }
                (*found)["title"] = offered["title"];
                (*found)["body"] = card_body(offered);
                (*found)["updated_at"] = library.now();
                proposal.status = IssuedProposal::Status::Accepted;
                return ok(Json{{"card", *found}});
            }
            // Finds the highest z_index so that the new card lies on top: cards at 2 and 5 give
            // the new one 6. Starting from 0 means a first card gets 1.
            std::int64_t z = 0;
            for (auto const& card : canvas.cards) {
                z = std::max(z, card.value("z_index", std::int64_t(0)));
            }
            // Each new card starts 30 further right than the count before it gave, so cards added
            // in turn do not cover each other exactly: the first is at 40, the third at 100.
            // Archived cards count as well.
            Json card{{"id", library.new_id("card")}, {"project_id", decision.project_id}, {"card_type", offered["card_kind"]},
                      {"title", offered["title"]}, {"body", card_body(offered)}, {"position_x", 40.0 + 30.0 * double(canvas.cards.size())},
                      {"position_y", 40.0}, {"width", 240}, {"height", 160}, {"z_index", z + 1}, {"act_number", nullptr},
                      {"attributes", Json::object()}, {"tags", Json::array()}, {"aliases", Json::array()}, {"color", nullptr},
                      {"is_archived", false}, {"updated_at", library.now()}};
            canvas.cards.push_back(card);
            proposal.status = IssuedProposal::Status::Accepted;
            return ok(Json{{"card", std::move(card)}});
        });
    }));

    service.route("POST", api_path("proposals/dismiss"), signed_in(service, [decide](Exchange const& exchange) {
        // Only the status changes here; no page or card is touched. `decide` still records the
        // dismissal as it does an acceptance.
        return decide(exchange, std::nullopt, [](IssuedProposal& proposal, Decision const&, Exchange const&) {
            proposal.status = IssuedProposal::Status::Dismissed;
            return ok(Json{{"status", "dismissed"}});
        });
    }));
}

}  // namespace standin
