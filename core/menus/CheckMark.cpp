/*
 * Turns a check-mark pattern into a 12 x 12 grid of black pixels, row by row.
 */
#include "core/menus/CheckMark.h"

namespace quillet {

CheckMarkPixels ParseCheckMark(std::string_view pattern)
{
    CheckMarkPixels pixels{};
    int x = 0;
    int y = 0;
    for (const char c : pattern) {
        if (c == '-') {
            x = 0;
            ++y;
            continue;
        }
        // Characters past the grid still advance x, so a long row loses its tail instead of
        // wrapping.
        if (c == '1' && x < CheckMarkSize && y < CheckMarkSize)
            pixels[std::size_t(y)][std::size_t(x)] = true;
        ++x;
    }
    return pixels;
}

}  // namespace quillet
