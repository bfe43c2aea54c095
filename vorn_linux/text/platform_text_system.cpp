// The Linux platform's text system.

#include "util/log.h"
#include "vorn_linux/linux_platform.h"
#include "vorn_linux/text/fontconfig_fonts.h"
#include "vorn_linux/text/linux_text_system.h"

namespace vorn_linux {

std::shared_ptr<vorn::PlatformTextSystem> LinuxPlatform::text_system()
{
    // Made when first asked: reading fontconfig's configuration is the slow part of start-up, and
    // a platform that draws no text never needs it.
    if (!text_system_) {
        auto fonts = FontconfigFonts::system();
        if (!fonts) {
            util::log::error("vorn_linux::text", "no fonts, so no text is shaped: {}", fonts.error().chain_text());
            return nullptr;
        }
        text_system_ = std::make_shared<LinuxTextSystem>(std::move(*fonts));
    }
    return text_system_;
}

}  // namespace vorn_linux
