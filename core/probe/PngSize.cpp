// PNG: the signature, then IHDR, which must come first, with the width and height.
#include <cstring>

#include "core/probe/ClassicProbe.h"

namespace quillet::probe {

ImageSize ReadPngSize(Bytes head)
{
    static const unsigned char pngStart[16] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A,
                                               0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    ImageSize size;
    if (Fits(head, 0, PngHeaderBytes) && std::memcmp(head.data(), pngStart, 16) == 0) {
        size.Width = Be32(head.data() + 16);
        size.Height = Be32(head.data() + 20);
    }
    return size;
}

}  // namespace quillet::probe
