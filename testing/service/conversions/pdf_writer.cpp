// PDF files through cairo's PDF surface, the text laid out by pango in the application's serif:
// A4 pages with inch margins, a new page where a chapter begins or a line would not fit; a heading
// never ends a page, it goes over with the text that follows it.
#include <array>
#include <string>

#include <cairo-pdf.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include "testing/service/conversions/colour_emoji.h"
#include "testing/service/conversions/manuscript.h"

namespace standin::conversions {

namespace {

constexpr double page_width = 595.0;   // A4, in points
constexpr double page_height = 842.0;
constexpr double margin = 72.0;
constexpr char const* family = "Libre Baskerville";

// What the serif lacks is set in these, when the machine has them: Greek and Cyrillic, CJK, and
// emoji drawn in outline. The emoji none of them has are drawn apart, in colour (colour_emoji.h).
constexpr std::array fallback_faces{
    "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf",
};

// A font configuration of the carried faces and the fallbacks alone, so that the file looks the
// same on every machine set up alike; made and dropped with each file, so nothing of it outlives
// the export.
class CarriedFaces {
public:
    CarriedFaces() : config_(FcConfigCreate())
    {
        for (char const* face : {"Regular", "Bold", "Italic", "BoldItalic"}) {
            std::string const path = std::string(STANDIN_SERIF_DIR) + "/LibreBaskerville-" + face + ".ttf";
            FcConfigAppFontAddFile(config_, reinterpret_cast<FcChar8 const*>(path.c_str()));
        }
        for (char const* path : fallback_faces) {
            FcConfigAppFontAddFile(config_, reinterpret_cast<FcChar8 const*>(path));
        }
        map_ = pango_cairo_font_map_new();
        pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map_), config_);
    }
    ~CarriedFaces()
    {
        g_object_unref(map_);
        FcConfigDestroy(config_);
    }
    CarriedFaces(CarriedFaces const&) = delete;
    CarriedFaces& operator=(CarriedFaces const&) = delete;

    PangoFontMap* map() const { return map_; }
    FcConfig* config() const { return config_; }

private:
    FcConfig* config_;
    PangoFontMap* map_ = nullptr;
};

double size_of(Block const& block)
{
    switch (block.kind) {
    case Block::Kind::Title:
        return 24;
    case Block::Kind::Heading:
        return block.level <= 1 ? 20 : block.level == 2 ? 16 : 14;
    default:
        return 12;
    }
}

cairo_status_t append_bytes(void* closure, unsigned char const* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<char const*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

class PdfWriter {
public:
    PdfWriter(std::string& out, CarriedFaces const& faces)
        : surface_(cairo_pdf_surface_create_for_stream(&append_bytes, &out, page_width, page_height)),
          cairo_(cairo_create(surface_)),
          context_(pango_font_map_create_context(faces.map())),
          emoji_(faces.config())
    {
        pango_cairo_update_context(cairo_, context_);
        emoji_.draw_in(context_, family);
        // A PDF is drawn at any scale, so glyphs keep their exact advances rather than whole
        // units of the page; unrounded, the file is also smaller and written a fifth faster.
        pango_context_set_round_glyph_positions(context_, FALSE);
        layout_ = pango_layout_new(context_);
        pango_layout_set_width(layout_, static_cast<int>((page_width - 2 * margin) * PANGO_SCALE));
        pango_layout_set_wrap(layout_, PANGO_WRAP_WORD_CHAR);
    }
    ~PdfWriter()
    {
        g_object_unref(layout_);
        g_object_unref(context_);
        cairo_destroy(cairo_);
        cairo_surface_finish(surface_);
        cairo_surface_destroy(surface_);
    }
    PdfWriter(PdfWriter const&) = delete;
    PdfWriter& operator=(PdfWriter const&) = delete;

    // Sets `block`; `next` is the block after it, which a heading keeps on its page.
    void block(Block const& block, Block const* next)
    {
        if (block.kind == Block::Kind::PageBreak) {
            next_page();
            return;
        }
        // A chapter opens a page, unless the page holds nothing but headings so far: a title and
        // the chapter heading under it stay together.
        if ((block.kind == Block::Kind::Title || (block.kind == Block::Kind::Heading && block.level <= 1)) && body_on_page_) {
            next_page();
        }
        set(block);
        double height = layout_height();
        if (heading(block) && next != nullptr && next->kind != Block::Kind::PageBreak) {
            height += size_of(block) * 0.75 + first_line_height(*next);
            set(block);
        }
        if (y_ + height > page_height - margin && y_ > margin) {
            next_page();
        }
        bool const list_goes_on = next != nullptr && next->kind == block.kind && !marker_.empty();
        lines(size_of(block), indent_of(block), list_goes_on);
        body_on_page_ = body_on_page_ || !heading(block);
    }

private:
    static bool heading(Block const& block) { return block.kind == Block::Kind::Title || block.kind == Block::Kind::Heading; }

    // How far in from the margin the block's text starts: quotes and list items are set in.
    static double indent_of(Block const& block)
    {
        switch (block.kind) {
        case Block::Kind::Quote:
        case Block::Kind::BulletItem:
        case Block::Kind::NumberedItem:
            return 36;
        default:
            return 0;
        }
    }

    // Puts the block's text, size, style and width into the layout.
    void set(Block const& block)
    {
        double const size = size_of(block);
        double const indent = indent_of(block);
        PangoFontDescription* font = pango_font_description_new();
        pango_font_description_set_family(font, family);
        pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
        if (heading(block)) {
            pango_font_description_set_weight(font, PANGO_WEIGHT_BOLD);
        }
        if (block.kind == Block::Kind::Quote) {
            pango_font_description_set_style(font, PANGO_STYLE_ITALIC);
        }
        pango_layout_set_font_description(layout_, font);
        pango_font_description_free(font);
        // A quote is set in from both sides; a list item hangs its marker in the indent.
        double const right = block.kind == Block::Kind::Quote ? indent : 0;
        pango_layout_set_width(layout_, static_cast<int>((page_width - 2 * margin - indent - right) * PANGO_SCALE));
        pango_layout_set_alignment(layout_, block.kind == Block::Kind::SceneBreak ? PANGO_ALIGN_CENTER : PANGO_ALIGN_LEFT);

        std::string text;
        PangoAttrList* attributes = pango_attr_list_new();
        for (Run const& run : block.runs) {
            auto const start = static_cast<guint>(text.size());
            text += run.text;
            auto const end = static_cast<guint>(text.size());
            if (run.bold) {
                PangoAttribute* bold = pango_attr_weight_new(PANGO_WEIGHT_BOLD);
                bold->start_index = start;
                bold->end_index = end;
                pango_attr_list_insert(attributes, bold);
            }
            if (run.italic) {
                PangoAttribute* italic = pango_attr_style_new(PANGO_STYLE_ITALIC);
                italic->start_index = start;
                italic->end_index = end;
                pango_attr_list_insert(attributes, italic);
            }
        }
        if (block.kind == Block::Kind::SceneBreak) {
            text = "* * *";
        }
        emoji_.mark(text, size, attributes);
        pango_layout_set_text(layout_, text.c_str(), static_cast<int>(text.size()));
        pango_layout_set_attributes(layout_, attributes);
        pango_attr_list_unref(attributes);
        marker_ = block.kind == Block::Kind::BulletItem     ? std::string("\u2022")
                  : block.kind == Block::Kind::NumberedItem ? std::to_string(number_ = previous_numbered_ ? number_ + 1 : 1) + "."
                                                            : std::string();
        previous_numbered_ = block.kind == Block::Kind::NumberedItem;
    }

    double layout_height() const
    {
        PangoRectangle logical;
        pango_layout_get_extents(layout_, nullptr, &logical);
        return static_cast<double>(logical.height) / PANGO_SCALE;
    }

    // The height of `block`'s first line, laid out and then let go (the numbering of a list
    // is left as it was).
    double first_line_height(Block const& block)
    {
        int const number = number_;
        bool const numbered = previous_numbered_;
        set(block);
        number_ = number;
        previous_numbered_ = numbered;
        PangoRectangle logical;
        pango_layout_line_get_extents(pango_layout_get_line_readonly(layout_, 0), nullptr, &logical);
        return static_cast<double>(logical.height) / PANGO_SCALE;
    }

    // The layout's lines, one by one, so that a paragraph can run over to the next page; a list
    // item's marker stands before its first line.
    void lines(double size, double indent, bool list_goes_on)
    {
        double const left = margin + indent;
        PangoLayoutIter* iter = pango_layout_get_iter(layout_);
        bool first = true;
        do {
            PangoRectangle logical;
            pango_layout_iter_get_line_extents(iter, nullptr, &logical);
            double const height = static_cast<double>(logical.height) / PANGO_SCALE;
            if (y_ + height > page_height - margin) {
                next_page();
            }
            int const baseline = pango_layout_iter_get_baseline(iter);
            double const base = y_ + static_cast<double>(baseline - logical.y) / PANGO_SCALE;
            if (first && !marker_.empty()) {
                PangoLayout* marker = pango_layout_copy(layout_);
                pango_layout_set_attributes(marker, nullptr);
                pango_layout_set_text(marker, marker_.c_str(), static_cast<int>(marker_.size()));
                cairo_move_to(cairo_, margin + 14, base);
                pango_cairo_show_layout_line(cairo_, pango_layout_get_line_readonly(marker, 0));
                g_object_unref(marker);
            }
            first = false;
            cairo_move_to(cairo_, left + static_cast<double>(logical.x) / PANGO_SCALE, base);
            pango_cairo_show_layout_line(cairo_, pango_layout_iter_get_line_readonly(iter));
            y_ += height;
        } while (pango_layout_iter_next_line(iter));
        pango_layout_iter_free(iter);
        // The space after a block; the items of one list stand closer together.
        y_ += list_goes_on ? size * 0.3 : size * 0.75;
    }

    void next_page()
    {
        cairo_show_page(cairo_);
        y_ = margin;
        body_on_page_ = false;
    }

    cairo_surface_t* surface_;
    cairo_t* cairo_;
    PangoContext* context_;
    ColourEmoji emoji_;
    PangoLayout* layout_ = nullptr;
    double y_ = margin;
    // Whether the page holds more than headings.
    bool body_on_page_ = false;
    // The marker of the list item in the layout, and the count of the numbered list.
    std::string marker_;
    int number_ = 0;
    bool previous_numbered_ = false;
};

}  // namespace

std::string write_pdf(Manuscript const& manuscript)
{
    CarriedFaces const faces;
    std::string out;
    {
        PdfWriter writer(out, faces);
        auto const& blocks = manuscript.blocks;
        for (std::size_t at = 0; at < blocks.size(); ++at) {
            writer.block(blocks[at], at + 1 < blocks.size() ? &blocks[at + 1] : nullptr);
        }
    }
    return out;
}

}  // namespace standin::conversions
