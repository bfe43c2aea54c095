#pragma once

// One loaded face: its FreeType face for metrics and rasterising, its HarfBuzz font for shaping,
// and what matching and shaping need to know of it.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "util/error.h"
#include "vorn/text/font.h"
#include "vorn/text/font_matching.h"

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;
typedef struct hb_font_t hb_font_t;
typedef struct hb_feature_t hb_feature_t;

namespace vorn_linux {

// The bytes of a font file with the owner that keeps them alive (none for embedded bytes), and
// which face of the file is meant.
struct FaceHandle {
    std::shared_ptr<void const> owner;
    std::span<std::uint8_t const> bytes;
    int index = 0;
    // Where the bytes came from, for messages and to find a loaded fallback face again.
    std::string origin;
};

// A family loads every face it has (a carried family eighteen) to choose among them, and a
// character none of a window's faces draws loads each carried family in turn: a face keeps what it
// was chosen by (names, properties, metrics, its ASCII glyphs) and opens its FreeType face and
// HarfBuzz font, tables and all, only once it is asked to shape, rasterise or look past ASCII.
class FontFace {
public:
    // Reads the face through FreeType at once, so that bytes that are not a font (an installed
    // file, bytes handed in at run time) fail here rather than at the first glyph.
    static util::Result<std::unique_ptr<FontFace>> load(FT_Library library, FaceHandle handle);
    // What matching needs of a face embedded in the program (its names, style, weight and
    // stretch, whether it sets text), read from its naming and OS/2 tables alone, as FreeType
    // reads them; its metrics and ASCII glyphs are read when it is first measured or opened. Read
    // through FreeType, every face of a family had nearly all its pages of the program read (and
    // kept resident) to draw with a few.
    static util::Result<std::unique_ptr<FontFace>> describe(FT_Library library, FaceHandle handle);
    // How many faces the font file in `bytes` holds.
    static util::Result<long> faces_in(FT_Library library, std::span<std::uint8_t const> bytes);
    ~FontFace();
    FontFace(FontFace const&) = delete;
    FontFace& operator=(FontFace const&) = delete;

    FT_Face ft() const
    {
        open();
        return ft_;
    }
    hb_font_t* hb() const
    {
        open();
        return hb_;
    }
    // FreeType faces change state (size, loaded glyph) on every query: one user at a time.
    std::mutex& mutex() const { return mutex_; }

    FaceHandle const& handle() const { return handle_; }
    vorn::FontMetrics const& metrics() const
    {
        measure();
        return metrics_;
    }
    vorn::FaceProperties const& properties() const { return properties_; }
    std::string const& family() const { return family_; }
    std::string const& postscript_name() const { return postscript_name_; }
    std::string const& full_name() const { return full_name_; }
    // Whether it has an 'm': a face without one is not meant for text.
    bool sets_text() const { return sets_text_; }
    // Colour glyphs (bitmap strikes): drawn as emoji.
    bool is_color() const
    {
        measure();
        return is_color_;
    }
    std::optional<std::uint32_t> glyph_for_char(char32_t c) const
    {
        // Asked of every character a line shapes: ASCII is answered from the table, in line.
        measure();
        if (c < ascii_glyphs_.size()) {
            return ascii_glyphs_[c] ? std::optional<std::uint32_t>(ascii_glyphs_[c]) : std::nullopt;
        }
        return glyph_beyond_ascii(c);
    }

    // The OpenType features of the font this face was loaded for, and its fallback families.
    std::vector<hb_feature_t> const& features() const { return *features_; }
    std::optional<vorn::FontFallbacks> const& fallbacks() const { return fallbacks_; }
    void set_font_settings(vorn::FontFeatures const& features, std::optional<vorn::FontFallbacks> fallbacks);

private:
    FontFace() = default;
    // A described face is measured when it is opened; the flag is read in line, as every glyph
    // asks it.
    void measure() const
    {
        if (!measured_.load(std::memory_order_acquire)) {
            open();
        }
    }
    void open() const;
    void read_measures(FT_Face ft) const;
    std::optional<std::uint32_t> glyph_beyond_ascii(char32_t c) const;

    FaceHandle handle_;
    FT_Library library_ = nullptr;
    mutable std::once_flag opened_;
    mutable FT_Face ft_ = nullptr;
    mutable hb_font_t* hb_ = nullptr;
    mutable std::mutex mutex_;
    mutable std::atomic<bool> measured_{false};
    mutable vorn::FontMetrics metrics_;
    vorn::FaceProperties properties_;
    std::string family_;
    std::string postscript_name_;
    std::string full_name_;
    bool sets_text_ = false;
    mutable bool is_color_ = false;
    // The glyphs of the ASCII characters, asked for every character of every line shaped; 0 for none.
    mutable std::array<std::uint32_t, 128> ascii_glyphs_{};
    std::shared_ptr<std::vector<hb_feature_t>> features_;
    std::optional<vorn::FontFallbacks> fallbacks_;
};

}  // namespace vorn_linux
