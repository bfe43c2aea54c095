// The cover palettes and a project's pick.

#include "workspace/home/cover/palette.h"

#include "util/utf8.h"

namespace workspace::home::cover {

// The stand-in's seed names its projects' covers with these same words.
std::array<CoverPalette, 17> const palettes{{
    {"ember", 0xf05d06, 0xee4201, 0x2b1005, {0x903804, 0x772100, 0xfffdf5}},
    {"clay", 0xd17657, 0xc05a41, 0x100302, {0x7d4734, 0x602d20, 0xfffdf5}},
    {"ochre", 0xc79a43, 0xb68232, 0x241a08, {0x775c28, 0x5b4119, 0xfffdf5}},
    {"sand", 0xc7ae87, 0xb39870, 0x211a12, {0x776851, 0x5a4c38, 0xfffdf5}},
    {"sage", 0xa0ad92, 0x879a7d, 0x152015, {0x606858, 0x444d3e, 0xfffdf5}},
    {"olive", 0x9ba373, 0x838c60, 0x101408, {0x5d6245, 0x424630, 0xfffdf5}},
    {"moss", 0x68795a, 0x566a49, 0xfffdf5, {0x3e4936, 0x2b3524, 0xfffdf5}},
    {"jade", 0x78a28f, 0x638a79, 0x09150f, {0x486156, 0x32453c, 0xfffdf5}},
    {"teal", 0x6faeb0, 0x5f979a, 0x0d2527, {0x43686a, 0x304c4d, 0xfffdf5}},
    {"frost", 0x8a9eba, 0x7189a7, 0x0a111c, {0x535f70, 0x384454, 0xfffdf5}},
    {"slate", 0x5c6a83, 0x4b5870, 0xfffdf5, {0x37404f, 0x262c38, 0xfffdf5}},
    {"plum", 0x85617e, 0x704e69, 0xfffdf5, {0x503a4c, 0x382734, 0xfffdf5}},
    {"mauve", 0x705568, 0x594353, 0xfcf7ed, {0x43333e, 0x2c222a, 0xfffdf5}},
    {"rose", 0xc08c8b, 0xaa7476, 0x17090b, {0x735453, 0x553a3b, 0xfffdf5}},
    {"wine", 0x875158, 0x704047, 0xfff8ec, {0x513135, 0x382024, 0xfffdf5}},
    {"umber", 0xad8c76, 0x95745f, 0x130c08, {0x685447, 0x4a3a30, 0xfffdf5}},
    {"grey", 0x656a6d, 0x4e5458, 0xfffdf5, {0x3d4041, 0x272a2c, 0xfffdf5}},
}};

// The arithmetic is unsigned and wraps modulo 2^32, as FNV requires. The result decides the cover
// of a project without a usable key, so a change to the constants or to the way units are fed in
// would give existing projects different covers.
std::uint32_t fnv1a_utf16(std::string_view text)
{
    std::uint32_t hash = 2166136261u;
    // Each 16-bit unit goes in whole, in one XOR and multiply, and is not split into bytes. ASCII
    // text therefore hashes as it would bytewise, and other text does not.
    auto mix = [&](std::uint32_t unit) { hash = (hash ^ unit) * 16777619u; };
    for (std::size_t at = 0; at < text.size();) {
        auto const c = util::utf8::decode_lossy(text, at);
        // Code points above the basic plane go in as high surrogate, then low. For U+1F30A, v is
        // 0xF30A, which gives 0xD83C and 0xDF0A.
        if (c.c > 0xFFFF) {
            std::uint32_t const v = static_cast<std::uint32_t>(c.c) - 0x10000;
            mix(0xD800 + (v >> 10));
            mix(0xDC00 + (v & 0x3FF));
        } else {
            mix(static_cast<std::uint32_t>(c.c));
        }
        // The step is in bytes of the UTF-8 input, however many units were mixed.
        at += c.len;
    }
    return hash;
}

CoverPalette const& palette_for(api::projects::Project const& project)
{
    // A key that matches no entry falls through to the hash, just like a missing one. With 16 as
    // the divisor only the hash's low four bits count: the id "a" ends in 0xC, so it gets entry
    // 12, mauve. Reordering the table would therefore change hashed picks too.
    if (project.cover_palette_key) {
        for (auto const& palette : palettes) {
            if (palette.key == *project.cover_palette_key) {
                return palette;
            }
        }
    }
    // The grey palette is never a fallback: the first sixteen only.
    return palettes[fnv1a_utf16(project.id) % 16];
}

}  // namespace workspace::home::cover
