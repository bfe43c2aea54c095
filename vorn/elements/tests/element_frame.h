#pragma once

// A window for element tests: scale factor 1, 400 x 300, a text system in which every character
// is one em wide, and an atlas that takes every tile. `frame` runs one frame's elements in an
// arena cleared at its end; what they painted stays in the window's scene until the next frame.

#include <memory>
#include <optional>

#include "vorn/application/test_app_context.h"
#include "vorn/element/tests/test_elements.h"
#include "vorn/window/tests/test_painter.h"
#include "vorn/window/window.h"

namespace vorn::testing {

class ElementFrame {
public:
    ElementFrame()
    {
        window.set_text_system(text);
        window.set_sprite_atlas(atlas);
        // Text takes the family the test platform has.
        TextStyleRefinement sans;
        sans.font_family = SharedString("Sans");
        sans.font_size = px(10);
        sans.line_height = DefiniteLength(px(20));
        window.push_text_style(sans);
    }

    template <typename F>
    void frame(F&& f)
    {
        in_element_frame(cx, arena, window, std::forward<F>(f));
    }

    // Lays out, prepaints and paints `element` as a root at the window's origin.
    template <typename E>
    void draw(E element, float width = 400, float height = 300)
    {
        frame([&](Window& w, App& app) {
            w.scene().clear();
            AnyElement root = into_any_element(std::move(element));
            root.prepaint_as_root({}, {AvailableSpace::definite(px(width)), AvailableSpace::definite(px(height))}, w, app);
            root.paint(w, app);
        });
    }

    TestAppContext cx;
    Arena arena;
    std::shared_ptr<FakeTextPlatform> platform = std::make_shared<FakeTextPlatform>();
    std::shared_ptr<TextSystem> text = TextSystem::create(platform);
    std::shared_ptr<FakeAtlas> atlas = std::make_shared<FakeAtlas>();
    Window window{AnyWindowHandle(WindowId{}, TypeId::of<void>()), 1.0f, {px(400), px(300)}};
};

}  // namespace vorn::testing
