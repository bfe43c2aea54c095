#pragma once

// Text painting straight into a scene, without a window: offscreen renders and tests paint lines
// through the window's own paint operations over a scene, a sprite atlas and the text system.

#include "vorn/window/paint_primitives.h"

namespace vorn {

class ScenePaintTarget : public PaintPrimitives {
public:
    ScenePaintTarget(Scene& scene, PlatformAtlas& atlas, TextSystem& text_system, float scale_factor,
                     Size<Pixels> viewport)
        : scene_(scene), atlas_(atlas), text_system_(text_system), scale_factor_(scale_factor), viewport_(viewport)
    {
    }

    float scale_factor() const override { return scale_factor_; }
    Size<Pixels> viewport_size() const override { return viewport_; }
    PlatformAtlas& sprite_atlas() override { return atlas_; }
    TextSystem& text_system() override { return text_system_; }
    Scene& scene() override { return scene_; }

private:
    Scene& scene_;
    PlatformAtlas& atlas_;
    TextSystem& text_system_;
    float scale_factor_;
    Size<Pixels> viewport_;
};

}  // namespace vorn
