/*
 * Sorts a probed image into a kind group, through the kind table, and into a standard size class
 * by its width and height.
 */
#include "core/ImageGroups.h"

namespace quillet {

ImageGroup KindToGroup(std::uint8_t kind, KindTable table)
{
    // Only the low seven bits select the row: 0x85 finds the same row as 0x05.
    const KindRow *row = RowOfKind(ImageKind(kind & 0x7F), table);
    return row ? row->Group : igNone;
}

SizeClass SizeToClass(const ImageSize &size)
{
    if (size.Width == 0 || size.Height == 0)
        return scUnknown;
    if (size.Width == size.Height) {
        switch (size.Width) {
        case 16: return sc16;
        case 24: return sc24;
        case 32: return sc32;
        case 48: return sc48;
        case 64: return sc64;
        case 128: return sc128;
        default: break;
        }
    }
    // Width 256 with any height from 1 to 256 counts as sc256, for example 256x128; other squares
    // such as 20x20 give scOther.
    if (size.Width == 256 && size.Height <= 256)
        return sc256;
    return scOther;
}

}  // namespace quillet
