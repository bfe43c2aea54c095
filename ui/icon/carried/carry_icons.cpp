// Draws the carried icons and pictures when the program is built, with the renderer the program
// draws every other SVG with, so that what it shows from them is the renderer's drawing byte for
// byte and the program needs no SVG renderer for them.
//
//     carry_icons ASSETS LIST BYTES INDEX
//
// Reads LIST (carried.txt: "PATH WIDTH..." or "PATH picture" a line) and the SVGs under ASSETS;
// writes the drawings one after another in the list's order to BYTES, and to INDEX the rows of
// their table, sorted by path and then by the width asked (0 for a picture).

#include <algorithm>
#include <cstdio>
#include <deque>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "ui/icon/carried.h"
#include "vorn/scene/image.h"
#include "vorn/scene/svg_tree.h"

namespace {

using ui::icon::CarriedRaster;

bool fail(std::string const& message)
{
    std::fprintf(stderr, "carry_icons: %s\n", message.c_str());
    return false;
}

bool read_file(std::string const& path, std::string& out)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return fail(fmt::format("cannot read {}", path));
    }
    out.assign(std::istreambuf_iterator<char>(file), {});
    return true;
}

// Text in an SVG is drawn with the faces the program lends the renderer at run time, which a
// drawing made here would not have: such an SVG is never carried.
bool has_text(std::string const& svg)
{
    return svg.find("<text") != std::string::npos || svg.find(":text") != std::string::npos;
}

// `path` outlives the rows that name it.
bool carry(std::string const& assets, std::string const& path, std::vector<std::string> const& widths,
           std::vector<CarriedRaster>& rows, std::string& bytes)
{
    std::string svg;
    if (!read_file(assets + "/" + path, svg)) {
        return false;
    }
    if (has_text(svg)) {
        return fail(fmt::format("{} holds text, which is drawn with the program's own faces", path));
    }
    auto tree = vorn::SvgTree::parse(std::span(reinterpret_cast<std::uint8_t const*>(svg.data()), svg.size()));
    if (!tree) {
        return fail(fmt::format("{}: {}", path, tree.error().chain_text()));
    }
    auto append = [&](std::int32_t asked, std::uint32_t width, std::uint32_t height, std::span<std::uint8_t const> drawn) {
        rows.push_back({path, asked, width, height, bytes.size()});
        bytes.append(reinterpret_cast<char const*>(drawn.data()), drawn.size());
    };
    for (std::string const& width : widths) {
        if (width == "picture") {
            auto frame = vorn::picture_frame(*tree, 1.0f);
            if (!frame) {
                return fail(fmt::format("{}: {}", path, frame.error().chain_text()));
            }
            append(0, frame->width, frame->height, frame->pixels);
            continue;
        }
        std::int32_t asked = 0;
        if (std::sscanf(width.c_str(), "%d", &asked) != 1 || asked <= 0 || asked > 1024) {
            return fail(fmt::format("{}: \"{}\" is neither a width nor \"picture\"", path, width));
        }
        auto mask = vorn::icon_mask(*tree, asked);
        if (!mask) {
            return fail(fmt::format("{} at {}: {}", path, asked, mask.error().chain_text()));
        }
        append(asked, std::uint32_t(mask->size.width.value), std::uint32_t(mask->size.height.value), mask->alpha);
    }
    return true;
}

bool write_file(std::string const& path, std::string const& content)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << content;
    return file.good() || fail(fmt::format("cannot write {}", path));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: carry_icons ASSETS LIST BYTES INDEX\n");
        return 2;
    }
    std::string const assets = argv[1];
    std::string list;
    if (!read_file(argv[2], list)) {
        return 1;
    }
    std::deque<std::string> paths;
    std::vector<CarriedRaster> rows;
    std::string bytes;
    std::istringstream lines(list);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line.front() == '#') {
            continue;
        }
        std::istringstream words(line);
        std::string& path = paths.emplace_back();
        words >> path;
        std::vector<std::string> widths{std::istream_iterator<std::string>(words), {}};
        if (widths.empty()) {
            fail(fmt::format("{}: no width", path));
            return 1;
        }
        if (!carry(assets, path, widths, rows, bytes)) {
            return 1;
        }
    }
    std::ranges::sort(rows, {}, [](CarriedRaster const& r) { return std::pair(r.path, r.asked); });
    for (std::size_t i = 1; i < rows.size(); ++i) {
        if (rows[i].path == rows[i - 1].path && rows[i].asked == rows[i - 1].asked) {
            fail(fmt::format("{} is listed twice at {}", rows[i].path, rows[i].asked));
            return 1;
        }
    }
    std::string index;
    for (CarriedRaster const& r : rows) {
        index += fmt::format("    {{\"{}\", {}, {}, {}, {}}},\n", r.path, r.asked, r.width, r.height, r.offset);
    }
    return write_file(argv[3], bytes) && write_file(argv[4], index) ? 0 : 1;
}
