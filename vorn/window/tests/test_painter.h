#pragma once

#include <memory>
#include <unordered_map>

#include "util/try.h"
#include "vorn/text/tests/fake_text_platform.h"
#include "vorn/text/text_system.h"
#include "vorn/window/scene_paint_target.h"

namespace vorn::testing {

// An atlas that places every tile at (100, 200) with the size of its content, and counts lookups
// and builds.
class FakeAtlas final : public PlatformAtlas {
public:
    util::Result<std::optional<AtlasTile>> get_or_insert_with(AtlasKey key, AtlasBuild const& build) override
    {
        ++lookups;
        if (auto found = tiles.find(key); found != tiles.end()) {
            return found->second;
        }
        ++builds;
        auto content = build();
        ORLITH_TRY(content);
        if (!*content) {
            return std::nullopt;
        }
        AtlasTile tile;
        tile.bounds = {{DevicePixels(100), DevicePixels(200)}, (*content)->first};
        tiles.emplace(key, tile);
        return tile;
    }
    void remove(AtlasKey const& key) override { tiles.erase(key); }

    std::unordered_map<AtlasKey, AtlasTile, AtlasKeyHash> tiles;
    int builds = 0;
    int lookups = 0;
};

// What a painter paints into, made before the painter that refers to it.
struct PainterParts {
    FakeAtlas atlas;
    std::shared_ptr<TextSystem> text = TextSystem::create(std::make_shared<FakeTextPlatform>());
    Scene painted;
};

// A painter over a 400 x 300 window at the given scale factor.
class TestPainter final : public PainterParts, public ScenePaintTarget {
public:
    explicit TestPainter(float scale) : ScenePaintTarget(painted, atlas, *text, scale, {px(400), px(300)}) {}
};

inline Bounds<Pixels> logical(float x, float y, float w, float h) { return {{px(x), px(y)}, {px(w), px(h)}}; }
inline Bounds<ScaledPixels> device(float x, float y, float w, float h)
{
    return {{ScaledPixels(x), ScaledPixels(y)}, {ScaledPixels(w), ScaledPixels(h)}};
}

}  // namespace vorn::testing
