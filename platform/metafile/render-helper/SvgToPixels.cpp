/*
 * Draws an SVG document into a zeroed pixel vector through a cairo image surface that writes
 * straight into the vector's storage. librsvg fits the document to a width x height viewport. The
 * surface and handle are released before the vector is returned, and any failure gives an empty
 * optional.
 */
#include "SvgToPixels.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

namespace quillet {

std::optional<std::vector<std::uint32_t>> SvgToPixels(std::string_view svg, int width, int height)
{
    if (svg.empty() || width <= 0 || height <= 0)
        return std::nullopt;
    // Zero is fully transparent in premultiplied ARGB, so parts the document leaves undrawn stay
    // clear.
    std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height), 0);
    cairo_surface_t *surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char *>(pixels.data()), CAIRO_FORMAT_ARGB32, width, height, width * 4);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return std::nullopt;
    }
    // No base file: librsvg then loads no external resource the document names.
    GError *error = nullptr;
    RsvgHandle *handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8 *>(svg.data()), gsize(svg.size()), &error);
    bool drawn = false;
    if (handle) {
        cairo_t *cr = cairo_create(surface);
        const RsvgRectangle viewport{0, 0, double(width), double(height)};
        drawn = rsvg_handle_render_document(handle, cr, &viewport, &error);
        // A drawing counts only when librsvg reports success and the cairo context is in no error
        // state.
        drawn = drawn && cairo_status(cr) == CAIRO_STATUS_SUCCESS;
        cairo_destroy(cr);
        g_object_unref(handle);
    }
    // The error is freed whether it came from parsing or from drawing.
    if (error)
        g_error_free(error);
    // Flushing makes cairo finish its writes into the vector before the surface is destroyed and
    // the vector is handed out.
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    if (!drawn)
        return std::nullopt;
    return pixels;
}

}  // namespace quillet
