// GIF: the signature, then the logical screen's width and height.
#include <cstring>

#include "core/probe/ClassicProbe.h"

namespace quillet::probe {

ImageSize ReadGifSize(Bytes head)
{
    ImageSize size;
    if (Fits(head, 0, GifHeaderBytes) && std::memcmp(head.data(), "GIF", 3) == 0) {
        size.Width = Le16(head.data() + 6);
        size.Height = Le16(head.data() + 8);
    }
    return size;
}

}  // namespace quillet::probe
