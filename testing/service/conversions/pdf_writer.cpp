#include <string>

#include <cairo-pdf.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include "testing/service/conversions/manuscript.h"

// PDF files through cairo's PDF surface, the text laid out by pango in the application's serif:
// A4 pages with inch margins, a new page where a page of the manuscript ends or a line would
// not fit.
namespace standin::conversions {

namespace {

constexpr double page_width = 595.0;   // A4, in points
constexpr double page_height = 842.0;
constexpr double margin = 72.0;
constexpr char const* family = "Libre Baskerville";

// A font configuration of the carried faces alone, so that the file looks the same on every
// machine; made and dropped with each file, so nothing of it outlives the export.
class CarriedFaces {
public:
    CarriedFaces() : config_(FcConfigCreate())
    {
        for (char const* face : {"Regular", "Bold", "Italic", "BoldItalic"}) {
            std::string const path = std::string(STANDIN_SERIF_DIR) + "/LibreBaskerville-" + face + ".ttf";
            FcConfigAppFontAddFile(config_, reinterpret_cast<FcChar8 const*>(path.c_str()));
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
          context_(pango_font_map_create_context(faces.map()))
    {
        pango_cairo_update_context(cairo_, context_);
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

    void block(Block const& block)
    {
        if (block.kind == Block::Kind::PageBreak) {
            next_page();
            return;
        }
        // Every heading of the first rank opens a page, as each page of the manuscript does.
        if ((block.kind == Block::Kind::Title || (block.kind == Block::Kind::Heading && block.level <= 1)) && y_ > margin) {
            next_page();
        }
        double const size = size_of(block);
        PangoFontDescription* font = pango_font_description_new();
        pango_font_description_set_family(font, family);
        pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
        if (block.kind != Block::Kind::Paragraph) {
            pango_font_description_set_weight(font, PANGO_WEIGHT_BOLD);
        }
        pango_layout_set_font_description(layout_, font);
        pango_font_description_free(font);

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
        pango_layout_set_text(layout_, text.c_str(), static_cast<int>(text.size()));
        pango_layout_set_attributes(layout_, attributes);
        pango_attr_list_unref(attributes);
        lines(size);
    }

private:
    // The layout's lines, one by one, so that a paragraph can run over to the next page.
    void lines(double size)
    {
        PangoLayoutIter* iter = pango_layout_get_iter(layout_);
        do {
            PangoRectangle logical;
            pango_layout_iter_get_line_extents(iter, nullptr, &logical);
            double const height = static_cast<double>(logical.height) / PANGO_SCALE;
            if (y_ + height > page_height - margin) {
                next_page();
            }
            int const baseline = pango_layout_iter_get_baseline(iter);
            cairo_move_to(cairo_, margin + static_cast<double>(logical.x) / PANGO_SCALE, y_ + static_cast<double>(baseline - logical.y) / PANGO_SCALE);
            pango_cairo_show_layout_line(cairo_, pango_layout_iter_get_line_readonly(iter));
            y_ += height;
        } while (pango_layout_iter_next_line(iter));
        pango_layout_iter_free(iter);
        y_ += size * 0.75;  // the space after a block
    }

    void next_page()
    {
        cairo_show_page(cairo_);
        y_ = margin;
    }

    cairo_surface_t* surface_;
    cairo_t* cairo_;
    PangoContext* context_;
    PangoLayout* layout_ = nullptr;
    double y_ = margin;
};

}  // namespace

std::string write_pdf(Manuscript const& manuscript)
{
    CarriedFaces const faces;
    std::string out;
    {
        PdfWriter writer(out, faces);
        for (Block const& block : manuscript.blocks) {
            writer.block(block);
        }
    }
    return out;
}

}  // namespace standin::conversions
