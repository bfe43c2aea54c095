#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "util/error.h"
#include "util/shared_string.h"

namespace vorn {

// The bytes of an asset: static (embedded) or owned.
using AssetData = std::variant<std::span<std::uint8_t const>, std::vector<std::uint8_t>>;

// An SVG asset drawn when the program was built, exactly as the SVG renderer draws it.
struct CarriedDrawing {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::span<std::uint8_t const> bytes;
};

// Where icons, images and fonts are loaded from. A path the source does not hold is absent, not an
// error.
class AssetSource {
public:
    virtual ~AssetSource() = default;
    virtual util::Result<std::optional<AssetData>> load(std::string_view path) = 0;
    virtual util::Result<std::vector<util::SharedString>> list(std::string_view path) = 0;
    // The SVG at `path` as an icon's mask asked `width` pixels wide (one byte of coverage per
    // pixel), when the source carries it drawn at that width.
    virtual std::optional<CarriedDrawing> carried_mask(std::string_view, std::int32_t) const { return std::nullopt; }
    // The SVG picture at `path` as its frame at twice its size (blue-green-red-alpha, straight),
    // when the source carries it drawn.
    virtual std::optional<CarriedDrawing> carried_picture(std::string_view) const { return std::nullopt; }
};

// The source an application has until start-up gives it one: it holds nothing.
class EmptyAssetSource final : public AssetSource {
public:
    util::Result<std::optional<AssetData>> load(std::string_view) override { return std::nullopt; }
    util::Result<std::vector<util::SharedString>> list(std::string_view) override
    {
        return std::vector<util::SharedString>{};
    }
};

}  // namespace vorn
