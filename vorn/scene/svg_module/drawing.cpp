// The SVG module: documents parsed and drawn by librsvg onto cairo's image surfaces.

#include "vorn/scene/svg_module/drawing.h"

#include <cstdio>
#include <cstring>

#include <cairo.h>
#include <librsvg/rsvg.h>

namespace vorn::svg_module {

namespace {

void say(void* sink, Report report, char const* text) { report(sink, text, std::strlen(text)); }

// Takes ownership of `error`. It is freed only after `report` returns, so a sink must copy any
// text it wants to keep. With no error set, `otherwise` is reported and the clearing does nothing.
void say(void* sink, Report report, GError* error, char const* otherwise)
{
    say(sink, report, error ? error->message : otherwise);
    g_clear_error(&error);
}

// Returns false in every case, so that `draw` can report and fail in one statement.
bool no_pixmap(std::uint32_t width, std::uint32_t height, void* sink, Report report)
{
    char text[64];
    std::snprintf(text, sizeof text, "no %u×%u pixmap can be made", width, height);
    say(sink, report, text);
    return false;
}

void* parse(std::uint8_t const* bytes, std::size_t size, double* width, double* height, void* sink, Report report)
{
    // A handle made from bytes has no base location, so librsvg refuses every external reference.
    GError* error = nullptr;
    // The stream borrows `bytes` (no free function is given); they need to live only until the
    // synchronous read below has finished.
    GInputStream* stream = g_memory_input_stream_new_from_data(bytes, static_cast<gssize>(size), nullptr);
    RsvgHandle* handle = rsvg_handle_new_from_stream_sync(stream, nullptr, RSVG_HANDLE_FLAGS_NONE, nullptr, &error);
    g_object_unref(stream);
    if (!handle) {
        say(sink, report, error, "the SVG could not be parsed");
        return nullptr;
    }
    // Has to come before the size is asked for: lengths in physical units become pixels through
    // it, so a width of 1in gives 96.
    rsvg_handle_set_dpi(handle, 96.0);
    *width = 0;
    *height = 0;
    // False when the width or height has no pixel value of its own, as with percentages. A view
    // box of 0 0 24 24 then gives 24 x 24, and with no view box the size stays 0 x 0, which
    // `SvgTree::parse` turns into an error.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, width, height)) {
        gboolean has_viewbox = FALSE;
        RsvgRectangle viewbox{};
        rsvg_handle_get_intrinsic_dimensions(handle, nullptr, nullptr, nullptr, nullptr, &has_viewbox, &viewbox);
        *width = has_viewbox ? viewbox.width : 0;
        *height = has_viewbox ? viewbox.height : 0;
    }
    return handle;
}

bool draw(void const* document, double natural_width, double natural_height, double scale_x, double scale_y,
          std::uint8_t* pixels, std::uint32_t width, std::uint32_t height, void* sink, Report report)
{
    int const stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, int(width));
    // The caller's rows are packed at four bytes a pixel, so 100 pixels need a stride of 400. For
    // a width it can't handle cairo answers -1, which ends here too.
    if (stride != int(width) * 4) {
        return no_pixmap(width, height, sink, report);
    }
    cairo_surface_t* surface = cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, int(width), int(height), stride);
    // cairo returns an error surface instead of null, so a failure shows only in the status.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return no_pixmap(width, height, sink, report);
    }
    cairo_t* cr = cairo_create(surface);
    // The viewport below stays in the document's own units and this scale does the enlarging: a 24
    // wide document with `scale_x` 2 covers 48 pixels.
    cairo_scale(cr, scale_x, scale_y);
    RsvgRectangle viewport{0, 0, natural_width, natural_height};
    GError* error = nullptr;
    // librsvg's handle is not changed by drawing: the const is only lost in its C signature.
    bool const drawn = rsvg_handle_render_document(static_cast<RsvgHandle*>(const_cast<void*>(document)), cr, &viewport, &error);
    cairo_destroy(cr);
    // Finishes any pending drawing into `pixels` before the caller reads them. The surface only
    // borrows that memory, so destroying it leaves the pixels in place.
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    if (!drawn) {
        say(sink, report, error, "the SVG could not be rendered");
    }
    return drawn;
}

void release(void* document) { g_object_unref(document); }

Drawing const drawing{{Drawing::version, sizeof(Drawing)}, &parse, &draw, &release};

}  // namespace

ORLITH_MODULE(drawing)

}  // namespace vorn::svg_module
