// Which clusters of a PDF's text only the colour emoji face has, the box the layout leaves each,
// and what is drawn in it.
#include "testing/service/conversions/colour_emoji.h"

#include <algorithm>
#include <vector>

#include <pango/pangofc-fontmap.h>

namespace standin::conversions {

namespace {

// Puts colour emoji into a PDF's text while leaving the text readable for whoever copies or
// searches it. The constructor collects which characters the text faces and the colour face have.
// mark() then reserves a box for each cluster to be drawn in colour, by adding shape attributes to
// a layout's list, and draw_in() registers the callback that Pango calls for those shapes. When
// the layout is drawn, the callback paints the picture and lays a nearly clear glyph over it that
// carries the characters. The object must outlive both the attributes and the context it was
// registered with.
constexpr char const* colour_face = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
constexpr char const* colour_family = "Noto Color Emoji";

// What cairo cannot draw invisibly at all (a fully clear source draws nothing), and what no reader
// of the page can see.
constexpr double unseen = 1.0 / 255.0;

// The caller owns the layout returned and must unref it. The size is in the context's own units,
// not tied to its resolution, and the text's length is given in bytes.
PangoLayout* layout_of(PangoContext* context, char const* family, double size, std::string const& text)
{
    PangoLayout* layout = pango_layout_new(context);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, family);
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
    return layout;
}

}  // namespace

// What an attribute carries from mark() to drawing. `owner` is a plain pointer, so the ColourEmoji
// may not be moved or destroyed while such an attribute is in use.
struct ColourEmoji::Cluster {
    ColourEmoji const* owner;
    std::string text;
    double size;   // of the text around it, in points
    double width;  // of its box, in points
};

ColourEmoji::ColourEmoji(FcConfig* text_faces) : text_characters_(FcCharSetCreate())
{
    if (FcFontSet* faces = FcConfigGetFonts(text_faces, FcSetApplication)) {
        for (int at = 0; at < faces->nfont; ++at) {
            FcCharSet* characters = nullptr;
            if (FcPatternGetCharSet(faces->fonts[at], FC_CHARSET, 0, &characters) == FcResultMatch) {
                // The set belongs to the face's pattern and is only read here; it is merged into
                // the object's own set and not destroyed.
                FcCharSetMerge(text_characters_, characters, nullptr);
            }
        }
    }
    int count = 0;
    FcPattern* face = FcFreeTypeQuery(reinterpret_cast<FcChar8 const*>(colour_face), 0, nullptr, &count);
    // Without the face's file nothing in colour is set up, and mark() then leaves texts as they
    // are.
    if (face == nullptr) {
        return;
    }
    FcCharSet* characters = nullptr;
    double pixels = 0;
    if (FcPatternGetCharSet(face, FC_CHARSET, 0, &characters) == FcResultMatch &&
        FcPatternGetDouble(face, FC_PIXEL_SIZE, 0, &pixels) == FcResultMatch && pixels > 0) {
        // Copied because the original belongs to `face`, which is destroyed below. The size must
        // be above zero since mark() and draw_cluster() divide by it.
        colour_characters_ = FcCharSetCopy(characters);
        picture_size_ = pixels;
        // A configuration of its own, holding the one added file, keeps pictures from being laid
        // out with the text's faces.
        colour_config_ = FcConfigCreate();
        FcConfigAppFontAddFile(colour_config_, reinterpret_cast<FcChar8 const*>(colour_face));
        colour_map_ = pango_cairo_font_map_new();
        pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(colour_map_), colour_config_);
        colour_context_ = pango_font_map_create_context(colour_map_);
        pango_context_set_round_glyph_positions(colour_context_, FALSE);
    }
    FcPatternDestroy(face);
}

ColourEmoji::~ColourEmoji()
{
    // The context is made last, so when it is there the map, the configuration and the character
    // set are there too.
    if (colour_context_ != nullptr) {
        g_object_unref(colour_context_);
        g_object_unref(colour_map_);
        FcConfigDestroy(colour_config_);
        FcCharSetDestroy(colour_characters_);
    }
    FcCharSetDestroy(text_characters_);
}

bool ColourEmoji::in_colour(std::string_view cluster) const
{
    std::vector<gunichar> characters;
    for (char const* at = cluster.data(); at < cluster.data() + cluster.size(); at = g_utf8_next_char(at)) {
        characters.push_back(g_utf8_get_char(at));
    }
    for (gunichar const character : characters) {
        // One character missing from the colour face rules out the whole cluster. The cluster must
        // not be empty, because its first character is read below.
        if (FcCharSetHasChar(colour_characters_, character) == FcFalse) {
            return false;
        }
    }
    if (FcCharSetHasChar(text_characters_, characters.front()) == FcFalse) {
        return true;
    }
    // A sequence asks for the emoji's picture (a joiner, the emoji selector, a keycap, a skin tone,
    // a flag's two letters): an outline face would draw its parts one by one.
    auto const asks_for_picture = [](gunichar character) {
        return character == 0x200D || character == 0xFE0F || character == 0x20E3 || (character >= 0x1F3FB && character <= 0x1F3FF) ||
               (character >= 0x1F1E6 && character <= 0x1F1FF);
    };
    // When the text faces have the first character too, a single character stays text. A lone
    // digit is not coloured, but the digit followed by 0xFE0F and 0x20E3 is, if the colour face
    // has all three.
    return characters.size() > 1 && std::ranges::any_of(characters, asks_for_picture);
}

void ColourEmoji::mark(std::string const& text, double size, PangoAttrList* attributes) const
{
    if (colour_context_ == nullptr || text.empty()) {
        return;
    }
    auto const length = static_cast<int>(text.size());
    // Pango wants one entry more than there are characters, for the position after the last one.
    std::vector<PangoLogAttr> breaks(static_cast<std::size_t>(g_utf8_strlen(text.c_str(), length)) + 1);
    pango_get_log_attrs(text.c_str(), length, -1, pango_language_get_default(), breaks.data(), static_cast<int>(breaks.size()));

    char const* const begin = text.c_str();
    char const* const end = begin + length;
    char const* cluster = begin;
    std::size_t index = 0;
    while (cluster < end) {
        char const* next = g_utf8_next_char(cluster);
        std::size_t next_index = index + 1;
        // `next` moves by bytes and `next_index` by characters; both must advance together, since
        // the breaks are counted in characters and the attributes in bytes.
        while (next < end && !breaks[next_index].is_cursor_position) {
            next = g_utf8_next_char(next);
            ++next_index;
        }
        std::string const characters(cluster, next);
        if (in_colour(characters)) {
            PangoLayout* picture = layout_of(colour_context_, colour_family, picture_size_, characters);
            PangoRectangle logical;
            pango_layout_get_extents(picture, nullptr, &logical);
            // The picture is measured at the face's own size and scaled to the text. With a
            // picture size of 100 and text of 12, a width of 120 becomes 14.4.
            double const scale = size / picture_size_;
            // The box is measured from the baseline, with y growing downwards, so its top is
            // negative.
            PangoRectangle box{0, static_cast<int>(-pango_layout_get_baseline(picture) * scale), static_cast<int>(logical.width * scale),
                               static_cast<int>(logical.height * scale)};
            g_object_unref(picture);
            // The cluster's first character takes the whole box; the rest of it, none.
            auto* whole = new Cluster{this, characters, size, static_cast<double>(box.width) / PANGO_SCALE};
            // The attribute owns its Cluster. Pango copies attributes along with their lists, so
            // each copy gets its own Cluster through the first callback and frees it through the
            // second.
            PangoAttribute* shape = pango_attr_shape_new_with_data(
                &box, &box, whole, [](gconstpointer data) -> gpointer { return new Cluster(*static_cast<Cluster const*>(data)); },
                [](gpointer data) { delete static_cast<Cluster*>(data); });
            char const* second = g_utf8_next_char(cluster);
            shape->start_index = static_cast<guint>(cluster - begin);
            shape->end_index = static_cast<guint>(second - begin);
            pango_attr_list_insert(attributes, shape);
            // A digit with 0xFE0F and 0x20E3 takes 1 + 3 + 3 bytes: the full box covers bytes 0 to
            // 1 and the empty one 1 to 7. Without the empty box the later characters would take up
            // room of their own.
            if (second < next) {
                PangoRectangle const nothing{0, 0, 0, 0};
                PangoAttribute* rest = pango_attr_shape_new(&nothing, &nothing);
                rest->start_index = static_cast<guint>(second - begin);
                rest->end_index = static_cast<guint>(next - begin);
                pango_attr_list_insert(attributes, rest);
            }
        }
        cluster = next;
        index = next_index;
    }
}

void ColourEmoji::draw_in(PangoContext* text_context, char const* family)
{
    text_context_ = text_context;
    family_ = family;
    // The callback gets this object without owning it, as no destroy function is given.
    pango_cairo_context_set_shape_renderer(text_context, &ColourEmoji::draw, this, nullptr);
}

void ColourEmoji::draw(cairo_t* cairo, PangoAttrShape* shape, gboolean do_path, gpointer /*self*/)
{
    // The empty boxes carry no data and draw nothing. Nothing is drawn either when Pango asks only
    // for a path.
    if (do_path || shape->data == nullptr) {
        return;
    }
    auto const& cluster = *static_cast<Cluster const*>(shape->data);
    cluster.owner->draw_cluster(cairo, cluster);
}

void ColourEmoji::draw_cluster(cairo_t* cairo, Cluster const& cluster) const
{
    double x = 0;
    double y = 0;
    // Pango leaves the current point at the shape's place on the baseline, from which both the
    // picture and the full stop are drawn.
    cairo_get_current_point(cairo, &x, &y);

    PangoLayout* picture = layout_of(colour_context_, colour_family, picture_size_, cluster.text);
    cairo_save(cairo);
    cairo_translate(cairo, x, y);
    // Scaling comes after the move to x and y; the other way round, the position would be scaled
    // as well.
    cairo_scale(cairo, cluster.size / picture_size_, cluster.size / picture_size_);
    cairo_move_to(cairo, 0, 0);
    pango_cairo_show_layout_line(cairo, pango_layout_get_line_readonly(picture, 0));
    cairo_restore(cairo);
    g_object_unref(picture);

    // A full stop of the text's face carries the cluster's characters: cairo writes them as what
    // the glyph stands for, which is what a reader of the file takes from it. It is stretched to
    // the box, so that a reader sees no gap after it to take for a space.
    PangoLayout* stop = layout_of(text_context_, family_, cluster.size, ".");
    auto const* run = static_cast<PangoGlyphItem const*>(pango_layout_get_line_readonly(stop, 0)->runs->data);
    double const advance = static_cast<double>(run->glyphs->glyphs[0].geometry.width) / PANGO_SCALE;
    cairo_glyph_t const glyph{run->glyphs->glyphs[0].glyph, 0, 0};
    // Ties all the cluster's bytes to the one glyph, so the characters come out together and in
    // order.
    cairo_text_cluster_t const whole{static_cast<int>(cluster.text.size()), 1};
    cairo_save(cairo);
    cairo_translate(cairo, x, y);
    if (advance > 0) {
        // Only the width is stretched: a box 15 wide and a full stop 3 wide give a factor of 5. An
        // advance of zero is left alone, as it cannot be divided by.
        cairo_scale(cairo, cluster.width / advance, 1);
    }
    cairo_set_scaled_font(cairo, pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(run->item->analysis.font)));
    cairo_set_source_rgba(cairo, 0, 0, 0, unseen);
    cairo_show_text_glyphs(cairo, cluster.text.c_str(), static_cast<int>(cluster.text.size()), &glyph, 1, &whole, 1,
                           static_cast<cairo_text_cluster_flags_t>(0));
    cairo_restore(cairo);
    // Released last, because the glyph run and its font, used above, belong to this layout.
    g_object_unref(stop);
}

}  // namespace standin::conversions
