// Setting and reading a window's text system.

#include "util/fatal.h"
#include "vorn/text/window_text_system.h"
#include "vorn/window/window.h"

namespace vorn {

void Window::set_text_system(std::shared_ptr<TextSystem> text_system)
{
    // Glyph tiles are known by the font ids of the text system that rasterised them.
    forget_glyph_tiles();
    window_text_system_ = text_system ? std::make_unique<WindowTextSystem>(text_system) : nullptr;
    text_system_ = std::move(text_system);
}

WindowTextSystem& Window::window_text_system()
{
    if (!window_text_system_) {
        util::fatal("a window without a text system cannot shape text");
    }
    return *window_text_system_;
}

}  // namespace vorn
