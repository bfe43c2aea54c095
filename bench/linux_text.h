#pragma once

#include <cstdlib>
#include <memory>
#include <utility>

#include "bench/paths.h"
#include "vorn_linux/text/carried_fonts.h"
#include "vorn_linux/text/fontconfig_fonts.h"
#include "vorn_linux/text/linux_text_system.h"

namespace bench {

// The platform text system over the tests' faces, with the carried ones.
inline std::shared_ptr<vorn_linux::LinuxTextSystem> linux_text()
{
    auto fonts = vorn_linux::FontconfigFonts::from_file(bench::test_fonts_conf());
    if (!fonts) {
        std::abort();
    }
    auto platform = std::make_shared<vorn_linux::LinuxTextSystem>(std::move(*fonts));
    if (!platform->add_fonts(vorn_linux::carried_font_data())) {
        std::abort();
    }
    return platform;
}

}  // namespace bench
