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

// Where icons, images and fonts are loaded from. A path the source does not hold is absent, not an
// error.
class AssetSource {
public:
    virtual ~AssetSource() = default;
    virtual util::Result<std::optional<AssetData>> load(std::string_view path) = 0;
    virtual util::Result<std::vector<util::SharedString>> list(std::string_view path) = 0;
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
