#pragma once

// What the Linux text system keeps between calls. Only the text system's own sources include it.

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <hb.h>

#include "util/fatal.h"
#include "vorn_linux/text/font_face.h"
#include "vorn_linux/text/fontconfig_fonts.h"
#include "vorn_linux/text/linux_text_system.h"

namespace vorn_linux {

// The families of the faces the application carries, and the names the application knows them by.
inline constexpr std::string_view carried_sans_family = "Inter";
inline constexpr std::string_view carried_mono_family = "JetBrains Mono";
inline constexpr std::string_view carried_serif_family = "Libre Baskerville";
// Libre Baskerville sets Latin text only: the serif face it carries beside it draws the rest, before
// any other face is tried, so that a Greek or Cyrillic word in the manuscript stays a serif.
inline constexpr std::string_view carried_serif_fallback_family = "Liberation Serif";
inline constexpr std::pair<std::string_view, std::string_view> carried_family_names[] = {
    {carried_sans_family, "Orlith Sans"}, {carried_serif_family, "Orlith Serif"}, {carried_mono_family, "Orlith Mono"}};

// An installed font file mapped read-only, as FreeType maps the files it opens itself: a face reads
// only the pages it needs (a colour emoji or CJK file is megabytes), and they are shared with every
// other program that maps the same file. Package updates replace a font file rather than rewrite
// it, so the mapped bytes stay as they were.
struct MappedFont {
    MappedFont(void const* start, std::size_t size) : bytes(static_cast<std::uint8_t const*>(start), size) {}
    ~MappedFont();
    MappedFont(MappedFont const&) = delete;
    MappedFont& operator=(MappedFont const&) = delete;

    std::span<std::uint8_t const> bytes;
};

struct LinuxTextSystem::State {
    explicit State(FontconfigFonts fonts) : installed(std::move(fonts))
    {
        if (FT_Init_FreeType(&library)) {
            util::fatal("FreeType could not be initialised");
        }
        buffer = hb_buffer_create();
    }
    ~State()
    {
        hb_buffer_destroy(buffer);
        fonts.clear();
        FT_Done_FreeType(library);
    }

    vorn::FontId register_face(std::unique_ptr<FontFace> face)
    {
        vorn::FontId id{fonts.size()};
        font_ids_by_postscript_name[face->postscript_name()] = id;
        postscript_names_by_font_id[id.value] = face->postscript_name();
        fonts.push_back(std::move(face));
        return id;
    }

    // Installed font files are mapped once and shared by every face loaded from them.
    util::Result<std::shared_ptr<MappedFont const>> file_bytes(std::string const& path);

    FT_Library library = nullptr;
    FontconfigFonts installed;
    // Faces added in memory, by family, in the order they were added.
    std::vector<std::pair<std::string, FaceHandle>> memory_source;
    std::vector<std::unique_ptr<FontFace>> fonts;
    std::unordered_map<vorn::Font, vorn::FontId, vorn::FontHash> font_selections;
    std::unordered_map<vorn::FontKey, std::vector<vorn::FontId>, vorn::FontKeyHash> font_ids_by_font_key;
    std::unordered_map<std::string, vorn::FontId> font_ids_by_postscript_name;
    std::unordered_map<std::size_t, std::string> postscript_names_by_font_id;
    // Per font and character (and whether colour was asked for): the face that draws it instead.
    std::map<std::tuple<std::size_t, char32_t, bool>, std::optional<vorn::FontId>> fallbacks;
    // Fallback faces found through fontconfig, by file and face index.
    std::map<std::pair<std::string, int>, vorn::FontId> fallback_faces;
    std::map<std::string, std::shared_ptr<MappedFont const>> files;
    std::shared_ptr<vorn::MissingGlyphSink> missing_glyph_sink;
    hb_buffer_t* buffer = nullptr;

    // Prose repeats its words: plain text is shaped a word at a time, each word once per face and
    // neighbouring characters (see shaping.cpp), in font units so that every size shares it.
    struct ShapedGlyph {
        std::uint32_t id;
        // From the start of the word.
        std::uint32_t cluster;
        std::int32_t x_advance;
        std::int32_t x_offset;
        std::int32_t y_offset;
    };
    struct ShapedWord {
        // False where the face joined the word with its neighbours: its text is shaped whole.
        bool separable = false;
        std::vector<ShapedGlyph> glyphs;
    };
    // Appends the glyphs shaped in `buffer` to `out`.
    void append_shaped(std::vector<ShapedGlyph>& out) const;
    // Shapes the plain text `text[start, end)` with `face` word by word into `out` (clusters in
    // `text`), or returns false, leaving `out` in any state, where it must be shaped whole.
    bool shape_words(FontFace const& face, std::size_t font_id, std::string_view text, std::size_t start,
                     std::size_t end, std::vector<ShapedGlyph>& out);
    bool shapes_words_apart(FontFace const& face, std::size_t font_id);

    // Text shaped whole, kept for the next shaping of the same stretch: a keystroke changes a
    // paragraph at one place, and the glyphs before it are those of the last shaping up to where
    // HarfBuzz marks it safe to join shaped pieces (see shaping.cpp).
    struct ShapedText {
        std::size_t font_id = 0;
        // The text the stretch lies in, which gave its shaping context.
        std::string text;
        std::size_t start = 0;
        // Clusters in `text`, and for each glyph whether the text may not be split before it.
        std::vector<ShapedGlyph> glyphs;
        std::vector<bool> joined;
    };
    // Shapes `text[start, end)` with `face` into the empty `out`, without features, taking over
    // the glyphs a kept shaping of the same stretch gives up to where the two texts part; false
    // for text that is not set left to right, which is shaped whole as before.
    bool shape_again(FontFace const& face, std::size_t font_id, std::string_view text, std::size_t start,
                     std::size_t end, std::vector<ShapedGlyph>& out);
    // Keeps the shaping in `buffer` of `text[start, end)` (glyphs `out`) for `shape_again`.
    void keep_shaped(std::size_t font_id, std::string_view text, std::size_t start, std::vector<ShapedGlyph> const& out);
    // The few stretches shaped whole last, the newest last.
    std::vector<ShapedText> shaped_texts;

    // By face and script, then by the word with its neighbours.
    std::map<std::pair<std::size_t, hb_script_t>, std::unordered_map<std::string, ShapedWord>> shaped_words;
    // Per face: whether no substitution of it involves the space, so that words shape apart.
    std::unordered_map<std::size_t, bool> words_apart;
    // The glyphs of the segment being shaped, kept for their storage.
    std::vector<ShapedGlyph> segment;
};

}  // namespace vorn_linux
