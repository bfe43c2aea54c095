#pragma once

#include <string>
#include <string_view>

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

// Emoji that none of a PDF's text faces has, drawn from the colour emoji face at the size of the
// text around them. Cairo's PDF surface draws that face's bitmaps at their own size, many times
// the text's, and as pictures that read back as no text; so the layout leaves each such cluster a
// box of the text's size, and the box is drawn here: the picture scaled into it, and the cluster's
// characters as a glyph that cannot be seen, so that the file still reads back as what was written.
namespace standin::conversions {

class ColourEmoji {
public:
    // `text_faces` holds the faces the text is set in; what one of them has stays in it. Without
    // the colour face on the machine nothing is marked, and pango's fallback draws what it can.
    explicit ColourEmoji(FcConfig* text_faces);
    ~ColourEmoji();
    ColourEmoji(ColourEmoji const&) = delete;
    ColourEmoji& operator=(ColourEmoji const&) = delete;

    // Marks each cluster of `text` that is drawn in colour, at `size` points, in `attributes`.
    void mark(std::string const& text, double size, PangoAttrList* attributes) const;
    // Has layouts of `text_context` draw the marked clusters; the invisible glyph is taken from
    // `family`, one of its faces.
    void draw_in(PangoContext* text_context, char const* family);

private:
    struct Cluster;
    static void draw(cairo_t* cairo, PangoAttrShape* shape, gboolean do_path, gpointer self);
    // Whether `cluster` is drawn in colour: what no text face has, or a sequence that asks for a picture.
    bool in_colour(std::string_view cluster) const;
    void draw_cluster(cairo_t* cairo, Cluster const& cluster) const;

    FcCharSet* text_characters_ = nullptr;
    FcCharSet* colour_characters_ = nullptr;
    // The colour face alone, asked for at the size of its pictures so that its measures are the
    // same whether or not cairo scales them.
    FcConfig* colour_config_ = nullptr;
    PangoFontMap* colour_map_ = nullptr;
    PangoContext* colour_context_ = nullptr;
    double picture_size_ = 0;
    PangoContext* text_context_ = nullptr;
    char const* family_ = nullptr;
};

}  // namespace standin::conversions
