// Reading an SVG file on disk once, through the asset cache.

#include "vorn/elements/svg_asset.h"

#include <cerrno>
#include <cstdio>
#include <span>
#include <string>

#include "vorn/scene/image.h"

namespace vorn {

namespace {

[[nodiscard]] SvgAsset::Output read_whole_file(std::string const& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        return std::unexpected(std::error_code(errno, std::generic_category()));
    }
    auto bytes = std::make_shared<std::vector<std::uint8_t>>();
    std::uint8_t buffer[16384];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes->insert(bytes->end(), buffer, buffer + n);
    }
    int const failure = std::ferror(file) ? errno : 0;
    std::fclose(file);
    if (failure) {
        return std::unexpected(std::error_code(failure, std::generic_category()));
    }
    return bytes;
}

// Runs on a background thread: it holds only its own copy of the path.
Task<SvgAsset::Output> read_in_background(std::string path) { co_return read_whole_file(path); }

}  // namespace

std::uint64_t SvgAsset::hash(Source const& path)
{
    return hash_bytes(std::span(reinterpret_cast<std::uint8_t const*>(path.view().data()), path.view().size()));
}

Task<SvgAsset::Output> SvgAsset::load(Source const& path, App&) { return read_in_background(std::string(path.view())); }

}  // namespace vorn
