#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "util/error.h"
#include "vorn/base/runtime.h"
#include "vorn/platform/platform.h"

namespace vorn {

// Where the desktop offers no file panel, the framework draws its own in a window: a platform
// that may find none hands these the request on the main thread, with the channel the answer
// goes back on.
struct FallbackFilePanels {
    std::move_only_function<void(OpenPanelOptions, OneshotSender<util::Result<std::optional<std::vector<std::filesystem::path>>>>)>
        open;
    std::move_only_function<void(std::filesystem::path, std::optional<std::string>,
                                 OneshotSender<util::Result<std::optional<std::filesystem::path>>>)>
        save;
};

}  // namespace vorn
