// The assistant's answers to the canvas composer.

#include "testing/service/assistant/canvas_rules.h"

#include <array>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "document/card_body.h"
#include "testing/service/assistant/page_reading.h"
#include "testing/service/assistant/rewrite_rule.h"
#include "util/ascii.h"
#include "util/utf8.h"

namespace standin::assistant {

namespace {

// One card of the request's context, its body as plain text.
struct ContextCard {
    // The text fields are empty when the request leaves them out or sends something other than a
    // string.
    std::string id;
    std::string kind;
    std::string title;
    std::string text;
};

// Ties a lower-case word to the kind sent in proposals and the label shown to the writer. Two
// words may share a kind, as "lore" and "note" do, so a search by kind or label can meet the same
// one twice.
struct KindWord {
    std::string_view word;
    std::string_view kind;
    std::string_view label;
};

// The kinds in the canvas's own order, with the words a message names them by.
constexpr std::array<KindWord, 7> kind_words{{{"character", "character", "Character"},
                                              {"location", "location", "Location"},
                                              {"lore", "lore", "Note"},
                                              {"note", "lore", "Note"},
                                              {"plot", "plot", "Plot"},
                                              {"item", "item", "Item"},
                                              {"faction", "faction", "Faction"}}};

// A missing key and a value of another type both give an empty string, so a malformed card doesn't
// throw here.
std::string text_member(Json const& object, char const* key)
{
    auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Trimming makes a body of white space alone count as empty, which the update relies on when it
// chooses its fallback text.
ContextCard card_of(Json const& card)
{
    return {text_member(card, "card_id"), text_member(card, "card_kind"), text_member(card, "title"),
            std::string(util::utf8::trim_white_space(document::card_body::read(text_member(card, "body"))))};
}

// Takes the first row with this kind; a kind outside the table falls back to "Card".
std::string_view label_of(std::string_view kind)
{
    for (auto const& each : kind_words) {
        if (each.kind == kind) {
            return each.label;
        }
    }
    return "Card";
}

// The first word of the message that names a kind.
std::optional<KindWord> kind_named(std::string_view message)
{
    // The message's order decides, not the table's: "a plot for this location" gives the plot. The
    // result's views point at the table's literals, so they outlive this lowered copy.
    std::string const lower = util::ascii::lowered(message);
    auto letter = [](char c) { return c >= 'a' && c <= 'z'; };
    for (std::size_t at = 0; at < lower.size();) {
        if (!letter(lower[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < lower.size() && letter(lower[end])) {
            ++end;
        }
        // Whole runs of letters are compared, so "explore" doesn't count as "lore", nor
        // "characters" as "character".
        std::string_view const word(lower.data() + at, end - at);
        for (auto const& each : kind_words) {
            if (each.word == word) {
                return each;
            }
        }
        at = end;
    }
    return std::nullopt;
}

bool asks_to_create(std::string_view message)
{
    // A substring test, unlike the one for kinds: "Created" and "recreate" pass as well.
    return util::ascii::lowered(message).find("create") != std::string::npos;
}

std::string joined(std::vector<std::string> const& parts, std::string_view between)
{
    std::string out;
    for (auto const& part : parts) {
        out += out.empty() ? "" : between;
        out += part;
    }
    return out;
}

// The card id is Json rather than a string so that a new card can pass null. Each proposal asks
// for the writer's confirmation.
Json proposal(std::string id, std::string_view action, Json card_id, std::string_view kind, std::string title, std::string body)
{
    return Json{{"proposal_id", std::move(id)}, {"action", action}, {"card_id", std::move(card_id)}, {"card_kind", kind},
                {"title", std::move(title)}, {"facts", Json::array()}, {"body", std::move(body)}, {"requires_confirmation", true}};
}

// The target's body tightened, then the first two references it is linked to.
Answer updated(ContextCard const& target, std::vector<ContextCard> const& references, Library& library)
{
    std::vector<std::string> linked;
    // Only the first two references are used: Ana, Port and Storm give "Linked to Ana and Port."
    // in the body and "against Ana and Port" in the answer's text.
    for (std::size_t i = 0; i < references.size() && i < 2; ++i) {
        linked.push_back(references[i].title);
    }
    std::string body = tightened(target.text, 1);
    if (!linked.empty()) {
        // The blank line is left out when there is no body to set apart from the links.
        body += fmt::format("{}Linked to {}.", body.empty() ? "" : "\n\n", joined(linked, " and "));
    }
    if (body.empty()) {
        // A blank card with nothing beside it: its title is all there is to go on.
        body = fmt::format("{}.", target.title);
    }
    Answer answer;
    answer.text = linked.empty() ? fmt::format("Revising {}.", target.title)
                                 : fmt::format("Revising {} against {}.", target.title, joined(linked, " and "));
    answer.proposals.emplace_back(IssuedProposal::Kind::CanvasCard,
                                  proposal(library.new_id("proposal"), "update", target.id, target.kind, target.title, std::move(body)));
    return answer;
}

Answer created(KindWord const& kind, std::vector<ContextCard> const& references, Library& library)
{
    std::vector<std::string> firsts;
    // The new body is made of the first sentence of each reference, in order; references without
    // sentences add nothing.
    for (auto const& reference : references) {
        auto const sentences = sentences_in(reference.text);
        if (!sentences.empty()) {
            firsts.push_back(sentences.front().text);
        }
    }
    // A lore card with "Harbour" as its first reference is titled "New Note: Harbour".
    std::string title = references.empty() ? fmt::format("New {}", kind.label)
                                           : fmt::format("New {}: {}", kind.label, references.front().title);
    std::string body = firsts.empty() ? fmt::format("A new {} for this canvas.", util::ascii::lowered(kind.label))
                                      : joined(firsts, " ");
    Answer answer;
    // Has to come before the proposal, which moves the title away. The number counts all
    // references, including those that gave no sentence.
    answer.text = fmt::format("Creating {} from {} cards.", title, references.size());
    answer.proposals.emplace_back(IssuedProposal::Kind::CanvasCard,
                                  proposal(library.new_id("proposal"), "create", nullptr, kind.kind, std::move(title), std::move(body)));
    return answer;
}

// The cards by kind, in the canvas's kind order, and the one with the most to say.
Answer described(std::vector<ContextCard> const& cards)
{
    Answer answer;
    // Returning here also guards the front() below, which needs at least one card.
    if (cards.empty()) {
        answer.text = "There are no cards with text on this canvas yet, so there is nothing to answer from.";
        return answer;
    }
    std::map<std::string_view, std::vector<std::string>> by_kind;
    ContextCard const* longest = &cards.front();
    for (auto const& card : cards) {
        by_kind[label_of(card.kind)].push_back(card.title);
        // Strictly longer, so the earlier card wins a tie. Lengths are in UTF-16 units, not bytes,
        // so accented letters don't weigh extra.
        if (util::utf8::utf16_length(card.text) > util::utf8::utf16_length(longest->text)) {
            longest = &card;
        }
    }
    std::string text = fmt::format("**{} {}** in view:\n\n", cards.size(), cards.size() == 1 ? "card" : "cards");
    std::vector<std::string_view> seen;
    // Walking the table gives the canvas's order, where the map would give the alphabet's. The
    // seen list stops "Note" from being listed twice, since two rows carry that label.
    for (auto const& each : kind_words) {
        if (by_kind.contains(each.label) && std::ranges::find(seen, each.label) == seen.end()) {
            seen.push_back(each.label);
            text += fmt::format("- {}: {}\n", each.label, joined(by_kind[each.label], ", "));
        }
    }
    text += fmt::format("\nThe fullest card is *{}*.", longest->title);
    answer.text = std::move(text);
    return answer;
}

}  // namespace

// A target card decides first, whatever the message says. Without one, the message must both name
// a kind and contain "create" to propose a card: "Create a faction" does, while "Which faction is
// oldest?" gets a description of the references.
Answer answer_canvas(Json const& request, Library& library)
{
    std::string const message = text_member(request, "message");
    // With no context this is null, so the references stay empty and a message that creates
    // nothing is told there are no cards.
    Json const context = request.value("canvas_context", Json());
    std::optional<ContextCard> target;
    std::vector<ContextCard> references;
    if (context.is_object()) {
        if (auto found = context.find("target"); found != context.end() && found->is_object()) {
            target = card_of(*found);
        }
        for (auto const& reference : context.value("references", Json::array())) {
            if (reference.is_object()) {
                references.push_back(card_of(reference));
            }
        }
    }
    if (target) {
        return updated(*target, references, library);
    }
    if (auto kind = kind_named(message); kind && asks_to_create(message)) {
        return created(*kind, references, library);
    }
    return described(references);
}

}  // namespace standin::assistant
