// A project's cover as the workspace meets it from outside: an address the service sent, up to the
// first newline, and the bytes a host answered with, after it. The address is chosen once and
// parsed or failed without a request; the bytes are recognised unchanged or refused, and what is
// recognised decodes to whole frames or to an error.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "util/log.h"
#include "vorn/scene/asset_source.h"
#include "vorn/scene/svg_renderer.h"
#include "workspace/covers/covers.h"
#include "workspace/covers/decode.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    static vorn::SvgRenderer const svg_renderer(std::make_shared<vorn::EmptyAssetSource>());
    static bool const quiet = (util::log::init(util::log::Filter::parse("off")), true);
    (void)quiet;
    std::string const input(reinterpret_cast<char const*>(data), size);
    auto const newline = input.find('\n');
    std::string const address = input.substr(0, newline);
    std::vector<std::uint8_t> const bytes(data + (newline == std::string::npos ? size : newline + 1), data + size);

    api::projects::Project project;
    project.id = "p";
    project.cover_url = address;
    workspace::covers::Covers covers;
    auto const chosen = covers.missing({project, project});
    if (chosen != std::vector<std::string>{address}) {
        __builtin_trap();  // one fetch per address, however many projects name it
    }
    auto const url = workspace::covers::fetch_address(address);
    covers.set(address, workspace::covers::CoverImage{workspace::covers::CoverImage::Failed{}});
    if (!covers.missing({project}).empty() || covers.image_for(project)) {
        __builtin_trap();  // a failed address is never chosen again and shows no image
    }
    if (url && url->text().empty()) {
        __builtin_trap();
    }

    auto const recognised = workspace::covers::decode(bytes);
    if (!recognised) {
        return 0;
    }
    if (!std::ranges::equal(recognised->bytes(), bytes)) {
        __builtin_trap();
    }
    if (auto decoded = recognised->to_image_data(svg_renderer)) {
        for (std::size_t i = 0; i < (*decoded)->frame_count(); ++i) {
            auto const& frame = (*decoded)->frame(i);
            if (frame.width == 0 || frame.pixels.size() != std::size_t(frame.width) * frame.height * 4) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
