#pragma once

#include "util/error.h"

namespace vorn::images {
struct Libraries;
}

namespace vorn {

// The images module's table (TIFF, WebP, GIF and OpenEXR), loaded with the first picture of one
// of those formats: their decoders ask for it before their first call into its libraries. Without
// the module, the decoders' error of a picture that cannot be decoded, saying why.
[[nodiscard]] util::Result<images::Libraries const*> image_libraries();

}  // namespace vorn
