// Finding the stretches of records a scroll moved, without hashing them.

#include "vorn/scene/moved_runs.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace vorn {

std::optional<float> whole_move(float dy)
{
    float const whole = std::round(dy);
    if (whole == 0.0f || !(std::abs(dy - whole) < move_rounding)) {
        return std::nullopt;
    }
    return whole;
}

namespace {

// Shorter stretches are left to the comparison of every record: finding them costs about as much.
constexpr std::size_t shortest_run = 4;
// How many records that could be the probe's old self are followed before giving up on a probe: a
// page repeats a glyph at one place on several lines, but not on many.
constexpr int most_candidates = 8;

// How far `now` is `before` moved, when it is that: the same bytes but for its top; 0 when they
// are the same bytes.
template <typename T>
std::optional<float> moved_by(T const& before, T const& now)
{
    if (std::memcmp(&before, &now, sizeof(T)) == 0) {
        return 0.0f;
    }
    // Most records are told apart by their left edge and size, before their bytes are compared.
    if (before.bounds.origin.x != now.bounds.origin.x || before.bounds.size != now.bounds.size) {
        return std::nullopt;
    }
    auto const dy = whole_move(now.bounds.origin.y.value - before.bounds.origin.y.value);
    if (!dy || !can_move(now)) {
        return std::nullopt;
    }
    if constexpr (std::is_same_v<T, Shadow>) {
        T a = before;
        T b = now;
        a.element_bounds.origin.y = a.element_bounds.origin.y - a.bounds.origin.y;
        b.element_bounds.origin.y = b.element_bounds.origin.y - b.bounds.origin.y;
        a.bounds.origin.y = ScaledPixels(0.0f);
        b.bounds.origin.y = ScaledPixels(0.0f);
        if (std::memcmp(&a, &b, sizeof(T)) != 0) {
            return std::nullopt;
        }
    } else {
        // The bytes on either side of the top, compared where they lie: a page's worth of records
        // is walked this way each wheel step.
        auto const* x = reinterpret_cast<unsigned char const*>(&before);
        auto const* y = reinterpret_cast<unsigned char const*>(&now);
        std::size_t const top = offsetof(T, bounds) + offsetof(Bounds<ScaledPixels>, origin) +
                                offsetof(Point<ScaledPixels>, y);
        std::size_t const after = top + sizeof(ScaledPixels);
        if (std::memcmp(x, y, top) != 0 || std::memcmp(x + after, y + after, sizeof(T) - after) != 0) {
            return std::nullopt;
        }
    }
    return dy;
}

template <typename T>
class RunSearch {
public:
    RunSearch(std::span<T const> before, std::span<T const> now, std::vector<MovedRun>& into)
        : before_(before), now_(now), into_(into)
    {
    }

    // Finds a run through a probe in the middle of `now`'s part, then the runs on either side of
    // it, which a scroll leaves in the same order: the band it uncovered on one side, what left
    // the view on the other, and whatever moved alone in between.
    void search(std::size_t b0, std::size_t b1, std::size_t n0, std::size_t n1)
    {
        if (b1 - b0 < shortest_run || n1 - n0 < shortest_run) {
            return;
        }
        // A probe can fall on a record that did not move (a new line): two more are tried.
        std::size_t const length = n1 - n0;
        std::array<std::size_t, 3> const probes{n0 + length / 2, n0 + length / 4, n0 + length * 3 / 4};
        MovedRun best;
        for (std::size_t const probe : probes) {
            best = in_place_through(probe, b0, b1, n0, n1);
            if (best.count < shortest_run) {
                best = longest_through(probe, b0, b1, n0, n1);
            }
            if (best.count >= shortest_run) {
                break;
            }
        }
        if (best.count < shortest_run) {
            return;
        }
        search(b0, best.before, n0, best.now);
        into_.push_back(best);
        search(best.before + best.count, b1, best.now + best.count, n1);
    }

private:
    // The run through the probe's own self, unmoved: where it was when what changed lies after it
    // (the parts' fronts aligned), or when it lies before it (their backs aligned).
    MovedRun in_place_through(std::size_t probe, std::size_t b0, std::size_t b1, std::size_t n0, std::size_t n1) const
    {
        MovedRun best;
        for (std::size_t const b : {probe - n0 + b0, probe + b1 - n1}) {
            if (b >= b0 && b < b1 && moved_by(before_[b], now_[probe]) == 0.0f) {
                MovedRun const run = around(b, probe, 0.0f, b0, b1, n0, n1);
                if (run.count > best.count) {
                    best = run;
                }
            }
        }
        return best;
    }

    MovedRun longest_through(std::size_t probe, std::size_t b0, std::size_t b1, std::size_t n0, std::size_t n1) const
    {
        MovedRun best;
        int candidates = 0;
        for (std::size_t b = b0; b < b1 && candidates < most_candidates; ++b) {
            auto const moved = moved_by(before_[b], now_[probe]);
            if (!moved) {
                continue;
            }
            ++candidates;
            MovedRun const run = around(b, probe, *moved, b0, b1, n0, n1);
            if (run.count > best.count) {
                best = run;
            }
        }
        return best;
    }

    // The run through `before_[b]` and `now_[n]`, as far as it goes both ways within the parts.
    MovedRun around(std::size_t b, std::size_t n, float dy, std::size_t b0, std::size_t b1, std::size_t n0,
                    std::size_t n1) const
    {
        auto same = [&](std::size_t i, std::size_t j) { return moved_by(before_[i], now_[j]) == dy; };
        std::size_t back = 0;
        while (b - back > b0 && n - back > n0 && same(b - back - 1, n - back - 1)) {
            ++back;
        }
        std::size_t ahead = 1;
        while (b + ahead < b1 && n + ahead < n1 && same(b + ahead, n + ahead)) {
            ++ahead;
        }
        return {b - back, n - back, back + ahead, dy};
    }

    std::span<T const> before_;
    std::span<T const> now_;
    std::vector<MovedRun>& into_;
};

}  // namespace

template <typename T>
void find_moved_runs(std::span<T const> before, std::span<T const> now, std::vector<MovedRun>& into)
{
    RunSearch<T>(before, now, into).search(0, before.size(), 0, now.size());
}

template void find_moved_runs(std::span<Shadow const>, std::span<Shadow const>, std::vector<MovedRun>&);
template void find_moved_runs(std::span<Quad const>, std::span<Quad const>, std::vector<MovedRun>&);
template void find_moved_runs(std::span<Underline const>, std::span<Underline const>, std::vector<MovedRun>&);
template void find_moved_runs(std::span<MonochromeSprite const>, std::span<MonochromeSprite const>, std::vector<MovedRun>&);
template void find_moved_runs(std::span<SubpixelSprite const>, std::span<SubpixelSprite const>, std::vector<MovedRun>&);
template void find_moved_runs(std::span<PolychromeSprite const>, std::span<PolychromeSprite const>, std::vector<MovedRun>&);

}  // namespace vorn
