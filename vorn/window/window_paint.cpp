// A window's text system and sprite atlas while it paints.

#include "util/fatal.h"
#include "vorn/text/text_system.h"
#include "vorn/window/window.h"

namespace vorn {

TextSystem& Window::text_system()
{
    if (!text_system_) {
        util::fatal("a window without a text system cannot paint text");
    }
    return *text_system_;
}

PlatformAtlas& Window::sprite_atlas()
{
    if (!sprite_atlas_) {
        util::fatal("a window without a sprite atlas cannot paint sprites");
    }
    return *sprite_atlas_;
}

}  // namespace vorn
