// Recolouring a scene's primitives for a faded copy.

#include <algorithm>

#include "vorn/scene/block_image.h"
#include "vorn/scene/scene.h"

namespace vorn {

void fade(Primitive& p, float opacity)
{
    float const f = std::clamp(opacity, 0.0f, 1.0f);
    auto fade_background = [f](Background& background) {
        background.solid.a *= f;
        for (auto& stop : background.colors) {
            stop.color.a *= f;
        }
    };
    std::visit(
        [&](auto& record) {
            using T = std::decay_t<decltype(record)>;
            if constexpr (std::is_same_v<T, Quad>) {
                fade_background(record.background);
                record.border_color.a *= f;
            } else if constexpr (std::is_same_v<T, Path<ScaledPixels>>) {
                fade_background(record.color);
            } else if constexpr (std::is_same_v<T, PolychromeSprite>) {
                record.opacity *= f;
            } else if constexpr (requires { record.color.a; }) {
                record.color.a *= f;
            }
        },
        p);
}

namespace {

// Whether `record` draws where `kept` draws, as `kept` draws it but for its colours.
template <typename T>
bool same_place(T const& kept, T const& record)
{
    if (!(kept.bounds == record.bounds) || !(kept.content_mask.bounds == record.content_mask.bounds)) {
        return false;
    }
    if constexpr (requires { record.tile; }) {
        return kept.tile == record.tile;
    }
    return true;
}

}  // namespace

bool Scene::recolour(RecordedPrimitive at, Primitive const& record)
{
    if (!finished_ || kind_of(record) != at.kind) {
        return false;
    }
    return std::visit(
        [&](auto const& replacement) {
            using T = std::decay_t<decltype(replacement)>;
            KindList<T>& kind = list<T>();
            std::size_t const count = kind.records.size();
            if (at.index >= count) {
                return false;
            }
            // The record in draw order: through the merge's map, or found by its key among the
            // sorted keys (which keep push order among equal keys), or, unsorted, at its push
            // position.
            T* drawn = nullptr;
            T* pushed = nullptr;
            if (!kind.drawn_at.empty()) {
                drawn = &kind.records[kind.drawn_at[at.index]];
            } else if (!kind.pushed.empty()) {
                pushed = &kind.pushed[at.index];
                SortKey const wanted{sort_key(*pushed), at.index};
                auto const found = std::lower_bound(kind.keys.begin(), kind.keys.end(), wanted);
                if (found == kind.keys.end() || *found != wanted) {
                    return false;
                }
                drawn = &kind.records[static_cast<std::size_t>(found - kind.keys.begin())];
            } else {
                drawn = &kind.records[at.index];
            }
            if (!same_place(*drawn, replacement)) {
                return false;
            }
            DrawOrder const order = drawn->order;
            auto put = [&](T& kept) {
                kept = replacement;
                kept.order = order;
                if constexpr (std::is_same_v<T, Path<ScaledPixels>>) {
                    kept.id = PathId{at.index};
                }
            };
            put(*drawn);
            if (pushed != nullptr) {
                put(*pushed);
            }
            return true;
        },
        record);
}

}  // namespace vorn
