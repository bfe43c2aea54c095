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

using vorn::FaceProperties;
using vorn::FontFallbacks;
using vorn::FontFeatures;
using vorn::FontStyle;
using vorn::font_weight_bold;
using vorn::font_weight_normal;

namespace {

// Builds faces from font bytes in two ways: load() opens the face in FreeType and measures it at
// once, while describe() takes names and style from the tables through HarfBuzz and leaves the
// measures for later. Both end without an open FreeType face; open() makes that and the HarfBuzz
// font, once, from the kept handle. The two paths share refine(), so a given weight, width and
// oblique bit mean the same in each.
float stretch_for_width_class(std::uint16_t width_class)
{
    constexpr float stretches[] = {0.5f, 0.625f, 0.75f, 0.875f, 1.0f, 1.125f, 1.25f, 1.5f, 2.0f};
    // Class 5 reads stretches[4], the normal 1.0; 0 or 10 falls outside the table and gives 1.0
    // too.
    return width_class >= 1 && width_class <= 9 ? stretches[width_class - 1] : 1.0f;
}

// FreeType's faces are made and released one at a time per library; a face opened on first use
// may be opened on any thread.
std::mutex faces_opening;

// FreeType reads the bytes in place, so they must stay valid until close_face().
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

// The OS/2 table's fields matching reads, as FreeType reads them; `present` false where the face
// has none (or FreeType's stand-in for none, version 0xFFFF).
struct Os2 {
    bool present = false;
    // Zero lies outside the range refine() accepts, so it leaves the weight as the bold flag set
    // it.
    std::uint16_t weight_class = 0;
    std::uint16_t width_class = 0;
    std::uint16_t selection = 0;
};

// A table's big-endian 16-bit field at `offset`, if the table reaches it.
std::optional<std::uint16_t> table_u16(hb_face_t* face, hb_tag_t tag, unsigned offset)
{
    // A missing table comes back as an empty blob, so it ends as no value. The reference is ours
    // to release, after the bytes are read.
    hb_blob_t* table = hb_face_reference_table(face, tag);
    unsigned length = 0;
    auto const* data = reinterpret_cast<unsigned char const*>(hb_blob_get_data(table, &length));
    std::optional<std::uint16_t> value;
    // The field takes two bytes, so offset 62 needs a table of at least 64. Bytes 02 BC give 2 *
    // 256 + 188 = 700.
    if (data && length >= offset + 2) {
        value = static_cast<std::uint16_t>(data[offset] << 8 | data[offset + 1]);
    }
    hb_blob_destroy(table);
    return value;
}

Os2 os2_of(hb_face_t* face)
{
    constexpr hb_tag_t tag = HB_TAG('O', 'S', '/', '2');
    Os2 os2;
    auto version = table_u16(face, tag, 0);
    auto selection = table_u16(face, tag, 62);
    // Having the selection at offset 62 proves the table long enough for the weight at 4 and the
    // width at 6.
    if (!version || !selection || *version == 0xFFFF) {
        return os2;
    }
    os2.present = true;
    os2.weight_class = table_u16(face, tag, 4).value_or(0);
    os2.width_class = table_u16(face, tag, 6).value_or(0);
    os2.selection = *selection;
    return os2;
}

// The first of the names `ids` the face has, in English.
std::string name_of(hb_face_t* face, std::initializer_list<hb_ot_name_id_t> ids)
{
    // The order of the ids is the order of preference; a missing or empty name moves on to the
    // next.
    for (hb_ot_name_id_t id : ids) {
        // The first call only measures, and its length leaves out the terminator. The second is
        // given one byte more, and the zero it writes falls on the string's own terminator.
        unsigned length = hb_ot_name_get_utf8(face, id, HB_LANGUAGE_INVALID, nullptr, nullptr);
        if (length == 0) {
            continue;
        }
        std::string name(length, '\0');
        unsigned size = length + 1;
        hb_ot_name_get_utf8(face, id, HB_LANGUAGE_INVALID, &size, name.data());
        return name;
    }
    return {};
}

// The OS/2 table's weight, width and oblique bit over the style FreeType's flags give.
void refine(FaceProperties& p, Os2 const& os2)
{
    if (!os2.present) {
        return;
    }
    if (os2.weight_class >= 1 && os2.weight_class <= 1000) {
        p.weight = static_cast<float>(os2.weight_class);
    }
    // Unlike the weight, the width is set whatever the class, so an unknown class resets it to
    // 1.0.
    p.stretch = stretch_for_width_class(os2.width_class);
    // fsSelection bit 9: oblique rather than italic.
    if (os2.selection & (1u << 9)) {
        // Replaces the Italic that the flags may have given, so a face with both bits ends as
        // Oblique.
        p.style = FontStyle::Oblique;
    }
}

// Italic and bold as FreeType flags a face: from the OS/2 selection where there is one, else from
// the header's style; then refined by the OS/2 table.
FaceProperties properties_of(hb_face_t* face, Os2 const& os2)
{
    bool italic = false;
    bool bold = false;
    if (os2.present) {
        italic = (os2.selection & (1u << 9)) || (os2.selection & 1u);
        // This matters only where the weight class is unusable: a bold face of class 800 ends at
        // 800, one of class 0 at the bold weight.
        bold = os2.selection & (1u << 5);
    } else if (auto style = table_u16(face, HB_TAG('h', 'e', 'a', 'd'), 44)) {
        // The header puts bold in bit 0 and italic in bit 1, while the OS/2 selection has italic
        // in bit 0 and bold in bit 5.
        bold = *style & 1u;
        italic = *style & 2u;
    }
    FaceProperties p;
    p.style = italic ? FontStyle::Italic : FontStyle::Normal;
    p.weight = bold ? font_weight_bold : font_weight_normal;
    refine(p, os2);
    return p;
}

}  // namespace

util::Result<long> FontFace::faces_in(FT_Library library, std::span<std::uint8_t const> bytes)
{
    // A negative index makes FreeType check the format and fill in the face count without loading
    // a particular face. A collection of four gives 4, so the valid indexes are 0 to 3.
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
        // FreeType returns no text when it is built without error strings, hence the fallback.
        return util::fail(fmt::format("failed to load the font {}: {}", handle.origin,
                                      FT_Error_String(error) ? FT_Error_String(error) : "not a font"));
    }
    face->family_ = ft->family_name ? ft->family_name : "";
    char const* postscript = FT_Get_Postscript_Name(ft);
    face->postscript_name_ = postscript ? postscript : "";
    face->full_name_ = face->family_ + (ft->style_name ? std::string(" ") + ft->style_name : std::string());
    face->read_measures(ft);
    // Relaxed is enough, since no other thread has the face yet. The flag makes open() skip a
    // second measuring.
    face->measured_.store(true, std::memory_order_relaxed);
    // read_measures() must have filled the table by now. Glyph 0 stands for a missing character,
    // so a face without an m does not count as one that sets text.
    face->sets_text_ = face->ascii_glyphs_[U'm'] != 0;

    auto& p = face->properties_;
    p.style = (ft->style_flags & FT_STYLE_FLAG_ITALIC) ? FontStyle::Italic : FontStyle::Normal;
    p.weight = (ft->style_flags & FT_STYLE_FLAG_BOLD) ? font_weight_bold : font_weight_normal;
    if (auto const* os2 = static_cast<TT_OS2 const*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2)); os2 && os2->version != 0xFFFF) {
        refine(p, {true, os2->usWeightClass, os2->usWidthClass, os2->fsSelection});
    }
    // Everything wanted from the FreeType face has been taken out by now, and its names and tables
    // go with it.
    close_face(ft);

    face->features_ = std::make_shared<std::vector<hb_feature_t>>();
    // Moved last, as the bytes, the index and the origin for the error text are read from it
    // above.
    face->handle_ = std::move(handle);
    return face;
}

// Does not call read_measures(), so measured_ stays false and open() fills the metrics and the
// ASCII glyphs.
util::Result<std::unique_ptr<FontFace>> FontFace::describe(FT_Library library, FaceHandle handle)
{
    hb_blob_t* blob = hb_blob_create(reinterpret_cast<char const*>(handle.bytes.data()),
                                     static_cast<unsigned>(handle.bytes.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    // Bytes that are no font count zero faces, so this catches both bad data and an index past the
    // end. The sign is tested before the cast, which would turn -1 into a huge number.
    bool found = handle.index >= 0 && static_cast<unsigned>(handle.index) < hb_face_count(blob);
    hb_face_t* hb_face = found ? hb_face_create(blob, static_cast<unsigned>(handle.index)) : nullptr;
    // The HarfBuzz face holds its own reference to the blob, so ours can go at once, whether or
    // not a face was made.
    hb_blob_destroy(blob);
    if (!found) {
        return util::fail(fmt::format("failed to load the font {}: not a font", handle.origin));
    }

    std::unique_ptr<FontFace> face(new FontFace());
    face->library_ = library;
    // The names FreeType gives a face: the family its weight, width and slope names make, or the
    // typographic family, or the family of the name table's first names.
    Os2 os2 = os2_of(hb_face);
    bool wws = os2.present && (os2.selection & (1u << 8));
    face->family_ = wws ? name_of(hb_face, {HB_OT_NAME_ID_WWS_FAMILY, HB_OT_NAME_ID_TYPOGRAPHIC_FAMILY, HB_OT_NAME_ID_FONT_FAMILY})
                        : name_of(hb_face, {HB_OT_NAME_ID_TYPOGRAPHIC_FAMILY, HB_OT_NAME_ID_FONT_FAMILY});
    std::string style =
        wws ? name_of(hb_face, {HB_OT_NAME_ID_WWS_SUBFAMILY, HB_OT_NAME_ID_TYPOGRAPHIC_SUBFAMILY, HB_OT_NAME_ID_FONT_SUBFAMILY})
            : name_of(hb_face, {HB_OT_NAME_ID_TYPOGRAPHIC_SUBFAMILY, HB_OT_NAME_ID_FONT_SUBFAMILY});
    // "Inter" with "Bold" gives "Inter Bold"; an empty style adds no trailing space.
    face->full_name_ = style.empty() ? face->family_ : face->family_ + " " + style;
    face->postscript_name_ = name_of(hb_face, {HB_OT_NAME_ID_POSTSCRIPT_NAME});
    face->properties_ = properties_of(hb_face, os2);
    hb_font_t* font = hb_font_create(hb_face);
    hb_codepoint_t m = 0;
    // The same test as in load(), asked of HarfBuzz: the character must be mapped, and not to
    // glyph 0.
    face->sets_text_ = hb_font_get_nominal_glyph(font, U'm', &m) && m != 0;
    hb_font_destroy(font);
    hb_face_destroy(hb_face);

    face->features_ = std::make_shared<std::vector<hb_feature_t>>();
    face->handle_ = std::move(handle);
    return face;
}

// Writes members from a const method, so no other thread may be reading them: load() calls it
// before the face is handed out, open() inside its call_once.
void FontFace::read_measures(FT_Face ft) const
{
    // Both are needed: a colour face without fixed bitmap sizes is not counted.
    is_color_ = FT_HAS_COLOR(ft) && FT_HAS_FIXED_SIZES(ft);
    auto& m = metrics_;
    // A face that is not scalable can report 0, which would give open() a scale of zero.
    m.units_per_em = ft->units_per_EM ? ft->units_per_EM : 1000;
    m.ascent = static_cast<float>(ft->ascender);
    m.descent = static_cast<float>(ft->descender);
    // The descender is normally negative. Height 1250, ascender 950 and descender -250 leave 1250
    // - 950 - 250 = 50.
    m.line_gap = static_cast<float>(ft->height - ft->ascender + ft->descender);
    m.underline_position = static_cast<float>(ft->underline_position);
    m.underline_thickness = static_cast<float>(ft->underline_thickness);
    m.bounding_box = {{static_cast<float>(ft->bbox.xMin), static_cast<float>(ft->bbox.yMin)},
                      {static_cast<float>(ft->bbox.xMax - ft->bbox.xMin), static_cast<float>(ft->bbox.yMax - ft->bbox.yMin)}};
    if (auto const* os2 = static_cast<TT_OS2 const*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
        os2 && os2->version != 0xFFFF && os2->version >= 2) {
        // These two fields exist from table version 2 on; for older tables the metrics keep what
        // they held.
        m.cap_height = static_cast<float>(os2->sCapHeight);
        m.x_height = static_cast<float>(os2->sxHeight);
    }
    for (char32_t c = 0; c < ascii_glyphs_.size(); ++c) {
        // A character the face lacks is stored as 0.
        ascii_glyphs_[c] = FT_Get_Char_Index(ft, c);
    }
}

FontFace::~FontFace()
{
    // Both pointers stay null if open() never ran.
    if (hb_) {
        hb_font_destroy(hb_);
    }
    if (ft_) {
        close_face(ft_);
    }
}

void FontFace::open() const
{
    // Threads that arrive during the first opening wait for it to finish, then find both ft_ and
    // hb_ ready.
    std::call_once(opened_, [this] {
        // The bytes were read once already, or are a face embedded in the program (the text
        // system's tests open each): only a failure to allocate can refuse them now.
        if (FT_Error error = open_face(library_, handle_.bytes, handle_.index, &ft_)) {
            util::fatal(fmt::format("the font {} could not be opened: {}", handle_.origin,
                                    FT_Error_String(error) ? FT_Error_String(error) : "out of memory"));
        }
        if (!measured_.load(std::memory_order_relaxed)) {
            read_measures(ft_);
            // Release order makes the measures visible to a thread that reads the flag as true
            // with acquire order.
            measured_.store(true, std::memory_order_release);
        }
        hb_blob_t* blob = hb_blob_create(reinterpret_cast<char const*>(handle_.bytes.data()),
                                         static_cast<unsigned>(handle_.bytes.size()), HB_MEMORY_MODE_READONLY, nullptr,
                                         nullptr);
        // The font keeps the face and the face keeps the blob, so dropping our references here
        // leaves hb_ as the one thing to destroy. The blob does not copy the bytes, which must
        // outlive hb_.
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
    // A FreeType face must not be used by two threads at once, so the lookup holds the lock.
    std::lock_guard lock(mutex_);
    FT_UInt glyph = FT_Get_Char_Index(ft(), c);
    // FreeType answers 0 for a character the face does not map.
    if (glyph == 0) {
        return std::nullopt;
    }
    return glyph;
}

void FontFace::set_font_settings(FontFeatures const& features, std::optional<FontFallbacks> fallbacks)
{
    // A new list is built and swapped in, so a holder of the former shared pointer keeps a list
    // that does not change under it.
    auto list = std::make_shared<std::vector<hb_feature_t>>();
    for (auto const& [tag, value] : features.entries()) {
        std::string_view text = tag.view();
        hb_feature_t feature{};
        // The length is passed because the view need not end in a zero.
        feature.tag = hb_tag_from_string(text.data(), static_cast<int>(text.size()));
        feature.value = value;
        // Each feature covers the whole text being shaped, not a range of it.
        feature.start = HB_FEATURE_GLOBAL_START;
        feature.end = HB_FEATURE_GLOBAL_END;
        list->push_back(feature);
    }
    features_ = std::move(list);
    fallbacks_ = std::move(fallbacks);
}

}  // namespace vorn_linux
