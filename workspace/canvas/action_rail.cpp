// The action rail's panels, their rows and where the rail stands.

#include "workspace/canvas/action_rail.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

namespace workspace::canvas::action_rail {

namespace {

using api::canvas::RelationKind;

// The band a rail at some top claims, its gap above and below included.
constexpr double claimed_height = rail_height + edge_gap;

// Rounds to a whole number with halves going up, also below zero: 2.5 gives 3 and -2.5 gives -2,
// where std::round would give -3. Positions therefore step evenly as they cross zero.
double rounded(double value)
{
    return std::floor(value + 0.5);
}

// The pattern arrives as a parameter, so fmt cannot check it while compiling and has to be told
// so. A malformed pattern, or one with more than one automatic placeholder, throws when the row is
// built.
std::string kind_prompt(std::string_view pattern, api::canvas::CardKind kind)
{
    return fmt::format(fmt::runtime(pattern), api::canvas::name(kind));
}

std::string_view named(Subject const& subject)
{
    return subject.title.empty() ? std::string_view{"Untitled"} : subject.title;
}

// With one subject the prompts rework that card in place and name its kind. Without one, the rows
// address a whole selection and ask for a single new note, which is why those prompts also set the
// second member of Prompt.
std::vector<Row> develop(std::optional<Subject> const& single)
{
    if (single) {
        auto const kind = single->kind;
        return {
            {Prompt{kind_prompt("Deepen this {} card in place. Preserve its core identity, add specific story-useful detail, "
                                "and keep the result concise.",
                                kind)},
             "Deepen details", "Add useful specificity"},
            {Prompt{kind_prompt("Develop this {} card in place by adding a meaningful conflict, cost, or consequence that "
                                "fits the surrounding canvas.",
                                kind)},
             "Add pressure", "Introduce meaningful conflict"},
            {Prompt{kind_prompt("Review this {} card against the other canvas cards, then revise it in place so names, "
                                "relationships, locations, and chronology remain consistent.",
                                kind)},
             "Check continuity", "Review against canvas context"},
            {Compose{fmt::format("Update {}: ", named(*single))}, "Custom instruction", "Continue in the canvas composer"},
        };
    }
    return {
        {Prompt{"Create one concise lore note that synthesizes the selected cards into a coherent story context. "
                "Preserve established facts and name the note clearly.",
                true},
         "Synthesize", "Create one contextual note"},
        {Prompt{"Create one concise lore note identifying contradictions, unresolved tensions, or continuity risks "
                "across the selected cards. Do not invent conflicts that are not supported by the canvas.",
                true},
         "Find contradictions", "Surface continuity risks"},
        {Prompt{"Create one concise lore note summarizing the selected cards and the relationships that already follow "
                "from their content. Keep established names and facts exact.",
                true},
         "Summarize set", "Capture established relationships"},
        {Compose{}, "Custom instruction", "Continue in the canvas composer"},
    };
}

// The rows are the same for one card or many, since the prompt speaks only of the selected
// context. The label is what the row shows, while the word is what goes into the prompt:
// "Supporting note" asks for a "lore" card.
std::vector<Row> branch()
{
    struct Kind {
        std::string_view label;
        std::string_view word;
    };
    static constexpr std::array<Kind, 6> kinds{{{"Next plot beat", "plot"},
                                                {"Related character", "character"},
                                                {"Related location", "location"},
                                                {"Related item", "item"},
                                                {"Related faction", "faction"},
                                                {"Supporting note", "lore"}}};
    std::vector<Row> out;
    for (auto const& kind : kinds) {
        out.push_back({Prompt{fmt::format("Create exactly one new {} card derived from the selected canvas context. It "
                                          "must fit the established names, chronology, locations, relationships, and "
                                          "tone; do not merely repeat an existing card.",
                                          kind.word),
                              true},
                       kind.label, "Create one context aware card"});
    }
    return out;
}

std::vector<Row> more(std::optional<Subject> const& single)
{
    // The text ends in a colon and a blank, so the writer can go on typing right after it.
    auto similar = single ? fmt::format("Find cards similar to {}: ", named(*single))
                          : std::string{"Find cards similar to this selection: "};
    return {
        {Compose{std::move(similar)}, "Find similar", std::nullopt, RowTone::Plain},
        {Duplicate{}, "Duplicate card", std::nullopt, RowTone::Plain},
        {Delete{}, "Delete", std::nullopt, RowTone::Destructive},
    };
}

}  // namespace

// The panel's numeric value is the index, so the array must keep the order of the enumerators,
// here and in `heading`. A value past the end throws std::out_of_range instead of reading beyond
// the array.
std::string_view word(RailPanel panel)
{
    static constexpr std::array<std::string_view, 4> words{"develop", "branch", "connect", "more"};
    return words.at(static_cast<std::size_t>(panel));
}

std::string_view heading(RailPanel panel)
{
    static constexpr std::array<std::string_view, 4> headings{"Develop", "Branch", "Connect", "More actions"};
    return headings.at(static_cast<std::size_t>(panel));
}

std::vector<Row> rows(RailPanel panel, std::optional<Subject> const& single)
{
    switch (panel) {
    case RailPanel::Develop:
        return develop(single);
    case RailPanel::Branch:
        return branch();
    case RailPanel::Connect:
        // Linking needs at least two cards, so a single subject gets no rows from this panel.
        if (single) {
            return {};
        }
        return {{Relate{RelationKind::RelatedTo}, "Connect as related", "Link cards in selection order"},
                {Relate{RelationKind::Follows}, "Connect as sequence", "Create directional relationships"}};
    case RailPanel::More:
        return more(single);
    }
    // Reached only by a value that is none of the enumerators. The switch has no default, which
    // lets the compiler warn when a new panel is not handled.
    return {};
}

// Chooses the side first, because only obstacles in the rail's own column matter, and then the
// free top nearest to the selection's. The result is relative to the stage.
Placement place_rail(camera::Area const& area, camera::Camera const& camera, camera::Extent stage,
                     std::vector<Box> const& obstacles)
{
    double const width = stage.width;
    double const height = stage.height;
    // Turns canvas units into stage units: the zoom scales and the camera offset shifts. With an
    // offset of 100, a zoom of 2 and an area at 50, the left edge lands at 200.
    double const left = camera.x + area.x * camera.zoom;
    double const right = camera.x + (area.x + area.width) * camera.zoom;
    double const top = camera.y + area.y * camera.zoom;

    double const right_position = right + area_gap;
    double const left_position = left - area_gap - rail_width;
    bool const fits_right = right_position + rail_width <= width - edge_gap;
    double const room_right = width - right;
    double const room_left = left;
    // When the right side fits, the rail goes there unless the left has more room and fits too:
    // with 300 free on the right and 500 on the left, it goes left. When the right does not fit,
    // the left is taken if it fits, and otherwise the wider side, a tie going right.
    bool const goes_right = fits_right ? !(room_right < room_left && left_position >= edge_gap)
                                       : (room_right >= room_left && left_position < edge_gap);
    // On a stage narrower than the rail and its gaps the upper bound would fall below the lower
    // one, which std::clamp does not allow. The inner maximum prevents that and pins the rail to
    // the left gap.
    double const x =
        rounded(std::clamp(goes_right ? right_position : left_position, edge_gap, std::max(width - rail_width - edge_gap, edge_gap)));

    std::vector<Box> kept;
    for (auto const& obstacle : obstacles) {
        bool const shares_column = obstacle.right() > x && obstacle.x < x + rail_width;
        bool const on_stage = obstacle.bottom() > 0 && obstacle.y < height;
        if (shares_column && on_stage) {
            kept.push_back(obstacle);
        }
    }

    // The lowest top that still leaves the gap under the rail. On a stage too short for that it
    // equals the upper gap, so the range shrinks to one position and the clamp stays valid.
    double const lowest = std::max(edge_gap, height - claimed_height);
    auto const in_range = [&](double y) { return std::clamp(y, edge_gap, lowest); };
    double const preferred = rounded(in_range(top));
    // Both comparisons are strict, so an obstacle exactly one gap away does not block. The
    // candidates placed directly above or below an obstacle depend on this.
    auto const free = [&](double y) {
        return std::ranges::none_of(kept, [&](Box const& obstacle) {
            return obstacle.y < y + claimed_height && obstacle.bottom() > y - edge_gap;
        });
    };
    // The nearest free top is either the preferred one or one where the rail just clears an
    // obstacle, so testing these few positions is enough. Those pushed back into range by the
    // clamp may collide again, hence each is still tested.
    std::vector<double> candidates{preferred, edge_gap, lowest};
    for (auto const& obstacle : kept) {
        candidates.push_back(in_range(obstacle.y - claimed_height));
        candidates.push_back(in_range(obstacle.bottom() + edge_gap));
    }
    std::optional<double> best;
    for (double const candidate : candidates) {
        if (!free(candidate)) {
            continue;
        }
        double const distance = std::abs(candidate - preferred);
        // On equal distance the higher position wins: with 200 preferred and both 150 and 250
        // free, 150 is taken whatever the order of the obstacles.
        if (!best || distance < std::abs(*best - preferred) ||
            (distance == std::abs(*best - preferred) && candidate < *best)) {
            best = candidate;
        }
    }
    // With no free candidate the rail stands at its preferred top and overlaps an obstacle, rather
    // than vanishing.
    return {x, rounded(best.value_or(preferred)), goes_right};
}

// The panel opens on the side of the rail that faces away from the selection. Recorded boxes share
// the stage box's coordinates, so the rail's stage-relative position is shifted by the stage's
// origin for measuring, while the returned x is relative to the stage again.
PanelPlacement place_panel(Placement const& rail, Recorded const& recorded, double rem)
{
    double const gap = 0.375 * rem;
    Box const& stage = recorded.stage;
    double const edge = rail.right ? stage.x + rail.x + rail_width + gap : stage.x + rail.x - gap;
    // Once the panel's own box has been recorded, its real vertical span decides whether the tray
    // is in the way. Before that the rail's span stands in for it.
    double const span_top = recorded.panel ? recorded.panel->y : stage.y + rail.top;
    double const span_bottom = recorded.panel ? recorded.panel->bottom() : stage.y + rail.top + rail_height;
    double const lower = recorded.chat ? std::min(stage.bottom(), recorded.chat->y) : stage.bottom();

    double available = 0;
    if (rail.right) {
        double end = stage.right();
        if (recorded.tray) {
            Box const& tray = *recorded.tray;
            bool const overlaps_span = tray.y < span_bottom && tray.bottom() > span_top;
            // A tray limits the width only if it lies level with the panel and starts beyond the
            // panel's near edge. One that merely touches the span at its top or bottom does not
            // count.
            if (overlaps_span && tray.x > edge) {
                end = tray.x;
            }
        }
        available = end - edge;
    } else {
        available = edge - stage.x;
    }
    // One more gap is kept free at the far end, and a lack of room gives zero rather than a
    // negative width. On the left, with a rem of 16 the gap is 6; a rail at 212 leaves 206, so the
    // width is 200 unless the cap is smaller.
    double const width = std::min(std::max(std::floor(available - gap), 0.0), panel_max_width);
    // On the left the width is subtracted, so a capped panel still sits one gap from the rail
    // instead of at the stage's edge.
    double const x = rail.right ? rail.x + rail_width + gap : rail.x - gap - width;
    double const height = std::max(lower - stage.y - 2 * gap, 0.0);
    // The last value stops at zero: a rail top of 4 with a gap of 6 gives 0, not -2.
    return {x, width, height, std::max(rail.top - gap, 0.0)};
}

}  // namespace workspace::canvas::action_rail
