// The connect panel's targets and the relations that link a selection.

#include "workspace/canvas/connect.h"

#include <algorithm>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "util/utf8.h"

namespace workspace::canvas::connect {

namespace {

// The root locale keeps the result independent of the computer's language: "I" becomes "i" even
// where the local rules would give a dotless letter. Query and card text both pass through here,
// so they compare alike.
std::string lowered(std::string_view text)
{
    std::string out;
    icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())))
        .toLower(icu::Locale::getRoot())
        .toUTF8String(out);
    return out;
}

}  // namespace

// Text of white space alone comes out empty, which targets() takes as no filter. "  Old Harbour "
// becomes "old harbour".
std::string query_of(std::string_view typed) { return lowered(util::utf8::trim_white_space(typed)); }

std::string_view shown_title(api::canvas::Card const& card)
{
    return card.title.empty() ? std::string_view{"Untitled"} : std::string_view{card.title};
}

// The query must already have been through query_of, since only the card's side is lowered here.
// The pointers returned lead into `cards` and hold only while that list is neither changed nor
// destroyed.
std::vector<api::canvas::Card const*> targets(std::string_view query, std::vector<api::canvas::Card> const& cards,
                                              std::vector<api::canvas::CardId> const& selected)
{
    std::vector<api::canvas::Card const*> out;
    for (auto const& card : cards) {
        if (std::ranges::find(selected, card.id) != selected.end()) {
            continue;
        }
        if (!query.empty()) {
            // Title and kind word are searched as one text joined by a space, so a query may run
            // across both: "harbour lore" would hold "our lo". A card without a title is found by
            // "untitled".
            std::string text{shown_title(card)};
            text += ' ';
            text += api::canvas::name(card.card_type);
            if (lowered(text).find(query) == std::string::npos) {
                continue;
            }
        }
        out.push_back(&card);
    }
    return out;
}

// A pick is checked against the current targets instead of being cleared when they change.
// Narrowing the query past the card, or selecting it, makes the pick count as none; it counts
// again once the card is back among the targets.
std::optional<api::canvas::CardId> picked(std::vector<api::canvas::Card const*> const& targets,
                                          std::optional<api::canvas::CardId> const& picked)
{
    if (!picked) {
        return std::nullopt;
    }
    auto const found = std::ranges::find_if(targets, [&](api::canvas::Card const* card) { return card->id == *picked; });
    return found == targets.end() ? std::nullopt : std::optional{(*found)->id};
}

std::vector<api::canvas::NewRelation> neighbours(std::vector<api::canvas::CardId> const& selected,
                                                 std::vector<api::canvas::Relation> const& relations,
                                                 api::canvas::RelationKind kind)
{
    using api::canvas::RelationKind;
    std::vector<api::canvas::NewRelation> out;
    // Starting at the second card means that a selection of none or one yields nothing. A, B, C
    // yields A to B and B to C, but not A to C.
    for (std::size_t i = 1; i < selected.size(); ++i) {
        auto const& from = selected[i - 1];
        auto const& to = selected[i];
        bool const linked = std::ranges::any_of(relations, [&](api::canvas::Relation const& relation) {
            if (relation.relation_type != kind) {
                return false;
            }
            bool const forward = relation.source_card_id == from && relation.target_card_id == to;
            // With B to A already there and A, B selected, "related to" counts as linked and adds
            // nothing, while any other kind still adds A to B.
            bool const backward = relation.source_card_id == to && relation.target_card_id == from;
            // Only "related to" has no direction.
            return forward || (kind == RelationKind::RelatedTo && backward);
        });
        if (!linked) {
            out.push_back({from, to, kind});
        }
    }
    return out;
}

}  // namespace workspace::canvas::connect
