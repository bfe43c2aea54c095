#pragma once

// Small drawings the kit's tests draw instead of the real icon set: a spinner, and a persona orb
// with the three circles the thinking avatar moves, under the paths the kit asks for.

#include <map>
#include <string>
#include <string_view>

#include "vorn/scene/asset_source.h"

namespace ui::testing {

// A quarter arc and a dot, so a turn shows.
inline constexpr std::string_view spinner_svg =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">)svg"
    R"svg(<path d="M8 1.5a6.5 6.5 0 0 1 6.5 6.5" fill="none" stroke="currentColor" stroke-width="2" stroke-linecap="round"/>)svg"
    R"svg(<circle cx="8" cy="14" r="1.2" fill="currentColor" opacity="0.4"/></svg>)svg";

// A coloured disc, three blurred circles inside a circular clip, a faint rim and a glassy sheen.
inline constexpr std::string_view persona_svg =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)svg"
    R"svg(<defs><clipPath id="orb"><circle cx="50" cy="50" r="50"/></clipPath>)svg"
    R"svg(<filter id="soft" x="-50%" y="-50%" width="200%" height="200%"><feGaussianBlur stdDeviation="10"/></filter></defs>)svg"
    R"svg(<circle cx="50" cy="50" r="50" fill="#4f5bd5"/>)svg"
    R"svg(<g clip-path="url(#orb)"><g filter="url(#soft)">)svg"
    R"svg(<circle cx="20" cy="80" r="55" fill="#f26fae"/>)svg"
    R"svg(<circle cx="80" cy="20" r="50" fill="#44c6f0"/>)svg"
    R"svg(<circle cx="30" cy="30" r="35" fill="#ffe27a"/>)svg"
    R"svg(</g></g>)svg"
    R"svg(<circle cx="50" cy="50" r="49.5" fill="none" stroke="#ffffff" stroke-opacity="0.3"/>)svg"
    R"svg(<ellipse cx="50" cy="26" rx="30" ry="15" fill="#ffffff" fill-opacity="0.18"/></svg>)svg";

// The same picture with none of the circles' texts: an extra space before each `cx`.
inline std::string persona_without_tracks()
{
    std::string svg(persona_svg);
    for (std::string_view circle : {R"svg(<circle cx="20" cy="80")svg", R"svg(<circle cx="80" cy="20")svg", R"svg(<circle cx="30" cy="30")svg"}) {
        std::size_t const at = svg.find(circle);
        svg.insert(at + std::string_view("<circle").size(), " ");
    }
    return svg;
}

class TestAssets final : public vorn::AssetSource {
public:
    std::map<std::string, std::string, std::less<>> files;

    util::Result<std::optional<vorn::AssetData>> load(std::string_view path) override
    {
        auto found = files.find(path);
        if (found == files.end()) {
            return std::nullopt;
        }
        return vorn::AssetData(std::vector<std::uint8_t>(found->second.begin(), found->second.end()));
    }
    util::Result<std::vector<util::SharedString>> list(std::string_view prefix) override
    {
        std::vector<util::SharedString> paths;
        for (auto const& [path, bytes] : files) {
            if (std::string_view(path).starts_with(prefix)) {
                paths.emplace_back(std::string_view(path));
            }
        }
        return paths;
    }
};

}  // namespace ui::testing
