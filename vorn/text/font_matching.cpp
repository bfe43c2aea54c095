// Choosing a family's face by the CSS font matching rules.

#include "vorn/text/font_matching.h"

#include <algorithm>
#include <array>
#include <vector>

namespace vorn {

namespace {

// The best value among the candidates by `better`.
std::optional<float> first_present(std::vector<std::size_t> const& indices, std::span<FaceProperties const> candidates,
                                   float (*value)(FaceProperties const&), auto better)
{
    std::optional<float> best;
    for (std::size_t i : indices) {
        float v = value(candidates[i]);
        if (!best || better(v, *best)) {
            best = v;
        }
    }
    return best;
}

float stretch_of(FaceProperties const& p) { return p.stretch; }
float weight_of(FaceProperties const& p) { return p.weight; }

// Narrows to the value found by trying the groups in order; each group chooses its closest value.
void narrow(std::vector<std::size_t>& indices, std::span<FaceProperties const> candidates,
            float (*value)(FaceProperties const&), std::span<std::pair<bool (*)(float, float), bool> const> groups,
            float desired)
{
    for (auto [in_group, ascending] : groups) {
        std::vector<std::size_t> group;
        for (std::size_t i : indices) {
            if (in_group(value(candidates[i]), desired)) {
                group.push_back(i);
            }
        }
        if (group.empty()) {
            continue;
        }
        auto best = first_present(group, candidates, value,
                                  [ascending](float a, float b) { return ascending ? a < b : a > b; });
        std::erase_if(indices, [&](std::size_t i) { return value(candidates[i]) != *best; });
        return;
    }
}

}  // namespace

std::optional<std::size_t> match_face(std::span<FaceProperties const> candidates, FaceProperties const& query)
{
    if (candidates.empty()) {
        return std::nullopt;
    }
    std::vector<std::size_t> indices;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        indices.push_back(i);
    }

    using Group = std::pair<bool (*)(float, float), bool>;
    auto equal = [](float v, float d) { return v == d; };
    auto below = [](float v, float d) { return v < d; };
    auto above = [](float v, float d) { return v > d; };

    // Stretch: an exact width, else narrower widths first for normal or narrower requests and wider
    // widths first for wider ones, each time the closest.
    if (query.stretch <= 1.0f) {
        std::array<Group, 3> groups{Group{equal, true}, Group{below, false}, Group{above, true}};
        narrow(indices, candidates, stretch_of, groups, query.stretch);
    } else {
        std::array<Group, 3> groups{Group{equal, true}, Group{above, true}, Group{below, false}};
        narrow(indices, candidates, stretch_of, groups, query.stretch);
    }

    // Style: italic falls back to oblique, oblique to italic, both then to normal; normal prefers
    // oblique over italic.
    std::array<FontStyle, 3> order{};
    switch (query.style) {
    case FontStyle::Italic: order = {FontStyle::Italic, FontStyle::Oblique, FontStyle::Normal}; break;
    case FontStyle::Oblique: order = {FontStyle::Oblique, FontStyle::Italic, FontStyle::Normal}; break;
    case FontStyle::Normal: order = {FontStyle::Normal, FontStyle::Oblique, FontStyle::Italic}; break;
    }
    for (FontStyle style : order) {
        if (std::any_of(indices.begin(), indices.end(), [&](std::size_t i) { return candidates[i].style == style; })) {
            std::erase_if(indices, [&](std::size_t i) { return candidates[i].style != style; });
            break;
        }
    }

    // Weight: between 400 and 500, heavier weights up to 500 first (closest), then lighter ones
    // (closest), then those above 500; below 400 lighter first; above 500 heavier first.
    float w = query.weight;
    if (w >= 400.0f && w <= 500.0f) {
        std::array<Group, 3> groups{
            Group{[](float v, float d) { return v >= d && v <= 500.0f; }, true},
            Group{below, false},
            Group{[](float v, float) { return v > 500.0f; }, true},
        };
        narrow(indices, candidates, weight_of, groups, w);
    } else if (w < 400.0f) {
        std::array<Group, 2> groups{Group{[](float v, float d) { return v <= d; }, false}, Group{above, true}};
        narrow(indices, candidates, weight_of, groups, w);
    } else {
        std::array<Group, 2> groups{Group{[](float v, float d) { return v >= d; }, true}, Group{below, false}};
        narrow(indices, candidates, weight_of, groups, w);
    }
    return indices.front();
}

}  // namespace vorn
