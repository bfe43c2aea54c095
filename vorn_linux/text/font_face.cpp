// Loading a face for FreeType and HarfBuzz.

#include "vorn_linux/text/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <hb-ot.h>
#include <hb.h>

#include <fmt/format.h>

#include "util/fatal.h"

namespace vorn_linux {

using vorn::FontFallbacks;
using vorn::FontFeatures;
using vorn::FontStyle;
using vorn::font_weight_bold;
using vorn::font_weight_normal;

namespace {

float stretch_for_width_class(std::uint16_t width_class)
{
    constexpr float stretches[] = {0.5f, 0.625f, 0.75f, 0.875f, 1.0f, 1.125f, 1.25f, 1.5f, 2.0f};
    return width_class >= 1 && width_class <= 9 ? stretches[width_class - 1] : 1.0f;
}

// FreeType's faces are made and released one at a time per library; a face opened on first use
// may be opened on any thread.
std::mutex faces_opening;

FT_Error open_face(FT_Library library, std::span<std::uint8_t const> bytes, FT_Long index, FT_Face* face)
{
    std::lock_guard lock(faces_opening);
    return FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), index, face);
}

void close_face(FT_Face face)
{
    std::lock_guard lock(faces_opening);
    FT_Done_Face(face);
}

}  // namespace

util::Result<long> FontFace::faces_in(FT_Library library, std::span<std::uint8_t const> bytes)
{
    FT_Face probe = nullptr;
    if (open_face(library, bytes, -1, &probe)) {
        return util::fail("not a font");
    }
    long const faces = probe->num_faces;
    close_face(probe);
    return faces;
}

util::Result<std::unique_ptr<FontFace>> FontFace::load(FT_Library library, FaceHandle handle)
{
    std::unique_ptr<FontFace> face(new FontFace());
    face->library_ = library;
    FT_Face ft = nullptr;
    FT_Error error = open_face(library, handle.bytes, handle.index, &ft);
    if (error) {
        return util::fail(fmt::format("failed to load the font {}: {}", handle.origin,
                                      FT_Error_String(error) ? FT_Error_String(error) : "not a font"));
    }
    face->family_ = ft->family_name ? ft->family_name : "";
    char const* postscript = FT_Get_Postscript_Name(ft);
    face->postscript_name_ = postscript ? postscript : "";
    face->full_name_ = face->family_ + (ft->style_name ? std::string(" ") + ft->style_name : std::string());
    face->is_color_ = FT_HAS_COLOR(ft) && FT_HAS_FIXED_SIZES(ft);

    auto& m = face->metrics_;
    m.units_per_em = ft->units_per_EM ? ft->units_per_EM : 1000;
    m.ascent = static_cast<float>(ft->ascender);
    m.descent = static_cast<float>(ft->descender);
    m.line_gap = static_cast<float>(ft->height - ft->ascender + ft->descender);
    m.underline_position = static_cast<float>(ft->underline_position);
    m.underline_thickness = static_cast<float>(ft->underline_thickness);
    m.bounding_box = {{static_cast<float>(ft->bbox.xMin), static_cast<float>(ft->bbox.yMin)},
                      {static_cast<float>(ft->bbox.xMax - ft->bbox.xMin), static_cast<float>(ft->bbox.yMax - ft->bbox.yMin)}};

    auto& p = face->properties_;
    p.style = (ft->style_flags & FT_STYLE_FLAG_ITALIC) ? FontStyle::Italic : FontStyle::Normal;
    p.weight = (ft->style_flags & FT_STYLE_FLAG_BOLD) ? font_weight_bold : font_weight_normal;
    if (auto const* os2 = static_cast<TT_OS2 const*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2)); os2 && os2->version != 0xFFFF) {
        if (os2->usWeightClass >= 1 && os2->usWeightClass <= 1000) {
            p.weight = static_cast<float>(os2->usWeightClass);
        }
        p.stretch = stretch_for_width_class(os2->usWidthClass);
        // fsSelection bit 9: oblique rather than italic.
        if (os2->fsSelection & (1u << 9)) {
            p.style = FontStyle::Oblique;
        }
        if (os2->version >= 2) {
            m.cap_height = static_cast<float>(os2->sCapHeight);
            m.x_height = static_cast<float>(os2->sxHeight);
        }
    }

    for (char32_t c = 0; c < face->ascii_glyphs_.size(); ++c) {
        face->ascii_glyphs_[c] = FT_Get_Char_Index(ft, c);
    }
    close_face(ft);

    face->features_ = std::make_shared<std::vector<hb_feature_t>>();
    face->handle_ = std::move(handle);
    return face;
}

FontFace::~FontFace()
{
    if (hb_) {
        hb_font_destroy(hb_);
    }
    if (ft_) {
        close_face(ft_);
    }
}

void FontFace::open() const
{
    std::call_once(opened_, [this] {
        // The bytes opened once already: only a failure to allocate can refuse them now.
        if (FT_Error error = open_face(library_, handle_.bytes, handle_.index, &ft_)) {
            util::fatal(fmt::format("the font {} could not be opened again: {}", handle_.origin,
                                    FT_Error_String(error) ? FT_Error_String(error) : "out of memory"));
        }
        hb_blob_t* blob = hb_blob_create(reinterpret_cast<char const*>(handle_.bytes.data()),
                                         static_cast<unsigned>(handle_.bytes.size()), HB_MEMORY_MODE_READONLY, nullptr,
                                         nullptr);
        hb_face_t* hb_face = hb_face_create(blob, static_cast<unsigned>(handle_.index));
        hb_blob_destroy(blob);
        hb_ = hb_font_create(hb_face);
        hb_face_destroy(hb_face);
        // Positions come back in font units; the shaper scales them to the size of each line.
        hb_font_set_scale(hb_, static_cast<int>(metrics_.units_per_em), static_cast<int>(metrics_.units_per_em));
    });
}

std::optional<std::uint32_t> FontFace::glyph_beyond_ascii(char32_t c) const
{
    std::lock_guard lock(mutex_);
    FT_UInt glyph = FT_Get_Char_Index(ft(), c);
    if (glyph == 0) {
        return std::nullopt;
    }
    return glyph;
}

void FontFace::set_font_settings(FontFeatures const& features, std::optional<FontFallbacks> fallbacks)
{
    auto list = std::make_shared<std::vector<hb_feature_t>>();
    for (auto const& [tag, value] : features.entries()) {
        std::string_view text = tag.view();
        hb_feature_t feature{};
        feature.tag = hb_tag_from_string(text.data(), static_cast<int>(text.size()));
        feature.value = value;
        feature.start = HB_FEATURE_GLOBAL_START;
        feature.end = HB_FEATURE_GLOBAL_END;
        list->push_back(feature);
    }
    features_ = std::move(list);
    fallbacks_ = std::move(fallbacks);
}

}  // namespace vorn_linux
