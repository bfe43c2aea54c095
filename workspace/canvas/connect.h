#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/canvas.h"

// Linking cards: the targets the one-card connect panel offers for a query, the kinds it offers,
// and the relations that link a selection's neighbours in selection order.
namespace workspace::canvas::connect {

struct KindChip {
    std::string_view label;
    api::canvas::RelationKind kind;
};
inline constexpr std::array<KindChip, 4> kind_chips{{{"Related to", api::canvas::RelationKind::RelatedTo},
                                                      {"Part of", api::canvas::RelationKind::BelongsTo},
                                                      {"Causes", api::canvas::RelationKind::Follows},
                                                      {"Opposes", api::canvas::RelationKind::Opposes}}};

// The search text as it is compared: without Unicode white space at either end, in lower case.
std::string query_of(std::string_view typed);

// The name a card goes by in the panel.
std::string_view shown_title(api::canvas::Card const& card);

// The cards, in list order, that may be linked to the selection: never a selected one; with a
// query, those whose title and kind word hold it in any case.
std::vector<api::canvas::Card const*> targets(std::string_view query, std::vector<api::canvas::Card> const& cards,
                                              std::vector<api::canvas::CardId> const& selected);

// `picked` while it is still among the targets.
std::optional<api::canvas::CardId> picked(std::vector<api::canvas::Card const*> const& targets,
                                          std::optional<api::canvas::CardId> const& picked);

// One relation of `kind` per pair of neighbours in the selection, earlier card first, except pairs
// the canvas already links that way. Only the relations given count, not ones still being made.
std::vector<api::canvas::NewRelation> neighbours(std::vector<api::canvas::CardId> const& selected,
                                                 std::vector<api::canvas::Relation> const& relations,
                                                 api::canvas::RelationKind kind);

}  // namespace workspace::canvas::connect
