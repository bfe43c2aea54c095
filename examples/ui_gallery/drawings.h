#pragma once

// The drawings the gallery shows until the kit's icon set carries the real ones: a spinner and the
// six persona orbs, under the asset paths the kit asks for.

#include <optional>
#include <string>
#include <string_view>

namespace gallery {

// The drawing at `path`, if it is one of these.
std::optional<std::string> drawing(std::string_view path);

}  // namespace gallery
