// The .cur/.ico directory reader and image decoder, at the sizes the program asks for.
#include <cstdint>

#include "core/cursor/CursorImage.h"

using namespace quillet;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    const QByteArrayView file(data, qsizetype(size));
    for (int side : {16, 32, 256}) {
        const CursorImage image = DecodeCursorImage(file, side);
        if (image.IsNull())
            continue;
        if (image.Width > MaxCursorImageSide || image.Height > MaxCursorImageSide
            || (image.Png.isEmpty() && image.Argb.size() != qsizetype(image.Width) * image.Height))
            __builtin_trap();
    }
    return 0;
}
