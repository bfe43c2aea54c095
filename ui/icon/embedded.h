#pragma once

// The kit's pictures as compiled into the executable from assets/, sorted by asset path.

#include <cstdint>
#include <span>
#include <string_view>

namespace ui::icon {

struct EmbeddedFile {
    std::string_view path;
    std::span<std::uint8_t const> bytes;
};

std::span<EmbeddedFile const> embedded_files();

}  // namespace ui::icon
