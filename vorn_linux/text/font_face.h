#pragma once

// One face: what matching needs to know of it, and its FreeType face for metrics and rasterising
// and its HarfBuzz font for shaping.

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

class FontFace {
public:
    // Opens the face in FreeType and HarfBuzz at once, so that bytes that are not a font (an
    // installed file, bytes handed in at run time) fail here rather than at the first glyph.
    static util::Result<std::unique_ptr<FontFace>> load(FT_Library library, FaceHandle handle);
    // What matching needs of a face embedded in the program (its names, style, weight and
    // stretch, whether it sets text), read from its naming and OS/2 tables alone; FreeType and
    // HarfBuzz open it at its first use for metrics, glyphs or shaping. A family is matched over
    // all its faces to draw with a few: opened at once, the carried sans kept eighteen faces'
    // parsed tables in the heap and their pages of the program resident.
    static util::Result<std::unique_ptr<FontFace>> describe(FT_Library library, FaceHandle handle);
    ~FontFace();
    FontFace(FontFace const&) = delete;
    FontFace& operator=(FontFace const&) = delete;

    FT_Face ft() const { return opened().ft; }
    hb_font_t* hb() const { return opened().hb; }
    // FreeType faces change state (size, loaded glyph) on every query: one user at a time.
    std::mutex& mutex() const { return mutex_; }

    FaceHandle const& handle() const { return handle_; }
    vorn::FontMetrics const& metrics() const { return opened().metrics; }
    vorn::FaceProperties const& properties() const { return properties_; }
    std::string const& family() const { return family_; }
    std::string const& postscript_name() const { return postscript_name_; }
    std::string const& full_name() const { return full_name_; }
    // Whether it has an 'm': a face without one is not meant for text.
    bool sets_text() const { return sets_text_; }
    // Colour glyphs (bitmap strikes): drawn as emoji.
    bool is_color() const { return opened().is_color; }
    std::optional<std::uint32_t> glyph_for_char(char32_t c) const
    {
        // Asked of every character a line shapes: ASCII is answered from the table, in line.
        auto const& engines = opened();
        if (c < engines.ascii_glyphs.size()) {
            return engines.ascii_glyphs[c] ? std::optional<std::uint32_t>(engines.ascii_glyphs[c]) : std::nullopt;
        }
        return glyph_beyond_ascii(c);
    }

    // The OpenType features of the font this face was loaded for, and its fallback families.
    std::vector<hb_feature_t> const& features() const { return *features_; }
    std::optional<vorn::FontFallbacks> const& fallbacks() const { return fallbacks_; }
    void set_font_settings(vorn::FontFeatures const& features, std::optional<vorn::FontFallbacks> fallbacks);

private:
    // The face as FreeType and HarfBuzz hold it, with what is read of it through them.
    struct Engines {
        FT_Face ft = nullptr;
        hb_font_t* hb = nullptr;
        vorn::FontMetrics metrics;
        bool is_color = false;
        // The glyphs of the ASCII characters, asked for every character of every line shaped; 0
        // for none.
        std::array<std::uint32_t, 128> ascii_glyphs{};
    };

    FontFace() = default;
    Engines const& opened() const
    {
        // Asked for every glyph: the flag is read in line, the lock taken only until it opens.
        if (!open_.load(std::memory_order_acquire)) {
            open_at_first_use();
        }
        return engines_;
    }
    void open_at_first_use() const;
    util::Result<void> open() const;
    std::optional<std::uint32_t> glyph_beyond_ascii(char32_t c) const;

    FT_Library library_ = nullptr;
    FaceHandle handle_;
    mutable std::once_flag open_once_;
    mutable std::atomic<bool> open_{false};
    mutable Engines engines_;
    mutable std::mutex mutex_;
    vorn::FaceProperties properties_;
    std::string family_;
    std::string postscript_name_;
    std::string full_name_;
    bool sets_text_ = false;
    std::shared_ptr<std::vector<hb_feature_t>> features_;
    std::optional<vorn::FontFallbacks> fallbacks_;
};

}  // namespace vorn_linux
