// Serving the seeded projects' covers.

#include "testing/service/demo_covers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "testing/service/image_host_area.h"
#include "testing/service/png_encode.h"
#include "testing/service/projects_area.h"
#include "util/url.h"

namespace standin::demo {

namespace {

struct Colour {
    double r, g, b;
};

struct Painted {
    std::string_view name;
    Colour top, bottom, mark;
};

// The seed's covers, each in the colours of its palette key.
constexpr std::array<Painted, 2> painted{{
    {"salt-road", {0.93, 0.55, 0.30}, {0.45, 0.16, 0.12}, {0.99, 0.86, 0.62}},    // ember
    {"long-winter", {0.80, 0.88, 0.95}, {0.24, 0.36, 0.52}, {0.98, 0.99, 1.00}},  // frost
}};

constexpr int width = 480;
constexpr int height = 640;

std::array<std::uint8_t, 4> pixel_of(Colour c)
{
    return {std::uint8_t(std::lround(c.r * 255)), std::uint8_t(std::lround(c.g * 255)), std::uint8_t(std::lround(c.b * 255)), 255};
}

// A gradient from top to bottom with a sun low on it and a road of bands towards it: a picture,
// not a flat colour, so that a card that shows it is plainly showing the image. The gradient's
// colour is worked out once a row: every start of the program draws the covers.
std::string draw(Painted const& cover)
{
    std::vector<std::uint8_t> rgba(std::size_t(width) * height * 4);
    std::array<std::uint8_t, 4> const mark = pixel_of(cover.mark);
    for (int y = 0; y < height; ++y) {
        double const t = double(y) / (height - 1);
        std::array<std::uint8_t, 4> const ground =
            pixel_of({cover.top.r + (cover.bottom.r - cover.top.r) * t, cover.top.g + (cover.bottom.g - cover.top.g) * t,
                      cover.top.b + (cover.bottom.b - cover.top.b) * t});
        double const dy = y - height * 0.42;
        // The road narrows from the bottom edge to the horizon below the sun.
        double const half = (y - height * 0.55) * 0.45;
        bool const road_row = y > height * 0.55 && (y / 24) % 2 == 0;
        std::uint8_t* pixel = &rgba[std::size_t(y) * width * 4];
        for (int x = 0; x < width; ++x, pixel += 4) {
            double const dx = x - width * 0.5;
            bool const sun = dx * dx + dy * dy < 70.0 * 70.0;
            bool const road = road_row && std::abs(dx) < half;
            std::copy_n((sun || road ? mark : ground).data(), 4, pixel);
        }
    }
    return encode_png(rgba, width, height);
}

// The seeded cover an address names, by its file's stem on a loopback host: the seed's own
// address or the one an earlier run of the program gave it.
Painted const* seeded_cover(std::string_view address)
{
    auto url = util::url::Url::parse(address);
    if (!url || url->host() != "127.0.0.1") {
        return nullptr;
    }
    std::string_view path = url->path();
    std::string_view const file = path.substr(path.rfind('/') + 1);
    std::string_view const stem = file.substr(0, file.find('.'));
    for (auto const& cover : painted) {
        if (cover.name == stem) {
            return &cover;
        }
    }
    return nullptr;
}

}  // namespace

void serve_covers(Service& service)
{
    auto guard = service.lock();
    auto& images = service.area<ImageHostArea>().images;
    for (auto& project : service.area<ProjectsArea>().library().projects) {
        auto const found = project.find("cover_url");
        if (found == project.end() || !found->is_string()) {
            continue;
        }
        Painted const* cover = seeded_cover(found->get<std::string>());
        if (!cover) {
            continue;
        }
        std::string const name = std::string(cover->name) + ".png";
        if (!images.contains(name)) {
            images[name] = draw(*cover);
        }
        *found = service.http_origin() + ImageHostArea::images_path + name;
    }
}

}  // namespace standin::demo
