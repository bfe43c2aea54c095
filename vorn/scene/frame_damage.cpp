// Recording where each primitive can change pixels, and the damage between two frames.

#include "vorn/scene/frame_damage.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "util/seahash.h"

namespace vorn {

namespace {

// Never 0: a record's hash of 0 is one not worked out yet (`FrameDamage::hashes_`).
template <typename T>
std::uint64_t hash_record(T const& record)
{
    static_assert(std::is_trivially_copyable_v<T>);
    return util::seahash(std::span(reinterpret_cast<std::uint8_t const*>(&record), sizeof record)) | 1;
}

// A path is its header and its vertices.
std::uint64_t hash_record(Path<ScaledPixels> const& path)
{
    struct Header {
        DrawOrder order;
        Bounds<ScaledPixels> bounds;
        ContentMask<ScaledPixels> content_mask;
        Background color;
    } const header{path.order, path.bounds, path.content_mask, path.color};
    std::uint64_t const vertices = util::seahash(std::span(reinterpret_cast<std::uint8_t const*>(path.vertices.data()),
                                                           path.vertices.size() * sizeof(PathVertex<ScaledPixels>)));
    return (hash_record(header) * 31 + vertices) | 1;
}

void grow(std::optional<Bounds<ScaledPixels>>& box, Bounds<ScaledPixels> const& r)
{
    if (!r.is_empty()) {
        box = box ? box->union_with(r) : r;
    }
}

// Surfaces are not drawn here; their place still counts, as a change of it would.
std::uint64_t hash_record(PaintSurface const& surface)
{
    return hash_record(SurfaceBounds{surface.bounds, surface.content_mask}) ^ std::uint64_t{surface.order} << 1;
}

}  // namespace

// Paths hold their vertices elsewhere and surfaces count only by their place: their records are
// always hashed (a frame has few of them).
template <typename T>
constexpr bool kept_in_place = !std::is_same_v<T, Path<ScaledPixels>> && !std::is_same_v<T, PaintSurface>;

template <typename T>
void FrameDamage::sign_kind(std::vector<T> const& records, std::size_t kind)
{
    // The kinds before this one are signed already, so this kind's records of the last scene begin
    // where its records of this one do.
    std::size_t const base = matched_.size();
    std::size_t const before_count = before_starts_[kind + 1] - before_starts_[kind];
    std::size_t const count = records.size();
    starts_[kind] = base;
    // How many records at the front and at the back are the very ones the last scene had there.
    std::size_t front = 0;
    std::size_t back = 0;
    if constexpr (kept_in_place<T>) {
        std::vector<T> const& kept = std::get<std::vector<T>>(kept_);
        if (kept.size() == before_count) {
            auto same = [&](std::size_t before, std::size_t now) {
                return std::memcmp(&kept[before], &records[now], sizeof(T)) == 0;
            };
            std::size_t const common = std::min(before_count, count);
            while (front < common && same(front, front)) {
                ++front;
            }
            while (back < common - front && same(before_count - 1 - back, count - 1 - back)) {
                ++back;
            }
        }
    }
    std::size_t const gone = before_count - front - back;
    std::size_t const fresh = count - front - back;
    auto const at = static_cast<std::ptrdiff_t>(base + front);
    // A scroll leaves most of a stretch as it was but moved: those records are paired by their
    // runs, and only the rest are hashed and sorted to be matched.
    kind_runs_.clear();
    if constexpr (kept_in_place<T>) {
        std::vector<T> const& kept = std::get<std::vector<T>>(kept_);
        if (known_ && kept.size() == before_count) {
            find_moved_runs(std::span(kept).subspan(front, gone), std::span(records).subspan(front, fresh), kind_runs_);
        }
    }
    std::size_t const first_before_mark = before_marks_.size();
    auto run = kind_runs_.begin();
    for (std::size_t i = 0; i < gone; ++i) {
        while (run != kind_runs_.end() && run->before + run->count <= i) {
            ++run;
        }
        bool const in_run = run != kind_runs_.end() && i >= run->before;
        if (!in_run) {
            std::uint64_t hash = hashes_[std::size_t(at) + i];
            if constexpr (kept_in_place<T>) {
                if (hash == 0) {
                    hash = hash_record(std::get<std::vector<T>>(kept_)[front + i]);
                }
            }
            unmatched_before_.emplace_back(hash, static_cast<std::uint32_t>(before_marks_.size()));
        }
        before_marks_.push_back(marks_[std::size_t(at) + i]);
        before_matched_.push_back(in_run && run->dy == 0.0f);
    }
    // The changed stretch of the last scene, at `from` in `list`, gives way to this scene's.
    auto resize_stretch = [&](auto& list, std::ptrdiff_t from) {
        if (fresh > gone) {
            list.insert(list.begin() + from + static_cast<std::ptrdiff_t>(gone), fresh - gone, {});
        } else {
            list.erase(list.begin() + from + static_cast<std::ptrdiff_t>(fresh), list.begin() + from + static_cast<std::ptrdiff_t>(gone));
        }
    };
    resize_stretch(hashes_, at);
    resize_stretch(marks_, at);
    matched_.insert(matched_.end(), front, true);
    run = kind_runs_.begin();
    for (std::size_t i = 0; i < fresh; ++i) {
        while (run != kind_runs_.end() && run->now + run->count <= i) {
            ++run;
        }
        T const& record = records[front + i];
        std::size_t const place = std::size_t(at) + i;
        if (run != kind_runs_.end() && run->now <= i) {
            // Hashed only if it is ever matched by hash, in a frame that does not move it again.
            PrimitiveMark const& old = before_marks_[first_before_mark + run->before + (i - run->now)];
            hashes_[place] = 0;
            // A record in place is the very one it was: it draws the same pixels.
            marks_[place] = run->dy == 0.0f ? old : mark_of_moved(record, old.moved_key);
            matched_.push_back(run->dy == 0.0f);
            continue;
        }
        std::uint64_t const hash = hash_record(record);
        hashes_[place] = hash;
        marks_[place] = mark_of(record);
        unmatched_now_.emplace_back(hash, static_cast<std::uint32_t>(place));
        matched_.push_back(false);
    }
    matched_.insert(matched_.end(), back, true);
    for (MovedRun const& r : kind_runs_) {
        if (r.dy == 0.0f) {
            continue;
        }
        MovedRun const placed{first_before_mark + r.before, std::size_t(at) + r.now, r.count, r.dy};
        std::optional<Bounds<ScaledPixels>> was, is;
        for (std::size_t k = 0; k < r.count; ++k) {
            grow(was, before_marks_[placed.before + k].reach);
            grow(is, marks_[placed.now + k].reach);
        }
        for (auto const& box : {was, is}) {
            if (box) {
                moved_reach_.push_back(*box);
            }
        }
        runs_.push_back(placed);
    }
    if constexpr (kept_in_place<T>) {
        std::vector<T>& kept = std::get<std::vector<T>>(kept_);
        if (kept.size() == before_count) {
            auto const kept_at = static_cast<std::ptrdiff_t>(front);
            resize_stretch(kept, kept_at);
            std::copy(records.begin() + kept_at, records.begin() + kept_at + static_cast<std::ptrdiff_t>(fresh), kept.begin() + kept_at);
        } else {
            kept.assign(records.begin(), records.end());
        }
    }
}

std::optional<Bounds<ScaledPixels>> FrameDamage::record(Scene const& scene, Bounds<ScaledPixels> const& everything)
{
    before_starts_ = starts_;
    matched_.clear();
    before_marks_.clear();
    before_matched_.clear();
    unmatched_before_.clear();
    unmatched_now_.clear();
    runs_.clear();
    moved_reach_.clear();
    sign_kind(scene.shadows(), 0);
    sign_kind(scene.quads(), 1);
    sign_kind(scene.paths(), 2);
    sign_kind(scene.underlines(), 3);
    sign_kind(scene.monochrome_sprites(), 4);
    sign_kind(scene.subpixel_sprites(), 5);
    sign_kind(scene.polychrome_sprites(), 6);
    sign_kind(scene.surfaces(), 7);
    starts_[8] = matched_.size();

    std::rotate(history_.rbegin(), history_.rbegin() + 1, history_.rend());
    scroll_.reset();
    Damage& damage = history_.front();
    damage.rects.clear();
    if (!std::exchange(known_, true)) {
        damage.everything = true;
        return everything;
    }
    damage.everything = false;
    // Both lists are sorted by hash: a record matched by an equal one in the other frame drew the
    // same pixels in both; each unmatched one changed where it draws.
    sort_by_key(unmatched_before_, scratch_);
    sort_by_key(unmatched_now_, scratch_);
    auto const& before = unmatched_before_;
    auto const& now = unmatched_now_;
    std::size_t i = 0, j = 0;
    while (i < before.size() || j < now.size()) {
        if (j == now.size() || (i < before.size() && before[i].first < now[j].first)) {
            damage.rects.add(before_marks_[before[i++].second].reach);
        } else if (i == before.size() || now[j].first < before[i].first) {
            damage.rects.add(marks_[now[j++].second].reach);
        } else {
            before_matched_[before[i++].second] = true;
            matched_[now[j++].second] = true;
        }
    }
    for (auto const& box : moved_reach_) {
        damage.rects.add(box);
    }
    if (damage.rects.empty()) {
        return std::nullopt;
    }
    // The last scene's records that are matched in place take no part in a scroll: only those of
    // the changed stretches are handed over. Of this scene's, only those of its changed stretches
    // can be unmatched.
    now_unmatched_.clear();
    for (auto const& [hash, at] : unmatched_now_) {
        if (!matched_[at]) {
            now_unmatched_.push_back(at);
        }
    }
    std::ranges::sort(now_unmatched_);
    scroll_ = find_scroll(before_marks_, before_matched_, marks_, matched_, now_unmatched_, runs_, damage.rects);
    return damage.rects.bounds();
}

DamageRects FrameDamage::stale(unsigned frames, Bounds<ScaledPixels> const& everything) const
{
    DamageRects stale;
    if (frames == 0 || frames > history_.size()) {
        stale.add(everything);
        return stale;
    }
    for (std::size_t i = 0; i < frames; ++i) {
        if (history_[i].everything) {
            stale.clear();
            stale.add(everything);
            return stale;
        }
        stale.add(history_[i].rects);
    }
    return stale;
}

std::optional<Bounds<ScaledPixels>> FrameDamage::since(unsigned frames, Bounds<ScaledPixels> const& everything) const
{
    DamageRects const rects = stale(frames, everything);
    return rects.empty() ? std::nullopt : std::optional(rects.bounds());
}

void FrameDamage::widen(Bounds<ScaledPixels> const& b)
{
    Damage& last = history_.front();
    if (!last.everything && !b.is_empty()) {
        last.rects.add(b);
        if (scroll_) {
            scroll_->redraw.push_back(b);
        }
    }
}

void FrameDamage::forget()
{
    known_ = false;
    scroll_.reset();
}

}  // namespace vorn
