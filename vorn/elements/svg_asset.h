#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <system_error>
#include <vector>

#include "util/shared_string.h"
#include "vorn/base/runtime.h"

namespace vorn {

class App;

// The bytes of an SVG file on disk, read once through the asset cache for every SVG element that
// draws it. Nothing is done to the bytes; rasterising them is the window's.
struct SvgAsset {
    using Source = util::SharedString;
    using Output = std::expected<std::shared_ptr<std::vector<std::uint8_t> const>, std::error_code>;

    static std::uint64_t hash(Source const& path);
    static bool same_source(Source const& a, Source const& b) { return a == b; }
    static std::size_t cost(Output const& output) { return output ? (*output)->size() : 0; }
    static Task<Output> load(Source const& path, App& app);
};

}  // namespace vorn
