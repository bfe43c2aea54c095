#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "vorn/layout/grid.h"

// The grid track sizing algorithm along one axis for the sizing functions the styles express:
// intrinsic sizes from the items, spanning items' extra space distributed, tracks grown to their
// limits, and flexible tracks expanded.
namespace vorn::layout::detail::grid {

namespace {

float const infinity = std::numeric_limits<float>::infinity();

// Which size of the tracks a step grows, and which of the items' contributions it accommodates.
enum class Target : std::uint8_t { Base, Limit };
enum class Asked : std::uint8_t { Minimum, MinContent, MaxContent };

float asked(Contribution const& c, Asked a)
{
    switch (a) {
    case Asked::Minimum: return c.minimum;
    case Asked::MinContent: return c.min_content;
    case Asked::MaxContent: return c.max_content;
    }
    return 0.0f;
}

float gaps_within(Span span, float gap)
{
    return gap * static_cast<float>(span.count() - 1);
}

class TrackSizer {
public:
    TrackSizer(std::vector<Track>& tracks, std::vector<Contribution> const& items, float gap, AxisRoom const& room)
        : tracks_(tracks), items_(items), gap_(gap), room_(room)
    {
    }

    void run();

private:
    Track& track(int i) { return tracks_[static_cast<std::size_t>(i)]; }
    bool crosses_flexible(Span span) const;
    // The contribution that stands for an item's minimum in the auto minimum's steps: its minimum
    // contribution, also under a min-content constraint, as the browser has it (not the limited
    // min-content contribution: an item with a set min-width or one that scrolls gives a grid of
    // auto tracks no wider a min-content width than that minimum).
    static constexpr Asked auto_minimum_asked = Asked::Minimum;

    void size_single_span_items();
    void accommodate(std::vector<Contribution const*> const& items, bool flexible_step);
    template <typename Affects>
    void distribute(std::vector<Contribution const*> const& items, Target target, Asked asked, Affects&& affects);
    void size_all();
    void maximize();
    std::optional<float> expand_flexible();
    float find_fr(Span span, float space) const;
    float total() const;
    // A size the content decides, within the container's min and max sizes.
    float within_bounds(float size) const;

    std::vector<Track>& tracks_;
    std::vector<Contribution> const& items_;
    float gap_;
    AxisRoom room_;
};

bool TrackSizer::crosses_flexible(Span span) const
{
    for (int i = span.start; i < span.end; ++i) {
        if (tracks_[static_cast<std::size_t>(i)].flexible()) {
            return true;
        }
    }
    return false;
}

float TrackSizer::within_bounds(float size) const
{
    if (room_.max) {
        size = std::min(size, *room_.max);
    }
    if (room_.min) {
        size = std::max(size, *room_.min);
    }
    return size;
}

float TrackSizer::total() const
{
    float sum = tracks_.empty() ? 0.0f : gap_ * static_cast<float>(tracks_.size() - 1);
    for (Track const& t : tracks_) {
        sum += t.base;
    }
    return sum;
}

void TrackSizer::run()
{
    size_all();
    // Flexible tracks that would take the grid past its max-height (or leave it short of its
    // min-height) size every track again in that height as definite room, as the browser does:
    // the growth to the limits is then shared within it too, not only the flexible tracks.
    if (std::optional<float> bound = expand_flexible()) {
        room_.size = *bound;
        size_all();
        expand_flexible();
    }
}

void TrackSizer::size_all()
{
    for (Track& t : tracks_) {
        t.base = 0.0f;
        t.limit = infinity;
        t.infinitely_growable = false;
    }
    size_single_span_items();

    // Items spanning several tracks, none flexible, by increasing span; then every item crossing a
    // flexible track at once, which only flexible tracks accommodate.
    std::vector<Contribution const*> spanning;
    std::vector<Contribution const*> flexible;
    int widest = 0;
    for (Contribution const& c : items_) {
        if (crosses_flexible(c.span)) {
            flexible.push_back(&c);
        } else if (c.span.count() > 1) {
            widest = std::max(widest, c.span.count());
        }
    }
    for (int span = 2; span <= widest; ++span) {
        spanning.clear();
        for (Contribution const& c : items_) {
            if (c.span.count() == span && !crosses_flexible(c.span)) {
                spanning.push_back(&c);
            }
        }
        accommodate(spanning, false);
    }
    accommodate(flexible, true);
    for (Track& t : tracks_) {
        if (std::isinf(t.limit)) {
            t.limit = t.base;
        }
    }
    maximize();
}

void TrackSizer::size_single_span_items()
{
    for (Contribution const& c : items_) {
        if (c.span.count() != 1) {
            continue;
        }
        Track& t = track(c.span.start);
        if (t.flexible()) {
            continue;
        }
        if (t.auto_min()) {
            Asked minimum = room_.constraint == Space::Kind::MaxContent && !room_.size ? Asked::MaxContent
                                                                                       : auto_minimum_asked;
            t.base = std::max(t.base, std::max(asked(c, minimum), c.minimum));
        }
        if (t.intrinsic_max()) {
            t.limit = std::isinf(t.limit) ? c.max_content : std::max(t.limit, c.max_content);
        }
    }
    for (Track& t : tracks_) {
        if (t.limit < t.base) {
            t.limit = t.base;
        }
    }
}

void TrackSizer::accommodate(std::vector<Contribution const*> const& items, bool flexible_step)
{
    if (items.empty()) {
        return;
    }
    if (flexible_step) {
        auto flexible_intrinsic = [](Track const& t) { return t.flexible() && t.intrinsic_min(); };
        distribute(items, Target::Base, Asked::Minimum, flexible_intrinsic);
        distribute(items, Target::Base, Asked::MinContent,
                   [](Track const& t) { return t.kind == TrackKind::FlexFromMinContent; });
        return;
    }
    // Under a max-content constraint an auto minimum takes a single item's max-content
    // contribution, but not a spanning item's, as the browser has it: what such an item needs past
    // its minimum it gets through the growth limits, where a track whose limit is already set
    // (`minmax(0, max-content)` beside an auto one) takes no more of it.
    distribute(items, Target::Base, auto_minimum_asked, [](Track const& t) { return t.intrinsic_min(); });
    for (Track& t : tracks_) {
        if (t.limit < t.base) {
            t.limit = t.base;
        }
    }
    distribute(items, Target::Limit, Asked::MinContent, [](Track const& t) { return t.intrinsic_max(); });
    distribute(items, Target::Limit, Asked::MaxContent, [](Track const& t) { return t.intrinsic_max(); });
    for (Track& t : tracks_) {
        t.infinitely_growable = false;
    }
}

template <typename Affects>
void TrackSizer::distribute(std::vector<Contribution const*> const& items, Target target, Asked which, Affects&& affects)
{
    std::vector<float> planned(tracks_.size(), 0.0f);
    std::vector<int> affected;
    std::vector<float> increase;
    std::vector<bool> frozen;
    for (Contribution const* item : items) {
        affected.clear();
        float space = asked(*item, which) - gaps_within(item->span, gap_);
        for (int i = item->span.start; i < item->span.end; ++i) {
            Track const& t = track(i);
            float size = target == Target::Base || std::isinf(t.limit) ? t.base : t.limit;
            space -= size;
            if (affects(t)) {
                affected.push_back(i);
            }
        }
        if (space <= 0.0f || affected.empty()) {
            continue;
        }
        increase.assign(affected.size(), 0.0f);
        frozen.assign(affected.size(), false);
        auto affected_size = [&](std::size_t k) {
            Track const& t = track(affected[k]);
            return target == Target::Base || std::isinf(t.limit) ? t.base : t.limit;
        };
        auto limit_of = [&](std::size_t k) {
            Track const& t = track(affected[k]);
            if (target == Target::Base) {
                return t.limit;
            }
            return std::isinf(t.limit) || t.infinitely_growable ? infinity : t.limit;
        };
        // Equal shares up to each track's limit, the tracks that reach it frozen.
        for (;;) {
            std::size_t open = static_cast<std::size_t>(std::count(frozen.begin(), frozen.end(), false));
            if (open == 0 || space <= 0.0f) {
                break;
            }
            float share = space / static_cast<float>(open);
            bool froze = false;
            for (std::size_t k = 0; k < affected.size(); ++k) {
                float room = limit_of(k) - affected_size(k) - increase[k];
                if (!frozen[k] && room <= share) {
                    float step = std::max(room, 0.0f);
                    increase[k] += step;
                    space -= step;
                    frozen[k] = true;
                    froze = true;
                }
            }
            if (!froze) {
                for (std::size_t k = 0; k < affected.size(); ++k) {
                    increase[k] += frozen[k] ? 0.0f : share;
                }
                space = 0.0f;
            }
        }
        // What is left goes past the limits: to the tracks whose maximum grows with content, or
        // to every affected track when none does.
        if (space > 0.0f) {
            auto beyond = [&](Track const& t) {
                if (target == Target::Limit) {
                    return true;
                }
                return t.intrinsic_max();
            };
            std::size_t count = 0;
            for (int i : affected) {
                count += beyond(track(i)) ? 1 : 0;
            }
            for (std::size_t k = 0; k < affected.size(); ++k) {
                if (count == 0 || beyond(track(affected[k]))) {
                    increase[k] += space / static_cast<float>(count == 0 ? affected.size() : count);
                }
            }
        }
        for (std::size_t k = 0; k < affected.size(); ++k) {
            auto i = static_cast<std::size_t>(affected[k]);
            planned[i] = std::max(planned[i], increase[k]);
        }
    }
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        Track& t = tracks_[i];
        if (!affects(t) || planned[i] == 0.0f) {
            continue;
        }
        if (target == Target::Base) {
            t.base += planned[i];
        } else if (std::isinf(t.limit)) {
            t.limit = t.base + planned[i];
            t.infinitely_growable = true;
        } else {
            t.limit += planned[i];
        }
    }
}

void TrackSizer::maximize()
{
    float free = 0.0f;
    if (room_.size) {
        free = *room_.size - total();
    } else if (room_.constraint != Space::Kind::MinContent) {
        free = infinity;
    }
    if (std::isinf(free)) {
        for (Track& t : tracks_) {
            t.base = t.limit;
        }
        return;
    }
    // The browser shares the free space out among runs of tracks that no item's edge divides (the
    // tracks of a run alike, each item spanning it whole), not track by track: in turn, the run
    // with the least room of all its tracks first, each takes its tracks' share of what is left,
    // up to that room. A run whose room only exceeds another's taken as a whole may so come after
    // it and leave some of the space free.
    struct Run {
        int start;
        int count;
        float room;
    };
    std::vector<Run> runs;
    std::vector<bool> divided(tracks_.size() + 1, false);
    for (Contribution const& c : items_) {
        divided[static_cast<std::size_t>(c.span.start)] = true;
        divided[static_cast<std::size_t>(c.span.end)] = true;
    }
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        if (runs.empty() || divided[i] || tracks_[i].kind != tracks_[i - 1].kind) {
            runs.push_back({static_cast<int>(i), 0, 0.0f});
        }
        runs.back().count += 1;
        runs.back().room += tracks_[i].limit - tracks_[i].base;
    }
    std::stable_sort(runs.begin(), runs.end(), [](Run const& a, Run const& b) { return a.room < b.room; });
    auto left = static_cast<float>(tracks_.size());
    for (Run const& run : runs) {
        if (free <= 0.0f) {
            break;
        }
        float grow = std::min(free * static_cast<float>(run.count) / left, run.room);
        for (int i = run.start; i < run.start + run.count; ++i) {
            track(i).base += grow / static_cast<float>(run.count);
        }
        free -= grow;
        left -= static_cast<float>(run.count);
    }
}

float TrackSizer::find_fr(Span span, float space) const
{
    std::vector<bool> inflexible(tracks_.size(), false);
    for (;;) {
        float leftover = space - gaps_within(span, gap_);
        float flex_sum = 0.0f;
        for (int i = span.start; i < span.end; ++i) {
            auto index = static_cast<std::size_t>(i);
            if (tracks_[index].flexible() && !inflexible[index]) {
                flex_sum += 1.0f;
            } else {
                leftover -= tracks_[index].base;
            }
        }
        float fr = leftover / std::max(flex_sum, 1.0f);
        bool changed = false;
        for (int i = span.start; i < span.end; ++i) {
            auto index = static_cast<std::size_t>(i);
            if (tracks_[index].flexible() && !inflexible[index] && tracks_[index].base > fr) {
                inflexible[index] = true;
                changed = true;
            }
        }
        if (!changed) {
            return fr;
        }
    }
}

std::optional<float> TrackSizer::expand_flexible()
{
    if (std::none_of(tracks_.begin(), tracks_.end(), [](Track const& t) { return t.flexible(); })) {
        return std::nullopt;
    }
    Span all{0, static_cast<int>(tracks_.size())};
    float fr = 0.0f;
    if (room_.size) {
        fr = find_fr(all, *room_.size);
    } else if (room_.constraint != Space::Kind::MinContent) {
        for (Track const& t : tracks_) {
            if (t.flexible()) {
                fr = std::max(fr, t.base);
            }
        }
        for (Contribution const& c : items_) {
            if (crosses_flexible(c.span)) {
                fr = std::max(fr, find_fr(c.span, c.max_content));
            }
        }
        // A grid its content sizes stays within the container's minimum and maximum.
        float sized = total();
        for (Track const& t : tracks_) {
            if (t.flexible()) {
                sized += std::max(t.base, fr) - t.base;
            }
        }
        // The minimum wins over a smaller maximum, as it does for any size.
        if (float bounded = within_bounds(sized); bounded != sized) {
            return bounded;
        }
    }
    for (Track& t : tracks_) {
        if (t.flexible()) {
            t.base = std::max(t.base, fr);
        }
    }
    return std::nullopt;
}

}  // namespace

void size_tracks(std::vector<Track>& tracks, std::vector<Contribution> const& items, float gap, AxisRoom const& room)
{
    TrackSizer(tracks, items, gap, room).run();
    for (Track& t : tracks) {
        t.limit = t.base;
    }
}

void position_tracks(std::vector<Track>& tracks, float start, float gap, std::optional<float> inner,
                     std::optional<AlignContent> alignment)
{
    float used = tracks.empty() ? 0.0f : gap * static_cast<float>(tracks.size() - 1);
    for (Track const& t : tracks) {
        used += t.base;
    }
    float free = inner ? *inner - used : 0.0f;
    AlignContent mode = alignment.value_or(AlignContent::Stretch);
    if (mode == AlignContent::Stretch && free > 0.0f) {
        auto autos = static_cast<std::size_t>(
            std::count_if(tracks.begin(), tracks.end(), [](Track const& t) { return t.kind == TrackKind::Auto; }));
        if (autos > 0) {
            for (Track& t : tracks) {
                if (t.kind == TrackKind::Auto) {
                    t.base += free / static_cast<float>(autos);
                }
            }
            free = 0.0f;
        }
    }
    float before = 0.0f;
    float between = 0.0f;
    auto n = static_cast<float>(tracks.size());
    switch (mode) {
    case AlignContent::End:
    case AlignContent::FlexEnd: before = free; break;
    case AlignContent::Center: before = free / 2.0f; break;
    case AlignContent::SpaceBetween:
        if (free > 0.0f && tracks.size() > 1) {
            between = free / (n - 1.0f);
        }
        break;
    case AlignContent::SpaceAround:
        if (free > 0.0f && !tracks.empty()) {
            between = free / n;
            before = between / 2.0f;
        }
        break;
    case AlignContent::SpaceEvenly:
        if (free > 0.0f) {
            between = free / (n + 1.0f);
            before = between;
        }
        break;
    case AlignContent::Start:
    case AlignContent::FlexStart:
    case AlignContent::Stretch: break;
    }
    float cursor = start + before;
    for (Track& t : tracks) {
        t.offset = cursor;
        cursor += t.base + gap + between;
    }
}

float span_size(std::vector<Track> const& tracks, Span span, float gap)
{
    float size = gaps_within(span, gap);
    for (int i = span.start; i < span.end; ++i) {
        size += tracks[static_cast<std::size_t>(i)].base;
    }
    return size;
}

}  // namespace vorn::layout::detail::grid
