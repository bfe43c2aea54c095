#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "vorn/scene/image.h"

// Pictures from other hosts (project covers, the account's photo, images in answers) are told
// apart by their first bytes only and handed on undecoded: the image element decodes them when it
// draws, within the framework's memory and size limits.
namespace workspace::covers {

// A shared image of the format the bytes begin with (PNG, JPEG, GIF or WebP), holding them
// unchanged; null, with a warning, for anything else.
std::shared_ptr<vorn::platform::Image const> decode(std::vector<std::uint8_t> bytes);

}  // namespace workspace::covers
