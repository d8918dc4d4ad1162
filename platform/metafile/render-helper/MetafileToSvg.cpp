#include "MetafileToSvg.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/font.h>
#include <libwmf/ipa.h>
#include <libwmf/svg.h>

namespace quillet {

namespace {

// Enhanced metafiles, EMF+ records included, through libemf2svg.
std::optional<std::string> EmfToSvg(std::string_view data, int width, int height)
{
    // The library takes a non-const buffer; give it a copy it may touch.
    std::vector<char> contents(data.begin(), data.end());
    generatorOptions options{};
    options.nameSpace = const_cast<char *>("");
    options.verbose = false;
    options.emfplus = true;
    options.svgDelimiter = true;
    options.imgWidth = width;
    options.imgHeight = height;
    char *svg = nullptr;
    std::size_t svgLength = 0;
    const int ok = emf2svg(contents.data(), contents.size(), &svg, &svgLength, &options);
    std::optional<std::string> result;
    if (ok && svg && svgLength > 0)
        result.emplace(svg, svgLength);
    std::free(svg);
    return result;
}

// libwmf's SVG device maps its bounding box onto the picture; left alone, that box is
// the extent of what was drawn, so a picture with a margin would be stretched. Every
// drawing call therefore first sets the box to where the placeable frame lies in device
// units under the mapping in force, as GDI maps the frame onto the target rectangle.
struct PlaceableFrame {
    wmfFunctionReference device{};  // the SVG device's own functions
    double left = 0, top = 0, right = 0, bottom = 0;  // logical units
};
PlaceableFrame frame;

void PlaceFrame(wmfAPI *api, const wmfDC *dc)
{
    if (!dc)
        return;
    constexpr unsigned isotropic = 7, anisotropic = 8;  // MM_ISOTROPIC, MM_ANISOTROPIC
    double unitX = dc->pixel_width, unitY = dc->pixel_height;
    // Fixed mapping modes keep a positive unit and flip by the window's sign, as the
    // player does; the scaled modes carry the sign in the unit already.
    if (dc->map_mode != isotropic && dc->map_mode != anisotropic) {
        if (dc->Window.width < 0)
            unitX = -unitX;
        if (dc->Window.height < 0)
            unitY = -unitY;
    }
    const double x1 = (frame.left - dc->Window.Ox) * unitX, x2 = (frame.right - dc->Window.Ox) * unitX;
    const double y1 = (frame.top - dc->Window.Oy) * unitY, y2 = (frame.bottom - dc->Window.Oy) * unitY;
    if (x1 == x2 || y1 == y2)
        return;
    wmf_svg_t *svg = WMF_SVG_GetData(api);
    svg->bbox.TL.x = float(std::min(x1, x2));
    svg->bbox.BR.x = float(std::max(x1, x2));
    svg->bbox.TL.y = float(std::min(y1, y2));
    svg->bbox.BR.y = float(std::max(y1, y2));
}

template <typename Call, void (*wmfFunctionReference::*Member)(wmfAPI *, Call *)>
void Framed(wmfAPI *api, Call *call)
{
    PlaceFrame(api, call->dc);
    (frame.device.*Member)(api, call);
}

void DrawInPlaceableFrame(wmfAPI *api)
{
    const wmfPlaceableMetaHeader *header = api->File ? api->File->pmh : nullptr;
    if (!api->File->placeable || !header)
        return;
    frame.left = header->Left;
    frame.top = header->Top;
    frame.right = header->Right;
    frame.bottom = header->Bottom;
    auto *functions = static_cast<wmfFunctionReference *>(api->function_reference);
    frame.device = *functions;
#define QUILLET_FRAMED(member, Call) \
    if (functions->member) \
        functions->member = &Framed<Call, &wmfFunctionReference::member>;
    QUILLET_FRAMED(flood_interior, wmfFlood_t)
    QUILLET_FRAMED(flood_exterior, wmfFlood_t)
    QUILLET_FRAMED(draw_pixel, wmfDrawPixel_t)
    QUILLET_FRAMED(draw_pie, wmfDrawArc_t)
    QUILLET_FRAMED(draw_chord, wmfDrawArc_t)
    QUILLET_FRAMED(draw_arc, wmfDrawArc_t)
    QUILLET_FRAMED(draw_ellipse, wmfDrawArc_t)
    QUILLET_FRAMED(draw_line, wmfDrawLine_t)
    QUILLET_FRAMED(poly_line, wmfPolyLine_t)
    QUILLET_FRAMED(draw_polygon, wmfPolyLine_t)
    QUILLET_FRAMED(draw_polypolygon, wmfPolyPoly_t)
    QUILLET_FRAMED(draw_rectangle, wmfDrawRectangle_t)
    QUILLET_FRAMED(rop_draw, wmfROP_Draw_t)
    QUILLET_FRAMED(bmp_draw, wmfBMP_Draw_t)
    QUILLET_FRAMED(draw_text, wmfDrawText_t)
    QUILLET_FRAMED(region_frame, wmfPolyRectangle_t)
    QUILLET_FRAMED(region_paint, wmfPolyRectangle_t)
    QUILLET_FRAMED(region_clip, wmfPolyRectangle_t)
#undef QUILLET_FRAMED
}

// libwmf maps every font, the default one included, to a Type 1 file of the URW base 35
// (fonts-urw-base35) and gives up on the whole picture when it finds none. A font that
// cannot be loaded is therefore mapped to no face, and the text in it is left out, so
// that the shapes of the picture still draw.
struct TextWithoutFonts {
    wmfMap libraryMap = nullptr;
    void (*deviceDrawText)(wmfAPI *, wmfDrawText_t *) = nullptr;
};
TextWithoutFonts textWithoutFonts;

void MapFontOrNone(wmfAPI *api, wmfFont *font)
{
    textWithoutFonts.libraryMap(api, font);
    if (font && font->user_data && !WMF_FONT_FTFACE(font) && api->err != wmf_E_InsMem)
        api->err = wmf_E_None;
}

void DrawTextWithFace(wmfAPI *api, wmfDrawText_t *text)
{
    if (text->dc && text->dc->font && WMF_FONT_FTFACE(text->dc->font))
        textWithoutFonts.deviceDrawText(api, text);
}

void LeaveOutTextWithoutFont(wmfAPI *api)
{
    auto *fonts = static_cast<wmfFontData *>(api->font_data);
    auto *functions = static_cast<wmfFunctionReference *>(api->function_reference);
    if (!fonts || !fonts->map || !functions || !functions->draw_text)
        return;
    textWithoutFonts.libraryMap = fonts->map;
    fonts->map = &MapFontOrNone;
    textWithoutFonts.deviceDrawText = functions->draw_text;
    functions->draw_text = &DrawTextWithFace;
}

// Windows metafiles through libwmf's SVG device layer.
std::optional<std::string> WmfToSvg(std::string_view data, int width, int height)
{
    wmfAPI_Options apiOptions{};
    apiOptions.function = wmf_svg_function;
    const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    wmfAPI *api = nullptr;
    if (wmf_api_create(&api, flags, &apiOptions) != wmf_E_None) {
        if (api)
            wmf_api_destroy(api);
        return std::nullopt;
    }
    LeaveOutTextWithoutFont(api);
    std::vector<unsigned char> contents(data.begin(), data.end());
    std::optional<std::string> result;
    if (wmf_mem_open(api, contents.data(), long(contents.size())) == wmf_E_None) {
        wmfD_Rect bbox{};
        if (wmf_scan(api, 0, &bbox) == wmf_E_None) {
            wmf_svg_t *device = WMF_SVG_GetData(api);
            device->out = wmf_stream_create(api, nullptr);  // to memory
            device->Description = const_cast<char *>("");
            device->bbox = bbox;
            // A metafile that draws nothing has an empty box, which the device rejects;
            // any box will do when nothing is mapped through it.
            if (!(bbox.BR.x > bbox.TL.x) || !(bbox.BR.y > bbox.TL.y))
                device->bbox = wmfD_Rect{{0, 0}, {1, 1}};
            device->width = unsigned(width);
            device->height = unsigned(height);
            device->flags |= WMF_SVG_INLINE_IMAGES;
            DrawInPlaceableFrame(api);
            const bool played = device->out && wmf_play(api, 0, &bbox) == wmf_E_None;
            char *svg = nullptr;
            unsigned long svgLength = 0;
            // The buffer belongs to the library and goes with wmf_api_destroy.
            wmf_stream_destroy(api, device->out, &svg, &svgLength);
            if (played && svg && svgLength > 0)
                result.emplace(svg, svgLength);
        }
        wmf_mem_close(api);
    }
    wmf_api_destroy(api);
    return result;
}

}  // namespace

std::optional<std::string> MetafileToSvg(std::string_view data, MetafileFormat format, int width, int height)
{
    if (data.empty() || width <= 0 || height <= 0)
        return std::nullopt;
    return format == MetafileFormat::Emf ? EmfToSvg(data, width, height) : WmfToSvg(data, width, height);
}

}  // namespace quillet
