// The images module, for the decoders of the formats it reads.

#include "vorn/scene/decoders/image_libraries.h"

#include <fmt/format.h>

#include "util/module.h"
#include "vorn/scene/decoders/frame_limits.h"
#include "vorn/scene/image_module/libraries.h"

namespace vorn {

util::Result<images::Libraries const*> image_libraries()
{
    auto const loaded = util::module::table<images::Libraries>(images::module_name);
    if (!loaded) {
        return std::unexpected(header_error(fmt::format("the picture libraries could not be loaded: {}", loaded.error())));
    }
    return loaded;
}

}  // namespace vorn
